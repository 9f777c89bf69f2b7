#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Stands in for the real message and input boxes while it lives: records every message
// and answers input boxes from a script, so no test ever blocks on a modal box.
class ScriptedResponder final : public platform::DialogResponder {
public:
    struct Message {
        QString text;
        QString title;
        platform::MessageIcon icon;
    };
    struct Prompt {
        QString prompt;
        QString title;
        QString preset;
    };

    ScriptedResponder();
    // Fails the running test when queued answers were never asked for: the input boxes the
    // test expected did not come up.
    ~ScriptedResponder() override;

    // Queues the answer of the next input box; std::nullopt presses Cancel.
    void answer(std::optional<QString> text);
    // Runs when an input box finds no queued answer; its return is the answer.
    std::function<std::optional<QString>(const Prompt&)> onUnscriptedInput;
    // Runs after each message is recorded (for instance to end an event loop).
    std::function<void(const Message&)> onMessage;

    // When set, every box also comes up as a real modal window until it is the active one, and
    // the window behind it is activated again after the box has gone, later, as a window manager
    // does: the focus leaves the form and comes back as it does around the real boxes.
    bool showsWindows = false;

    QList<Message> messages;
    QList<Prompt> prompts;

    void message(QWidget* parent, const QString& text, const QString& title, platform::MessageIcon icon) override;
    QString input(QWidget* parent, const QString& prompt, const QString& title, const QString& preset) override;

private:
    void standIn(QWidget* parent, const QString& title) const;

    QList<std::optional<QString>> answers_;
};

// Calls `action` with the modal widget once one is shown (polled from the event loop).
// Use it before the call that shows a modal dialog and blocks. The running test fails,
// naming the line of the call, when no modal widget appears within `timeoutMs` or before
// the test function that made the call has ended. (`file` and `line` are the caller's, filled
// in by the compiler: the clang of the lint has no std::source_location yet.)
void whenModalShown(std::function<void(QWidget*)> action, int timeoutMs = 5000, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE());

// As whenModalShown, for a dialog that may rightly not come: without one within `timeoutMs`
// it gives up quietly. The test checks what `action` saw.
void ifModalShownWithin(int timeoutMs, std::function<void(QWidget*)> action);
