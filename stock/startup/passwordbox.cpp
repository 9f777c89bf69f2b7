/*
 * Builds the masked, length-capped password fields of the sign-in and password-change dialogs.
 */
#include "stock/startup/passwordbox.h"

#include "stock/rules/passworddigest.h"

namespace stock {

QLineEdit* makePasswordBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    // Sets the mask character explicitly instead of leaving it to the style.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*'
    box->setMaxLength(kPasswordMaxLength);
    return box;
}

} // namespace stock
