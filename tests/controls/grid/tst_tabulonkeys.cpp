/*
 * Tests how the grid widget answers keys: arrows, Enter and Space, scrolling a current row back
 * into view, and how much of the window a one-row move repaints. Each test builds a grid through
 * the fixture helpers, clicks a cell to set a starting selection, sends keys with QTest, then
 * compares the text from selectionState, the host's event log, the scroll position or the painted
 * rows. Painting is judged from two sides: the hit rectangles of the last picture, and the paint
 * regions caught by an event filter. Data-driven tests pair each _data function with a test that
 * fetches the same columns by name.
 */
#include "interactionfixture.h"

#include "platform/locale.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>

using platform::Variant;
using tabulon::Tabulon;

namespace {

// Rows painted in the last picture.
QList<int> paintedRows(const Tabulon& grid)
{
    // Only neighbouring rectangles of the same row are merged, so this gives each row once only
    // while cellRects lists a row's cells together; rows 1, 1, 2, 2 give [1, 2].
    QList<int> rows;
    for (const tabulon::TabulonHitRect& r : grid.cellRects()) {
        if (rows.isEmpty() || rows.last() != r.row)
            rows.append(r.row);
    }
    return rows;
}

// One string per hit rectangle, "row,col left top right bottom", so two pictures' layouts can be
// compared as lists.
QStringList hitRects(const Tabulon& grid)
{
    QStringList out;
    for (const tabulon::TabulonHitRect& r : grid.cellRects())
        out << QStringLiteral("%1,%2 %3 %4 %5 %6")
                   .arg(r.row)
                   .arg(r.col)
                   .arg(r.rect.left)
                   .arg(r.rect.top)
                   .arg(r.rect.right)
                   .arg(r.rect.bottom);
    return out;
}

// The area the window repainted while it was watched.
class PaintRecorder : public QObject {
public:
    // The filter stays on the widget for as long as the recorder lives, so the recorder must be
    // made just before the key it should watch.
    explicit PaintRecorder(QWidget* watched) { watched->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the widget still paint; the filter only adds each event's region to
        // painted.
        return false;
    }
};

} // namespace

class TabulonKeysTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test, so all cases run under that locale.
    void initTestCase() { platform::installChineseLocale(); }
    void arrows_data();
    void arrows();
    void enterAndSpace_data();
    void enterAndSpace();
    void movingOutOfViewScrolls_data();
    void movingOutOfViewScrolls();
    void movingARowDrawsAsAWholePicture_data();
    void movingARowDrawsAsAWholePicture();
    void keysNeedAValidSelection();
    void focusEnteringRepaints();
};

void TabulonKeysTest::arrows_data()
{
    QTest::addColumn<QPoint>("start"); // row, column
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("after");
    // 12 rows, header rows 1 and 6; four columns, the third hidden.
    QTest::newRow("down") << QPoint(3, 2) << QList<int>{Qt::Key_Down} << "current 4,2 select 4,2 rows [3]";
    // The expected strings show that Up and Down move both the current cell and the selected cell,
    // while Left and Right move only the current column and leave the selection where it was.
    QTest::newRow("up") << QPoint(3, 2) << QList<int>{Qt::Key_Up} << "current 2,2 select 2,2 rows [3]";
    // Rows that would land on a header row, or go past the first or last row, stay where they are.
    QTest::newRow("down onto a header row")
        << QPoint(5, 2) << QList<int>{Qt::Key_Down} << "current 5,2 select 5,2 rows [5]";
    QTest::newRow("up below a header row")
        << QPoint(7, 2) << QList<int>{Qt::Key_Up} << "current 7,2 select 7,2 rows [7]";
    QTest::newRow("up below the first row")
        << QPoint(2, 2) << QList<int>{Qt::Key_Up} << "current 2,2 select 2,2 rows [2]";
    QTest::newRow("down from the last row")
        << QPoint(12, 2) << QList<int>{Qt::Key_Down} << "current 12,2 select 12,2 rows [12]";
    QTest::newRow("right into the hidden column")
        << QPoint(3, 2) << QList<int>{Qt::Key_Right} << "current 3,3 select 3,2 rows [3]";
    QTest::newRow("left") << QPoint(3, 2) << QList<int>{Qt::Key_Left} << "current 3,1 select 3,2 rows [3]";
    QTest::newRow("left from the first column")
        << QPoint(3, 1) << QList<int>{Qt::Key_Left} << "current 3,1 select 3,1 rows [3]";
    QTest::newRow("right from the last column")
        << QPoint(3, 4) << QList<int>{Qt::Key_Right} << "current 3,4 select 3,4 rows [3]";
    // Right moves only the current column to 3; the following Down carries it, so the selection
    // ends at 4,3.
    QTest::newRow("down takes the column along")
        << QPoint(3, 2) << QList<int>{Qt::Key_Right, Qt::Key_Down} << "current 4,3 select 4,3 rows [3]";
    QTest::newRow("other keys") << QPoint(3, 2) << QList<int>{Qt::Key_Home, Qt::Key_PageDown, Qt::Key_A}
                                << "current 3,2 select 3,2 rows [3]";
}

void TabulonKeysTest::arrows()
{
    QFETCH(QPoint, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, after);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80, 90}, 12);
    // Column 3 is the one the data comment calls hidden.
    grid->SetStyle(3, 80, tabulon::Left_Alignment, tabulon::CollStyle, false);
    grid->SetRowToHead(6, true);
    grid->Refresh();
    clickCell(*grid, start.x(), start.y());
    // Cleared after the click so that only events raised by the keys are checked below.
    host.events.clear();
    for (int key : keys)
        QTest::keyClick(grid.get(), Qt::Key(key));
    QCOMPARE(selectionState(*grid), after);
    // The arrows leave the Selected flags alone and raise nothing.
    QVERIFY(host.events.empty());
    QVERIFY(host.changed.isEmpty());
}

void TabulonKeysTest::enterAndSpace_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers"); // of the last key
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("events");
    // Row 3 clicked, then row 5 selected by the host.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    QTest::newRow("Enter") << false << QList<int>{Qt::Key_Return} << none << "current 3,2 select 3,2 rows [3]"
                           << QStringList{"DblClick(3,2)"};
    QTest::newRow("keypad Enter") << false << QList<int>{Qt::Key_Enter} << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "current 3,2 select 3,2 rows [3]" << QStringList{"DblClick(3,2)"};
    // Shift keeps the Selected rows the host set (row 5); without it the rows read [3], the
    // clicked row.
    QTest::newRow("Shift+Enter") << false << QList<int>{Qt::Key_Return} << shift << "current 3,2 select 3,2 rows [5]"
                                 << QStringList{"DblClick(3,2)"};
    QTest::newRow("Ctrl+Enter") << false << QList<int>{Qt::Key_Return} << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << "current 3,2 select 3,2 rows [3]" << QStringList{"DblClick(3,2)"};
    // Space only touches the Selected rows and raises no DblClick.
    QTest::newRow("Space") << false << QList<int>{Qt::Key_Space} << none << "current 3,2 select 3,2 rows [3]"
                           << QStringList{};
    QTest::newRow("Shift+Space") << false << QList<int>{Qt::Key_Space} << shift << "current 3,2 select 3,2 rows [5]"
                                 << QStringList{};
    QTest::newRow("Enter after moving") << false << QList<int>{Qt::Key_Down, Qt::Key_Left, Qt::Key_Return} << none
                                        << "current 4,1 select 4,1 rows [4]" << QStringList{"DblClick(4,1)"};
    // The second Enter adds no second DblClick to the log.
    QTest::newRow("Enter twice") << false << QList<int>{Qt::Key_Return, Qt::Key_Return} << none
                                 << "current 3,2 select 3,2 rows [3]" << QStringList{"DblClick(3,2)"};
    // The cell's editor opens instead of DblClick.
    QTest::newRow("Enter on an editable cell")
        << true << QList<int>{Qt::Key_Return} << none << "current 3,2 select 3,2 rows [3]" << QStringList{};
}

void TabulonKeysTest::enterAndSpace()
{
    QFETCH(bool, edit);
    QFETCH(QList<int>, keys);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, after);
    QFETCH(QStringList, events);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    grid->setEdit(edit);
    clickCell(*grid, 3, 2);
    // Marks row 5 through the host's call, after the click marked row 3.
    grid->SetSelect(5, true);
    host.events.clear();
    for (int i = 0; i < keys.size(); ++i)
        QTest::keyClick(grid.get(), Qt::Key(keys[i]), i + 1 == keys.size() ? modifiers : Qt::NoModifier);
    QCOMPARE(selectionState(*grid), after);
    QCOMPARE(eventLog(host), events);
}

void TabulonKeysTest::movingOutOfViewScrolls_data()
{
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("position");
    // 40 rows, 9 of them shown.
    QTest::newRow("down from the last shown row") << 0 << 9 << int(Qt::Key_Down) << 10 << 1;
    // Positions count from 0 and rows from 1. Down from row 9, the last of the 9 shown, scrolls by
    // one to position 1 (rows 2 to 10); inside the view the position stays 0.
    QTest::newRow("down inside the view") << 0 << 5 << int(Qt::Key_Down) << 6 << 0;
    QTest::newRow("up from the first shown row") << 20 << 21 << int(Qt::Key_Up) << 20 << 19;
    // Row 40 is the last, so the view stays at 31, showing rows 32 to 40.
    QTest::newRow("down at the end") << 31 << 39 << int(Qt::Key_Down) << 40 << 31;
    // A current row scrolled out of view is brought back by any key that moves or selects.
    QTest::newRow("Space far below") << 25 << 3 << int(Qt::Key_Space) << 3 << 2;
    QTest::newRow("Right far above") << 0 << 30 << int(Qt::Key_Right) << 30 << 21;
}

void TabulonKeysTest::movingOutOfViewScrolls()
{
    QFETCH(int, scroll);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, current);
    QFETCH(int, position);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 40, QSize(400, 200));
    QCOMPARE(grid->visibleRows(), 9);
    // The position goes in the upper 16 bits. This first scroll puts the start row in view so it
    // can be clicked; for start 30 it scrolls to 25.
    grid->VScrollMove(5 | (std::max(0, start - 5) << 16), 0);
    clickCell(*grid, start, 1);
    // Then the view moves to the case's position, which may leave the current row out of sight.
    grid->VScrollMove(5 | (scroll << 16), 0);
    QTest::keyClick(grid.get(), Qt::Key(key));
    QCOMPARE(grid->currentRow(), current);
    QCOMPARE(grid->vScrollPos(), position);
    QCOMPARE(grid->verticalBar()->value(), position);
    // The first row of the new picture must match the scroll position, as one more.
    QCOMPARE(paintedRows(*grid).first(), position + 1);
}

enum class Setup { Plain, Translucent, Sideways, MergedRowsComing, CheckColumn, ChangedSinceDrawn };

void TabulonKeysTest::movingARowDrawsAsAWholePicture_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("partial"); // only the rows that change are drawn again
    // 40 rows, 8 of them shown (the columns need the horizontal bar).
    QTest::newRow("down from the last shown row") << Setup::Plain << 0 << 8 << int(Qt::Key_Down) << true;
    QTest::newRow("down inside the view") << Setup::Plain << 0 << 5 << int(Qt::Key_Down) << true;
    QTest::newRow("up from the first shown row") << Setup::Plain << 20 << 21 << int(Qt::Key_Up) << true;
    QTest::newRow("down at the end") << Setup::Plain << 32 << 39 << int(Qt::Key_Down) << true;
    QTest::newRow("translucent, selected rows") << Setup::Translucent << 0 << 8 << int(Qt::Key_Down) << true;
    QTest::newRow("translucent, up") << Setup::Translucent << 20 << 21 << int(Qt::Key_Up) << true;
    QTest::newRow("scrolled sideways, merged columns") << Setup::Sideways << 0 << 8 << int(Qt::Key_Down) << true;
    // Pictures that a moved row cannot be drawn into: composed whole.
    QTest::newRow("merged rows coming in") << Setup::MergedRowsComing << 0 << 8 << int(Qt::Key_Down) << false;
    QTest::newRow("check column") << Setup::CheckColumn << 0 << 8 << int(Qt::Key_Down) << false;
    QTest::newRow("a cell changed since the picture")
        << Setup::ChangedSinceDrawn << 0 << 8 << int(Qt::Key_Down) << false;
}

void TabulonKeysTest::movingARowDrawsAsAWholePicture()
{
    QFETCH(Setup, setup);
    QFETCH(int, scroll);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(bool, partial);
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80, 90, 100, 110}, 40, QSize(400, 200));
    switch (setup) {
    case Setup::Translucent:
        grid->setCollAlpha(100);
        for (int row : {4, 8, 9, 20, 21})
            grid->SetSelect(row, true);
        break;
    case Setup::Sideways:
        grid->UniteRC(8, 1, 1, 3);
        grid->UniteRC(9, 2, 1, 2);
        grid->HScrollMove(1, 0);
        break;
    case Setup::MergedRowsComing: grid->UniteRC(9, 3, 2, 1); break;
    case Setup::CheckColumn: grid->setCheck(true); break;
    default: break;
    }
    grid->Refresh();
    QCOMPARE(grid->visibleRows(), 8);
    grid->VScrollMove(5 | (std::max(0, start - 5) << 16), 0);
    clickCell(*grid, start, 4);
    grid->VScrollMove(5 | (scroll << 16), 0);
    if (setup == Setup::ChangedSinceDrawn)
        grid->SetValue(5, 2, Variant(QStringLiteral("changed")));

    // Flushed before the recorder is made, so that painted holds only what the key caused.
    QCoreApplication::processEvents(); // the updates still pending are not the key's
    PaintRecorder recorder(grid.get());
    QTest::keyClick(grid.get(), Qt::Key(key));
    const QRect client(QPoint(0, 0), grid->clientSize());
    // partial is true when some part of the client area was not repainted by the key.
    QCOMPARE((recorder.painted & client) != QRegion(client), partial);

    // A deep copy, independent of the surface that Refresh draws again below.
    const QImage drawn = grid->mainSurface().image().copy();
    const QStringList rects = hitRects(*grid);
    const tabulon::TabulonRect edit = grid->editRect();
    const int position = grid->vScrollPos();
    // A full redraw must give the same scroll position, pixels, hit rectangles and edit rectangle
    // as the picture the key produced, however much of it was repainted.
    grid->Refresh();
    QCOMPARE(grid->vScrollPos(), position);
    QVERIFY(drawn == grid->mainSurface().image());
    QCOMPARE(rects, hitRects(*grid));
    QCOMPARE(
        QList<int>({edit.left, edit.top, edit.right, edit.bottom}),
        QList<int>({grid->editRect().left, grid->editRect().top, grid->editRect().right, grid->editRect().bottom}));
}

void TabulonKeysTest::keysNeedAValidSelection()
{
    RecordingHost host;
    auto grid = shownGrid(host, {60, 70, 80}, 10);
    // Nothing selected yet.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Return, Qt::Key_Space})
        QTest::keyClick(grid.get(), key);
    // With no clicked cell, none of the four keys moves anything or selects a row.
    QCOMPARE(selectionState(*grid), "current 0,0 select 0,0 rows []");

    // A selected column outside the grid.
    clickCell(*grid, 3, 2);
    // Column 9 lies beyond the grid's 3 columns; with it selected, neither Left nor Down moves the
    // current cell.
    grid->setSelectCol(9);
    QTest::keyClick(grid.get(), Qt::Key_Left);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(selectionState(*grid), "current 3,9 select 3,9 rows [3]");

    // Settings that name a selected cell, loaded into a grid without a current one: the
    // selection keys have no row to select, the arrows start from the top.
    platform::PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Rows"), Variant(std::int32_t{10}), Variant(std::int32_t{2}));
    bag.WriteProperty(QStringLiteral("Cols"), Variant(std::int32_t{3}), Variant(std::int32_t{2}));
    bag.WriteProperty(QStringLiteral("SelectItem"), Variant(std::int32_t{4}), Variant(std::int32_t{0}));
    bag.WriteProperty(QStringLiteral("SelectCol"), Variant(std::int32_t{2}), Variant(std::int32_t{0}));
    RecordingHost loadedHost;
    auto loaded = loadedGrid(loadedHost, bag);
    for (int col = 1; col <= 3; ++col)
        loaded->SetStyle(col, 60);
    loaded->resize(400, 300);
    loaded->show();
    QVERIFY(QTest::qWaitForWindowExposed(loaded.get()));
    QTest::keyClick(loaded.get(), Qt::Key_Return);
    // Enter finds no current row to act on: it raises no event, and the selected cell read from
    // the bag is kept as 4,2.
    QCOMPARE(selectionState(*loaded), "current 0,0 select 4,2 rows []");
    QVERIFY(loadedHost.events.empty());
    // Down starts from row 0, so it goes to row 1, and the selected cell follows it.
    QTest::keyClick(loaded.get(), Qt::Key_Down);
    QCOMPARE(selectionState(*loaded), "current 1,0 select 1,0 rows []");
}

void TabulonKeysTest::focusEnteringRepaints()
{
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    auto* other = new QLineEdit(&form);
    layout->addWidget(other);
    RecordingHost host;
    auto grid = loadedGrid(host);
    grid->setCols(2);
    grid->setRows(3);
    grid->SetStyle(1, 60);
    grid->SetStyle(2, 60);
    layout->addWidget(grid.get(), 1);
    form.resize(500, 300);
    form.show();
    // The window must be active for the focus changes below to reach the grid.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    other->setFocus();
    grid->Refresh();
    // The fixture's helper was not used here, so the Refresh above is what gives the first picture
    // its three rows.
    QCOMPARE(paintedRows(*grid), (QList<int>{1, 2, 3}));

    // Rows added without a repaint show when the focus enters the grid ...
    grid->setRows(5);
    grid->setFocus();
    QVERIFY(grid->hasFocus());
    QCOMPARE(paintedRows(*grid), (QList<int>{1, 2, 3, 4, 5}));

    // ... but not when it leaves (no editor is open to commit).
    grid->setRows(6);
    other->setFocus();
    QVERIFY(other->hasFocus());
    QCOMPARE(paintedRows(*grid), (QList<int>{1, 2, 3, 4, 5}));

    // A click gives the grid the focus too.
    QTest::mouseClick(grid.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    QVERIFY(grid->hasFocus());
}

QTEST_MAIN(TabulonKeysTest)
#include "tst_tabulonkeys.moc"
