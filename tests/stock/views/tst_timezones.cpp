// Dates are civil: saving a voucher, translating a filter's dates and listing the lines give the
// same rows and results whatever the machine's time zone, also on a day whose midnight that
// zone skips (2018-11-04 in São Paulo).
#include "stock/database/filtertext.h"
#include "stock/database/stockdatabase.h"
#include "stock/database/warehouseconnection.h"
#include "stock/views/viewstate.h"
#include "stock/vouchers/form2.h"
#include "tests/stock/views/viewsfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using Rows = QList<QStringList>;

namespace {

// runIn points TZ at a zone and restores the previous value when it returns. In between it saves
// four inbound vouchers through the voucher dialog, reads 入出库表 back as text, lists under three
// date filters and reads both derived tables into a Results. The test checks UTC's Results against
// exact values, then requires the São Paulo run to match UTC in every field.
struct Results {
    QStringList stored;     // 入出库表 as the engine keeps it
    QStringList translated; // each filter as the engine gets it
    QList<Rows> listed;     // the grid after each filtered listing
    Rows stock;             // 库存表 and 月统计表 after the last one
    Rows months;
    bool operator==(const Results&) const = default;
};

// Voucher i gets quantity i+1, so the 0:30 line on the 4th has quantity 3 and amount 6.
const QStringList kDates{"2018/11/3", "2018/11/4", "2018/11/4 0:30", "2018/11/5"};
// Each operator compares 日期 with 2018/11/4.
const QStringList kFilters{">", "=", "<"};

// Saves one inbound voucher through 新建入库单, dated `date` as typed.
void saveVoucher(ViewsFixture& v, const QString& date, int quantity)
{
    // The handler is registered before Command2 is clicked, because the voucher opens as a modal
    // during that click; any other modal is closed so that the click can return.
    whenModalShown([date, quantity](QWidget* modal) {
        auto* voucher = qobject_cast<stock::Form2*>(modal);
        if (!voucher) {
            qWarning("the modal widget is not the inbound voucher");
            modal->close();
            return;
        }
        voucher->Text2->setText(QStringLiteral("螺丝"));
        voucher->Text3->setText(QStringLiteral("个"));
        // Unit price 2 and amount 2*quantity, for example 6 for quantity 3.
        voucher->Text4->setText(QStringLiteral("2"));
        voucher->Text5->setText(QString::number(quantity));
        voucher->Text6->setText(QString::number(2 * quantity));
        voucher->Text7->setText(date);
        QTest::mouseClick(voucher->Command2, Qt::LeftButton);
    });
    QTest::mouseClick(v.form.Command2, Qt::LeftButton);
}

Results runIn(const QByteArray& zone)
{
    // An unset TZ reads back as a null array, and restoring then unsets it rather than setting it
    // to an empty value.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    const auto restore = qScopeGuard([&before] { before.isNull() ? qunsetenv("TZ") : qputenv("TZ", before); });

    Results r;
    ViewsFixture v;
    for (int i = 0; i < kDates.size(); ++i)
        saveVoucher(v, kDates[i], i + 1);
    // Each engine gets its own quoting function, so every row reads like "1 '2018-11-03 00:00:00'
    // 1.0 2.0", with the date kept as a literal.
    stock::Cursor rows = stock::warehouse().query(
        WarehouseFixture::onServer()
            ? QStringLiteral(
                  "select ID||' '||quote_literal(日期)||' '||入库数量||' '||金额 as 行 from 入出库表 order by ID")
            : QStringLiteral("select ID||' '||quote(日期)||' '||quote(入库数量)||' '||quote(金额) as 行 from 入出库表 "
                             "order by ID"));
    for (; !rows.eof(); rows.moveNext())
        r.stored.append(rows.field(QStringLiteral("行")).toText());

    for (const QString& op : kFilters) {
        // A failed confirmation only warns, and the comparisons in the test still catch the
        // missing results.
        if (!v.clickConfirming(v.form.Command1, {{"日期", op, "2018/11/4"}}))
            qWarning("the filter builder did not show");
        // The filter is recorded as the engine receives it, with 2018/11/4 rewritten as a full
        // timestamp.
        r.translated.append(stock::translateDateLiterals(stock::viewState().filterClause[stock::kMovementsView]));
        // mid(1) drops the header row.
        r.listed.append(v.gridTexts().mid(1));
    }
    // These are read after the last filter, "<", so they hold only the 11/3 line.
    r.stock = ViewsFixture::tableRows(QStringLiteral("库存表"));
    r.months = ViewsFixture::tableRows(QStringLiteral("月统计表"));
    if (!v.fx.responder.messages.isEmpty())
        qWarning("message: %s", qPrintable(v.fx.responder.messages[0].text));
    return r;
}

// One expected listing row: the first column is blank, the unit price is 2, 出库数量 is 0, 金额 is twice
// the quantity, and the last two columns are empty.
QStringList listed(int quantity, const QString& date)
{
    return {"", "螺丝", "个", "2", QString::number(quantity), "0", QString::number(2 * quantity), date, "", ""};
}

} // namespace

class TestTimeZones : public QObject {
    Q_OBJECT
private slots:
    void sameRowsAndResultsInEveryZone();
};

void TestTimeZones::sameRowsAndResultsInEveryZone()
{
    const Results utc = runIn("UTC");
    // The server stores amounts with four decimals, while the file keeps quantities and amounts as
    // reals.
    QCOMPARE(utc.stored, WarehouseFixture::onServer()
                             ? (QStringList{"1 '2018-11-03 00:00:00' 1 2.0000", "2 '2018-11-04 00:00:00' 2 4.0000",
                                            "3 '2018-11-04 00:30:00' 3 6.0000", "4 '2018-11-05 00:00:00' 4 8.0000"})
                             : (QStringList{"1 '2018-11-03 00:00:00' 1.0 2.0", "2 '2018-11-04 00:00:00' 2.0 4.0",
                                            "3 '2018-11-04 00:30:00' 3.0 6.0", "4 '2018-11-05 00:00:00' 4.0 8.0"}));
    QCOMPARE(utc.translated, (QStringList{"WHERE 日期>'2018-11-04 00:00:00'", "WHERE 日期='2018-11-04 00:00:00'",
                                          "WHERE 日期<'2018-11-04 00:00:00'"}));
    QCOMPARE(utc.listed, (QList<Rows>{{listed(3, "2018/11/4 0:30:00"), listed(4, "2018/11/5")},
                                      {listed(2, "2018/11/4")},
                                      {listed(1, "2018/11/3")}}));
    QCOMPARE(utc.stock, (Rows{{"螺丝", "个", "1", "0", "2", "0", "2"}}));
    QCOMPARE(utc.months, (Rows{{"2018", "11", "2", "0", "2"}}));

    const Results saoPaulo = runIn("America/Sao_Paulo");
    // Comparing each field on its own makes a failure name the result that moved.
    QCOMPARE(saoPaulo.stored, utc.stored);
    QCOMPARE(saoPaulo.translated, utc.translated);
    QCOMPARE(saoPaulo.listed, utc.listed);
    QCOMPARE(saoPaulo.stock, utc.stock);
    QCOMPARE(saoPaulo.months, utc.months);
}

QTEST_MAIN(TestTimeZones)
#include "tst_timezones.moc"
