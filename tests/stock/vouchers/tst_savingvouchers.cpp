/*
 * The tests drive the main window's voucher commands and check what a save or a cancel leaves in
 * the movement table, and whether a shown view is refreshed afterwards. Each test builds a
 * MainWindow, then arms whenVoucherShown before clicking a command, because the voucher opens as a
 * modal dialog and must be filled from inside the callback. That callback fills and saves the
 * voucher, or escapes it. A filter builder that appears within 300 ms after the voucher marks a
 * refresh and is dismissed.
 */
#include "stock/database/warehouseconnection.h"
#include "stock/mainwindow/form1.h"
#include "stock/rules/movementline.h"
#include "stock/vouchers/form2.h"
#include "stock/vouchers/form4.h"
#include "tests/stock/vouchers/voucherfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The main window, shown and signed in to warehouse 0.
struct MainWindow {
    WarehouseFixture fx;
    stock::Form1 form;

    MainWindow()
    {
        // The queued "0" answers the first prompt, which picks warehouse 0 before sign-in.
        fx.responder.answer(QStringLiteral("0"));
        signInWith({WarehouseFixture::defaultPassword()});
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the main window was not shown");
    }

    int lines()
    {
        // Counts rows through the current warehouse connection, which is the one the main window
        // saves through.
        stock::Cursor c = stock::warehouse().query(QStringLiteral("select count(*) as n from 入出库表"));
        return c.field(QStringLiteral("n")).toInt32();
    }
};

// Once the voucher shows, `act` fills or closes it; once a filter builder shows after it
// (the view being refreshed), it is cancelled and `refreshed` set.
void whenVoucherShown(const std::function<void(QDialog*)>& act, bool* refreshed)
{
    whenModalShown([act, refreshed](QWidget* modal) {
        *refreshed = false;
        act(qobject_cast<QDialog*>(modal));
        // The voucher has closed or stays open; a refresh shows its builder right after.
        ifModalShownWithin(300, [refreshed](QWidget* next) {
            *refreshed = next->windowTitle() == QStringLiteral("筛选条件");
            // Escape cancels the builder, so no filtered query runs and no dialog stays open to
            // block the test.
            QTest::keyClick(next, Qt::Key_Escape);
        });
    });
}

} // namespace

class TestSavingVouchers : public QObject {
    Q_OBJECT
private slots:
    void inboundVoucherSavedAndViewRefreshed_data();
    void inboundVoucherSavedAndViewRefreshed();
    void closedVoucherWritesNothing();
    void outboundVoucherSaved();
};

void TestSavingVouchers::inboundVoucherSavedAndViewRefreshed_data()
{
    QTest::addColumn<bool>("movementShown");
    QTest::addColumn<bool>("stockShown");
    // A refresh is expected exactly when either view flag is set.
    QTest::newRow("no view shown: nothing runs") << false << false;
    QTest::newRow("movement listing shown: it runs again") << true << false;
    QTest::newRow("stock view shown: it runs again") << false << true;
}

void TestSavingVouchers::inboundVoucherSavedAndViewRefreshed()
{
    QFETCH(bool, movementShown);
    QFETCH(bool, stockShown);
    MainWindow w;
    QTRY_VERIFY(stock::hasWarehouse());
    // The flags are set directly, standing for a view the user has open.
    w.form.MovementViewShown = movementShown;
    w.form.StockViewShown = stockShown;
    bool refreshed = false;
    QString shownTitle;
    whenVoucherShown(
        [&shownTitle](QDialog* voucher) {
            auto* form = qobject_cast<stock::Form2*>(voucher);
            // Any other dialog is closed unsaved, so the test fails on the title check instead of
            // waiting on an open modal.
            if (!form) {
                voucher->close();
                return;
            }
            shownTitle = form->windowTitle();
            // A name with an apostrophe makes the save carry a quote character in its values.
            form->Text2->setText(QStringLiteral("O'Brien"));
            form->Text3->setText(QStringLiteral("袋"));
            form->Text5->setText(QStringLiteral("3"));
            QTest::mouseClick(form->Command2, Qt::LeftButton);
        },
        &refreshed);
    QTest::mouseClick(w.form.Command2, Qt::LeftButton);
    // 400 ms outlasts the 300 ms window in which a refresh's builder may still appear.
    QTest::qWait(400); // past the guard that waits for a filter builder
    QCOMPARE(shownTitle, QStringLiteral("入库单"));
    QVERIFY(stock::voucherState().inboundSaved);
    QCOMPARE(w.lines(), 1);
    QCOMPARE(refreshed, movementShown || stockShown);
}

void TestSavingVouchers::closedVoucherWritesNothing()
{
    MainWindow w;
    QTRY_VERIFY(stock::hasWarehouse());
    w.form.MovementViewShown = true;
    // Command2 opens the inbound voucher and Command3 the outbound one; each is escaped in turn.
    for (QPushButton* command : {w.form.Command2, w.form.Command3}) {
        bool refreshed = false;
        whenVoucherShown(
            [](QDialog* voucher) {
                // Looked up by object name because the dialog's class differs between the two
                // commands.
                auto* name = voucher->findChild<QLineEdit*>(QStringLiteral("Text2"));
                name->setText(QStringLiteral("大米"));
                QTest::keyClick(name, Qt::Key_Escape);
            },
            &refreshed);
        QTest::mouseClick(command, Qt::LeftButton);
        QTest::qWait(400);
        // Escaping saves nothing, so even with the movement view shown no refresh follows.
        QVERIFY(!refreshed);
    }
    QVERIFY(!stock::voucherState().inboundSaved && !stock::voucherState().outboundSaved);
    QCOMPARE(w.lines(), 0);
}

void TestSavingVouchers::outboundVoucherSaved()
{
    MainWindow w;
    QTRY_VERIFY(stock::hasWarehouse());
    // Stock of 10 bags at 2 each is written first, so the outbound quantity of 4 is covered.
    stock::Voucher in;
    in.name = QStringLiteral("大米");
    in.unit = QStringLiteral("袋");
    in.unitPrice = 2;
    in.quantityIn = 10;
    in.amount = 20;
    in.date = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    stock::writeMovementLine(stock::warehouse(), in, stock::VoucherKind::Inbound);
    w.form.StockViewShown = true;
    bool refreshed = false;
    whenVoucherShown(
        [](QDialog* voucher) {
            auto* form = qobject_cast<stock::Form4*>(voucher);
            if (!form) {
                voucher->close();
                return;
            }
            form->Text2->setText(QStringLiteral("大米"));
            form->Text3->setText(QStringLiteral("袋"));
            showActive(form);
            form->Text5->setFocus();
            typeInto(form->Text5, QStringLiteral("4"));
            QTest::mouseClick(form->Command2, Qt::LeftButton); // leaving the quantity checks the stock
        },
        &refreshed);
    QTest::mouseClick(w.form.Command3, Qt::LeftButton);
    QTest::qWait(400);
    QVERIFY(stock::voucherState().outboundSaved);
    QVERIFY(refreshed);
    QCOMPARE(w.fx.responder.messages.size(), 0);
    stock::Cursor out = stock::warehouse().query(QStringLiteral("select * from 入出库表 where 出库数量>0"));
    QVERIFY(!out.eof());
    // 4 bags at the stored unit price 2 give an outbound amount of 8, and the signed amount column
    // holds -8.
    QCOMPARE(out.field(QStringLiteral("出库数量")).toDouble(), 4.0);
    QCOMPARE(out.field(QStringLiteral("出库金额")).toDouble(), 8.0);
    QCOMPARE(out.field(QStringLiteral("金额")).toDouble(), -8.0);
}

QTEST_MAIN(TestSavingVouchers)
#include "tst_savingvouchers.moc"
