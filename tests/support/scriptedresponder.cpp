/*
 * Replaces the platform's message and input boxes with a recorder that hands out scripted answers,
 * and lets tests act on a modal dialog from the event loop. Constructing a ScriptedResponder
 * installs it as the dialog responder and destroying it removes it, so its lifetime bounds the
 * boxes a test scripts. input takes queued answers in order and falls back to onUnscriptedInput.
 * whenModalShown and ifModalShownWithin share one poll that reschedules itself every 5 ms until a
 * visible modal widget appears, the time runs out, or the test row that armed it has ended.
 */
#include "tests/support/scriptedresponder.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

ScriptedResponder::ScriptedResponder()
{
    platform::setDialogResponder(this);
}

ScriptedResponder::~ScriptedResponder()
{
    // Uninstalled before reporting, so boxes shown after this point no longer reach the object
    // being destroyed.
    platform::setDialogResponder(nullptr);
    if (answers_.isEmpty())
        return;
    QStringList unused;
    for (const std::optional<QString>& text : std::as_const(answers_))
        unused.append(text ? u'"' + *text + u'"' : QStringLiteral("Cancel"));
    const QString failure = QStringLiteral("ScriptedResponder: %1 queued answer(s) never asked for: %2")
                                .arg(answers_.size())
                                .arg(unused.join(QStringLiteral(", ")));
    // qFail names this file and line as the failure's location, not a line of the test.
    QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
}

void ScriptedResponder::answer(std::optional<QString> text)
{
    answers_.append(std::move(text));
}

void ScriptedResponder::standIn(QWidget* parent, const QString& title) const
{
    // Without showsWindows no window appears and the answer comes at once.
    if (!showsWindows)
        return;
    QDialog box(parent);
    box.setWindowTitle(title);
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    // Checked every 5 ms: the box is accepted once it is the active window, so the focus has
    // really left the parent; after 5000 ms without that it is rejected with a warning, so exec
    // cannot wait forever.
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
    // A zero-delay timer reactivates the parent's top-level window after exec has returned and the
    // box is gone.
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
    // Queued answers come before onUnscriptedInput; with neither, or with a queued Cancel, the
    // result is a null QString.
    if (!answers_.isEmpty())
        reply = answers_.takeFirst();
    else if (onUnscriptedInput)
        reply = onUnscriptedInput(prompts.last());
    return reply.value_or(QString());
}

namespace {

// The test function and data row running now.
QByteArray runningTestRow()
{
    // The data tag is empty for functions without data, which leaves a trailing space that
    // whenModalShown trims.
    return QByteArray(QTest::currentTestFunction()) + ' ' + QByteArray(QTest::currentDataTag());
}

// Polls the event loop for a modal widget and hands it to `action`; `giveUp` gets the reason
// when none appears within `timeoutMs` or before the test row that started the poll ends
// (after which a dialog can no longer come from the call it was started for).
void pollForModal(std::function<void(QWidget*)> action, int timeoutMs, std::function<void(const char*)> giveUp)
{
    const QByteArray startedIn = runningTestRow();
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // The poll holds a shared pointer to itself so each single shot can reschedule it; every
    // ending branch clears it to release that cycle.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action = std::move(action), giveUp = std::move(giveUp), timer, timeoutMs, poll, startedIn]() {
        // Checked first: once the arming row has ended, a dialog that shows up belongs to another
        // call.
        if (runningTestRow() != startedIn) {
            giveUp("no modal widget appeared before the test function ended");
            *poll = nullptr; // break the self-reference
            return;
        }
        // Only a visible modal widget counts, so one created but not yet shown is polled again.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            action(modal);
            *poll = nullptr;
            return;
        }
        if (timer->elapsed() > timeoutMs) {
            giveUp("no modal widget appeared in time");
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    // The first check waits for the next event-loop turn, so the caller goes on to its blocking
    // call.
    QTimer::singleShot(0, *poll);
}

} // namespace

void whenModalShown(std::function<void(QWidget*)> action, int timeoutMs, const char* file, int line)
{
    // Taken when armed, so the failure names the row that armed it even when reported during a
    // later one.
    const QByteArray armedIn = runningTestRow().trimmed();
    pollForModal(std::move(action), timeoutMs, [file, line, armedIn](const char* why) {
        const QByteArray failure = "whenModalShown (armed in " + armedIn + "): " + why;
        // The location is the caller's file and line, from the default arguments in the header.
        QTest::qFail(failure.constData(), file, line);
    });
}

void ifModalShownWithin(int timeoutMs, std::function<void(QWidget*)> action)
{
    // An empty giveUp: timing out or outliving the test row ends the poll without a failure.
    pollForModal(std::move(action), timeoutMs, [](const char*) {});
}
