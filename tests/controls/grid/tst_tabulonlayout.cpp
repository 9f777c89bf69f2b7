/*
 * Qt Test cases for how the Tabulon grid sizes its scroll bars and moves through them. They cover
 * ranges taken from row heights and shown column widths, a client area that shrinks by the bar
 * extent, and positions that are clamped or reset when the range changes. They also cover how
 * VScrollMove and HScrollMove decode scroll requests, and how ShowSelect brings the selected row
 * into view. Each test builds a grid with gridWithColumns and resizes it. It then lays the grid
 * out with Refresh, or by resizing a shown window, and compares the grid's accessors. The Chinese
 * locale is installed once in initTestCase, before any test runs.
 */
#include "tabulonfixture.h"

#include "platform/locale.h"

#include <QScrollBar>
#include <QStyle>
#include <QTest>

using platform::Variant;
using tabulon::Tabulon;

namespace {

// Thickness of a scroll bar in the grid's own style: each shown bar takes this much off one side
// of the client area. Expectations are built from it so they hold for any style.
int barExtent(const Tabulon& grid)
{
    return grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
}

// A loaded grid (rows 22 pixels high) with `widths` as its columns, all shown.
std::unique_ptr<Tabulon> gridWithColumns(RecordingHost& host, const QList<int>& widths, int rows)
{
    auto grid = loadedGrid(host);
    grid->setCols(int(widths.size()));
    grid->setRows(rows);
    // Columns are numbered from 1, so column col takes widths[col - 1].
    for (int col = 1; col <= widths.size(); ++col)
        grid->SetStyle(col, widths[col - 1]);
    return grid;
}

} // namespace

class TabulonLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::installChineseLocale(); }
    void verticalRangeFromVisibleRows();
    void horizontalRange_data();
    void horizontalRange();
    void bothBarsShareTheWindow();
    void hidingABarResetsItsPosition();
    void resizingTheWindowLaysOut();
    void noRowsOrColumnsHideTheBars();
    void verticalScrollRequests_data();
    void verticalScrollRequests();
    void horizontalScrollRequests_data();
    void horizontalScrollRequests();
    void showSelectBringsTheCurrentRowIntoView_data();
    void showSelectBringsTheCurrentRowIntoView();
};

void TabulonLayoutTest::verticalRangeFromVisibleRows()
{
    // 10 rows of 22 pixels in a client area 100 high: 4 whole rows, range 0..6.
    RecordingHost host;
    auto grid = gridWithColumns(host, {80, 80}, 10);
    grid->resize(400, 100);
    grid->Refresh();
    QCOMPARE(grid->rowHeight(), 22);
    // The vertical bar takes its extent from the width. The two 80-pixel columns fit in 400, so no
    // horizontal bar appears and the height stays 100.
    QCOMPARE(grid->clientSize(), QSize(400 - barExtent(*grid), 100));
    // 100 / 22 rounds down to 4 whole rows.
    QCOMPARE(grid->visibleRows(), 4);
    QVERIFY(grid->VScrollShow());
    QVERIFY(!grid->HScrollShow());
    QCOMPARE(grid->verticalBar()->minimum(), 0);
    // The maximum is rows minus visible rows: 10 - 4 = 6.
    QCOMPARE(grid->verticalBar()->maximum(), 6);
    QVERIFY(!grid->verticalBar()->isHidden());
    QVERIFY(grid->horizontalBar()->isHidden());
    // The table width is the sum of the shown column widths: 80 + 80.
    QCOMPARE(grid->tableWidth(), 160);
}

void TabulonLayoutTest::horizontalRange_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("tableWidth");
    QTest::addColumn<int>("maximum");
    // Shown columns 300 wide (plus one hidden column of 500) in a client area 250 wide.
    QTest::newRow("no check column") << false << 300 << 50;
    // The check column adds 26 pixels: 300 + 26 = 326, and 326 - 250 leaves a maximum of 76.
    QTest::newRow("check column") << true << 326 << 76;
}

void TabulonLayoutTest::horizontalRange()
{
    QFETCH(bool, check);
    QFETCH(int, tableWidth);
    QFETCH(int, maximum);
    RecordingHost host;
    auto grid = gridWithColumns(host, {100, 500, 120, 80}, 2);
    // Hiding column 2 drops its 500 pixels from the table width: 100 + 120 + 80 = 300.
    grid->SetStyle(2, 500, 0, 0, false);
    grid->setCheck(check);
    grid->resize(250, 200);
    grid->Refresh();
    QCOMPARE(grid->tableWidth(), tableWidth);
    QVERIFY(grid->HScrollShow());
    // Two rows fit in the height left over by the horizontal bar, so there is no vertical bar and
    // the client width stays 250.
    QVERIFY(!grid->VScrollShow());
    QCOMPARE(grid->clientSize(), QSize(250, 200 - barExtent(*grid)));
    // The maximum is the table width minus the client width, for example 300 - 250 = 50.
    QCOMPARE(grid->horizontalBar()->maximum(), maximum);
}

void TabulonLayoutTest::bothBarsShareTheWindow()
{
    RecordingHost host;
    // 400 pixels of columns in a width of 300, and 30 rows of 22 in a height of 200, so both bars
    // are needed.
    auto grid = gridWithColumns(host, {200, 200}, 30);
    grid->resize(300, 200);
    grid->Refresh();
    QVERIFY(grid->HScrollShow());
    QVERIFY(grid->VScrollShow());
    // Each bar takes its extent off the other dimension.
    const QSize client(300 - barExtent(*grid), 200 - barExtent(*grid));
    QCOMPARE(grid->clientSize(), client);
    QCOMPARE(grid->visibleRows(), client.height() / 22);
    QCOMPARE(grid->verticalBar()->maximum(), 30 - client.height() / 22);
    QCOMPARE(grid->horizontalBar()->maximum(), 400 - client.width());
    // The vertical bar stands just right of the client area and the horizontal bar just below it.
    // Both stop at the client edge, so neither covers the corner square.
    QCOMPARE(grid->verticalBar()->geometry(), QRect(client.width(), 0, barExtent(*grid), client.height()));
    QCOMPARE(grid->horizontalBar()->geometry(), QRect(0, client.height(), client.width(), barExtent(*grid)));
}

void TabulonLayoutTest::hidingABarResetsItsPosition()
{
    RecordingHost host;
    auto grid = gridWithColumns(host, {200, 200}, 10);
    grid->resize(300, 100);
    grid->Refresh();
    // Request 3 pages forward from 0. With the default steps that is 5 rows vertically and 15
    // pixels horizontally.
    grid->VScrollMove(3, 0);
    grid->HScrollMove(3, 0);
    QCOMPARE(grid->vScrollPos(), 5);
    QCOMPARE(grid->hScrollPos(), 15);

    // A smaller range keeps the position clamped into it.
    grid->resize(300, 150);
    grid->Refresh();
    // With a bar extent of 17, for example, (150 - 17) / 22 = 6 rows are shown, the maximum is 4,
    // and position 5 is clamped to 4.
    QCOMPARE(grid->verticalBar()->maximum(), 10 - (150 - barExtent(*grid)) / 22);
    QCOMPARE(grid->vScrollPos(), std::min(5, grid->verticalBar()->maximum()));

    // At 1000 × 1000 everything fits. Both bars hide, their positions and the vertical maximum
    // return to 0, and the whole window becomes client area.
    grid->resize(1000, 1000);
    grid->Refresh();
    QVERIFY(!grid->VScrollShow());
    QVERIFY(!grid->HScrollShow());
    QCOMPARE(grid->vScrollPos(), 0);
    QCOMPARE(grid->hScrollPos(), 0);
    QCOMPARE(grid->verticalBar()->maximum(), 0);
    QCOMPARE(grid->clientSize(), QSize(1000, 1000));
}

void TabulonLayoutTest::resizingTheWindowLaysOut()
{
    RecordingHost host;
    auto grid = gridWithColumns(host, {100}, 10);
    grid->resize(400, 300);
    // The grid is shown and Refresh is never called: the later resize lays the grid out by itself.
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // 10 rows × 22 = 220 fits in 300, so there is no vertical bar.
    QVERIFY(!grid->VScrollShow());
    grid->resize(400, 100);
    QVERIFY(grid->VScrollShow());
    // One 100-wide column adds no horizontal bar, so 100 / 22 gives 4 rows.
    QCOMPARE(grid->visibleRows(), 4);
    QVERIFY(grid->verticalBar()->isVisible());
}

void TabulonLayoutTest::noRowsOrColumnsHideTheBars()
{
    RecordingHost host;
    // A 300-wide column and 220 pixels of rows in a 100 × 100 window need both bars.
    auto grid = gridWithColumns(host, {300}, 10);
    grid->resize(100, 100);
    grid->Refresh();
    QVERIFY(grid->VScrollShow() && grid->HScrollShow());
    // Painting does nothing without rows; a resize still lays out and hides the bars.
    grid->setRows(0);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // With zero rows, the horizontal bar also hides, even though the column is still wider than
    // the window.
    grid->resize(120, 100);
    QVERIFY(!grid->VScrollShow());
    QVERIFY(!grid->HScrollShow());
}

void TabulonLayoutTest::verticalScrollRequests_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("smallChange");
    QTest::addColumn<int>("largeChange");
    QTest::addColumn<int>("position");
    // From position 3 of the range 0..6 (10 rows, 4 shown).
    QTest::newRow("line up") << 0 << 1 << 5 << 2;
    QTest::newRow("line down") << 1 << 1 << 5 << 4;
    QTest::newRow("line up by 2") << 0 << 2 << 5 << 1;
    // 3 - 5 = -2 is clamped to 0.
    QTest::newRow("page up, not below 0") << 2 << 1 << 5 << 0;
    QTest::newRow("page down, not past 6") << 3 << 1 << 5 << 6;
    QTest::newRow("page down by 2") << 3 << 1 << 2 << 5;
    // Code 5 moves the thumb to the position held in the high 16 bits.
    QTest::newRow("thumb to 1") << (5 | (1 << 16)) << 1 << 5 << 1;
    // A thumb position beyond the range is clamped to the maximum, 6.
    QTest::newRow("thumb past the range") << (5 | (40000 << 16)) << 1 << 5 << 6;
    // Code 8 leaves the position where it was.
    QTest::newRow("end of scroll") << 8 << 1 << 5 << 3;
    // Code 0 with a nonzero high word does not count as a line up: the position stays at 3.
    QTest::newRow("line up with high word") << (1 << 16) << 1 << 5 << 3;
    // 3 + 2147483647 would pass the int range. The expected 6 shows the step is clamped to the
    // range rather than wrapping.
    QTest::newRow("huge line") << 1 << 2147483647 << 5 << 6;
    // A line down by the most negative int ends at 0, the bottom of the range.
    QTest::newRow("huge negative line") << 1 << -2147483647 - 1 << 5 << 0;
}

void TabulonLayoutTest::verticalScrollRequests()
{
    QFETCH(int, request);
    QFETCH(int, smallChange);
    QFETCH(int, largeChange);
    QFETCH(int, position);
    RecordingHost host;
    auto grid = gridWithColumns(host, {100}, 10);
    grid->resize(400, 100);
    grid->Refresh();
    // The thumb request puts every case at the same starting position, 3.
    grid->VScrollMove(5 | (3 << 16), 0);
    QCOMPARE(grid->vScrollPos(), 3);
    grid->setSmallChange(smallChange);
    grid->setLargeChange(largeChange);
    // The second argument has an arbitrary value; the expected positions depend only on the
    // request and the steps.
    grid->VScrollMove(request, 12345);
    QCOMPARE(grid->vScrollPos(), position);
    QCOMPARE(grid->verticalBar()->value(), position);
    // Vertical requests leave the horizontal position untouched.
    QCOMPARE(grid->hScrollPos(), 0);
}

void TabulonLayoutTest::horizontalScrollRequests_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("position");
    // From position 100 of the range 0..(50000 - client width), default steps.
    QTest::newRow("line left") << 0 << 90;
    QTest::newRow("line right") << 1 << 110;
    QTest::newRow("page left") << 2 << 85;
    QTest::newRow("page right") << 3 << 115;
    // 40000 still fits in the 16-bit high word, and it lies inside the range 0..49600.
    QTest::newRow("thumb to 40000") << (5 | (40000 << 16)) << 40000;
    // Code 4 is not acted on, so the position stays at 100.
    QTest::newRow("other code") << 4 << 100;
}

void TabulonLayoutTest::horizontalScrollRequests()
{
    QFETCH(int, request);
    QFETCH(int, position);
    RecordingHost host;
    // Two columns of 25000 make a 50000-pixel table. Two rows need no vertical bar, so the client
    // width stays 400.
    auto grid = gridWithColumns(host, {25000, 25000}, 2);
    grid->resize(400, 200);
    grid->Refresh();
    QCOMPARE(grid->horizontalBar()->maximum(), 50000 - 400);
    // Start every case at pixel 100 through a thumb request.
    grid->HScrollMove(5 | (100 << 16), 0);
    grid->HScrollMove(request, 0);
    QCOMPARE(grid->hScrollPos(), position);
    QCOMPARE(grid->horizontalBar()->value(), position);
    QCOMPARE(grid->vScrollPos(), 0);
}

void TabulonLayoutTest::showSelectBringsTheCurrentRowIntoView_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("position");
    // 20 rows, 4 shown, range 0..16.
    QTest::newRow("shown already") << 3 << 6 << 3;
    // Row 9 becomes the last shown row: 9 - 4 = 5.
    QTest::newRow("below: last shown row") << 0 << 9 << 5;
    // Row 2 becomes the first shown row: position 2 - 1 = 1.
    QTest::newRow("above: first shown row") << 10 << 2 << 1;
    QTest::newRow("first shown row, exactly") << 3 << 4 << 3;
    QTest::newRow("just above") << 3 << 3 << 2;
    // Row 20 is shown last at 20 - 4 = 16, which is also the maximum.
    QTest::newRow("last row") << 0 << 20 << 16;
}

void TabulonLayoutTest::showSelectBringsTheCurrentRowIntoView()
{
    QFETCH(int, start);
    QFETCH(int, currentRow);
    QFETCH(int, position);
    RecordingHost host;
    auto grid = gridWithColumns(host, {100}, 20);
    grid->resize(400, 100);
    grid->Refresh();
    grid->VScrollMove(5 | (start << 16), 0);
    grid->setSelectItem(currentRow);
    grid->ShowSelect();
    QCOMPARE(grid->vScrollPos(), position);
    QCOMPARE(grid->verticalBar()->value(), position);
}

QTEST_MAIN(TabulonLayoutTest)
#include "tst_tabulonlayout.moc"
