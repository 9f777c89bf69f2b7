#pragma once

#include <QLineEdit>

namespace stock {

// A password text box: shows "*" for each character and takes at most kPasswordMaxLength.
QLineEdit* makePasswordBox(QWidget* parent, const QString& name);

} // namespace stock
