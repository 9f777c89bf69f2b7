/*
 * A Qt Test suite that drives a Tabulon grid through its public methods and checks the results
 * through its table() view, the recording host's change and event logs, and the error kinds caught
 * by errorOf. Most tests build a grid with loadedGrid(host), size it with setCols and setRows,
 * fill every cell with text naming its position, then act and compare. The helpers marks and
 * allMarks turn the merge state into strings, so a whole merge layout compares as one string list.
 * host.changed is cleared just before the call under test, so only that call's notices are
 * compared.
 */
#include "tabulonfixture.h"

#include "controls/datetime/timetext.h"
#include "platform/locale.h"

#include <QTest>
#include <climits>

using platform::ErrorKind;
using platform::Variant;
using tabulon::Tabulon;

// Registers ErrorKind with Qt's meta-type system, which Qt requires before the type can be held in
// a QVariant.
Q_DECLARE_METATYPE(platform::ErrorKind)

namespace {

// Merge marks of a cell in one token: "." for none, else row mark, column mark, spans.
QString marks(const Tabulon& grid, int row, int col)
{
    // The flags and spans are read from the table directly, so a covered cell and its anchor show
    // different tokens.
    const tabulon::TabulonTable& t = grid.table();
    const bool r = t.isRowMerged(row, col);
    const bool c = t.isColMerged(row, col);
    const int rs = t.rowSpan(row, col);
    const int cs = t.colSpan(row, col);
    // A cell with neither flag and both spans zero prints as a single dot, so an unmerged row of
    // three reads ". . .".
    if (!r && !c && rs == 0 && cs == 0)
        return QStringLiteral(".");
    // An anchor with both flags spanning 2 rows and 3 columns prints "rc2/3"; a covered cell
    // holding only the column flag prints "-c0/0".
    return QStringLiteral("%1%2%3/%4").arg(QChar(r ? u'r' : u'-')).arg(QChar(c ? u'c' : u'-')).arg(rs).arg(cs);
}

// The marks of the whole grid, one line per row.
QStringList allMarks(const Tabulon& grid)
{
    QStringList lines;
    // Rows and columns run from 1 through the table's own counts inclusive, not through Rows() and
    // Cols(), so the lines show what the table holds.
    for (int row = 1; row <= grid.table().rowCount(); ++row) {
        QStringList tokens;
        for (int col = 1; col <= grid.table().colCount(); ++col)
            tokens.append(marks(grid, row, col));
        lines.append(tokens.join(u' '));
    }
    return lines;
}

// Writes "格r,c" into each cell within Rows() × Cols(), so later checks can tell where a value came
// from; cell (4, 3) gets "格4,3".
void fill(Tabulon& grid)
{
    for (int r = 1; r <= grid.Rows(); ++r)
        for (int c = 1; c <= grid.Cols(); ++c)
            grid.SetValue(r, c, Variant(QStringLiteral("格%1,%2").arg(r).arg(c)));
}

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TabulonTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so every case sees the same locale.
    void initTestCase() { platform::installChineseLocale(); }
    void newColumnsAreWideAndHidden();
    void rowsZeroKeepsTheTables();
    void growingKeepsFlagsAndMarks();
    void outOfRangeGivesFalseNullOrNothing_data();
    void outOfRangeGivesFalseNullOrNothing();
    void countsWithoutTableRaiseOutOfRange();
    void setValueCopiesValueAndCaption();
    void nullValueRaisesAndKeepsCaption();
    void rowMethods();
    void uniteMarks_data();
    void uniteMarks();
    void unitePastTheEdgeMarksInsideThenRaises_data();
    void unitePastTheEdgeMarksInsideThenRaises();
    void setStyleDefaultsAndParameters();
    void clearDiscardsTheTables();
    void selectItem_data();
    void selectItem();
    void changedNotices();
    void hugeCountsRefused_data();
    void hugeCountsRefused();
    void collAlphaOutsideAByteOverflowsPainting_data();
    void collAlphaOutsideAByteOverflowsPainting();
    void fontSetsSurfaceAndRowHeight();
    void colourSettersMakeBrushAndPen();
    void backPicture();
    void eventsCarryArgumentsAndReadBack();
};

// Columns made by setCols start 120 wide and hidden; SetStyle with only a column number makes that
// one column visible and leaves the others alone.
void TabulonTest::newColumnsAreWideAndHidden()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setCols(6);
    grid->setRows(1);
    for (int col = 1; col <= 6; ++col) {
        QCOMPARE(grid->table().column(col).width, 120);
        QVERIFY(!grid->table().column(col).visible);
    }
    grid->SetStyle(4);
    QVERIFY(grid->table().column(4).visible);
    QVERIFY(!grid->table().column(5).visible);
}

// Setting Rows to 0, or Cols to a negative count, hides the cells without discarding them: growing
// back to 4 × 3 shows the old values, captions and head flag again.
void TabulonTest::rowsZeroKeepsTheTables()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setCols(3);
    grid->setRows(4);
    fill(*grid);
    grid->SetRowToHead(1, true);
    grid->setRows(0);
    // With no rows, GetValue answers Null and SetValue answers false instead of raising, since the
    // table still exists.
    QVERIFY(grid->GetValue(1, 1).isNull());
    QVERIFY(!grid->SetValue(1, 1, Variant(1.0)));
    QVERIFY(grid->table().exists());
    // A negative count raises nothing here and loses no stored cells.
    grid->setCols(-5);
    grid->setRows(4);
    grid->setCols(3);
    QCOMPARE(grid->GetValue(4, 3).toText(), QStringLiteral("格4,3"));
    QCOMPARE(grid->table().caption(1, 1), QStringLiteral("格1,1"));
    QVERIFY(grid->table().isHeadRow(1));
}

// Growing from 3 to 10 rows leaves rows 1 to 3 exactly as they were; rows 4 to 10 come out
// unmerged, unflagged and empty.
void TabulonTest::growingKeepsFlagsAndMarks()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setCols(3);
    grid->setRows(3);
    fill(*grid);
    grid->SetRowToHead(1, true);
    grid->SetCheckState(2, true);
    grid->SetSelect(3, true);
    // Merges rows 2 and 3 over columns 1 and 2, anchored at (2, 1), so the snapshot holds real
    // marks.
    grid->UniteRC(2, 1, 2, 2);
    grid->SetStyle(2, 60, tabulon::Right_Alignment);
    const QStringList before = allMarks(*grid);

    grid->setRows(10);
    // Only the first three lines are compared, since the grid now has ten.
    QCOMPARE(allMarks(*grid).mid(0, 3), before);
    for (int row = 1; row <= 3; ++row) {
        QCOMPARE(grid->GetValue(row, 2).toText(), QStringLiteral("格%1,2").arg(row));
        QCOMPARE(grid->table().isHeadRow(row), row == 1);
        QCOMPARE(grid->GetCheckState(row), row == 2);
        QCOMPARE(grid->GetSelect(row), row == 3);
    }
    QCOMPARE(grid->table().column(2).width, 60);
    QCOMPARE(grid->table().column(2).alignment, int(tabulon::Right_Alignment));
    for (int row = 4; row <= 10; ++row) {
        QCOMPARE(allMarks(*grid).at(row - 1), QStringLiteral(". . ."));
        QVERIFY(!grid->table().isHeadRow(row) && !grid->GetCheckState(row) && !grid->GetSelect(row));
        for (int col = 1; col <= 3; ++col)
            QVERIFY(grid->GetValue(row, col).isEmpty());
    }
}

// Each row gives a position outside a grid of 3 rows and the 2 columns that loadedGrid leaves.
void TabulonTest::outOfRangeGivesFalseNullOrNothing_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("x");
    // On a 3 × 2 grid.
    QTest::newRow("row 0") << 0 << 1;
    QTest::newRow("column past the last") << 1 << 3;
    QTest::newRow("row past the last") << 4 << 1;
    QTest::newRow("negative") << -1 << -1;
    // The ends of int check that the range test holds for the largest and smallest values.
    QTest::newRow("extremes") << INT_MIN << INT_MAX;
}

// Every cell and row method must refuse an out-of-range position without changing any cell, flag,
// mark, format or width, and without sending a change notice.
void TabulonTest::outOfRangeGivesFalseNullOrNothing()
{
    QFETCH(int, y);
    QFETCH(int, x);
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setRows(3);
    fill(*grid);
    const QStringList marksBefore = allMarks(*grid);
    host.changed.clear();

    QVERIFY(grid->GetValue(y, x).isNull());
    QVERIFY(!grid->SetValue(y, x, Variant(QStringLiteral("新"))));
    QVERIFY(!grid->SetFont(y, x, platform::Font{}));
    QVERIFY(!grid->UniteRC(y, x, 2, 2));
    // SetStyle takes only a column, so it gets x when x is outside 1..2 and 0 otherwise; "row 0"
    // therefore calls SetStyle(0) and "column past the last" calls SetStyle(3).
    QVERIFY(!grid->SetStyle(x > 2 || x < 1 ? x : 0));
    // The row methods are checked only when y itself is outside 1..3; in "column past the last",
    // row 1 is valid.
    const bool rowOutside = y < 1 || y > 3;
    if (rowOutside) {
        QVERIFY(!grid->SetSelect(y, true));
        QVERIFY(!grid->SetRowToHead(y, true));
        QVERIFY(!grid->GetSelect(y));
        QVERIFY(!grid->GetCheckState(y));
        // SetCheckState answers false even on a valid row, so only the unchanged states checked
        // below prove it did nothing.
        QVERIFY(!grid->SetCheckState(y, true));
    }
    // Nothing changed.
    QCOMPARE(allMarks(*grid), marksBefore);
    for (int r = 1; r <= 3; ++r) {
        QVERIFY(!grid->GetSelect(r) && !grid->GetCheckState(r) && !grid->table().isHeadRow(r));
        for (int c = 1; c <= 2; ++c) {
            QCOMPARE(grid->GetValue(r, c).toText(), QStringLiteral("格%1,%2").arg(r).arg(c));
            QVERIFY(!grid->table().cellFormat(r, c).has_value());
        }
    }
    // Column 1 still has the default width of 120 that loading gave it.
    QCOMPARE(grid->table().column(1).width, 120);
    QCOMPARE(host.changed, QStringList());
}

// A grid that has counts but no table raises OutOfRange for in-range positions, while positions
// beyond the counts still get a plain false.
void TabulonTest::countsWithoutTableRaiseOutOfRange()
{
    // A new instance has counts 2 × 2 but no table until its settings are loaded.
    RecordingHost host;
    Tabulon grid;
    grid.SetSite(&host);
    // InitNew sets the 2 × 2 counts without building the table.
    grid.InitNew();
    QCOMPARE(grid.Rows(), 2);
    QCOMPARE(grid.Cols(), 2);
    QVERIFY(!grid.table().exists());
    QCOMPARE(errorOf([&] { grid.SetValue(1, 1, Variant(1.0)); }), ErrorKind::OutOfRange);
    QCOMPARE(errorOf([&] { grid.GetValue(2, 2); }), ErrorKind::OutOfRange);
    QCOMPARE(errorOf([&] { grid.SetStyle(1); }), ErrorKind::OutOfRange);
    QCOMPARE(errorOf([&] { grid.SetSelect(1, true); }), ErrorKind::OutOfRange);
    QCOMPARE(errorOf([&] { grid.setSelectItem(1); }), ErrorKind::OutOfRange);
    // Refresh raises as well, not only the cell methods.
    QCOMPARE(errorOf([&] { grid.Refresh(); }), ErrorKind::OutOfRange);
    // Out of range by the counts stays a plain False.
    QVERIFY(!grid.SetValue(3, 1, Variant(1.0)));
    QVERIFY(!grid.SetStyle(3));
    // The first positive setting builds the table.
    grid.setRows(3);
    // setRows(3) builds a 3 × 2 table, so (3, 2) is now writable.
    QVERIFY(grid.SetValue(3, 2, Variant(1.0)));
}

void TabulonTest::setValueCopiesValueAndCaption()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    // With no caption given, the caption is the value's text: 3.5 becomes "3.5".
    QVERIFY(grid->SetValue(2, 1, Variant(3.5)));
    QCOMPARE(grid->table().caption(2, 1), QStringLiteral("3.5"));
    QVERIFY(grid->GetValue(2, 1).sameAs(Variant(3.5)));

    // A given caption replaces the text of the value, while GetValue still returns the int32 7.
    QVERIFY(grid->SetValue(2, 2, Variant(std::int32_t{7}), QStringLiteral("七")));
    QCOMPARE(grid->table().caption(2, 2), QStringLiteral("七"));
    QVERIFY(grid->GetValue(2, 2).sameAs(Variant(std::int32_t{7})));

    // The grid keeps its own copy: the caller's variable may change afterwards.
    Variant value(QStringLiteral("螺丝刀"));
    grid->SetValue(1, 1, value);
    value = Variant(QStringLiteral("别的"));
    QCOMPARE(grid->GetValue(1, 1).toText(), QStringLiteral("螺丝刀"));
    // A cell never written reads as Empty, unlike the Null that an out-of-range GetValue answers.
    QVERIFY(grid->GetValue(1, 2).isEmpty());
}

void TabulonTest::nullValueRaisesAndKeepsCaption()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->SetValue(1, 1, Variant(QStringLiteral("旧")));
    // A Null without a caption raises InvalidUseOfNull, yet the Null is still stored, as the next
    // line shows, and only the caption keeps its old text.
    QCOMPARE(errorOf([&] { grid->SetValue(1, 1, Variant::null()); }), ErrorKind::InvalidUseOfNull);
    QVERIFY(grid->GetValue(1, 1).isNull());
    QCOMPARE(grid->table().caption(1, 1), QStringLiteral("旧"));
    // With a caption the Null is simply stored.
    QVERIFY(grid->SetValue(1, 2, Variant::null(), QStringLiteral("无")));
    QVERIFY(grid->GetValue(1, 2).isNull());
    QCOMPARE(grid->table().caption(1, 2), QStringLiteral("无"));
}

// Covers the per-row methods SetSelect, SetCheckState and SetRowToHead, and the per-cell SetFont,
// on a 3-row grid.
void TabulonTest::rowMethods()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setRows(3);
    QVERIFY(!grid->SetSelect(4, true));
    QVERIFY(grid->SetSelect(2, true));
    QVERIFY(grid->GetSelect(2));
    // Selecting a row with SetSelect does not move SelectItem, which stays 0.
    QCOMPARE(grid->SelectItem(), 0);
    QVERIFY(grid->SetSelect(2, false));
    QVERIFY(!grid->GetSelect(2));

    // SetCheckState answers false whether or not it succeeds; only the state read back shows the
    // change.
    QVERIFY(!grid->SetCheckState(3, true));
    QVERIFY(grid->GetCheckState(3));
    QVERIFY(!grid->SetCheckState(3, false));
    QVERIFY(!grid->GetCheckState(3));

    QVERIFY(grid->SetRowToHead(1, true));
    QVERIFY(grid->table().isHeadRow(1));
    // Row 0 is refused, as every row below 1 is.
    QVERIFY(!grid->SetRowToHead(0, true));
    QVERIFY(grid->SetRowToHead(1, false));
    QVERIFY(!grid->table().isHeadRow(1));

    const platform::Font bold{QStringLiteral("黑体"), 12.0, true};
    // The font and both colours land in the cell's format; cells never given a font have no format
    // at all.
    QVERIFY(grid->SetFont(2, 2, bold, 0x0000FF, 0x00FF00));
    const auto format = grid->table().cellFormat(2, 2);
    QVERIFY(format.has_value());
    QCOMPARE(format->font, bold);
    QCOMPARE(format->foreColor, 0x0000FF);
    QCOMPARE(format->backColor, 0x00FF00);
    // Without colours, SetFont stores fixed default fore and back colours.
    QVERIFY(grid->SetFont(2, 1, bold));
    // The hex literal alone is an unsigned int, so it is cast to std::int32_t to give QCOMPARE two
    // values of one type.
    QCOMPARE(grid->table().cellFormat(2, 1)->foreColor, std::int32_t(0x8000000D));
    QCOMPARE(grid->table().cellFormat(2, 1)->backColor, std::int32_t(0x80000005));
}

// Expected merge layouts after UniteRC(2, 2, rows, cols) on 4 rows × 5 columns.
void TabulonTest::uniteMarks_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("colCount");
    QTest::addColumn<QStringList>("expected");
    // UniteRC(2, 2, rows, cols) on a 4 × 5 grid.
    QTest::newRow("2 rows, 3 columns") << 2 << 3
                                       << QStringList{". . . . .", ". rc2/3 -c0/0 -c0/0 .", ". rc0/0 rc0/0 rc0/0 .",
                                                      ". . . . ."};
    // A single column marks the anchor "r-3/0" and the cells below it "r-0/0", with no column flag
    // anywhere.
    QTest::newRow("3 rows, 1 column") << 3 << 1
                                      << QStringList{". . . . .", ". r-3/0 . . .", ". r-0/0 . . .", ". r-0/0 . . ."};
    // A single row marks the anchor "-c0/4" and columns 3 to 5 "-c0/0", with no row flag.
    QTest::newRow("1 row, 4 columns") << 1 << 4
                                      << QStringList{". . . . .", ". -c0/4 -c0/0 -c0/0 -c0/0", ". . . . .",
                                                     ". . . . ."};
    // Uniting one cell alone marks nothing.
    QTest::newRow("one cell") << 1 << 1 << QStringList{". . . . .", ". . . . .", ". . . . .", ". . . . ."};
    // Counts below 1 mark nothing and raise nothing.
    QTest::newRow("negative counts") << -3 << 0 << QStringList{". . . . .", ". . . . .", ". . . . .", ". . . . ."};
}

void TabulonTest::uniteMarks()
{
    QFETCH(int, rowCount);
    QFETCH(int, colCount);
    QFETCH(QStringList, expected);
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setCols(5);
    grid->setRows(4);
    fill(*grid);
    // UniteRC answers false in every row, including those that did mark cells, so its result does
    // not report success.
    QVERIFY(!grid->UniteRC(2, 2, rowCount, colCount));
    QCOMPARE(allMarks(*grid), expected);
    // Covered cells keep their contents.
    QCOMPARE(grid->GetValue(3, 3).toText(), QStringLiteral("格3,3"));
}

// UniteRC past the edge marks the part inside the grid and then raises OutOfRange.
void TabulonTest::unitePastTheEdgeMarksInsideThenRaises_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("colCount");
    QTest::addColumn<QStringList>("expected");
    // On a 3 × 3 grid.
    QTest::newRow("past the last row and column")
        << 2 << 2 << 3 << 3 << QStringList{". . .", ". rc3/3 -c0/0", ". rc0/0 rc0/0"};
    // Starting in the last column, only the anchor (1, 3) is marked, with the requested column
    // span 2.
    QTest::newRow("past the last column") << 1 << 3 << 1 << 2 << QStringList{". . -c0/2", ". . .", ". . ."};
    // With INT_MAX counts at (3, 2), the anchor records INT_MAX spans and both flags, (3, 3) gets
    // the column flag, and no row below exists to mark.
    QTest::newRow("largest counts") << 3 << 2 << INT_MAX << INT_MAX
                                    << QStringList{". . .", ". . .", QStringLiteral(". rc%1/%1 -c0/0").arg(INT_MAX)};
}

void TabulonTest::unitePastTheEdgeMarksInsideThenRaises()
{
    QFETCH(int, y);
    QFETCH(int, x);
    QFETCH(int, rowCount);
    QFETCH(int, colCount);
    QFETCH(QStringList, expected);
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setCols(3);
    grid->setRows(3);
    // The error comes after marking, so the layout compared next is what remains in the table.
    QCOMPARE(errorOf([&] { grid->UniteRC(y, x, rowCount, colCount); }), ErrorKind::OutOfRange);
    QCOMPARE(allMarks(*grid), expected);
}

// SetStyle answers false even when it applies the style, and sends no change notice; omitted
// arguments take the defaults checked here.
void TabulonTest::setStyleDefaultsAndParameters()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setCols(3);
    host.changed.clear();
    // Only the column is given, so width 120, left alignment, CollStyle, visible and TextType come
    // from the defaults.
    QVERIFY(!grid->SetStyle(2));
    const tabulon::TabulonColumn& column = grid->table().column(2);
    QCOMPARE(column.width, 120);
    QCOMPARE(column.alignment, int(tabulon::Left_Alignment));
    QCOMPARE(column.style, int(tabulon::CollStyle));
    QVERIFY(column.visible);
    QCOMPARE(column.editType, int(tabulon::TextType));
    // The three type parameters default to Null.
    QVERIFY(column.typeP2.isNull() && column.typeP3.isNull() && column.typeP4.isNull());

    QVERIFY(!grid->SetStyle(3, 80, tabulon::Center_Alignment, tabulon::HeadStyle, false, tabulon::NumericType,
                            Variant(std::int16_t{100}), Variant(std::int16_t{-5}), Variant(std::int16_t{2})));
    const tabulon::TabulonColumn& third = grid->table().column(3);
    QCOMPARE(third.width, 80);
    QCOMPARE(third.alignment, int(tabulon::Center_Alignment));
    QCOMPARE(third.style, int(tabulon::HeadStyle));
    QVERIFY(!third.visible);
    QCOMPARE(third.editType, int(tabulon::NumericType));
    QVERIFY(third.typeP2.sameAs(Variant(std::int16_t{100})));
    QVERIFY(third.typeP3.sameAs(Variant(std::int16_t{-5})));
    QVERIFY(third.typeP4.sameAs(Variant(std::int16_t{2})));
    // Only the date format given: the other two are Null.
    grid->SetStyle(1, 90, 0, 0, true, tabulon::DateTimeType, Variant(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(grid->table().column(1).typeP2.toText(), QStringLiteral("yyyy-MM-dd"));
    QVERIFY(grid->table().column(1).typeP3.isNull());
    // Column 4 does not exist on 3 columns.
    QVERIFY(!grid->SetStyle(4));
    QCOMPARE(host.changed, QStringList());
}

// Clear zeroes both counts and discards the table silently, but leaves SelectItem, the current row
// and the current column as they were.
void TabulonTest::clearDiscardsTheTables()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setCols(3);
    grid->setRows(3);
    fill(*grid);
    grid->SetStyle(1, 70);
    grid->SetRowToHead(1, true);
    grid->UniteRC(1, 1, 2, 2);
    grid->setSelectItem(2);
    grid->setSelectCol(3);
    host.changed.clear();

    // A grid with merges, a head row, a styled column and a selection is cleared.
    grid->Clear();
    QCOMPARE(grid->Rows(), 0);
    QCOMPARE(grid->Cols(), 0);
    QVERIFY(!grid->table().exists());
    QCOMPARE(host.changed, QStringList());
    QCOMPARE(grid->SelectItem(), 2);
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->currentCol(), 3);
    // Painting needs a row and a column: nothing happens and nothing fails.
    grid->Refresh();

    // The rebuilt table starts fresh: default width, hidden columns, no head row, no selection and
    // no merges.
    grid->setCols(3);
    grid->setRows(3);
    QVERIFY(grid->GetValue(1, 1).isEmpty());
    QCOMPARE(grid->table().column(1).width, 120);
    QVERIFY(!grid->table().column(1).visible);
    QVERIFY(!grid->table().isHeadRow(1));
    QVERIFY(!grid->GetSelect(2));
    QCOMPARE(allMarks(*grid), (QStringList{". . .", ". . .", ". . ."}));
}

// Rows give the argument to setSelectItem, the SelectItem read back, and whether a "SelectItem"
// notice is expected.
void TabulonTest::selectItem_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("selectItem");
    QTest::addColumn<bool>("notified");
    // On 4 rows where row 3 is SelectItem and selected, row 1 selected by SetSelect.
    QTest::newRow("another row") << 2 << 2 << true;
    // Setting the row already chosen still sends the notice.
    QTest::newRow("same row") << 3 << 3 << true;
    // Out-of-range rows set SelectItem to 0 without a notice.
    QTest::newRow("zero") << 0 << 0 << false;
    QTest::newRow("negative") << -2 << 0 << false;
    QTest::newRow("past the last row") << 5 << 0 << false;
}

// Starting from row 3 as SelectItem and row 1 selected by SetSelect, an in-range row moves the
// current row and selects the new row, while the old SelectItem row loses its selection.
void TabulonTest::selectItem()
{
    QFETCH(int, row);
    QFETCH(int, selectItem);
    QFETCH(bool, notified);
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setRows(4);
    grid->SetSelect(1, true);
    grid->setSelectItem(3);
    QCOMPARE(grid->currentRow(), 3);
    host.changed.clear();

    grid->setSelectItem(row);
    QCOMPARE(grid->SelectItem(), selectItem);
    QCOMPARE(host.changed, notified ? QStringList{QStringLiteral("SelectItem")} : QStringList());
    if (notified) {
        QCOMPARE(grid->currentRow(), row);
        // For row 2, rows 1 and 2 end selected and row 3 does not; for row 3, rows 1 and 3 stay
        // selected.
        for (int r = 1; r <= 4; ++r)
            QCOMPARE(grid->GetSelect(r), r == 1 || r == row);
    } else {
        // Nothing else changes.
        QCOMPARE(grid->currentRow(), 3);
        // Out-of-range input leaves both the current row and both selections untouched.
        QVERIFY(grid->GetSelect(1) && grid->GetSelect(3));
    }
}

// Each property setter in the first list sends exactly one notice carrying its own name; the
// setters and methods in the second list send none.
void TabulonTest::changedNotices()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    auto picture = std::make_shared<platform::Picture>();
    picture->image = QImage(8, 8, QImage::Format_RGB32);
    picture->image.fill(Qt::red);
    const std::vector<std::pair<QString, std::function<void(Tabulon&)>>> notifying{
        {QStringLiteral("CollAlpha"), [](Tabulon& g) { g.setCollAlpha(128); }},
        {QStringLiteral("HeadBackColor"), [](Tabulon& g) { g.setHeadBackColor(0xFF); }},
        {QStringLiteral("HeadBrightColor"), [](Tabulon& g) { g.setHeadBrightColor(0xFF); }},
        {QStringLiteral("MultiSelect"), [](Tabulon& g) { g.setMultiSelect(true); }},
        {QStringLiteral("HeadShadowColor"), [](Tabulon& g) { g.setHeadShadowColor(0xFF); }},
        {QStringLiteral("BackPicture"), [&](Tabulon& g) { g.setBackPicture(picture); }},
        {QStringLiteral("BackFillStyle"), [](Tabulon& g) { g.setBackFillStyle(tabulon::Drag_Image); }},
        {QStringLiteral("BackMoveStyle"), [](Tabulon& g) { g.setBackMoveStyle(tabulon::Follow_Move); }},
        {QStringLiteral("SmallChange"), [](Tabulon& g) { g.setSmallChange(3); }},
        {QStringLiteral("LargeChange"), [](Tabulon& g) { g.setLargeChange(9); }},
        {QStringLiteral("BackColor"), [](Tabulon& g) { g.setBackColor(0xFF); }},
        {QStringLiteral("TableColor"), [](Tabulon& g) { g.setTableColor(0xFF); }},
        {QStringLiteral("SelectCol"), [](Tabulon& g) { g.setSelectCol(99); }},
        {QStringLiteral("Font"),
         [](Tabulon& g) {
             g.setFont(platform::Font{QStringLiteral("黑体"), 11.0});
         }},
        {QStringLiteral("ForeColor"), [](Tabulon& g) { g.setForeColor(0xFF); }},
        {QStringLiteral("ForeColorHead"), [](Tabulon& g) { g.setForeColorHead(0xFF); }},
        {QStringLiteral("Edit"), [](Tabulon& g) { g.setEdit(true); }},
        {QStringLiteral("FontSelect"), [](Tabulon& g) { g.setFontSelect(platform::Font{QStringLiteral("黑体")}); }},
        {QStringLiteral("BackColorSelect"), [](Tabulon& g) { g.setBackColorSelect(0xFF); }},
        {QStringLiteral("ForeColorSelect"), [](Tabulon& g) { g.setForeColorSelect(0xFF); }},
        {QStringLiteral("PictureHead"), [&](Tabulon& g) { g.setPictureHead(picture); }},
        {QStringLiteral("Check"), [](Tabulon& g) { g.setCheck(true); }},
        {QStringLiteral("Rows"), [](Tabulon& g) { g.setRows(5); }},
        {QStringLiteral("Cols"), [](Tabulon& g) { g.setCols(4); }},
        {QStringLiteral("SelectItem"), [](Tabulon& g) { g.setSelectItem(2); }},
    };
    // Clearing before each setter lets every comparison see only that setter's notice.
    for (const auto& [name, change] : notifying) {
        host.changed.clear();
        change(*grid);
        QCOMPARE(host.changed, QStringList{name});
    }
    const std::vector<std::function<void(Tabulon&)>> silent{
        [](Tabulon& g) { g.setTableMaxWidth(1); },
        [](Tabulon& g) { g.setTableMaxHeight(1); },
        [](Tabulon& g) { g.setNewProcAddress(1234); },
        [](Tabulon& g) { g.setIsKeyEvent(true); },
        [](Tabulon& g) { g.SetValue(1, 1, Variant(1.0)); },
        [](Tabulon& g) { g.SetStyle(1); },
        [](Tabulon& g) { g.SetRowToHead(1, true); },
        [](Tabulon& g) { g.UniteRC(2, 2, 2, 2); },
        [](Tabulon& g) { g.Clear(); },
    };
    host.changed.clear();
    for (const auto& change : silent)
        change(*grid);
    QCOMPARE(host.changed, QStringList());
    // The silent setters still store their values.
    QCOMPARE(grid->TableMaxWidth(), 1);
    QCOMPARE(grid->NewProcAddress(), 1234);
    QVERIFY(grid->IsKeyEvent());
}

// Column and row counts too large to allocate.
void TabulonTest::hugeCountsRefused_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("largest") << INT_MAX << INT_MAX;
    QTest::newRow("beyond memory") << 100000 << 100000000;
}

// A refused count raises OutOfRange, keeps the old count, and leaves the 2 × 2 table and its value
// intact.
void TabulonTest::hugeCountsRefused()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->SetValue(2, 2, Variant(QStringLiteral("留")));
    host.changed.clear();
    // Cols with the present 2 rows may still fit; Rows then asks for the whole table.
    const auto colsError = errorOf([&] { grid->setCols(cols); });
    if (colsError) {
        QCOMPARE(*colsError, ErrorKind::OutOfRange);
        // Cols alone was refused, so the count stays at 2.
        QCOMPARE(grid->Cols(), 2);
    } else {
        // Rows goes to 0 first, so the following setRows asks for a whole table of the huge size
        // at once.
        grid->setRows(0);
        QCOMPARE(errorOf([&] { grid->setRows(rows); }), ErrorKind::OutOfRange);
        QCOMPARE(grid->Rows(), 0);
        // Shrinking back to 2 × 2 shows the value kept from before.
        grid->setCols(2);
        grid->setRows(2);
    }
    // Both branches end with a 2 × 2 table holding the value set at the start.
    QCOMPARE(grid->table().rowCount(), 2);
    QCOMPARE(grid->table().colCount(), 2);
    QCOMPARE(grid->GetValue(2, 2).toText(), QStringLiteral("留"));
}

// Only alphas from 0 to 255 paint; any other value makes Refresh raise Overflow.
void TabulonTest::collAlphaOutsideAByteOverflowsPainting_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("overflows");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("255") << 255 << false;
    QTest::newRow("256") << 256 << true;
    QTest::newRow("-1") << -1 << true;
    QTest::newRow("largest") << INT_MAX << true;
    QTest::newRow("smallest") << INT_MIN << true;
}

void TabulonTest::collAlphaOutsideAByteOverflowsPainting()
{
    QFETCH(int, alpha);
    QFETCH(bool, overflows);
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setCollAlpha(alpha);
    // The setter keeps any int unchanged; the range check happens only when painting.
    QCOMPARE(grid->CollAlpha(), alpha);
    QCOMPARE(errorOf([&] { grid->Refresh(); }), overflows ? std::optional(ErrorKind::Overflow) : std::nullopt);
    // Painting started by a resize of the window swallows the error.
    grid->resize(300, 200);
    grid->show();
    // Waiting for exposure makes a real paint run; the test passes as long as that paint raises
    // nothing.
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
}

// setFont passes the font to the main surface and sets the row height to the text height of "国"
// plus 6 pixels.
void TabulonTest::fontSetsSurfaceAndRowHeight()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    // Loading raises the row height to the date editor's 22 pixels.
    QCOMPARE(grid->timeText1()->height(), 22);
    QCOMPARE(grid->rowHeight(), 22);
    const platform::Font large{QStringLiteral("宋体"), 30.0};
    grid->setFont(large);
    QCOMPARE(grid->Font(), large);
    QCOMPARE(grid->mainSurface().Font(), large);
    QCOMPARE(grid->mainSurface().drawingFontHeight(), 39);
    // The row height is derived from the surface, not from the point size.
    QCOMPARE(grid->rowHeight(), grid->mainSurface().GetTextHeight(QStringLiteral("国"), false) + 6);
    QVERIFY(grid->rowHeight() >= 39 + 6);
    // The floor of 22 belongs to loading only.
    grid->setFont(platform::Font{QStringLiteral("宋体"), 5.0});
    // A 5-point font gives a height below 22, so setFont applies no floor.
    QVERIFY(grid->rowHeight() < 22);
    QCOMPARE(grid->rowHeight(), grid->mainSurface().GetTextHeight(QStringLiteral("国"), false) + 6);
}

// The brush follows BackColor and the pen follows TableColor, each resolved from the stored colour
// value.
void TabulonTest::colourSettersMakeBrushAndPen()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    QCOMPARE(grid->brushColor(), platform::resolveOleColor(0x80000005));
    QCOMPARE(grid->penColor(), platform::resolveOleColor(0x8000000A));
    // A plain RGB back colour passes unchanged to BackColor, the brush and the main surface.
    grid->setBackColor(platform::rgbColor(10, 20, 30));
    QCOMPARE(grid->BackColor(), platform::rgbColor(10, 20, 30));
    QCOMPARE(grid->brushColor(), platform::rgbColor(10, 20, 30));
    QCOMPARE(grid->mainSurface().BackColor(), platform::rgbColor(10, 20, 30));
    // TableColor keeps the raw value while the pen holds the colour it resolves to.
    grid->setTableColor(0x80000010);
    QCOMPARE(grid->TableColor(), platform::OleColor{0x80000010});
    QCOMPARE(grid->penColor(), platform::resolveOleColor(0x80000010));
    // The resolved pen colour is below 0x01000000, so its top byte is clear.
    QVERIFY(grid->penColor() < 0x01000000);
}

// setBackPicture loads a picture's image into its own surface at the same size, and an empty
// picture or nullptr leaves nothing loaded.
void TabulonTest::backPicture()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    auto picture = std::make_shared<platform::Picture>();
    picture->image = QImage(17, 9, QImage::Format_RGB32);
    picture->image.fill(QColor(1, 2, 3));
    grid->setBackPicture(picture);
    QCOMPARE(grid->BackPicture(), platform::PicturePtr(picture));
    QVERIFY(grid->backPictureLoaded());
    QCOMPARE(grid->backPictureSurface().image().size(), QSize(17, 9));
    // Pixel (16, 8) is the bottom-right corner of the 17 × 9 image.
    QCOMPARE(grid->backPictureSurface().image().pixelColor(16, 8), QColor(1, 2, 3));

    // A picture with no image is kept but counts as not loaded.
    grid->setBackPicture(std::make_shared<platform::Picture>());
    QVERIFY(!grid->backPictureLoaded());
    grid->setBackPicture(picture);
    // nullptr clears both the loaded surface and the stored picture.
    grid->setBackPicture(nullptr);
    QVERIFY(!grid->backPictureLoaded());
    QVERIFY(!grid->BackPicture());

    // The header picture waits for the next load.
    grid->setPictureHead(picture);
    // Setting the header picture does not load it.
    QVERIFY(!grid->headPictureLoaded());
}

// The host's reply writes into the argument vector the way an event handler writes ByRef
// arguments, and each raise method must read those answers back.
void TabulonTest::eventsCarryArgumentsAndReadBack()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    // Only the five listed event ids get an answer; every other event returns its arguments
    // unchanged.
    host.reply = [](platform::DispId id, std::vector<Variant>& args) {
        switch (id) {
        case tabulon::eventid::RowChange: args[1] = Variant(true); break;
        case tabulon::eventid::ComboClick: args[3] = Variant(QStringLiteral("不是布尔")); break;
        case tabulon::eventid::EditComboBox:
            args[2] = Variant(QStringList{QStringLiteral("甲"), QStringLiteral("乙")});
            break;
        case tabulon::eventid::ButtonClick: args[2] = Variant(args[2].toText() + QStringLiteral("!")); break;
        case tabulon::eventid::OLEDragOver:
            args[1] = Variant(std::int32_t{2});
            args[6] = Variant(std::int16_t{1});
            break;
        default: break;
        }
    };

    QVERIFY(grid->raiseRowChange(5));
    QCOMPARE(host.events.back().id, tabulon::eventid::RowChange);
    QVERIFY(host.events.back().args[0].sameAs(Variant(std::int32_t{5})));
    // The log keeps the arguments as sent, false for Cancel, while the return value shows the
    // reply's true.
    QVERIFY(host.events.back().args[1].sameAs(Variant(false)));

    // An answer that is not a Boolean leaves Cancel as it was.
    QVERIFY(!grid->raiseComboClick(2, 3, Variant(std::int16_t{1})));

    QStringList list;
    // The list comes back filled with the two strings the reply wrote.
    grid->raiseEditComboBox(2, 3, list);
    QCOMPARE(list, (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));

    Variant text(QStringLiteral("值"));
    // The text goes out as "值" and comes back with the reply's "!" appended.
    grid->raiseButtonClick(1, 2, text);
    QCOMPARE(text.toText(), QStringLiteral("值!"));

    Variant data;
    std::int32_t effect = 0;
    std::int16_t button = 1, shift = 0, state = 0;
    // Effect and State are read back from the reply; Button keeps 1 since the reply does not touch
    // it, and Col and Row go out as int32.
    grid->raiseOLEDragOver(data, effect, button, shift, 3, 4, state);
    QCOMPARE(effect, 2);
    QCOMPARE(state, std::int16_t{1});
    QCOMPARE(button, std::int16_t{1});
    QVERIFY(host.events.back().args[4].sameAs(Variant(std::int32_t{3})));
    QVERIFY(host.events.back().args[5].sameAs(Variant(std::int32_t{4})));

    grid->raiseShowMenu(10, 20);
    grid->raiseSelectChange(1, 2);
    grid->raiseDblClick(3, 1);
    grid->raiseEditOver(3, 1, Variant(2.5));
    const std::vector<platform::DispId> ids{tabulon::eventid::ShowMenu, tabulon::eventid::SelectChange,
                                            tabulon::eventid::DblClick, tabulon::eventid::EditOver};
    // Five earlier events plus these four make nine, so the four appear at indices 5 to 8 in call
    // order.
    QCOMPARE(host.events.size(), std::size_t{9});
    for (std::size_t i = 0; i < ids.size(); ++i)
        QCOMPARE(host.events[5 + i].id, ids[i]);
    QVERIFY(host.events.back().args[2].sameAs(Variant(2.5)));
}

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TabulonTest)
#include "tst_tabulon.moc"
