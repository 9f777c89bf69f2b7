/*
 * Drives the Tabulon grid with synthetic mouse and key events and checks the resulting state. The
 * checks cover the current cell and selected rows, the events raised to the RecordingHost, drag
 * data offered through TabulonDragData, the context-menu request, and widening a column by
 * dragging its border. Each test builds a shown grid through the fixture, often clicks a cell
 * first, and clears host.events so that only the gesture under test is compared. host.reply
 * receives each event's id and arguments by reference, so a test can write back into them, for
 * example to cancel a RowChange.
 */
#include "interactionfixture.h"

#include "controls/grid/tabulondragdata.h"
#include "platform/locale.h"

#include <QMimeData>

using platform::Variant;
using tabulon::Tabulon;

namespace {

// Finds the row's entry in checkRects and returns the middle of its rectangle. If the row has no
// check cell, qFatal stops the whole run.
QPoint checkCentre(const Tabulon& grid, int row)
{
    for (const tabulon::TabulonHitRect& r : grid.checkRects()) {
        if (r.row == row)
            return QPoint((r.rect.left + r.rect.right) / 2, (r.rect.top + r.rect.bottom) / 2);
    }
    qFatal("no check cell for row %d", row);
    return {};
}

bool resizeCursor(const Tabulon& grid)
{
    // True only when the grid has set a cursor of its own and that cursor is the horizontal-resize
    // shape. An inherited default cursor therefore never counts.
    return grid.testAttribute(Qt::WA_SetCursor) && grid.cursor().shape() == Qt::SizeHorCursor;
}

} // namespace

class TabulonMouseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::installChineseLocale(); }
    void clickMovesTheCurrentCell_data();
    void clickMovesTheCurrentCell();
    void headerRowsIgnoreClicks();
    void clickOutsideEveryCellClears_data();
    void clickOutsideEveryCellClears();
    void checkCellClickInvertsTheMark();
    void secondClickAndDoubleClick_data();
    void secondClickAndDoubleClick();
    void bandSelectsTheRowsItSpans_data();
    void bandSelectsTheRowsItSpans();
    void clicksWithMultiSelect_data();
    void clicksWithMultiSelect();
    void pressOnASelectedRowStartsADrag();
    void dragDataAskedOfTheHost();
    void rightReleaseShowsTheMenu();
    void columnBordersAreLiveInEveryRow_data();
    void columnBordersAreLiveInEveryRow();
    void resizingStopsAtTwoPixels();
};

void TabulonMouseTest::clickMovesTheCurrentCell_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("target"); // row, column
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("afterPress");
    QTest::addColumn<QString>("afterRelease");

    // The press moves the current and select cell at once, then raises RowChange with the new row
    // and SelectChange with the old cell. The list of selected rows follows only on release.
    QTest::newRow("another row") << QPoint(2, 1) << QPoint(3, 2) << false
                                 << QStringList{"RowChange(3,False)", "SelectChange(2,1)"}
                                 << "current 3,2 select 3,2 rows [2]"
                                 << "current 3,2 select 3,2 rows [3]";
    // Moving within the current row raises no events.
    QTest::newRow("same row") << QPoint(2, 1) << QPoint(2, 3) << false << QStringList{}
                              << "current 2,3 select 2,3 rows [2]"
                              << "current 2,3 select 2,3 rows [2]";
    // With no earlier cell, SelectChange reports 0,0.
    QTest::newRow("first click") << QPoint() << QPoint(4, 2) << false
                                 << QStringList{"RowChange(4,False)", "SelectChange(0,0)"}
                                 << "current 4,2 select 4,2 rows []"
                                 << "current 4,2 select 4,2 rows [4]";
    // The release repeats the hit test without events: the pressed cell becomes current.
    QTest::newRow("cancelled") << QPoint(2, 1) << QPoint(5, 1) << true << QStringList{"RowChange(5,False)"}
                               << "current 2,1 select 2,1 rows [2]"
                               << "current 5,1 select 5,1 rows [5]";
}

void TabulonMouseTest::clickMovesTheCurrentCell()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, target);
    QFETCH(bool, cancel);
    QFETCH(QStringList, events);
    QFETCH(QString, afterPress);
    QFETCH(QString, afterRelease);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    // A null start means the grid has had no click before the target.
    if (!start.isNull())
        clickCell(*grid, start.x(), start.y());
    host.events.clear();
    host.reply = [&](platform::DispId id, std::vector<Variant>& args) {
        // args[1] is the flag logged as False in RowChange. Setting it cancels the move.
        if (id == tabulon::eventid::RowChange && cancel)
            args[1] = Variant(true);
    };

    const QPoint pos = cellCentre(*grid, target.x(), target.y());
    QTest::mousePress(grid.get(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(eventLog(host), events);
    QCOMPARE(selectionState(*grid), afterPress);
    QTest::mouseRelease(grid.get(), Qt::LeftButton, Qt::NoModifier, pos);
    // The release raises nothing beyond what the press raised.
    QCOMPARE(eventLog(host), events);
    QCOMPARE(selectionState(*grid), afterRelease);
    QVERIFY(host.changed.isEmpty());
}

void TabulonMouseTest::headerRowsIgnoreClicks()
{
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    clickCell(*grid, 2, 1);
    host.events.clear();
    // Row 1 is the header row: clicks on it raise nothing and leave the selection unchanged.
    clickCell(*grid, 1, 2);
    clickCell(*grid, 1, 3);
    QVERIFY(host.events.empty());
    QCOMPARE(selectionState(*grid), "current 2,1 select 2,1 rows [2]");
}

void TabulonMouseTest::clickOutsideEveryCellClears_data()
{
    QTest::addColumn<QPoint>("pos");
    // Columns 60 + 70 + 80 wide, 10 rows of 22 in a window 400 × 300.
    QTest::newRow("below the last row") << QPoint(100, 280);
    // The columns end at 60 + 70 + 80 = 210, so x 300 lies right of them.
    QTest::newRow("right of the last column") << QPoint(300, 40);
}

void TabulonMouseTest::clickOutsideEveryCellClears()
{
    QFETCH(QPoint, pos);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    clickCell(*grid, 3, 2);
    // Adds row 7, so the click must clear more than one selected row.
    grid->SetSelect(7, true);
    host.events.clear();
    clickAt(*grid, pos);
    QCOMPARE(selectionState(*grid), "current 0,0 select 0,0 rows []");
    QVERIFY(host.events.empty());
    // The edit rectangle collapses along with the selection.
    QCOMPARE(grid->editRect().right, 0);
}

void TabulonMouseTest::checkCellClickInvertsTheMark()
{
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    grid->setCheck(true);
    clickCell(*grid, 2, 3);
    host.events.clear();

    // A click on a check cell sets that row's mark and moves the current cell to column 0. It
    // raises no events and keeps the selected rows as they were.
    clickAt(*grid, checkCentre(*grid, 4));
    QVERIFY(grid->GetCheckState(4));
    QCOMPARE(selectionState(*grid), "current 4,0 select 4,0 rows [2]");
    QVERIFY(host.events.empty());

    // With SelectCol 0 the keys do nothing until a cell is clicked.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Space);
    QCOMPARE(selectionState(*grid), "current 4,0 select 4,0 rows [2]");

    // A second click clears the mark.
    clickAt(*grid, checkCentre(*grid, 4));
    QVERIFY(!grid->GetCheckState(4));
    clickCell(*grid, 4, 1);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    // Down moves the current cell to row 5 in the same column, while the selected-row list still
    // holds row 4.
    QCOMPARE(selectionState(*grid), "current 5,1 select 5,1 rows [4]");
}

void TabulonMouseTest::secondClickAndDoubleClick_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("editType");
    QTest::addColumn<QStringList>("afterDoubleClick");
    // With editing off, the double click raises DblClick with the row and column.
    QTest::newRow("Edit False") << false << int(tabulon::TextType) << QStringList{"DblClick(3,2)"};
    // The second press opens the editor of the cell, which uses up the press, so the
    // double click finds nothing armed.
    QTest::newRow("editable column") << true << int(tabulon::TextType) << QStringList{};
    // With editing on but no editor type, nothing takes the second press, so DblClick is still
    // raised.
    QTest::newRow("column without editor") << true << int(tabulon::NotEdit) << QStringList{"DblClick(3,2)"};
}

void TabulonMouseTest::secondClickAndDoubleClick()
{
    QFETCH(bool, edit);
    QFETCH(int, editType);
    QFETCH(QStringList, afterDoubleClick);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    grid->setEdit(edit);
    // Only column 2's edit type changes; its width stays 70.
    grid->SetStyle(2, 70, tabulon::Left_Alignment, tabulon::CollStyle, true, editType);
    clickCell(*grid, 3, 2);
    host.events.clear();

    const QPoint pos = cellCentre(*grid, 3, 2);
    // A second click on the current cell raises no events in any case.
    clickAt(*grid, pos);
    QVERIFY(host.events.empty());
    QCOMPARE(selectionState(*grid), "current 3,2 select 3,2 rows [3]");

    QTest::mouseDClick(grid.get(), Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(grid.get(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(eventLog(host), afterDoubleClick);

    // Activation needs a new press: Enter right after it raises nothing.
    QTest::keyClick(grid.get(), Qt::Key_Return);
    QCOMPARE(eventLog(host), afterDoubleClick);
}

void TabulonMouseTest::bandSelectsTheRowsItSpans_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("down") << 3 << 6 << Qt::KeyboardModifiers() << QList<int>{3, 4, 5, 6};
    // Dragging upwards selects the same span as dragging downwards.
    QTest::newRow("up") << 6 << 3 << Qt::KeyboardModifiers() << QList<int>{3, 4, 5, 6};
    // With Ctrl the band adds to the rows already selected, 2 and 8.
    QTest::newRow("down with Ctrl") << 3 << 6 << Qt::KeyboardModifiers(Qt::ControlModifier)
                                    << QList<int>{2, 3, 4, 5, 6, 8};
    // Ctrl with Shift acts like a plain band and replaces the selection.
    QTest::newRow("with Ctrl and Shift") << 3 << 6 << (Qt::ControlModifier | Qt::ShiftModifier)
                                         << QList<int>{3, 4, 5, 6};
}

void TabulonMouseTest::bandSelectsTheRowsItSpans()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QList<int>, selected);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 12);
    grid->setMultiSelect(true);
    clickCell(*grid, 2, 1);
    // Row 8 is selected outside the band, so the Ctrl case can show it is kept.
    grid->SetSelect(8, true);

    const QPoint start = cellCentre(*grid, from, 2);
    // Ending in the next column: only the rows count.
    const QPoint end = cellCentre(*grid, to, 2) + QPoint(50, 0);
    QTest::mousePress(grid.get(), Qt::LeftButton, keys, start);
    // Moving half-way with the button held starts the band.
    movePointer(grid.get(), (start + end) / 2, Qt::LeftButton, keys);
    QVERIFY(grid->bandActive());
    movePointer(grid.get(), end, Qt::LeftButton, keys);
    // The selection is updated while the pointer moves, before the release.
    QCOMPARE(selectedRows(*grid), selected);
    QTest::mouseRelease(grid.get(), Qt::LeftButton, keys, end);
    QVERIFY(!grid->bandActive());
    QCOMPARE(selectedRows(*grid), selected);
    QCOMPARE(grid->SelectItem(), to);
    QCOMPARE(grid->currentRow(), to);
    // Column 2 runs from 60 to 130, so its centre 95 plus 50 gives 145, inside column 3 (130 to
    // 210).
    QCOMPARE(grid->currentCol(), 3);
}

void TabulonMouseTest::clicksWithMultiSelect_data()
{
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<Qt::KeyboardModifiers>("keys"); // of every click after the first
    QTest::addColumn<QList<int>>("selected");
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    // Without multi-select, Ctrl does not add: only the last row stays selected.
    QTest::newRow("single, Ctrl") << false << QList<int>{3, 5} << ctrl << QList<int>{5};
    // A plain click replaces the selection even with multi-select on.
    QTest::newRow("multi, plain") << true << QList<int>{3, 5} << Qt::KeyboardModifiers() << QList<int>{5};
    QTest::newRow("multi, Ctrl") << true << QList<int>{3, 5, 7} << ctrl << QList<int>{3, 5, 7};
    // Ctrl on an already selected row removes it.
    QTest::newRow("multi, Ctrl again inverts") << true << QList<int>{3, 5, 3} << ctrl << QList<int>{5};
    QTest::newRow("multi, Ctrl and Shift")
        << true << QList<int>{3, 5} << (Qt::ControlModifier | Qt::ShiftModifier) << QList<int>{5};
}

void TabulonMouseTest::clicksWithMultiSelect()
{
    QFETCH(bool, multiSelect);
    QFETCH(QList<int>, rows);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QList<int>, selected);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    grid->setMultiSelect(multiSelect);
    for (int i = 0; i < rows.size(); ++i)
        clickCell(*grid, rows[i], 1, i == 0 ? Qt::KeyboardModifiers() : keys);
    QCOMPARE(selectedRows(*grid), selected);
    // SelectItem follows the last click even when that click removed the row from the selection.
    QCOMPARE(grid->SelectItem(), rows.last());
}

void TabulonMouseTest::pressOnASelectedRowStartsADrag()
{
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    clickCell(*grid, 3, 1);
    host.events.clear();

    // A press on a row that is not selected starts nothing.
    QTest::mousePress(grid.get(), Qt::LeftButton, Qt::NoModifier, cellCentre(*grid, 5, 1));
    movePointer(grid.get(), cellCentre(*grid, 6, 1), Qt::LeftButton);
    // The release over row 6 makes it current and selected without raising events, so the next
    // press lands on a selected row.
    QTest::mouseRelease(grid.get(), Qt::LeftButton, Qt::NoModifier, cellCentre(*grid, 6, 1));
    QCOMPARE(eventLog(host), (QStringList{"RowChange(5,False)", "SelectChange(3,1)"}));
    host.events.clear();

    QTest::mousePress(grid.get(), Qt::LeftButton, Qt::NoModifier, cellCentre(*grid, 6, 1));
    // Pressing on the row already current raises nothing.
    QVERIFY(host.events.empty());
    movePointer(grid.get(), cellCentre(*grid, 8, 1), Qt::LeftButton);
    // Moving with the button down from a selected row raises OLEStartDrag; its second argument is
    // logged as 3.
    QCOMPARE(eventLog(host), QStringList{"OLEStartDrag(data,3)"});
    // The drag took the rest of the gesture: moving on starts no second one.
    movePointer(grid.get(), cellCentre(*grid, 9, 1), Qt::LeftButton);
    QCOMPARE(host.events.size(), std::size_t{1});
    // The first argument of the drag event is a data object.
    QCOMPARE(host.events[0].args[0].type(), Variant::DataObject);
    QTest::mouseRelease(grid.get(), Qt::LeftButton, Qt::NoModifier, cellCentre(*grid, 9, 1));
}

void TabulonMouseTest::dragDataAskedOfTheHost()
{
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    // The host offers text at the start and fills it in when the target asks for it.
    host.reply = [&](platform::DispId id, std::vector<Variant>& args) {
        if (id == tabulon::eventid::OLEStartDrag)
            args[0].toDataObject()->setData(QStringLiteral("text/plain"), QByteArray());
        if (id == tabulon::eventid::OLESetData && args[1].toInt32() == 1)
            args[0].toDataObject()->setText(QStringLiteral("第%1行").arg(grid->SelectItem()));
    };
    clickCell(*grid, 4, 2);
    QTest::mousePress(grid.get(), Qt::LeftButton, Qt::NoModifier, cellCentre(*grid, 4, 2));
    movePointer(grid.get(), cellCentre(*grid, 5, 2), Qt::LeftButton);
    QCOMPARE(host.events.back().id, tabulon::eventid::OLEStartDrag);
    const Variant data = host.events.back().args[0];
    host.events.clear();

    // Wraps the data object raised with OLEStartDrag, the way a drop target would see it.
    tabulon::TabulonDragData offered(*grid, data);
    QCOMPARE(offered.formats(), QStringList{"text/plain"});
    QVERIFY(!offered.hasFormat(QStringLiteral("text/uri-list")));
    // Listing formats and testing one raises no event; only reading the data asks the host.
    QVERIFY(host.events.empty());
    QCOMPARE(offered.text(), QStringLiteral("第4行"));
    QCOMPARE(eventLog(host), QStringList{"OLESetData(data,1)"});
    // Once given, the data are not asked for again.
    QCOMPARE(offered.text(), QStringLiteral("第4行"));
    QCOMPARE(host.events.size(), std::size_t{1});
}

void TabulonMouseTest::rightReleaseShowsTheMenu()
{
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    clickCell(*grid, 3, 2);
    host.events.clear();
    // A fractional position sent as a raw QMouseEvent shows that ShowMenu reports whole pixels, 37
    // and 45.
    const QPointF pos(37.8, 45.6);
    QMouseEvent press(QEvent::MouseButtonPress, pos, grid->mapToGlobal(pos), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid.get(), &press);
    // A right press alone raises nothing; the menu comes on release.
    QVERIFY(host.events.empty());
    QMouseEvent release(QEvent::MouseButtonRelease, pos, grid->mapToGlobal(pos), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid.get(), &release);
    QCOMPARE(eventLog(host), QStringList{"ShowMenu(37,45)"});
    // A right click leaves the current cell and selection as they were.
    QCOMPARE(selectionState(*grid), "current 3,2 select 3,2 rows [3]");
}

void TabulonMouseTest::columnBordersAreLiveInEveryRow_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("firstHidden");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("column"); // 0: no border there
    // Columns 60, 70 and 80 wide, rows 22 high, 10 of them, in a client area 180 wide.
    QTest::newRow("on the border") << false << false << 0 << QPoint(60, 40) << 1;
    QTest::newRow("one pixel left") << false << false << 0 << QPoint(59, 40) << 1;
    QTest::newRow("one pixel right") << false << false << 0 << QPoint(61, 40) << 1;
    QTest::newRow("two pixels right") << false << false << 0 << QPoint(62, 40) << 0;
    // The border is also live in the header row.
    QTest::newRow("header row") << false << false << 0 << QPoint(60, 5) << 1;
    // x 130 is column 2's border (60 + 70), and it stays live below the last row at y 260.
    QTest::newRow("below the last row") << false << false << 0 << QPoint(130, 260) << 2;
    QTest::newRow("inside a cell") << false << false << 0 << QPoint(100, 40) << 0;
    // The check column is 26 wide, so column 1's border moves to 26 + 60 = 86.
    QTest::newRow("after the check column") << true << false << 0 << QPoint(86, 40) << 1;
    // The check column's own edge cannot be dragged.
    QTest::newRow("check column's own edge") << true << false << 0 << QPoint(26, 40) << 0;
    // With column 1 hidden, column 2 starts at 0 and its border is at 70.
    QTest::newRow("hidden column takes no room") << false << true << 0 << QPoint(70, 40) << 2;
    QTest::newRow("hidden column has no border") << false << true << 0 << QPoint(60, 40) << 0;
    // Scrolled by 10, column 1's border is drawn at 60 - 10 = 50.
    QTest::newRow("scrolled") << false << false << 10 << QPoint(50, 40) << 1;
}

void TabulonMouseTest::columnBordersAreLiveInEveryRow()
{
    QFETCH(bool, check);
    QFETCH(bool, firstHidden);
    QFETCH(int, scroll);
    QFETCH(QPoint, pos);
    QFETCH(int, column);
    RecordingHost host;
    // Narrow enough for a horizontal bar.
    auto grid = shownGrid(host, {60, 70, 80}, 10, QSize(180, 300));
    grid->setCheck(check);
    if (firstHidden)
        grid->SetStyle(1, 60, tabulon::Left_Alignment, tabulon::CollStyle, false);
    // Lay the grid out again after the check column or hidden column changes the widths.
    grid->Refresh();
    grid->HScrollMove(5 | (scroll << 16), 0);
    QCOMPARE(grid->hScrollPos(), scroll);

    movePointer(grid.get(), pos, Qt::NoButton);
    QCOMPARE(resizeCursor(*grid), column != 0);

    // A drag from here widens the column whose border it is.
    QList<int> widths;
    for (int col = 1; col <= 3; ++col)
        widths.append(grid->table().column(col).width);
    QTest::mousePress(grid.get(), Qt::LeftButton, Qt::NoModifier, pos);
    movePointer(grid.get(), pos + QPoint(5, 0), Qt::LeftButton);
    QTest::mouseRelease(grid.get(), Qt::LeftButton, Qt::NoModifier, pos + QPoint(5, 0));
    if (column != 0)
        widths[column - 1] += 5;
    for (int col = 1; col <= 3; ++col)
        QCOMPARE(grid->table().column(col).width, widths[col - 1]);

    // Inside a cell, away from any border, the resize cursor is dropped.
    movePointer(grid.get(), QPoint(100, 200), Qt::NoButton);
    QVERIFY(!resizeCursor(*grid));
}

void TabulonMouseTest::resizingStopsAtTwoPixels()
{
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    clickCell(*grid, 3, 2);
    host.events.clear();

    // x 60 is the border of column 1.
    movePointer(grid.get(), QPoint(60, 100), Qt::NoButton);
    QVERIFY(resizeCursor(*grid));
    QTest::mousePress(grid.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
    // Column 1 starts at 0, so its width follows the pointer's x. A move that would leave it under
    // 2 pixels is ignored: from 30, x 1 leaves 30 rather than 2.
    const QList<std::pair<int, int>> steps{{30, 30}, {1, 30}, {2, 2}, {1, 2}, {-20, 2}, {9, 9}};
    for (const auto& [x, width] : steps) {
        movePointer(grid.get(), QPoint(x, 150), Qt::LeftButton);
        QCOMPARE(grid->table().column(1).width, width);
    }
    QTest::mouseRelease(grid.get(), Qt::LeftButton, Qt::NoModifier, QPoint(9, 150));

    // Painted at the new width; the host hears of nothing, and the selection stays.
    QCOMPARE(cellCentre(*grid, 2, 2).x(), 9 + 35);
    QVERIFY(host.events.empty());
    QVERIFY(host.changed.isEmpty());
    QCOMPARE(selectionState(*grid), "current 3,2 select 3,2 rows [3]");

    // The border stays within reach at its new place.
    movePointer(grid.get(), QPoint(100, 100), Qt::NoButton);
    // x 100 is now inside column 3, which runs from 79 to 159.
    QVERIFY(!resizeCursor(*grid));
    movePointer(grid.get(), QPoint(10, 100), Qt::NoButton);
    // x 10 is one pixel from column 1's new border at 9.
    QVERIFY(resizeCursor(*grid));
}

QTEST_MAIN(TabulonMouseTest)
#include "tst_tabulonmouse.moc"
