/*
 * Tests the main window Form1: its column of command buttons, the focus order, its state when
 * loaded, the first activation's warehouse prompt and sign-in, switching warehouses, the resize
 * rules, and the exit, home-page, password and close commands. Each test makes a WarehouseFixture
 * whose responder supplies answers to prompts and records prompts, messages and program ends.
 * Answers and passwords are set up before the action that asks for them. Designed positions are
 * given in twips and compared in pixels at 15 twips to a pixel.
 */
#include "stock/database/warehouseconnection.h"
#include "stock/mainwindow/form1.h"
#include "stockry/config.h"
#include "tests/stock/warehousefixture.h"
#include "tests/support/filecontents.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// Shows the window and signs in to warehouse `number` at its first activation.
void showAndSignIn(WarehouseFixture& fx, stock::Form1& form, int number)
{
    // Queued before show, since the first activation is what asks for the warehouse number.
    fx.responder.answer(QString::number(number));
    signInWith({WarehouseFixture::defaultPassword()});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // QTRY because the sign-in runs on activation, after show has returned; the title then carries
    // the warehouse number.
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("仓库管理---%1号库").arg(number));
}

} // namespace

// Receives the pages the desktop services are asked to open.
class PageCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Found by its name "open" when registered with setUrlHandler.
    void open(const QUrl& url) { opened.append(url); }
};

class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void commandColumn_data();
    void commandColumn();
    void tabOrderAndFocus();
    void loadState();
    void firstActivationCreatesWarehouse0AndSignsIn();
    void switchingWarehouse();
    void resizeRules_data();
    void resizeRules();
    void exitEndsAtOnce();
    void homePage();
    void passwordChangeOpensFromTheWindow();
    void closingUnloadsTheConnection();
};

void TestForm1::commandColumn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("topTwips");
    QTest::addColumn<int>("heightTwips");
    // Twips per row, e.g. top 240 and height 255 become 16 and 17 pixels; Command1 alone is
    // taller, 375 twips or 25 pixels.
    QTest::newRow("Command2") << QStringLiteral("Command2") << QStringLiteral("新建入库单") << 240 << 255;
    QTest::newRow("Command3") << QStringLiteral("Command3") << QStringLiteral("新建出库单") << 600 << 255;
    QTest::newRow("Command1") << QStringLiteral("Command1") << QStringLiteral("显示入出库单") << 960 << 375;
    QTest::newRow("Command4") << QStringLiteral("Command4") << QStringLiteral("显示库存") << 1440 << 255;
    QTest::newRow("Command6") << QStringLiteral("Command6") << QStringLiteral("显示月统计") << 1800 << 255;
    QTest::newRow("Command5") << QStringLiteral("Command5") << QStringLiteral("打印") << 2160 << 255;
    QTest::newRow("Command8") << QStringLiteral("Command8") << QStringLiteral("换库") << 2520 << 255;
    QTest::newRow("Command9") << QStringLiteral("Command9") << QStringLiteral("修改密码") << 2880 << 255;
    QTest::newRow("Command11") << QStringLiteral("Command11") << QStringLiteral("官网") << 3240 << 255;
    QTest::newRow("Command7") << QStringLiteral("Command7") << QStringLiteral("退出") << 3600 << 255;
}

void TestForm1::commandColumn()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, topTwips);
    QFETCH(int, heightTwips);
    WarehouseFixture fx;
    stock::Form1 form;
    auto* button = form.findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    // Integer division by 15 turns twips into pixels; every button is 89 pixels wide at the
    // window's left edge, e.g. Command7 sits at 3600 / 15 = 240.
    QCOMPARE(button->geometry(), QRect(0, topTwips / 15, 89, heightTwips / 15));
}

void TestForm1::tabOrderAndFocus()
{
    WarehouseFixture fx;
    // Answering -1 ends the program at the prompt (programEnds becomes 1) while the window stays
    // shown, so focus can still be checked with no warehouse open.
    fx.responder.answer(QStringLiteral("-1")); // the first activation's prompt
    stock::Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(fx.programEnds, 1);
    QCOMPARE(QApplication::focusWidget(), form.Command1);
    // The order as designed, the disabled view buttons passed over; the grid Tabulon1 is the
    // window the control placed in its area.
    QWidget* grid = form.gridArea->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(grid);
    const QList<QWidget*> chain = {form.Command1, form.gridArea, grid,          form.Command2,
                                   form.Command3, form.Command4, form.Command5, form.Command7,
                                   form.Command8, form.Command6, form.Command9, form.Command11};
    QList<QWidget*> walked;
    // One full turn of the focus chain, keeping only the listed widgets, checks their relative
    // order whatever else sits in the chain.
    for (QWidget* w = form.Command1->nextInFocusChain(); w != form.Command1; w = w->nextInFocusChain())
        if (chain.contains(w))
            walked.append(w);
    // mid(1) because the walk starts after Command1.
    QCOMPARE(walked, chain.mid(1));
    // Tab from Command1 lands on the grid, not gridArea; the disabled Command4, Command5 and
    // Command6 are skipped, and after Command11 focus wraps to Command1.
    const QList<QWidget*> tabbed = {grid,          form.Command2, form.Command3,  form.Command7,
                                    form.Command8, form.Command9, form.Command11, form.Command1};
    for (QWidget* expected : tabbed) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

void TestForm1::loadState()
{
    WarehouseFixture fx;
    stock::Form1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("仓库管理"));
    QCOMPARE(form.size(), QSize(739, 522));
    // The grid's place: left 1560, top 0, short of the outer edges by 500 twips.
    QCOMPARE(form.gridArea->geometry(), QRect(104, 0, 739 - 104 - 33, 522 - 33));
    QVERIFY(!form.Command4->isEnabled());
    QVERIFY(!form.Command5->isEnabled());
    QVERIFY(!form.Command6->isEnabled());
    for (QPushButton* b :
         {form.Command1, form.Command2, form.Command3, form.Command7, form.Command8, form.Command9, form.Command11})
        QVERIFY(b->isEnabled());
    QVERIFY(!stock::hasWarehouse());
}

void TestForm1::firstActivationCreatesWarehouse0AndSignsIn()
{
    WarehouseFixture fx;
    // Kept to show that making warehouse 0 leaves the template untouched.
    const QByteArray original = readFile(fx.path(QStringLiteral("ck.mdb")));
    fx.responder.answer(std::nullopt); // Cancel: warehouse 0
    signInWith({WarehouseFixture::defaultPassword()});
    stock::Form1 form;
    form.show();
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("仓库管理---0号库"));
    QCOMPARE(fx.responder.prompts.size(), 1);
    QCOMPARE(fx.responder.prompts[0].title, QStringLiteral("换库"));
    QCOMPARE(fx.warehousesMade(), QList<int>{0});
    // The file comparison only runs when the fixture is not on a server.
    if (!WarehouseFixture::onServer()) // a file is a copy of the template
        QCOMPARE(readFile(fx.path(QStringLiteral("ck0.mdb"))), original);
    QCOMPARE(readFile(fx.path(QStringLiteral("ck.mdb"))), original);
    QVERIFY(stock::hasWarehouse());
    QCOMPARE(stock::warehouse().displayName(), fx.warehouseName(0));

    // Later activations ask nothing.
    QWidget other;
    // Activating another window and then the form again gives a second activation; the short wait
    // lets any prompt it would raise appear.
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::qWait(20);
    QCOMPARE(fx.responder.prompts.size(), 1);
    QVERIFY(fx.responder.messages.isEmpty());
}

void TestForm1::switchingWarehouse()
{
    WarehouseFixture fx;
    stock::Form1 form;
    showAndSignIn(fx, form, 1);

    fx.responder.answer(QStringLiteral("2"));
    signInWith({WarehouseFixture::defaultPassword()});
    QTest::mouseClick(form.Command8, Qt::LeftButton);
    // A plain QCOMPARE suffices because the switch completes inside the click.
    QCOMPARE(form.windowTitle(), QStringLiteral("仓库管理---2号库"));
    QCOMPARE(stock::warehouse().displayName(), fx.warehouseName(2));

    // A number refused, then a wrong password, then -1: the caption stays as it was.
    fx.responder.answer(QStringLiteral("-2"));
    fx.responder.answer(QStringLiteral("3"));
    fx.responder.answer(QStringLiteral("-1"));
    signInWith({QStringLiteral("wrong")});
    QTest::mouseClick(form.Command8, Qt::LeftButton);
    // Only the refused number yields a message.
    QCOMPARE(fx.responder.messages.size(), 1);
    QCOMPARE(fx.responder.messages[0].text, QStringLiteral("错误的库号！"));
    QCOMPARE(fx.programEnds, 1);
    QCOMPARE(form.windowTitle(), QStringLiteral("仓库管理---2号库"));
}

void TestForm1::resizeRules_data()
{
    QTest::addColumn<QSize>("outer"); // frame included
    QTest::addColumn<QSize>("grid");  // -1: as it was before
    // Width: outer width - 1560 - 500 twips; height: outer height - 500 twips.
    QTest::newRow("designed") << QSize(739, 522) << QSize(602, 489);
    QTest::newRow("larger") << QSize(1200, 800) << QSize(1063, 767);
    // 138 - 137 leaves a grid 1 pixel wide.
    QTest::newRow("just wide enough") << QSize(138, 300) << QSize(1, 267);
    // 2055 twips is not wider than 1560 + 500: the width stays as it was.
    QTest::newRow("too narrow") << QSize(137, 300) << QSize(-1, 267);
    // 495 twips is not higher than 500: the height stays as it was.
    QTest::newRow("too low") << QSize(600, 33) << QSize(463, -1);
}

void TestForm1::resizeRules()
{
    QFETCH(QSize, outer);
    QFETCH(QSize, grid);
    WarehouseFixture fx;
    // With -1 no warehouse is opened; the test only waits for the first activation to finish.
    fx.responder.answer(QStringLiteral("-1"));
    stock::Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(fx.programEnds, 1);
    const QSize before = form.gridArea->size();
    // The frame's thickness, so resizing the client area yields exactly the row's outer size.
    const QSize frame = form.frameGeometry().size() - form.size();
    form.resize(outer - frame);
    QTRY_COMPARE(form.frameGeometry().size(), outer);
    QCOMPARE(form.gridArea->pos(), QPoint(104, 0));
    // A negative row value means the dimension keeps the size it had before the resize.
    QCOMPARE(form.gridArea->width(), grid.width() < 0 ? before.width() : grid.width());
    QCOMPARE(form.gridArea->height(), grid.height() < 0 ? before.height() : grid.height());
    // Tabulon1 fills its place.
    QWidget* tabulon = form.gridArea->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(tabulon);
    // Tabulon1 is resized with its area, filling it from the origin.
    QCOMPARE(tabulon->geometry(), form.gridArea->rect());
}

void TestForm1::exitEndsAtOnce()
{
    WarehouseFixture fx;
    stock::Form1 form;
    showAndSignIn(fx, form, 0);
    // Command7 counts a program end straight away; the connection stays open and no message is
    // shown.
    QTest::mouseClick(form.Command7, Qt::LeftButton);
    QCOMPARE(fx.programEnds, 1);
    // No unload: the connection is still there.
    QVERIFY(stock::hasWarehouse());
    QCOMPARE(fx.responder.messages.size(), 0);
}

void TestForm1::homePage()
{
    WarehouseFixture fx;
    const QUrl page(QStringLiteral(STOCKRY_HOME_PAGE));
    PageCatcher catcher;
    // Handing the page's scheme to catcher makes opening the page call its open slot instead of a
    // browser.
    QDesktopServices::setUrlHandler(page.scheme(), &catcher, "open");
    stock::Form1 form;
    QTest::mouseClick(form.Command11, Qt::LeftButton);
    // Unset before the comparison, so a failure cannot leave the handler registered.
    QDesktopServices::unsetUrlHandler(page.scheme());
    QCOMPARE(catcher.opened, QList<QUrl>{page});
}

void TestForm1::passwordChangeOpensFromTheWindow()
{
    WarehouseFixture fx;
    stock::Form1 form;
    showAndSignIn(fx, form, 0);
    QString title;
    // The callback records the modal dialog's title and presses Escape, which closes the dialog so
    // the click can return.
    whenModalShown([&](QWidget* dialog) {
        title = dialog->windowTitle();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(form.Command9, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("修改密码"));
    QVERIFY(fx.responder.messages.isEmpty());
}

void TestForm1::closingUnloadsTheConnection()
{
    WarehouseFixture fx;
    stock::Form1 form;
    showAndSignIn(fx, form, 0);
    QVERIFY(stock::hasWarehouse());
    // Closing the window unloads the warehouse connection but is not counted as a program end.
    QVERIFY(form.close());
    QVERIFY(!stock::hasWarehouse());
    QCOMPARE(fx.programEnds, 0);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
