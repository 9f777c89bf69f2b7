/*
 * Unit tests for the 选择日期 calendar pop-up and for CalendarMonth, the day table behind its grid,
 * run as a Qt Test executable. Each pop-up test goes through runCalendar. The test's steps run
 * inside the callback, and what they see is copied into locals. Those locals are compared only
 * after runCalendar returns, once the pop-up is closed. Data-driven tests pair a _data slot, which
 * declares columns and adds rows, with a body that QFETCHes them. shown() turns the calendar's
 * current date into comparable text, and dayCentre turns a day number into a click point on the
 * grid.
 */
#include "calendarfixture.h"

#include "controls/datetime/calendarpopup.h"
#include "platform/datetimepattern.h"
#include "platform/locale.h"
#include "platform/olecolor.h"
#include "tests/support/scriptedresponder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using platform::CivilDateTime;
using tabulon::CalendarMonth;
using tabulon::选择日期;

namespace {

// The time defaults to midnight, so rows built without one expect 00:00:00 whether or not the
// calendar kept the time of day.
CivilDateTime at(int year, int month, int day, QTime time = QTime(0, 0))
{
    return {QDate(year, month, day), time};
}

// Opens `calendar` on `date` for `target`, runs `action` on the shown pop-up and closes it
// if the action left it open, so that a failed step cannot leave a test waiting.
void runCalendar(选择日期& calendar, const CivilDateTime& date, QLineEdit* target, const std::function<void()>& action)
{
    // The callback is registered before 显示时间 is called, because the test's steps must run while
    // the pop-up is up. A QVERIFY that fails inside `action` returns from the lambda early, and
    // the visibility check below then still closes the pop-up.
    whenModalShown([&calendar, action](QWidget*) {
        action();
        // Only a pop-up that the action left open is rejected. A pick that already closed it keeps
        // its Accepted result, which pressHighlightsReleaseWrites checks.
        if (calendar.isVisible())
            calendar.reject();
    });
    // Position 120, 80 is the one that layout() expects the pop-up to stand at.
    calendar.显示时间(120, 80, date, target);
}

QString shown(const 选择日期& calendar)
{
    // Seconds are part of the format, so a test can tell a kept time of day (14:30:15) from the
    // midnight that navigation leaves.
    return platform::formatDateTime(calendar.CalendarDate(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

class TestCalendarPopup : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test slot.
    void initTestCase() { platform::installChineseLocale(); }
    void monthTable_data();
    void monthTable();
    void drawsTheMonth();
    void layout();
    void pressHighlightsReleaseWrites();
    void picksThatChangeNothing_data();
    void picksThatChangeNothing();
    void arrows_data();
    void arrows();
    void typedYearAndMonth_data();
    void typedYearAndMonth();
    void navigationIsBounded();
    void closingWithoutPicking();
};

void TestCalendarPopup::monthTable_data()
{
    QTest::addColumn<QDate>("month");
    // rowCount counts the header row plus the week rows. December 2007 starts on Saturday, which
    // puts day 1 in column 7 of row 1 and 30 and 31 in row 6, giving 7 rows. February 2009 fills
    // rows 1 to 4 exactly, giving 5 rows.
    QTest::addColumn<int>("rows");           // R, the header included
    QTest::addColumn<int>("firstColumn");    // where day 1 stands in row 1
    QTest::addColumn<QPoint>("lastDayCell"); // column, row of the month's last day

    QTest::newRow("February 2009 starts on Sunday") << QDate(2009, 2, 10) << 5 << 1 << QPoint(7, 4);
    QTest::newRow("December 2007 starts on Saturday") << QDate(2007, 12, 5) << 7 << 7 << QPoint(2, 6);
    QTest::newRow("August 2008, 31 days from Friday") << QDate(2008, 8, 1) << 7 << 6 << QPoint(1, 6);
    QTest::newRow("March 2026 from Sunday") << QDate(2026, 3, 31) << 6 << 1 << QPoint(3, 5);
    QTest::newRow("February 2010 from Monday") << QDate(2010, 2, 1) << 6 << 2 << QPoint(1, 5);
    QTest::newRow("November 2018, a skipped midnight") << QDate(2018, 11, 4) << 6 << 5 << QPoint(6, 5);
}

void TestCalendarPopup::monthTable()
{
    QFETCH(QDate, month);
    QFETCH(int, rows);
    QFETCH(int, firstColumn);
    QFETCH(QPoint, lastDayCell);

    // The loops also visit row 0, column 0 and row index `rows`, one past the last week row, and
    // expect 0 in each of them. `expected` advances only on real day cells. For February 2009, row
    // 1 gives 1 to 7, rows 2 to 4 give 8 to 28, and once expected reaches 29 every remaining cell
    // must be 0.
    const CalendarMonth cells(month);
    QCOMPARE(cells.rowCount(), rows);
    QCOMPARE(cells.firstWeekday(), firstColumn);
    // Every day once, in order, left to right and top to bottom; nothing in the header.
    int expected = 1;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= 7; ++c) {
            const int n = cells.day(c, r);
            if (r == 0 || c == 0 || (r == 1 && c < firstColumn) || expected > month.daysInMonth()) {
                QCOMPARE(n, 0);
            } else {
                QCOMPARE(n, expected);
                ++expected;
            }
        }
    }
    QCOMPARE(expected, month.daysInMonth() + 1);
    QCOMPARE(cells.day(lastDayCell.x(), lastDayCell.y()), month.daysInMonth());
    // A column past 7 or a negative row reads as 0 rather than failing.
    QCOMPARE(cells.day(8, 1), 0);
    QCOMPARE(cells.day(1, -1), 0);
}

void TestCalendarPopup::drawsTheMonth()
{
    选择日期 calendar;
    QLineEdit target;
    QImage picture;
    QString year, month;
    runCalendar(calendar, at(2009, 2, 18, QTime(9, 15)), &target, [&] {
        // The picture and the box texts are taken while the pop-up is shown; only the captured
        // copies are compared after it closes.
        picture = calendar.dayGridPicture();
        year = calendar.yearBox()->text();
        month = calendar.monthBox()->text();
    });
    QCOMPARE(year, QStringLiteral("2009"));
    QCOMPARE(month, QStringLiteral("2"));
    // Cell sizes are in twips at 15 per pixel, the same division dayCentre uses. 510 twips gives
    // 34 px, and 7 columns make 238 px. 426 twips gives 28.4 px, and February 2009's 5 rows make
    // 142 px.
    QCOMPARE(calendar.cellWidth(), 510);
    QCOMPARE(calendar.cellHeight(), 426);
    QCOMPARE(picture.size(), QSize(238, 142));

    auto colourAt = [&picture](int x, int y) { return QColor(picture.pixel(x, y)); };
    const QColor face = platform::systemColor(15);
    const QColor tooltip = platform::systemColor(24);
    const QColor window = platform::systemColor(5);
    const QColor highlight = platform::systemColor(13);
    // Header row in the grid's face, Sunday column in the tooltip colour, the other days on
    // the window colour, and the chosen day (18, a Wednesday in row 3) highlighted. Cells
    // are 34 × 28.4 pixels; the points sit in cell corners, away from text and lines.
    QCOMPARE(colourAt(31, 4).rgb(), face.rgb());
    // x 5 lies in column 1, the Sunday column. y 35 falls in row 1 (28.4 to 56.8) and y 130 in row
    // 4 (113.6 to 142), so both points are in Sunday cells.
    QCOMPARE(colourAt(5, 35).rgb(), tooltip.rgb());
    QCOMPARE(colourAt(5, 130).rgb(), tooltip.rgb());
    QCOMPARE(colourAt(40, 35).rgb(), window.rgb());
    // Day 18 is a Wednesday, so it sits in column 4 at x 102 to 136 and in row 3, which starts at
    // y 85.2. Point (106, 89) is inside that cell. The next check uses the Tuesday cell, day 17,
    // beside it.
    QCOMPARE(colourAt(3 * 34 + 4, 3 * 28 + 5).rgb(), highlight.rgb());
    QCOMPARE(colourAt(2 * 34 + 4, 3 * 28 + 5).rgb(), window.rgb());
    // Etched lines: button shadow on the column border, 3-D highlight just right of it.
    QCOMPARE(colourAt(34, 60).rgb(), platform::systemColor(16).rgb());
    QCOMPARE(colourAt(35, 60).rgb(), platform::systemColor(20).rgb());
    // Text is drawn: the header cell of 日 and the cell of day 1 hold darker pixels.
    auto hasInk = [&](const QRect& area, const QColor& ground) {
        // Returns on the first pixel that differs from the ground colour. The two rectangles sit
        // in the 日 header cell and in day 1's cell, row 1, column 1.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (colourAt(x, y) != ground)
                    return true;
        return false;
    };
    QVERIFY(hasInk(QRect(8, 6, 18, 16), face));
    QVERIFY(hasInk(QRect(8, 34, 18, 16), tooltip));
}

void TestCalendarPopup::layout()
{
    选择日期 calendar;
    QLineEdit target;
    QPoint position;
    QWidget* focus = nullptr;
    runCalendar(calendar, at(2007, 12, 5), &target, [&] {
        position = calendar.pos();
        // focus stays null when the pop-up never becomes active, so the focus comparison below
        // then fails instead of hanging.
        if (QTest::qWaitForWindowActive(&calendar))
            focus = QApplication::focusWidget();
    });
    // The size and the frameless flag are read after the pop-up has closed.
    QCOMPARE(calendar.size(), QSize(249, 175));
    QCOMPARE(position, QPoint(120, 80));
    QCOMPARE(focus, calendar.dayGrid());
    QVERIFY(calendar.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Design geometry in twips over a three-pixel dialog border.
    QCOMPARE(calendar.dayGrid()->geometry(), QRect(5, 28, 238, 142));
    QCOMPARE(calendar.yearBox()->geometry(), QRect(24, 5, 28, 18));
    QCOMPARE(calendar.monthBox()->geometry(), QRect(98, 5, 22, 18));
    QCOMPARE(calendar.cancelButton()->geometry(), QRect(203, 5, 40, 19));
    QCOMPARE(calendar.cancelButton()->text(), QStringLiteral("取消"));
    QCOMPARE(calendar.previousYearArrow()->geometry(), QRect(10, 9, 12, 12));
    QCOMPARE(calendar.nextMonthArrow()->geometry(), QRect(134, 9, 12, 12));
}

void TestCalendarPopup::pressHighlightsReleaseWrites()
{
    // Without navigating, the pick keeps the time of day the pop-up was given.
    选择日期 calendar;
    QLineEdit target(QStringLiteral("before"));
    QString afterPress;
    bool openAfterPress = false;
    QString targetAfterPress;
    runCalendar(calendar, at(2007, 12, 5, QTime(14, 30, 15)), &target, [&] {
        // The press alone moves the calendar's date to day 20, keeping 14:30:15. It leaves the
        // pop-up open and the target box untouched.
        QTest::mousePress(calendar.dayGrid(), Qt::LeftButton, {}, dayCentre(calendar, 20));
        afterPress = shown(calendar);
        openAfterPress = calendar.isVisible();
        targetAfterPress = target.text();
        // The release writes the date into the target and accepts the dialog.
        QTest::mouseRelease(calendar.dayGrid(), Qt::LeftButton, {}, dayCentre(calendar, 20));
    });
    QCOMPARE(afterPress, QStringLiteral("2007-12-20 14:30:15"));
    QVERIFY(openAfterPress);
    QCOMPARE(targetAfterPress, QStringLiteral("before"));
    QCOMPARE(target.text(), QStringLiteral("2007-12-20 14:30:15"));
    QCOMPARE(calendar.result(), int(QDialog::Accepted));

    // The release decides: pressed on 3, released on 11.
    选择日期 second;
    // Pressed on 3 and released on 11, the pick is day 11, and the 08:00 time survives because
    // there was no navigation.
    runCalendar(second, at(2009, 2, 18, QTime(8, 0)), &target, [&] {
        QTest::mousePress(second.dayGrid(), Qt::LeftButton, {}, dayCentre(second, 3));
        QTest::mouseRelease(second.dayGrid(), Qt::LeftButton, {}, dayCentre(second, 11));
    });
    QCOMPARE(target.text(), QStringLiteral("2009-02-11 08:00:00"));

    // After a navigation the time of day is gone.
    选择日期 third;
    runCalendar(third, at(2007, 12, 5, QTime(14, 30)), &target, [&] {
        // The next-month arrow takes December 2007 to January 2008 and resets the time, so picking
        // day 9 writes 2008-01-09 00:00:00.
        QTest::mouseClick(third.nextMonthArrow(), Qt::LeftButton);
        QTest::mouseClick(third.dayGrid(), Qt::LeftButton, {}, dayCentre(third, 9));
    });
    QCOMPARE(target.text(), QStringLiteral("2008-01-09 00:00:00"));

    // The right button picks nothing.
    选择日期 fourth;
    QLineEdit untouched(QStringLiteral("kept"));
    QString afterRight;
    runCalendar(fourth, at(2007, 12, 5), &untouched, [&] {
        QTest::mouseClick(fourth.dayGrid(), Qt::RightButton, {}, dayCentre(fourth, 9));
        // The right click changes neither the date nor the target box, and runCalendar then
        // rejects the still-open pop-up.
        afterRight = shown(fourth);
    });
    QCOMPARE(afterRight, QStringLiteral("2007-12-05 00:00:00"));
    QCOMPARE(untouched.text(), QStringLiteral("kept"));
}

void TestCalendarPopup::picksThatChangeNothing_data()
{
    QTest::addColumn<QPoint>("pos");
    // December 2007: day 1 alone in column 7 of row 1, 30 and 31 in row 6; cells are
    // 34 × 20.3 pixels.
    QTest::newRow("header row") << QPoint(50, 8);
    // December 2007 has 7 rows in 142 px, so its cells are 34 × 20.3 px. (50, 30) is column 2, row
    // 1, which is empty because day 1 stands in column 7. (150, 130) is column 5, row 6, past day
    // 31 in column 2. The points outside the table lie beyond x 0 to 238 or y 0 to 142.
    QTest::newRow("empty cell before day 1") << QPoint(50, 30);
    QTest::newRow("empty cell after day 31") << QPoint(150, 6 * 20 + 10);
    QTest::newRow("left of the table") << QPoint(-10, 60);
    QTest::newRow("below the table") << QPoint(50, 160);
    QTest::newRow("right of the table") << QPoint(245, 60);
}

void TestCalendarPopup::picksThatChangeNothing()
{
    QFETCH(QPoint, pos);
    选择日期 calendar;
    QLineEdit target(QStringLiteral("kept"));
    QString afterPick;
    bool stillOpen = false;
    runCalendar(calendar, at(2007, 12, 5, QTime(7, 0)), &target, [&] {
        QTest::mouseClick(calendar.dayGrid(), Qt::LeftButton, {}, pos);
        afterPick = shown(calendar);
        stillOpen = calendar.isVisible();
    });
    // A pick that hits no day keeps both the date and its time of day, and the pop-up stays open.
    QCOMPARE(afterPick, QStringLiteral("2007-12-05 07:00:00"));
    QVERIFY(stillOpen);
    QCOMPARE(target.text(), QStringLiteral("kept"));
}

void TestCalendarPopup::arrows_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("result");

    // The arrows are found by object name. Row names give Label2 as previous year, Label3 as next
    // year, Label5 as previous month and Label6 as next month. A day beyond the new month's end is
    // clamped to its last day: 31 January goes to 28 February in 2007 and to 29 February in 2008.
    QTest::newRow("31 January, next month, common year") << QDate(2007, 1, 31) << "Label6"
                                                         << "2007-02-28 00:00:00";
    QTest::newRow("31 January, next month, leap year") << QDate(2008, 1, 31) << "Label6"
                                                       << "2008-02-29 00:00:00";
    QTest::newRow("next month wraps into the next year") << QDate(2007, 12, 5) << "Label6"
                                                         << "2008-01-05 00:00:00";
    QTest::newRow("previous month wraps into the last year") << QDate(2008, 1, 5) << "Label5"
                                                             << "2007-12-05 00:00:00";
    QTest::newRow("31 March, previous month") << QDate(2009, 3, 31) << "Label5"
                                              << "2009-02-28 00:00:00";
    QTest::newRow("29 February, next year") << QDate(2008, 2, 29) << "Label3"
                                            << "2009-02-28 00:00:00";
    QTest::newRow("previous year") << QDate(2007, 12, 5) << "Label2"
                                   << "2006-12-05 00:00:00";
}

void TestCalendarPopup::arrows()
{
    QFETCH(QDate, start);
    QFETCH(QString, arrow);
    QFETCH(QString, result);
    选择日期 calendar;
    QLineEdit target;
    QString after, year, month;
    int rows = 0;
    runCalendar(calendar, {start, QTime(10, 20)}, &target, [&] {
        // findChild returns null for an unknown name, so every row must name an existing arrow.
        QTest::mouseClick(calendar.findChild<QWidget*>(arrow), Qt::LeftButton);
        after = shown(calendar);
        year = calendar.yearBox()->text();
        month = calendar.monthBox()->text();
        rows = calendar.DayCells().rowCount();
    });
    QCOMPARE(after, result);
    // CalendarDate still holds the navigated date after the pop-up closes. The boxes and the day
    // table must follow it, for example 7 rows for January 2008.
    const QDate landed = calendar.CalendarDate().date;
    QCOMPARE(year, QString::number(landed.year()));
    QCOMPARE(month, QString::number(landed.month()));
    QCOMPARE(rows, CalendarMonth(landed).rowCount());
    QCOMPARE(target.text(), QString()); // navigating writes nothing into the box
}

void TestCalendarPopup::typedYearAndMonth_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byKeys");    // typed key by key, else the box's whole text set at once
    QTest::addColumn<QString>("result"); // from 2008-02-29 10:20:00

    // Only whole years from 1000 to 4000 and months from 1 to 12 move the date, and a move resets
    // the time. 1000 is a common year (divisible by 100 but not by 400), so it gives 28 February.
    // 4000 is a leap year and keeps 29 February. Any other text leaves the date and its 10:20
    // untouched.
    QTest::newRow("year 2009 typed") << "Text1"
                                     << "2009" << true << "2009-02-28 00:00:00";
    QTest::newRow("year 2009") << "Text1"
                               << "2009" << false << "2009-02-28 00:00:00";
    QTest::newRow("year 1000") << "Text1"
                               << "1000" << false << "1000-02-28 00:00:00";
    QTest::newRow("year 4000") << "Text1"
                               << "4000" << false << "4000-02-29 00:00:00";
    QTest::newRow("year 999") << "Text1"
                              << "999" << false << "2008-02-29 10:20:00";
    QTest::newRow("year 4001") << "Text1"
                               << "4001" << false << "2008-02-29 10:20:00";
    QTest::newRow("year 0") << "Text1"
                            << "0" << false << "2008-02-29 10:20:00";
    QTest::newRow("year -2007") << "Text1"
                                << "-2007" << false << "2008-02-29 10:20:00";
    QTest::newRow("year 2007.5") << "Text1"
                                 << "2007.5" << false << "2008-02-29 10:20:00";
    QTest::newRow("year in words") << "Text1"
                                   << "二零零七" << false << "2008-02-29 10:20:00";
    QTest::newRow("year empty") << "Text1"
                                << "" << false << "2008-02-29 10:20:00";
    QTest::newRow("month 4") << "Text2"
                             << "4" << false << "2008-04-29 00:00:00";
    QTest::newRow("month 12") << "Text2"
                              << "12" << false << "2008-12-29 00:00:00";
    QTest::newRow("month 13") << "Text2"
                              << "13" << false << "2008-02-29 10:20:00";
    QTest::newRow("month 0") << "Text2"
                             << "0" << false << "2008-02-29 10:20:00";
    QTest::newRow("month 2.5") << "Text2"
                               << "2.5" << false << "2008-02-29 10:20:00";
}

void TestCalendarPopup::typedYearAndMonth()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, byKeys);
    QFETCH(QString, result);
    选择日期 calendar;
    QLineEdit target;
    QString after;
    runCalendar(calendar, at(2008, 2, 29, QTime(10, 20)), &target, [&] {
        auto* edit = calendar.findChild<QLineEdit*>(box);
        // Selecting all first makes the typed digits replace 2008. The partial texts 2, 20 and 200
        // lie below 1000, so, like the 999 row, they change nothing, and only the full 2009 moves
        // the date.
        if (byKeys) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
        } else {
            edit->setText(text);
        }
        after = shown(calendar);
    });
    QCOMPARE(after, result);
}

void TestCalendarPopup::navigationIsBounded()
{
    // Each of these once searched for a day for ever.
    QVERIFY(!tabulon::navigationDate(0, 12, 5));
    // navigationDate returns an empty optional for a zero, negative or fractional year. It trims
    // blanks around the year text and clamps the day to the month's length: 31 in February 2007
    // becomes 28.
    QVERIFY(!tabulon::navigationDate(-2007, 12, 5));
    QVERIFY(!tabulon::navigationDate(u"2007.5", u"12", 5));
    QCOMPARE(tabulon::navigationDate(u" 2007 ", u"2", 31).value_or(QDate()), QDate(2007, 2, 28));

    // The previous-year arrow stops at the first year the calendar shows; the next-year
    // arrow at the last.
    选择日期 calendar;
    QLineEdit target;
    QStringList after;
    runCalendar(calendar, at(1001, 3, 1, QTime(6, 0)), &target, [&] {
        // From 1001-03-01 the first previous-year click reaches 1000, and the next two stay there.
        // The previous-month click still moves within year 1000, to February.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(calendar.previousYearArrow(), Qt::LeftButton);
            after.append(shown(calendar));
        }
        QTest::mouseClick(calendar.previousMonthArrow(), Qt::LeftButton);
        after.append(shown(calendar));
    });
    QCOMPARE(after, QStringList({QStringLiteral("1000-03-01 00:00:00"), QStringLiteral("1000-03-01 00:00:00"),
                                 QStringLiteral("1000-03-01 00:00:00"), QStringLiteral("1000-02-01 00:00:00")}));

    选择日期 top;
    QString afterNext;
    runCalendar(top, at(4000, 12, 31), &target, [&] {
        // One month on from 4000-12-31 would fall in 4001, so the date does not change.
        QTest::mouseClick(top.nextMonthArrow(), Qt::LeftButton);
        afterNext = shown(top);
    });
    QCOMPARE(afterNext, QStringLiteral("4000-12-31 00:00:00"));
}

void TestCalendarPopup::closingWithoutPicking()
{
    QLineEdit target(QStringLiteral("2007-12-05 14:30:00"));

    选择日期 byCancel;
    runCalendar(byCancel, at(2007, 12, 5), &target,
                [&] { QTest::mouseClick(byCancel.cancelButton(), Qt::LeftButton); });
    // 取消 rejects the pop-up and leaves the target text as it was.
    QCOMPARE(byCancel.result(), int(QDialog::Rejected));
    QVERIFY(!byCancel.isVisible());
    QCOMPARE(target.text(), QStringLiteral("2007-12-05 14:30:00"));

    // Another window taking the activation closes the pop-up.
    选择日期 byActivation;
    QWidget other;
    bool closedByActivation = false;
    runCalendar(byActivation, at(2007, 12, 5), &target, [&] {
        // If the pop-up never becomes active, this QVERIFY returns from the callback, and
        // runCalendar then closes the pop-up.
        QVERIFY(QTest::qWaitForWindowActive(&byActivation));
        other.show();
        other.activateWindow();
        // qWaitFor polls for up to 2000 ms while events keep running, which gives the activation
        // change time to close the pop-up.
        closedByActivation = QTest::qWaitFor([&] { return !byActivation.isVisible(); }, 2000);
    });
    QVERIFY(closedByActivation);
    QCOMPARE(target.text(), QStringLiteral("2007-12-05 14:30:00"));

    // Enter in the year box does not press 取消.
    选择日期 byEnter;
    bool openAfterEnter = false;
    runCalendar(byEnter, at(2007, 12, 5), &target, [&] {
        // The pop-up must still be open after Enter. runCalendar then rejects it so the test can
        // finish.
        QTest::keyClick(byEnter.yearBox(), Qt::Key_Return);
        openAfterEnter = byEnter.isVisible();
    });
    QVERIFY(openAfterEnter);
}

// The test class is declared in this .cpp file with Q_OBJECT, so its moc output is included here.
// QTEST_MAIN supplies main() and runs the private slots in the order they are declared.
QTEST_MAIN(TestCalendarPopup)
#include "tst_calendarpopup.moc"
