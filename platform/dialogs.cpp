/*
 * Routes every message box and input box through the one responder that current points at. By
 * default that is a widget responder showing modal Qt dialogs; setDialogResponder swaps in
 * another, and nullptr falls back to the default. The pointer is stored but not owned, so an
 * installed responder must stay alive while installed.
 */
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {

class WidgetResponder final : public DialogResponder {
public:
    void message(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        }
        box.setStandardButtons(QMessageBox::Ok);
        // The OK button exists once setStandardButtons has run, so button() here is not null.
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.exec();
    }

    QString input(QWidget* parent, const QString& prompt, const QString& title, const QString& preset) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(preset);
        dialog.setOkButtonText(QStringLiteral("确定"));
        dialog.setCancelButtonText(QStringLiteral("取消"));
        // An accepted empty entry and Cancel both give an empty text.
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }
};

WidgetResponder widgetResponder;
DialogResponder* current = &widgetResponder;

} // namespace

void showMessage(QWidget* parent, const QString& text, const QString& title, MessageIcon icon)
{
    current->message(parent, text, title, icon);
}

QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& preset)
{
    return current->input(parent, prompt, title, preset);
}

void setDialogResponder(DialogResponder* responder)
{
    // Falling back keeps current non-null, so the two funnels can always call through it.
    current = responder ? responder : &widgetResponder;
}

} // namespace platform
