/*
 * Tests TabulonTable on its own, without a widget. The table is a store of cells addressed by
 * 1-based row and column, each holding a Variant and an optional caption, along with per-row marks
 * (head, checked, selected), per-column settings, merge marks with spans, and cell formats.
 * caption() gives the cell's own caption when it has one and the value's text otherwise. resize
 * keeps whatever lies inside both the old and the new counts and gives new columns a width of 120.
 * A size resize cannot allocate is refused with OutOfRange, leaving the table as it was, and clear
 * returns the table to not existing at all.
 */
#include "controls/grid/tabulontable.h"

#include "availablememory.h"

#include "platform/automationerror.h"
#include "platform/locale.h"
#include "tests/support/errorcapture.h"

#include <QTest>

using platform::ErrorKind;
using platform::Variant;
using tabulon::TabulonCellFormat;
using tabulon::TabulonTable;

// This lets ErrorKind be a QTest data column read with QFETCH.
Q_DECLARE_METATYPE(platform::ErrorKind)

namespace {

platform::PicturePtr somePicture()
{
    // Only a value with no text form is needed; its pixels are never read.
    auto picture = std::make_shared<platform::Picture>();
    picture->image = QImage(4, 4, QImage::Format_RGB32);
    return picture;
}

} // namespace

// The compact store must give back exactly what it was given: every kind of value, text
// on both sides of the in-cell limits, captions shared with the value or kept apart.
class TabulonTableTest : public QObject {
    Q_OBJECT

private slots:
    void valuesAndCaptions_data();
    void valuesAndCaptions();
    void overwriteReleasesPreviousContents();
    void valueWithoutTextKeepsCaption_data();
    void valueWithoutTextKeepsCaption();
    void resizeKeepsWhatRemains_data();
    void resizeKeepsWhatRemains();
    void shrinkingDropsMarksAndFormatsOutside();
    void newColumnsGetWidth120Only();
    void hugeTablesRefusedUnchanged_data();
    void hugeTablesRefusedUnchanged();
    void clearDiscardsEverything();
};

void TabulonTableTest::valuesAndCaptions_data()
{
    QTest::addColumn<Variant>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shownCaption");

    const QString seven = QStringLiteral("商品名称一号二");   // 7 UTF-16 units: fits the cell
    const QString eight = QStringLiteral("商品名称一号二三"); // 8: needs a block
    // Latin-1 text has a limit of its own: 15 characters stay in the cell, and 16 need a block.
    const QString latin15 = QStringLiteral("2024-01-05 12:3");
    const QString latin16 = QStringLiteral("2024-01-05 12:34");
    const QString surrogates = QStringLiteral("𠀀𠀁x"); // outside the BMP: 5 units
    QTest::newRow("chinese inline") << Variant(seven) << QString() << seven;
    QTest::newRow("chinese heap") << Variant(eight) << QString() << eight;
    QTest::newRow("latin1 inline") << Variant(latin15) << QString() << latin15;
    QTest::newRow("latin1 heap") << Variant(latin16) << QString() << latin16;
    // Accented characters that are still inside Latin-1.
    QTest::newRow("latin1 accents") << Variant(QStringLiteral("café ÿ")) << QString() << QStringLiteral("café ÿ");
    QTest::newRow("surrogates") << Variant(surrogates) << QString() << surrogates;
    // 300 units, well past any in-cell limit.
    QTest::newRow("long text") << Variant(QString(300, u'货')) << QString() << QString(300, u'货');
    // A null QString and an empty Variant both read back with no caption.
    QTest::newRow("empty text") << Variant(QString()) << QString() << QString();
    QTest::newRow("empty") << Variant() << QString() << QString();
    // INT_MIN is written this way because 2147483648 does not fit an int as a literal.
    QTest::newRow("long") << Variant(std::int32_t{-2147483647 - 1}) << QString() << QStringLiteral("-2147483648");
    // A 16-bit integer, so the type check below fails if it comes back as a wider type.
    QTest::newRow("integer") << Variant(std::int16_t{-7}) << QString() << QStringLiteral("-7");
    QTest::newRow("double") << Variant(3.25) << QString() << QStringLiteral("3.25");
    QTest::newRow("single") << Variant(1.1f) << QString() << QStringLiteral("1.1");
    // Currency is given as an integer of ten-thousandths: 12345678 shows as 1234.5678.
    QTest::newRow("currency") << Variant::currency(12345678) << QString() << QStringLiteral("1234.5678");
    // A date at midnight shows without a time.
    QTest::newRow("date") << Variant::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << QString()
                          << QStringLiteral("2024/3/5");
    QTest::newRow("boolean") << Variant(true) << QString() << QStringLiteral("True");
    // The default font's text is its face name.
    QTest::newRow("font") << Variant(platform::Font{}) << QString() << QStringLiteral("宋体");
    // A caption replaces the value's text in caption() but leaves the value itself as given.
    QTest::newRow("number with caption") << Variant(std::int32_t{5}) << QStringLiteral("五") << QStringLiteral("五");
    QTest::newRow("text with other caption")
        << Variant(QStringLiteral("A01")) << QStringLiteral("螺丝刀") << QStringLiteral("螺丝刀");
    // Caption and text are equal here: the shared case.
    QTest::newRow("text with same caption") << Variant(eight) << eight << eight;
    // Null, a picture and a list have no text form, so they show only through their captions.
    QTest::newRow("null with caption") << Variant::null() << QStringLiteral("无") << QStringLiteral("无");
    QTest::newRow("picture with caption") << Variant(somePicture()) << QStringLiteral("图") << QStringLiteral("图");
    QTest::newRow("list with caption") << Variant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                                       << QStringLiteral("表") << QStringLiteral("表");
}

void TabulonTableTest::valuesAndCaptions()
{
    QFETCH(Variant, value);
    QFETCH(QString, caption);
    QFETCH(QString, shownCaption);

    TabulonTable table;
    // In a 3 × 3 table the written cell has neighbours on each side to check.
    table.resize(3, 3);
    table.setValue(2, 3, value, caption);
    // The contents and the type are compared separately, so a value that came back converted would
    // fail.
    QVERIFY(table.value(2, 3).sameAs(value));
    QCOMPARE(table.value(2, 3).type(), value.type());
    QCOMPARE(table.caption(2, 3), shownCaption);
    // Neighbours untouched.
    QVERIFY(table.value(2, 2).isEmpty());
    QVERIFY(table.value(3, 3).isEmpty());
    QCOMPARE(table.caption(1, 3), QString());
}

void TabulonTableTest::overwriteReleasesPreviousContents()
{
    // Each write replaces every part of the previous contents, whichever layout either used.
    TabulonTable table;
    table.resize(1, 1);
    // The layout changes on every write: long text with a long caption, a list, a number, short
    // text, long text, a number with a caption, then nothing.
    const QList<std::pair<Variant, QString>> writes{
        {Variant(QString(40, u'长')), QStringLiteral("标题文字很长很长")},
        {Variant(QStringList{QStringLiteral("x")}), QString(20, u'c')},
        {Variant(std::int32_t{9}), QString()},
        {Variant(QStringLiteral("短")), QString()},
        {Variant(QString(30, u'z')), QString()},
        {Variant(2.5), QStringLiteral("二点五")},
        {Variant(), QString()},
    };
    for (const auto& [value, caption] : writes) {
        table.setValue(1, 1, value, caption);
        QVERIFY(table.value(1, 1).sameAs(value));
        // With no caption the cell shows the value's text. The last write, an empty Variant, shows
        // none.
        QCOMPARE(table.caption(1, 1), caption.isEmpty() ? value.toText() : caption);
    }
}

void TabulonTableTest::valueWithoutTextKeepsCaption_data()
{
    QTest::addColumn<Variant>("before");
    QTest::addColumn<QString>("beforeCaption");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<ErrorKind>("error");
    QTest::addColumn<QString>("caption");

    const Variant null = Variant::null();
    // Each row gives the error setValue raises and the caption left over from the earlier write.
    QTest::newRow("null after text") << Variant(QStringLiteral("螺丝刀")) << QString() << null
                                     << ErrorKind::InvalidUseOfNull << QStringLiteral("螺丝刀");
    QTest::newRow("null after long text")
        << Variant(QString(20, u'长')) << QString() << null << ErrorKind::InvalidUseOfNull << QString(20, u'长');
    QTest::newRow("null after number") << Variant(12.5) << QString() << null << ErrorKind::InvalidUseOfNull
                                       << QStringLiteral("12.5");
    QTest::newRow("null after own caption") << Variant(std::int32_t{1}) << QStringLiteral("一") << null
                                            << ErrorKind::InvalidUseOfNull << QStringLiteral("一");
    // An empty cell has no earlier caption, so none remains.
    QTest::newRow("null on empty cell") << Variant() << QString() << null << ErrorKind::InvalidUseOfNull << QString();
    QTest::newRow("picture after text") << Variant(QStringLiteral("图")) << QString() << Variant(somePicture())
                                        << ErrorKind::TypeMismatch << QStringLiteral("图");
}

void TabulonTableTest::valueWithoutTextKeepsCaption()
{
    QFETCH(Variant, before);
    QFETCH(QString, beforeCaption);
    QFETCH(Variant, value);
    QFETCH(ErrorKind, error);
    QFETCH(QString, caption);

    TabulonTable table;
    table.resize(2, 2);
    table.setValue(2, 2, before, beforeCaption);
    // errorOf reports the kind of error raised inside the call.
    QCOMPARE(errorOf([&] { table.setValue(2, 2, value, QString()); }), error);
    // Despite the error the new value is stored; only the caption is the old one.
    QVERIFY(table.value(2, 2).sameAs(value));
    QCOMPARE(table.caption(2, 2), caption);
}

void TabulonTableTest::resizeKeepsWhatRemains_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::newRow("more rows") << 6 << 4;
    QTest::newRow("fewer rows") << 2 << 4;
    QTest::newRow("more columns") << 4 << 7;
    QTest::newRow("fewer columns") << 4 << 2;
    QTest::newRow("more rows, fewer columns") << 9 << 3;
    QTest::newRow("fewer rows, more columns") << 1 << 6;
    QTest::newRow("one cell") << 1 << 1;
}

void TabulonTableTest::resizeKeepsWhatRemains()
{
    QFETCH(int, rows);
    QFETCH(int, cols);

    // A 4 × 4 table with every cell different, of every storage layout.
    const auto valueAt = [](int r, int c) -> Variant {
        // (r + c) % 4 cycles through short text, long text, a number and a list, spreading the
        // four layouts over rows and columns alike.
        switch ((r + c) % 4) {
        case 0: return Variant(QStringLiteral("格%1-%2").arg(r).arg(c));
        case 1: return Variant(QStringLiteral("很长的单元格文字%1-%2").arg(r).arg(c));
        case 2: return Variant(std::int32_t(r * 100 + c));
        default: return Variant(QStringList{QString::number(r), QString::number(c)});
        }
    };
    const auto captionAt = [](int r, int c) {
        // Only the lists get a caption, since they have no text to show.
        return (r + c) % 4 == 3 ? QStringLiteral("表%1%2").arg(r).arg(c) : QString();
    };
    TabulonTable table;
    table.resize(4, 4);
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c)
            table.setValue(r, c, valueAt(r, c), captionAt(r, c));
        // Row 1 is a head row, even rows are checked and row 3 is selected.
        table.setHeadRow(r, r == 1);
        table.setChecked(r, r % 2 == 0);
        table.setSelected(r, r == 3);
    }
    table.column(2).width = 77;
    table.column(2).visible = true;
    // Cell (2, 2) starts a row merge spanning 2 rows, and (3, 2) is merged into it with no span of
    // its own.
    table.setRowMerged(2, 2, true);
    table.setRowSpan(2, 2, 2);
    table.setRowMerged(3, 2, true);

    table.resize(rows, cols);
    QCOMPARE(table.rowCount(), rows);
    QCOMPARE(table.colCount(), cols);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            // Only cells inside the old 4 × 4 keep their contents; the rest read back empty with
            // no caption.
            const bool kept = r <= 4 && c <= 4;
            QVERIFY2(table.value(r, c).sameAs(kept ? valueAt(r, c) : Variant()),
                     qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
            QCOMPARE(table.caption(r, c),
                     kept ? (captionAt(r, c).isEmpty() ? valueAt(r, c).toText() : captionAt(r, c)) : QString());
        }
        QCOMPARE(table.isHeadRow(r), r == 1);
        // New rows come unchecked, unselected and not head rows.
        QCOMPARE(table.isChecked(r), r <= 4 && r % 2 == 0);
        QCOMPARE(table.isSelected(r), r == 3);
    }
    // Column 2's width and visibility survive as long as the column exists.
    if (cols >= 2) {
        QCOMPARE(table.column(2).width, 77);
        QVERIFY(table.column(2).visible);
    }
    // Merge marks are checked only when both merged cells remain.
    if (rows >= 3 && cols >= 2) {
        QVERIFY(table.isRowMerged(2, 2));
        QCOMPARE(table.rowSpan(2, 2), 2);
        QVERIFY(table.isRowMerged(3, 2));
        QCOMPARE(table.rowSpan(3, 2), 0);
    }
}

void TabulonTableTest::shrinkingDropsMarksAndFormatsOutside()
{
    // Marks and formats go with their cells: growing back gives empty cells.
    TabulonTable table;
    table.resize(3, 3);
    // Column 3 gets a merge and span at (3, 3), a row span at (1, 3) and a format at (2, 3). The
    // format at (1, 1) stays inside the 2 × 2 cut.
    table.setColMerged(3, 3, true);
    table.setColSpan(3, 3, 2);
    table.setRowSpan(1, 3, 5);
    table.setCellFormat(2, 3, TabulonCellFormat{platform::Font{QStringLiteral("黑体"), 12.0}, 1, 2});
    table.setCellFormat(1, 1, TabulonCellFormat{platform::Font{}, 3, 4});
    table.resize(2, 2);
    // Growing back to 3 × 3 must not restore anything from the cells that were cut.
    table.resize(3, 3);
    QVERIFY(!table.isColMerged(3, 3));
    QCOMPARE(table.colSpan(3, 3), 0);
    // The row span at (1, 3) is gone because column 3 was cut, even though row 1 stayed.
    QCOMPARE(table.rowSpan(1, 3), 0);
    QVERIFY(!table.cellFormat(2, 3).has_value());
    // The format inside the cut survives with both its colours.
    QVERIFY(table.cellFormat(1, 1).has_value());
    QCOMPARE(table.cellFormat(1, 1)->foreColor, 3);
    QCOMPARE(table.cellFormat(1, 1)->backColor, 4);
}

void TabulonTableTest::newColumnsGetWidth120Only()
{
    TabulonTable table;
    // New columns are 120 wide and hidden, with zero edit type and style and an empty typeP2.
    table.resize(1, 3);
    for (int c = 1; c <= 3; ++c) {
        QCOMPARE(table.column(c).width, 120);
        QVERIFY(!table.column(c).visible);
        QCOMPARE(table.column(c).editType, 0);
        QCOMPARE(table.column(c).style, 0);
        QVERIFY(table.column(c).typeP2.isEmpty());
    }
    // A resize that keeps the column count brings a width of 0 back to 120 but keeps 55 and even
    // -4.
    table.column(1).width = 0;
    table.column(2).width = 55;
    table.column(3).width = -4;
    table.resize(2, 3);
    QCOMPARE(table.column(1).width, 120);
    QCOMPARE(table.column(2).width, 55);
    QCOMPARE(table.column(3).width, -4);
}

void TabulonTableTest::hugeTablesRefusedUnchanged_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    // These counts multiply far past what any allocation can hold.
    QTest::newRow("largest counts") << 2147483647 << 2147483647;
    // 10^10 cells.
    QTest::newRow("beyond memory") << 100000000 << 100000;
    QTest::newRow("many rows") << 2147483647 << 1000;
    // Within the machine's memory, but not within what it can give now.
    const std::uint64_t available = availableMemoryBytes();
    QVERIFY(available > 0);
    // Rows are available / 17 / 1000 + 1 for 1000 columns, with the cap keeping the conversion to
    // int in range.
    QTest::newRow("available memory") << int(std::min<std::uint64_t>(available / 17 / 1000 + 1, 2147483647)) << 1000;
}

void TabulonTableTest::hugeTablesRefusedUnchanged()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    TabulonTable table;
    table.resize(2, 2);
    // A value in the last cell shows that the old contents survive the refusal.
    table.setValue(2, 2, Variant(QStringLiteral("留下")), QString());
    QCOMPARE(errorOf([&] { table.resize(rows, cols); }), ErrorKind::OutOfRange);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.colCount(), 2);
    QCOMPARE(table.caption(2, 2), QStringLiteral("留下"));
}

void TabulonTableTest::clearDiscardsEverything()
{
    TabulonTable table;
    table.resize(2, 2);
    table.setValue(1, 1, Variant(QString(50, u'字')), QStringLiteral("标题"));
    table.setValue(2, 2, Variant(QStringList{QStringLiteral("x")}), QStringLiteral("x"));
    table.column(1).width = 9;
    table.setHeadRow(1, true);
    table.setCellFormat(1, 2, TabulonCellFormat{});
    // Contents, a column width, a head row, a format and a span are all set before the clear.
    table.setRowSpan(1, 1, 2);
    table.clear();
    // After clear there is no table and no cell, not even (1, 1).
    QVERIFY(!table.exists());
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(table.colCount(), 0);
    QVERIFY(!table.contains(1, 1));
    // Growing again gives a fresh table: empty cells, width 120, and no marks or formats.
    table.resize(2, 2);
    QVERIFY(table.value(1, 1).isEmpty());
    QVERIFY(table.value(2, 2).isEmpty());
    QCOMPARE(table.column(1).width, 120);
    QVERIFY(!table.isHeadRow(1));
    QVERIFY(!table.cellFormat(1, 2).has_value());
    QCOMPARE(table.rowSpan(1, 1), 0);
}

QTEST_GUILESS_MAIN(TabulonTableTest)
#include "tst_tabulontable.moc"
