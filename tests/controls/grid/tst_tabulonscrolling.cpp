/*
 * Drives the grid's scrolling in three ways: wheel events, scroll-bar actions and direct thumb
 * requests through VScrollMove and HScrollMove. After each one it checks that the grid's own
 * positions and its QScrollBar values agree, and that painting starts at the row the vertical
 * position names. gridWithBars picks column widths and a row count so that a 400 × 200 window
 * shows no bar, one bar or both, and wheelEvent builds the events at a fixed point inside the
 * target. The last two tests use ModeHost to show that wheel and bar handling work only after the
 * grid is shown while its host reports run mode, and that this holds for each grid separately.
 */
#include "interactionfixture.h"

#include "controls/grid/tabulonmessage.h"
#include "platform/locale.h"

#include <QScrollBar>
#include <QWheelEvent>

using platform::Variant;
using tabulon::Tabulon;
using tabulon::TabulonMessage;

namespace {

// The grids the wheel is tried on, by the bars they show in a window 400 × 200.
std::unique_ptr<Tabulon> gridWithBars(RecordingHost& host, const QString& bars)
{
    // Two columns of 300 pixels make 600, wider than the 400 window. Any string other than the
    // four named gives one 100-pixel column and 3 rows, so no bar at all.
    const bool wide = bars == QLatin1String("horizontal") || bars == QLatin1String("both");
    // Forty rows against three decides the vertical bar in the same way.
    const bool tall = bars == QLatin1String("vertical") || bars == QLatin1String("both");
    return shownGrid(host, wide ? QList<int>{300, 300} : QList<int>{100}, tall ? 40 : 3, QSize(400, 200));
}

// The event sits at local point (20, 20) of the target, with that point mapped to global
// coordinates. It has no pixel delta and no phase, so the angle delta alone carries the turn.
QWheelEvent wheelEvent(const QWidget& target, QPoint turn, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
{
    const QPointF pos(20, 20);
    return QWheelEvent(pos, target.mapToGlobal(pos), QPoint(), turn, buttons, keys, Qt::NoScrollPhase, false);
}

// Positions of both bars, as the grid and as the bars themselves hold them.
QString positions(const Tabulon& grid)
{
    // Each pair is the grid's value followed by the bar's, so a bar left behind shows as a
    // mismatch such as "v 6/5".
    return QStringLiteral("v %1/%2 h %3/%4")
        .arg(grid.vScrollPos())
        .arg(grid.verticalBar()->value())
        .arg(grid.hScrollPos())
        .arg(grid.horizontalBar()->value());
}

// The first row painted.
int firstPaintedRow(const Tabulon& grid)
{
    // Rows are numbered from 1, so position 0 paints row 1 first. A grid that painted no cells
    // reports 0.
    return grid.cellRects().empty() ? 0 : grid.cellRects().front().row;
}

// A host form whose design or run mode can be switched.
class ModeHost final : public platform::ControlSite {
public:
    void OnPropertyChanged(const QString&) override {}
    // This is the only ambient value the tests change. Its start value, false, means design mode.
    bool AmbientUserMode() const override { return userMode; }
    platform::Font AmbientFont() const override { return {}; }
    bool userMode = false;
};

} // namespace

class TabulonScrollingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::installChineseLocale(); }
    void wheelParameters_data();
    void wheelParameters();
    void wheelNotches_data();
    void wheelNotches();
    void wheelOverAScrollBar();
    void scrollBarActions_data();
    void scrollBarActions();
    void thumbPositionsBeyondSixteenBits();
    void procedureInstalledInRunModeOnly();
    void eachGridGetsItsOwnMessages();
};

void TabulonScrollingTest::wheelParameters_data()
{
    QTest::addColumn<QPoint>("turn");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<qint64>("parameter"); // -1: no wheel message
    const Qt::MouseButtons none;
    const Qt::KeyboardModifiers noKeys;
    // The expected parameter puts the turn's vertical angle delta in its high 16 bits as a 16-bit
    // two's-complement value: -120 gives 0xFF88 and 120 gives 0x0078. The low 16 bits stay 0 when
    // no key or button is held.
    QTest::newRow("towards the user") << QPoint(0, -120) << none << noKeys << qint64(0xFF880000);
    QTest::newRow("away from the user") << QPoint(0, 120) << none << noKeys << qint64(0x00780000);
    // Keys and buttons change only the low 16 bits: 8 for Ctrl and 4 for Shift in these rows.
    QTest::newRow("Ctrl") << QPoint(0, -120) << none << Qt::KeyboardModifiers(Qt::ControlModifier)
                          << qint64(0xFF880008);
    QTest::newRow("Shift") << QPoint(0, 120) << none << Qt::KeyboardModifiers(Qt::ShiftModifier) << qint64(0x00780004);
    QTest::newRow("left and middle buttons")
        << QPoint(0, -120) << (Qt::LeftButton | Qt::MiddleButton) << noKeys << qint64(0xFF880011);
    QTest::newRow("right and extra buttons")
        << QPoint(0, -120) << (Qt::RightButton | Qt::BackButton | Qt::ForwardButton) << noKeys << qint64(0xFF880062);
    // Two notches double the delta: -240 is 0xFF10 in the high word.
    QTest::newRow("two notches") << QPoint(0, -240) << none << noKeys << qint64(0xFF100000);
    // A purely horizontal turn produces no message at all.
    QTest::newRow("sideways") << QPoint(-120, 0) << none << noKeys << qint64(-1);
}

void TabulonScrollingTest::wheelParameters()
{
    QFETCH(QPoint, turn);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(qint64, parameter);
    // The widget only serves mapToGlobal for the event's global position. wheelParameter is given
    // the event alone.
    QWidget target;
    const std::optional<std::uint32_t> message =
        TabulonMessage::wheelParameter(wheelEvent(target, turn, buttons, keys));
    // An empty optional is compared as -1, matching the table's marker for "no message".
    QCOMPARE(message ? qint64(*message) : qint64(-1), parameter);
}

void TabulonScrollingTest::wheelNotches_data()
{
    QTest::addColumn<QString>("bars");
    QTest::addColumn<int>("smallChange");
    QTest::addColumn<QPoint>("turn");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QString>("after");
    const Qt::MouseButtons none;
    const Qt::KeyboardModifiers noKeys;
    const QPoint down(0, -120);
    const QPoint up(0, 120);
    // From the vertical position 5 and the horizontal one 50, where the bars are shown.
    QTest::newRow("down, vertical bar") << "vertical" << 1 << down << none << noKeys << "v 6/6 h 0/0";
    QTest::newRow("up, vertical bar") << "vertical" << 1 << up << none << noKeys << "v 4/4 h 0/0";
    QTest::newRow("down by SmallChange") << "vertical" << 3 << down << none << noKeys << "v 8/8 h 0/0";
    // With both bars shown, the wheel goes to the vertical one and the horizontal stays at 50.
    QTest::newRow("both bars: the vertical one") << "both" << 1 << down << none << noKeys << "v 6/6 h 50/50";
    // With only the horizontal bar shown, the wheel scrolls it instead, in pixels: 50 to 60 with
    // SmallChange 1, and 50 to 39 with SmallChange 2.
    QTest::newRow("down, horizontal bar only") << "horizontal" << 1 << down << none << noKeys << "v 0/0 h 60/60";
    QTest::newRow("up, horizontal bar only") << "horizontal" << 2 << up << none << noKeys << "v 0/0 h 39/39";
    QTest::newRow("no bar") << "none" << 1 << down << none << noKeys << "v 0/0 h 0/0";
    // In this row and the ones after it, a held key or button, a 240 delta, half a notch or a
    // sideways turn each leave both positions where they were.
    QTest::newRow("with Ctrl") << "vertical" << 1 << down << none << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << "v 5/5 h 0/0";
    QTest::newRow("with Shift") << "both" << 1 << down << none << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << "v 5/5 h 50/50";
    QTest::newRow("with a button") << "horizontal" << 1 << down << Qt::MouseButtons(Qt::LeftButton) << noKeys
                                   << "v 0/0 h 50/50";
    QTest::newRow("two notches at once") << "vertical" << 1 << QPoint(0, -240) << none << noKeys << "v 5/5 h 0/0";
    QTest::newRow("part of a notch") << "vertical" << 1 << QPoint(0, -60) << none << noKeys << "v 5/5 h 0/0";
    QTest::newRow("sideways wheel") << "both" << 1 << QPoint(-120, 0) << none << noKeys << "v 5/5 h 50/50";
}

void TabulonScrollingTest::wheelNotches()
{
    QFETCH(QString, bars);
    QFETCH(int, smallChange);
    QFETCH(QPoint, turn);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QString, after);
    RecordingHost host;
    auto grid = gridWithBars(host, bars);
    grid->setSmallChange(smallChange);
    // Hidden bars are not moved, so their positions stay 0, as the expected strings show. The
    // thumb request carries the target position, 5 or 50, in its high 16 bits.
    if (grid->VScrollShow())
        grid->VScrollMove(5 | (5 << 16), 0);
    if (grid->HScrollShow())
        grid->HScrollMove(5 | (50 << 16), 0);
    QWheelEvent wheel = wheelEvent(*grid, turn, buttons, keys);
    QApplication::sendEvent(grid.get(), &wheel);
    QCOMPARE(positions(*grid), after);
    // Painting must follow the wheel, not only the stored positions.
    QCOMPARE(firstPaintedRow(*grid), grid->vScrollPos() + 1);
}

void TabulonScrollingTest::wheelOverAScrollBar()
{
    // Over the bars the wheel follows the grid's rule, not the bar's own steps.
    RecordingHost host;
    auto grid = gridWithBars(host, QStringLiteral("both"));
    // Only the vertical position is set, so the horizontal one stays 0 throughout.
    grid->VScrollMove(5 | (5 << 16), 0);
    // One notch over each bar in turn: both notches go to the vertical position, 5 + 1 + 1 = 7,
    // even the one over the horizontal bar.
    for (QScrollBar* bar : {grid->horizontalBar(), grid->verticalBar()}) {
        QWheelEvent wheel = wheelEvent(*bar, QPoint(0, -120), Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &wheel);
    }
    QCOMPARE(positions(*grid), "v 7/7 h 0/0");
    // Ctrl over a bar is ignored just as it is over the grid.
    QWheelEvent withCtrl = wheelEvent(*grid->verticalBar(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(grid->verticalBar(), &withCtrl);
    QCOMPARE(positions(*grid), "v 7/7 h 0/0");
}

void TabulonScrollingTest::scrollBarActions_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("position");
    // SmallChange 2 and LargeChange 7, from 10 rows or 100 pixels.
    QTest::newRow("line down") << true << int(QAbstractSlider::SliderSingleStepAdd) << 12;
    QTest::newRow("line up") << true << int(QAbstractSlider::SliderSingleStepSub) << 8;
    QTest::newRow("page down") << true << int(QAbstractSlider::SliderPageStepAdd) << 17;
    QTest::newRow("page up") << true << int(QAbstractSlider::SliderPageStepSub) << 3;
    // Top and bottom leave the row position at 10, and far left leaves the pixel position at 100.
    QTest::newRow("top") << true << int(QAbstractSlider::SliderToMinimum) << 10;
    QTest::newRow("bottom") << true << int(QAbstractSlider::SliderToMaximum) << 10;
    // The horizontal bar steps in pixels: with these settings a line is 11 and a page 17, counted
    // from 100.
    QTest::newRow("line right") << false << int(QAbstractSlider::SliderSingleStepAdd) << 111;
    QTest::newRow("line left") << false << int(QAbstractSlider::SliderSingleStepSub) << 89;
    QTest::newRow("page right") << false << int(QAbstractSlider::SliderPageStepAdd) << 117;
    QTest::newRow("page left") << false << int(QAbstractSlider::SliderPageStepSub) << 83;
    QTest::newRow("far left") << false << int(QAbstractSlider::SliderToMinimum) << 100;
}

void TabulonScrollingTest::scrollBarActions()
{
    QFETCH(bool, vertical);
    QFETCH(int, action);
    QFETCH(int, position);
    RecordingHost host;
    auto grid = gridWithBars(host, QStringLiteral("both"));
    grid->setSmallChange(2);
    grid->setLargeChange(7);
    // Both thumb requests run before the action, so every row starts from 10 rows and 100 pixels.
    grid->VScrollMove(5 | (10 << 16), 0);
    grid->HScrollMove(5 | (100 << 16), 0);
    QScrollBar* bar = vertical ? grid->verticalBar() : grid->horizontalBar();
    // triggerAction emits actionTriggered and then applies the step, as a click on the bar would.
    bar->triggerAction(QAbstractSlider::SliderAction(action));
    QCOMPARE(bar->value(), position);
    QCOMPARE(vertical ? grid->vScrollPos() : grid->hScrollPos(), position);
    // The other axis must not move from its 100 pixels or 10 rows.
    QCOMPARE(vertical ? grid->hScrollPos() : grid->vScrollPos(), vertical ? 100 : 10);
    QCOMPARE(firstPaintedRow(*grid), grid->vScrollPos() + 1);

    // Dragging the thumb.
    bar->setSliderPosition(position + 5);
    QCOMPARE(bar->value(), position + 5);
    QCOMPARE(vertical ? grid->vScrollPos() : grid->hScrollPos(), position + 5);
    QCOMPARE(firstPaintedRow(*grid), grid->vScrollPos() + 1);
}

void TabulonScrollingTest::thumbPositionsBeyondSixteenBits()
{
    RecordingHost host;
    // The 100000 rows are far more than 16 bits can count.
    auto grid = shownGrid(host, {60, 70}, 100000, QSize(300, 200));
    // The bar's range ends where the last row fits at the bottom of the window.
    QCOMPARE(grid->verticalBar()->maximum(), 100000 - grid->visibleRows());

    // A thumb request carries its position in the high 16 bits.
    grid->VScrollMove(5 | (40000 << 16), 0);
    QCOMPARE(grid->vScrollPos(), 40000);
    QCOMPARE(grid->verticalBar()->value(), 40000);
    QCOMPARE(firstPaintedRow(*grid), 40001);

    // The bar's own thumb reaches every row.
    grid->verticalBar()->setSliderPosition(80000);
    QCOMPARE(grid->vScrollPos(), 80000);
    QCOMPARE(firstPaintedRow(*grid), 80001);
    grid->verticalBar()->setSliderPosition(grid->verticalBar()->maximum());
    // At the bar's maximum, the last painted row is the table's last row, 100000.
    QCOMPARE(grid->cellRects().back().row, 100000);
}

void TabulonScrollingTest::procedureInstalledInRunModeOnly()
{
    ModeHost site;
    // The grid is built by hand instead of through the fixture, so that ModeHost and not a
    // RecordingHost is its site.
    auto grid = std::make_unique<Tabulon>();
    grid->SetSite(&site);
    platform::PropertyBag bag;
    // An empty bag loads every property at its default before the counts are set.
    grid->Load(bag);
    grid->setCols(1);
    grid->setRows(40);
    grid->SetStyle(1, 100);
    grid->resize(400, 200);
    // Sends one notch and returns the resulting vertical position.
    const auto notch = [&] {
        QWheelEvent wheel = wheelEvent(*grid, QPoint(0, -120), Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &wheel);
        return grid->vScrollPos();
    };

    // Shown while the form is being designed: no procedure, the wheel does nothing.
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // After Refresh the 40 rows need the vertical bar, so the silent wheel below cannot come from
    // a missing bar.
    grid->Refresh();
    QVERIFY(grid->VScrollShow());
    QCOMPARE(notch(), 0);

    // Shown again in run mode: installed.
    grid->hide();
    // The mode changes while the grid is hidden, and the grid is then shown again with the new
    // mode.
    site.userMode = true;
    grid->show();
    QCOMPARE(notch(), 1);
    QCOMPARE(notch(), 2);

    // Back in design mode the procedure goes again.
    grid->hide();
    site.userMode = false;
    grid->show();
    // The position stays at 2 for the wheel and for the bar's own line step, so both depend on
    // what run mode installs.
    QCOMPARE(notch(), 2);
    grid->verticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(grid->vScrollPos(), 2);
}

void TabulonScrollingTest::eachGridGetsItsOwnMessages()
{
    RecordingHost firstHost;
    RecordingHost secondHost;
    auto first = gridWithBars(firstHost, QStringLiteral("vertical"));
    auto second = gridWithBars(secondHost, QStringLiteral("vertical"));
    // The second grid takes one notch and one page step, 1 + 5 = 6 with the default LargeChange of
    // 5. The first grid takes one line step.
    QWheelEvent wheel = wheelEvent(*second, QPoint(0, -120), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(second.get(), &wheel);
    second->verticalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    first->verticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Neither grid's input reached the other.
    QCOMPARE(first->vScrollPos(), 1);
    QCOMPARE(second->vScrollPos(), 6);

    // A grid that goes away leaves the procedure working for the others.
    second.reset();
    QWheelEvent again = wheelEvent(*first, QPoint(0, -120), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(first.get(), &again);
    // The first grid still scrolls on the wheel after the second is destroyed.
    QCOMPARE(first->vScrollPos(), 2);
}

QTEST_MAIN(TabulonScrollingTest)
#include "tst_tabulonscrolling.moc"
