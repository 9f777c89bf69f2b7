#include "stock/mainwindow/form1.h"

#include "platform/dialogs.h"
#include "platform/formgeometry.h"
#include "platform/locale.h"
#include "stock/database/warehouseconnection.h"
#include "stock/gridclient/gridhost.h"
#include "stock/rules/voucherrecord.h"
#include "stock/startup/passwordchange.h"
#include "stock/startup/programend.h"
#include "stock/startup/warehousesignin.h"
#include "stock/views/monthlyview.h"
#include "stock/views/movementlisting.h"
#include "stock/views/spreadsheetreport.h"
#include "stock/views/stockview.h"
#include "stock/views/viewstate.h"
#include "stock/vouchers/form2.h"
#include "stock/vouchers/form4.h"
#include "stockry/config.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace stock {

using platform::placeInTwips;

namespace {

constexpr int kGridLeft = 1560; // twips
constexpr int kGridTop = 0;

// Shows a voucher form of type Form modally with its module-level flag `saved` cleared first;
// whether the voucher left it set.
template <typename Form>
bool voucherSaved(QWidget* parent, bool& saved)
{
    saved = false;
    Form voucher(parent);
    voucher.exec();
    return saved;
}

} // namespace

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    resize(platform::twipsToPixels(11085), platform::twipsToPixels(7830));

    auto button = [this](const char* name, const QString& caption, int top, int height) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        placeInTwips(b, 0, top, 1335, height);
        return b;
    };
    // One column at the left edge, 360 twips apart, with the taller 显示入出库单 followed by a wider gap.
    Command2 = button("Command2", QStringLiteral("新建入库单"), 240, 255);
    Command3 = button("Command3", QStringLiteral("新建出库单"), 600, 255);
    Command1 = button("Command1", QStringLiteral("显示入出库单"), 960, 375);
    Command4 = button("Command4", QStringLiteral("显示库存"), 1440, 255);
    Command6 = button("Command6", QStringLiteral("显示月统计"), 1800, 255);
    Command5 = button("Command5", QStringLiteral("打印"), 2160, 255);
    Command8 = button("Command8", QStringLiteral("换库"), 2520, 255);
    Command9 = button("Command9", QStringLiteral("修改密码"), 2880, 255);
    Command11 = button("Command11", QStringLiteral("官网"), 3240, 255);
    Command7 = button("Command7", QStringLiteral("退出"), 3600, 255);
    gridArea = new QWidget(this);
    gridArea->setObjectName(QStringLiteral("gridArea"));

    setTabOrder(Command1, gridArea);
    setTabOrder(gridArea, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);
    setTabOrder(Command5, Command7);
    setTabOrder(Command7, Command8);
    setTabOrder(Command8, Command6);
    setTabOrder(Command6, Command9);
    setTabOrder(Command9, Command11);

    const HostedGrid hosted = hostTabulon(gridArea);
    Tabulon1 = hosted.grid;
    if (hosted.window) {
        setTabOrder(gridArea, hosted.window);
        setTabOrder(hosted.window, Command2);
    } else {
        platform::showMessage(this,
                              QStringLiteral("表格控件 Orvix.Tabulon 无法加载：%1\n"
                                             "入出库单、库存和月统计不能在窗口中显示。")
                                  .arg(hosted.error),
                              QStringLiteral("错误提示"));
    }
    Command1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
    connect(Command11, &QPushButton::clicked, this, &Form1::Command11_Click);
    // 打印 (Command5_Click): it is enabled only once a listing ran, so a warehouse is open then.
    connect(Command5, &QPushButton::clicked, this, [this] {
        if (hasWarehouse())
            printReport(this, warehouse());
    });

    // Load
    setWindowTitle(QStringLiteral("仓库管理"));
    FirstActivation = true;
    layoutGrid(false);
    MovementViewShown = false;
    StockViewShown = false;
    // The views that need a movement listing stay disabled until one has lines.
    Command4->setEnabled(false);
    Command5->setEnabled(false);
    Command6->setEnabled(false);
    viewState().currentView = kNoView;
    viewState().reportView = kNoView;
}

void Form1::RefreshView()
{
    if (StockViewShown)
        Command4_Click();
    else if (MovementViewShown)
        Command1_Click();
}

// A voucher writes its movement line itself before it closes, so that a failed write leaves
// it open with everything typed; here only the view is refreshed once it was saved.
void Form1::Command2_Click()
{
    if (voucherSaved<Form2>(this, voucherState().inboundSaved))
        RefreshView();
}

void Form1::Command3_Click()
{
    if (voucherSaved<Form4>(this, voucherState().outboundSaved))
        RefreshView();
}

void Form1::Command1_Click()
{
    // A listing without lines leaves the flags and the buttons as they were.
    if (showMovementListing(this, Tabulon1) != ViewOutcome::Shown)
        return;
    MovementViewShown = true;
    StockViewShown = false;
    Command4->setEnabled(true);
    Command5->setEnabled(true);
    Command6->setEnabled(true);
}

void Form1::Command4_Click()
{
    if (showStockView(this, Tabulon1) != ViewOutcome::Shown)
        return;
    StockViewShown = true;
    MovementViewShown = false;
}

void Form1::Command6_Click()
{
    if (showMonthlyView(this, Tabulon1) != ViewOutcome::Shown)
        return;
    MovementViewShown = false;
    StockViewShown = false;
}

void Form1::layoutGrid(bool keepWhenTooSmall)
{
    const QRect outer = frameGeometry();
    const float outerWidth = static_cast<float>(platform::pixelsToTwips(outer.width()));
    const float outerHeight = static_cast<float>(platform::pixelsToTwips(outer.height()));
    const float left = kGridLeft;
    const float margin = GridMargin;
    QSize size = gridArea->size();
    if (!keepWhenTooSmall || left + margin < outerWidth)
        size.setWidth(platform::twipsToPixels(static_cast<double>(outerWidth - left - margin)));
    if (!keepWhenTooSmall || outerHeight > margin)
        size.setHeight(platform::twipsToPixels(static_cast<double>(outerHeight - margin)));
    gridArea->setGeometry(QRect(QPoint(platform::twipsToPixels(kGridLeft), platform::twipsToPixels(kGridTop)),
                                size.expandedTo(QSize(0, 0))));
}

bool Form1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && FirstActivation) {
        // Cleared first: the sign-in's own dialogs re-activate this window when they close.
        FirstActivation = false;
        QTimer::singleShot(0, this, &Form1::Command8_Click);
    }
    return QWidget::event(event);
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The start-up window becomes the active one even where no window manager hands out
    // activation (a bare virtual display); its first activation starts the sign-in.
    if (FirstActivation)
        activateWindow();
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutGrid(true);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Unload
    closeWarehouse();
    event->accept();
}

void Form1::Command7_Click()
{
    endProgram();
}

void Form1::Command8_Click()
{
    if (const std::optional<int> number = chooseWarehouseAndSignIn(this))
        setWindowTitle(QStringLiteral("仓库管理---%1号库").arg(*number));
}

void Form1::Command9_Click()
{
    changePassword(this);
}

void Form1::Command11_Click()
{
    // A failure to open the page is not reported.
    QDesktopServices::openUrl(QUrl(QStringLiteral(STOCKRY_HOME_PAGE)));
}

} // namespace stock
