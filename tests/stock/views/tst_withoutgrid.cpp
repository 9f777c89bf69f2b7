// The program started where the control library is missing: a clear message, no grid, and
// everything else still works (this test is built into a folder without the library).
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "tests/stock/views/viewsfixture.h"

#include <QPushButton>
#include <QTest>

class TestWithoutGrid : public QObject {
    Q_OBJECT
private slots:
    void viewsRunWithoutTheGrid();
};

void TestWithoutGrid::viewsRunWithoutTheGrid()
{
    ViewsFixture v;
    QVERIFY(!v.form.Tabulon1.isPresent());
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.responder.messages[0].title, QStringLiteral("错误提示"));
    QVERIFY(v.fx.responder.messages[0].text.contains(QStringLiteral("Orvix.Tabulon")));

    // The listing still rebuilds the derived tables, so the other views and 打印 have them.
    v.insertLine({"螺丝", "个", 100, 0, 100, "2026-01-05 00:00:00"});
    QVERIFY(v.clickConfirming(v.form.Command1));
    QCOMPARE(ViewsFixture::tableRows("库存表"), (QList<QStringList>{{"螺丝", "个", "100", "0", "100", "0", "100"}}));
    QVERIFY(v.form.MovementViewShown);
    QVERIFY(v.form.Command4->isEnabled());
    QVERIFY(v.clickConfirming(v.form.Command4));
    QVERIFY(v.form.StockViewShown);
    QVERIFY(v.clickConfirming(v.form.Command6));
    QVERIFY(!v.form.StockViewShown);
    QVERIFY(v.form.Tabulon1.GetValue(1, 1).isEmpty());
    QCOMPARE(v.fx.responder.messages.size(), 1);
    QCOMPARE(v.fx.programEnds, 0);
}

QTEST_MAIN(TestWithoutGrid)
#include "tst_withoutgrid.moc"
