#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace stock {

// The sign-in dialog "账号验证": shows the account's user name and takes the password.
// 确定 leaves the typed password in PasswordBuffer and closes the dialog accepted.
class Form7 : public QDialog {
    Q_OBJECT
public:
    explicit Form7(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Text1; // user name: filled on load, never read
    QLabel* Label2;
    QLineEdit* Text2; // password
    QPushButton* Command1;

private:
    void Command1_Click();
};

} // namespace stock
