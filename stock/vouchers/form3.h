#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace stock {

// The add-name dialog "添加名称": a search code and an item name for the catalogue. It is made
// at its first opening and afterwards only hidden and shown again, so each opening shows
// what the fields held the last time; its close box destroys it without saving.
class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Text2; // 编码
    QLabel* Label2;
    QLineEdit* Text3;      // 名称
    QPushButton* Command1; // 取消
    QPushButton* Command2; // 保存

    void reject() override; // 取消 and Esc
    bool closedByBox() const { return closedByBox_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command2_Click();

    bool closing_ = false; // hiding through 保存 or 取消, not the close box
    bool closedByBox_ = false;
};

// Shows the add-name dialog modally, making it first when there is none, and destroys it
// afterwards when it was closed by its close box. Leaves newNameRecord and newNameSaved.
void showAddNameDialog();

} // namespace stock
