#pragma once

#include <QString>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Warning, Critical };

// Every message box and input box of the system goes through this funnel. Production
// shows real modal boxes; tests install a responder that records and answers them.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual void message(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) = 0;
    // Returns the typed text, or an empty text for Cancel.
    virtual QString input(QWidget* parent, const QString& prompt, const QString& title, const QString& preset) = 0;
};

// A modal message box with a single OK button.
void showMessage(QWidget* parent, const QString& text, const QString& title, MessageIcon icon = MessageIcon::None);

// A modal input box; Cancel gives an empty text.
QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& preset);

// Installs `responder` in place of the real boxes; nullptr restores them.
void setDialogResponder(DialogResponder* responder);

} // namespace platform
