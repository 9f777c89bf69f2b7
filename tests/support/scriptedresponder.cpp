#include "tests/support/scriptedresponder.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

ScriptedResponder::ScriptedResponder()
{
    platform::setDialogResponder(this);
}

ScriptedResponder::~ScriptedResponder()
{
    platform::setDialogResponder(nullptr);
}

void ScriptedResponder::answer(std::optional<QString> text)
{
    answers_.append(std::move(text));
}

void ScriptedResponder::standIn(QWidget* parent, const QString& title) const
{
    if (!showsWindows)
        return;
    QDialog box(parent);
    box.setWindowTitle(title);
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &box, [&box, &waited] {
        if (QApplication::activeWindow() == &box) {
            box.accept();
        } else if (waited.elapsed() > 5000) {
            qWarning("ScriptedResponder: the stand-in box never became active");
            box.reject();
        }
    });
    poll.start(5);
    box.exec();
    if (QWidget* behind = parent ? parent->window() : nullptr)
        QTimer::singleShot(0, behind, [behind] { behind->activateWindow(); });
}

void ScriptedResponder::message(QWidget* parent, const QString& text, const QString& title, platform::MessageIcon icon)
{
    messages.append({text, title, icon});
    standIn(parent, title);
    if (onMessage)
        onMessage(messages.last());
}

QString ScriptedResponder::input(QWidget* parent, const QString& prompt, const QString& title, const QString& preset)
{
    prompts.append({prompt, title, preset});
    standIn(parent, title);
    std::optional<QString> reply;
    if (!answers_.isEmpty())
        reply = answers_.takeFirst();
    else if (onUnscriptedInput)
        reply = onUnscriptedInput(prompts.last());
    return reply.value_or(QString());
}

void whenModalShown(std::function<void(QWidget*)> action, int timeoutMs)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, timer, timeoutMs, poll]() {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            action(modal);
            *poll = nullptr; // break the self-reference
            return;
        }
        if (timer->elapsed() > timeoutMs) {
            qWarning("whenModalShown: no modal widget appeared");
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}
