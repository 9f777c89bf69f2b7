#include "tests/support/scriptedresponder.h"

#include <QApplication>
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

void ScriptedResponder::message(QWidget*, const QString& text, const QString& title, platform::MessageIcon icon)
{
    messages.append({text, title, icon});
    if (onMessage)
        onMessage(messages.last());
}

QString ScriptedResponder::input(QWidget*, const QString& prompt, const QString& title, const QString& preset)
{
    prompts.append({prompt, title, preset});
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
