#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace stock {

// The password-change dialog "修改密码". On load it takes the stored digest from
// PasswordBuffer; 确定 checks the old password and the repeated new one, stores the new digest
// in 账号 of the open warehouse, then leaves it in PasswordBuffer and sets PasswordChanged.
// When the update fails the dialog stays open as it was. 取消 (or Esc) changes nothing.
class Form8 : public QDialog {
    Q_OBJECT
public:
    explicit Form8(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Text1; // old password
    QLabel* Label2;
    QLineEdit* Text2; // new password
    QLabel* Label3;
    QLineEdit* Text3; // new password again
    QPushButton* Command1;
    QPushButton* Command2;

private:
    void Command1_Click();

    QString StoredDigest;
};

} // namespace stock
