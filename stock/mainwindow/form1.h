#pragma once

#include "stock/gridclient/gridinterface.h"

#include <QWidget>
#include <cstdint>

class QPushButton;

namespace stock {

// The main window "仓库管理": the command column on the left and the grid's place filling the
// rest. Its first activation runs the warehouse choice and sign-in; closing it unloads it,
// which closes the warehouse connection.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    // After a voucher is saved: shows the view the grid shows again (each asks for its
    // filter first); the monthly view and an empty grid are left as they are.
    void RefreshView();

    QPushButton* Command2;  // 新建入库单
    QPushButton* Command3;  // 新建出库单
    QPushButton* Command1;  // 显示入出库单
    QPushButton* Command4;  // 显示库存
    QPushButton* Command6;  // 显示月统计
    QPushButton* Command5;  // 打印
    QPushButton* Command8;  // 换库
    QPushButton* Command9;  // 修改密码
    QPushButton* Command11; // 官网
    QPushButton* Command7;  // 退出
    // The place of the grid Tabulon1, laid out by the Resize rules; the grid is hosted in it.
    QWidget* gridArea;
    // The grid control Orvix.Tabulon, reached by dispatch only; absent when its library
    // could not be loaded, and the window then works without it.
    GridInterface Tabulon1;

    static constexpr std::int16_t GridMargin = 500; // twips the grid stays short of the outer right and bottom edges

    // Which view the grid shows; never both.
    bool MovementViewShown = false;
    bool StockViewShown = false;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command11_Click();
    void layoutGrid(bool keepWhenTooSmall);

    bool FirstActivation = true;
};

} // namespace stock
