/*
 * Tests the TimeText date-and-time field. Value is stored as text in the field's pattern,
 * TimeFormat rewrites both Value and the box, and typed text is checked only when the box loses
 * focus. The tests also cover the field's size and layout, where the calendar pops up, picking a
 * day or cancelling, and the key events a host can change. The rest covers the enabled state,
 * saving and loading, and calls by dispatch id. FieldForm hosts a field whose RecordingHost
 * records property notices and raised events. dropDownAndThen acts on the modal calendar while it
 * is open and brings back what it saw.
 */
#include "controls/datetime/calendarplacement.h"
#include "controls/datetime/calendarpopup.h"
#include "controls/datetime/timetext.h"
#include "controls/picturebutton/picturebutton.h"
#include "platform/datetimepattern.h"
#include "platform/locale.h"
#include "platform/olecolor.h"
#include "calendarfixture.h"
#include "tests/controls/grid/tabulonfixture.h"
#include "tests/support/scriptedresponder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using platform::InvokeKind;
using platform::Variant;
using tabulon::TimeText;
using tabulon::选择日期;
namespace eventid = tabulon::timetext::eventid;
namespace dispid = tabulon::timetext::dispid;

namespace {

// A host form: one field on its site and a second box to move the focus to.
class FieldForm : public QWidget {
public:
    // The host serves as both the field's site, which receives property-changed notices, and its
    // event sink (Advise), so one RecordingHost records both. The second box sits below the field
    // so that the tests have somewhere to move the focus.
    FieldForm()
    {
        field = new TimeText(this);
        field->SetSite(&host);
        field->Advise(&host);
        field->setGeometry(10, 10, 180, 22);
        other = new QLineEdit(this);
        other->setGeometry(10, 50, 100, 22);
        resize(300, 100);
    }

    // Shown and active, the field's box holding the focus; notices and events forgotten.
    void showWithFocusInField()
    {
        show();
        // The focus tests depend on an active window, so the run stops here rather than going on
        // and failing later in a way that is harder to read.
        if (!QTest::qWaitForWindowActive(this))
            qFatal("the form did not become active");
        field->box()->setFocus();
        // This is cleared after the focus lands in the box, so notices and events raised while the
        // form was set up never reach the comparisons.
        host.changed.clear();
        host.events.clear();
    }

    RecordingHost host;
    TimeText* field = nullptr;
    QLineEdit* other = nullptr;
};

// The events the host received: name(arguments).
QStringList eventLog(const RecordingHost& host)
{
    // The table is built on the first call and then reused. It lists only the field's own events;
    // any other id is logged as its number by the fixture's two-argument eventLog.
    static const QHash<platform::DispId, QString> names{
        {eventid::KeyDown, QStringLiteral("KeyDown")},       {eventid::KeyPress, QStringLiteral("KeyPress")},
        {eventid::KeyUp, QStringLiteral("KeyUp")},           {eventid::Change, QStringLiteral("Change")},
        {eventid::SelectDate, QStringLiteral("SelectDate")}, {eventid::SelectOver, QStringLiteral("SelectOver")},
    };
    return eventLog(host, names);
}

// The events other than the key events.
QStringList calendarEvents(const RecordingHost& host)
{
    QStringList log = eventLog(host);
    // Key events come on every keystroke. Dropping them leaves the SelectDate, SelectOver and
    // Change order that the calendar tests compare.
    log.removeIf([](const QString& e) { return e.startsWith(QStringLiteral("Key")); });
    return log;
}

// What the test saw while the calendar was open.
struct OpenCalendar {
    // Copied while the calendar is still open, so it holds SelectDate alone if the field raises
    // that before the pop-up appears.
    QStringList eventsBefore;
    platform::CivilDateTime date;
    QPoint position;
};

// Clicks the field's drop-down button; `action` runs on the open calendar, which is closed
// afterwards if the action left it open.
OpenCalendar dropDownAndThen(FieldForm& form, const std::function<void(选择日期&)>& action)
{
    OpenCalendar seen;
    // The handler is set before the click that opens the calendar. It fills `seen` while the
    // calendar is open, and `seen` is read after the click.
    whenModalShown([&](QWidget* modal) {
        auto* calendar = dynamic_cast<选择日期*>(modal);
        // Any other modal window is closed unread, so it cannot block the click.
        if (!calendar) {
            modal->close();
            return;
        }
        seen.eventsBefore = calendarEvents(form.host);
        seen.date = calendar->CalendarDate();
        seen.position = calendar->pos();
        action(*calendar);
        // If the action picked a day, the calendar has already closed. Otherwise reject ends it,
        // as a cancel would.
        if (calendar->isVisible())
            calendar->reject();
    });
    QTest::mouseClick(form.field->dropDownButton()->pictureBox(), Qt::LeftButton);
    return seen;
}

// The default TimeFormat, as newFieldShowsNow and the empty-bag part of propertyBag check. It is
// also used to print calendar dates in full for comparison.
const QString kFull = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

class TestTimeText : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test slot.
    void initTestCase() { platform::installChineseLocale(); }
    void newFieldShowsNow();
    void valueAndTimeFormat_data();
    void valueAndTimeFormat();
    void leavingTheBox_data();
    void leavingTheBox();
    void enteringSelectsValue();
    void layout_data();
    void layout();
    void placement_data();
    void placement();
    void pickingADay_data();
    void pickingADay();
    void closingWithoutPicking();
    void calendarOnTextThatIsNoDate();
    void keyEvents_data();
    void keyEvents();
    void shiftState();
    void enabled();
    void propertyBag();
    void dispatch();
};

void TestTimeText::newFieldShowsNow()
{
    TimeText field;
    const QString shown = field.box()->text();
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)")).match(shown).hasMatch(),
             qPrintable(shown));
    const auto value = platform::readDateTime(shown);
    QVERIFY(value);
    const QDateTime now = QDateTime::currentDateTime();
    // Both sides are labelled UTC so that only the wall-clock values are compared, with no
    // time-zone shift. The text has whole seconds and now is later, so a gap of 0 to 5 seconds
    // allows for a slow start.
    const qint64 apart =
        QDateTime(value->date, value->time, Qt::UTC).secsTo(QDateTime(now.date(), now.time(), Qt::UTC));
    QVERIFY2(apart >= 0 && apart <= 5, qPrintable(shown));
    // Value is the system's date text of the same moment.
    QCOMPARE(platform::readDateTime(field.Value()), value);
    QCOMPARE(field.TimeFormat(), kFull);
    QVERIFY(field.Enabled());
    QCOMPARE(field.height(), 22);
}

void TestTimeText::valueAndTimeFormat_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("storedValue");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("restored"); // Value and the box after the pattern changed

    // Whatever way the date is written, Value is stored in the current pattern (here the default
    // full one): "2007/12/5 14:30" becomes "2007-12-05 14:30:00". A new pattern then re-prints it,
    // and any part the pattern lacks is dropped.
    QTest::newRow("date only") << "2007-12-05 14:30:00"
                               << "2007-12-05 14:30:00"
                               << "yyyy-MM-dd"
                               << "2007-12-05";
    QTest::newRow("time only") << "2007/12/5 14:30"
                               << "2007-12-05 14:30:00"
                               << "HH:mm:ss"
                               << "14:30:00";
    QTest::newRow("Chinese pattern") << "2008/2/29"
                                     << "2008-02-29 00:00:00"
                                     << "yyyy年M月d日"
                                     << "2008年2月29日";
    // Text that cannot be read as a date is stored as written, and a change of pattern leaves it
    // alone.
    QTest::newRow("not a date kept as written") << "未定"
                                                << "未定"
                                                << "yyyy-MM-dd"
                                                << "未定";
    QTest::newRow("skipped local midnight") << "2018/11/4"
                                            << "2018-11-04 00:00:00"
                                            << "yyyy/M/d H:mm"
                                            << "2018/11/4 0:00";
}

void TestTimeText::valueAndTimeFormat()
{
    QFETCH(QString, value);
    QFETCH(QString, storedValue);
    QFETCH(QString, pattern);
    QFETCH(QString, restored);

    RecordingHost host;
    TimeText field;
    field.SetSite(&host);
    field.setValue(value);
    QCOMPARE(field.Value(), storedValue);
    QCOMPARE(field.box()->text(), storedValue);
    field.setTimeFormat(pattern);
    QCOMPARE(field.Value(), restored);
    QCOMPARE(field.box()->text(), restored);
    // One notice for each setter, in the order they were called, even though the second setter
    // also rewrote Value.
    QCOMPARE(host.changed, QStringList({QStringLiteral("Value"), QStringLiteral("TimeFormat")}));
}

void TestTimeText::leavingTheBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value"); // after leaving, from 2007-12-05 14:30:00

    const QString kept = QStringLiteral("2007-12-05 14:30:00");
    // Text that does not give a real date puts the last Value back in the box instead of being
    // stored.
    QTest::newRow("30 February reverts") << "2007/2/30" << kept;
    QTest::newRow("29 February of a leap year") << "2008/2/29"
                                                << "2008-02-29 00:00:00";
    QTest::newRow("two-digit year with time") << "08-2-29 9:05"
                                              << "2008-02-29 09:05:00";
    // The row's own expectation: a time with no date gets the date 1899-12-30.
    QTest::newRow("a time alone is day zero") << "14:30"
                                              << "1899-12-30 14:30:00";
    QTest::newRow("three-digit year reverts") << "207/2/1" << kept;
    QTest::newRow("words revert") << "next Monday" << kept;
    QTest::newRow("emptied box reverts") << "" << kept;
}

void TestTimeText::leavingTheBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, value);

    FieldForm form;
    form.field->setValue(QStringLiteral("2007-12-05 14:30:00"));
    form.showWithFocusInField();
    form.field->box()->selectAll();
    QTest::keyClick(form.field->box(), Qt::Key_Delete);
    // Selecting all and pressing Delete empties the box, so the typed text replaces it rather than
    // joining it. The first check then shows that typing only touches the box.
    QTest::keyClicks(form.field->box(), typed);
    // Typing changes nothing yet.
    QCOMPARE(form.field->Value(), QStringLiteral("2007-12-05 14:30:00"));
    QCOMPARE(form.field->box()->text(), typed);

    // Losing focus is when the typed text is checked. QTRY_VERIFY waits because the focus moves
    // through the event loop.
    form.other->setFocus();
    QTRY_VERIFY(form.other->hasFocus());
    QCOMPARE(form.field->Value(), value);
    QCOMPARE(form.field->box()->text(), value);
    // Committing or reverting typed text raises no calendar event or Change, and sends no property
    // notice.
    QCOMPARE(calendarEvents(form.host), QStringList());
    QCOMPARE(form.host.changed, QStringList());
}

void TestTimeText::enteringSelectsValue()
{
    FieldForm form;
    form.field->setTimeFormat(QStringLiteral("yyyy-MM-dd"));
    form.field->setValue(QStringLiteral("2007/12/5"));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.other->setFocus();
    QTRY_VERIFY(form.other->hasFocus());
    // Text put into the box behind its back gives way to Value when the box is entered.
    form.field->box()->setText(QStringLiteral("scribble"));
    form.field->setFocus();
    QTRY_VERIFY(form.field->box()->hasFocus());
    // Value was stored as "2007-12-05" under the date pattern. Entering the box swaps the scribble
    // for that text and selects all of it.
    QCOMPARE(form.field->box()->text(), QStringLiteral("2007-12-05"));
    QCOMPARE(form.field->box()->selectedText(), QStringLiteral("2007-12-05"));
}

void TestTimeText::layout_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QRect>("button");

    // Expected sizes: the height is always 22, with a 2-pixel border on each side, a button 15
    // wide at the right, and the box taking the rest. 200 wide gives 2+181+15+2. Asking for 10
    // gives the minimum 33, which is 2+14+15+2.
    QTest::newRow("wide and tall") << QSize(200, 50) << QSize(200, 22) << QRect(2, 2, 181, 18) << QRect(183, 2, 15, 18);
    QTest::newRow("too narrow") << QSize(10, 22) << QSize(33, 22) << QRect(2, 2, 14, 18) << QRect(16, 2, 15, 18);
    QTest::newRow("short") << QSize(120, 5) << QSize(120, 22) << QRect(2, 2, 101, 18) << QRect(103, 2, 15, 18);
}

void TestTimeText::layout()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    QFETCH(QRect, box);
    QFETCH(QRect, button);

    FieldForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The field, not the test, decides its final size, so the checks read the size back instead of
    // assuming the asked size.
    form.field->resize(asked);
    QCOMPARE(form.field->size(), size);
    QCOMPARE(form.field->box()->geometry(), box);
    QCOMPARE(form.field->dropDownButton()->geometry(), button);
    QVERIFY(!form.field->box()->hasFrame());

    const QImage picture = form.field->grab().toImage();
    const QRgb outline = qRgb(127, 157, 185);
    // The grabbed image is compared at the corners and at the bottom middle to check the drawn
    // outline. The pixel at (1,1) shows the box background just inside it.
    QCOMPARE(picture.pixel(0, 0), outline);
    QCOMPARE(picture.pixel(size.width() - 1, size.height() - 1), outline);
    QCOMPARE(picture.pixel(size.width() / 2, size.height() - 1), outline);
    QCOMPARE(picture.pixel(1, 1), platform::systemColor(5).rgb());
}

void TestTimeText::placement_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("popup");

    const QRect screen(0, 0, 1280, 800);
    // Expected points: the pop-up's left edge matches the field's and its top is at the field's
    // bottom (100+22=122). Placed this way, the data imply a pop-up 249 wide and 175 high.
    QTest::newRow("room below") << QRect(100, 100, 160, 22) << screen << QPoint(100, 122);
    // The field's right edge is 1100+160=1260, and the pop-up is right-aligned to it:
    // 1260-249=1011. At x 1031 the pop-up ends at exactly 1280, so it stays left-aligned.
    QTest::newRow("right edge: right-aligned") << QRect(1100, 100, 160, 22) << screen << QPoint(1011, 122);
    QTest::newRow("pop-up just fits at the right") << QRect(1031, 100, 160, 22) << screen << QPoint(1031, 122);
    // Below, it would end at 722+175=897, past 800, so it goes above: 700-175=525. From y 603 it
    // ends at exactly 800 and stays below.
    QTest::newRow("bottom edge: above") << QRect(100, 700, 160, 22) << screen << QPoint(100, 525);
    QTest::newRow("pop-up just fits below") << QRect(100, 603, 160, 22) << screen << QPoint(100, 625);
    // The pop-up would hang over the bottom by less than the field's height.
    QTest::newRow("within a field's height of the bottom") << QRect(100, 610, 160, 22) << screen << QPoint(100, 435);
    QTest::newRow("bottom right corner") << QRect(1100, 760, 160, 22) << screen << QPoint(1011, 585);
    QTest::newRow("second screen") << QRect(1400, 700, 160, 22) << QRect(1280, 0, 1024, 768) << QPoint(1400, 525);
    // Only the screen passed in counts; the second screen's bottom of 768 sends the pop-up above.
    // A field starting at x -40 has its pop-up moved to the screen's left edge, 0.
    QTest::newRow("field partly left of the screen") << QRect(-40, 100, 160, 22) << screen << QPoint(0, 122);
}

void TestTimeText::placement()
{
    QFETCH(QRect, field);
    QFETCH(QRect, screen);
    QFETCH(QPoint, popup);
    QCOMPARE(tabulon::calendarPlacement(field, screen), popup);
}

void TestTimeText::pickingADay_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("opensOn");
    QTest::addColumn<QString>("value"); // after picking the 20th

    // The full pattern opens the calendar at 14:30 and keeps that time after the 20th is picked.
    // The date pattern stored no time, so the calendar opens at midnight and Value comes back date
    // only.
    QTest::newRow("full pattern keeps the time of day") << kFull << "2007-12-05 14:30:00"
                                                        << "2007-12-20 14:30:00";
    QTest::newRow("date pattern") << "yyyy-MM-dd"
                                  << "2007-12-05 00:00:00"
                                  << "2007-12-20";
}

void TestTimeText::pickingADay()
{
    QFETCH(QString, pattern);
    QFETCH(QString, opensOn);
    QFETCH(QString, value);

    FieldForm form;
    form.field->setValue(QStringLiteral("2007-12-05 14:30:00"));
    form.field->setTimeFormat(pattern);
    form.showWithFocusInField();
    // Clicks the centre of day 20 in the calendar's day grid.
    const OpenCalendar seen = dropDownAndThen(form, [](选择日期& calendar) {
        QTest::mouseClick(calendar.dayGrid(), Qt::LeftButton, {}, dayCentre(calendar, 20));
    });
    // Only SelectDate had been raised when the calendar appeared; SelectOver and Change follow
    // after it closes.
    QCOMPARE(seen.eventsBefore, QStringList({QStringLiteral("SelectDate()")}));
    QCOMPARE(platform::formatDateTime(seen.date, kFull), opensOn);
    const QRect fieldOnScreen(form.field->mapToGlobal(QPoint(0, 0)), form.field->size());
    // The calendar's position is checked against calendarPlacement, given the field's rectangle in
    // global coordinates and the geometry of the screen it is on.
    QCOMPARE(seen.position, tabulon::calendarPlacement(fieldOnScreen, form.field->screen()->geometry()));

    QCOMPARE(form.field->Value(), value);
    QCOMPARE(form.field->box()->text(), value);
    QCOMPARE(calendarEvents(form.host),
             QStringList({QStringLiteral("SelectDate()"), QStringLiteral("SelectOver()"), QStringLiteral("Change()")}));
    // After a pick, the focus is back in the box with the new Value selected, just as on entering
    // the box.
    QCOMPARE(form.focusWidget(), form.field->box());
    QCOMPARE(form.field->box()->selectedText(), value);
}

void TestTimeText::closingWithoutPicking()
{
    // 取消 with a date in the box still takes it over and tells the host.
    FieldForm form;
    // Stored as "2007-12-05 14:30:00", so cancelling leaves the same text. Even so, Change follows
    // SelectOver.
    form.field->setValue(QStringLiteral("2007/12/5 14:30"));
    form.showWithFocusInField();
    dropDownAndThen(form, [](选择日期& calendar) { QTest::mouseClick(calendar.cancelButton(), Qt::LeftButton); });
    QCOMPARE(form.field->Value(), QStringLiteral("2007-12-05 14:30:00"));
    QCOMPARE(calendarEvents(form.host),
             QStringList({QStringLiteral("SelectDate()"), QStringLiteral("SelectOver()"), QStringLiteral("Change()")}));

    // A Value that is no date: the calendar opens on today, and closing it still ends the
    // host's busy state with SelectOver, without Change.
    FieldForm undated;
    undated.field->setValue(QStringLiteral("未定"));
    undated.showWithFocusInField();
    const OpenCalendar seen = dropDownAndThen(
        undated, [](选择日期& calendar) { QTest::mouseClick(calendar.cancelButton(), Qt::LeftButton); });
    QCOMPARE(seen.date.date, QDate::currentDate());
    QCOMPARE(undated.field->Value(), QStringLiteral("未定"));
    QCOMPARE(undated.field->box()->text(), QStringLiteral("未定"));
    QCOMPARE(calendarEvents(undated.host),
             QStringList({QStringLiteral("SelectDate()"), QStringLiteral("SelectOver()")}));
}

void TestTimeText::calendarOnTextThatIsNoDate()
{
    // A host opening the calendar itself while the box holds text that is no date: it
    // opens on Value; closing it shows Value again.
    FieldForm form;
    form.field->setValue(QStringLiteral("2009-02-18 08:00:00"));
    form.showWithFocusInField();
    // Set straight into the box, this text is never checked. It does not give a real date, so the
    // calendar falls back to Value.
    form.field->box()->setText(QStringLiteral("2009/2/30"));
    platform::CivilDateTime opened;
    whenModalShown([&opened](QWidget* modal) {
        if (auto* calendar = dynamic_cast<选择日期*>(modal))
            opened = calendar->CalendarDate();
        modal->close();
    });
    // Opens the calendar directly, as a host would, instead of through the button click that
    // dropDownAndThen uses.
    form.field->dropDown();
    QCOMPARE(platform::formatDateTime(opened, kFull), QStringLiteral("2009-02-18 08:00:00"));
    QCOMPARE(form.field->box()->text(), QStringLiteral("2009-02-18 08:00:00"));
    QCOMPARE(calendarEvents(form.host), QStringList({QStringLiteral("SelectDate()"), QStringLiteral("SelectOver()")}));
}

// How the host's reply edits the raised arguments in keyEvents: set KeyDown for Delete to zero,
// set KeyPress for '1' to zero, or turn KeyPress for '.' into '/'.
enum HostAnswer { Nothing, ConsumeDelete, DropDigitOne, DotToSlash };

void TestTimeText::keyEvents_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");   // typed after the key
    QTest::addColumn<QString>("text");    // the box afterwards, from "2007-12-05" with the cursor at the start
    QTest::addColumn<QStringList>("log"); // the arguments as raised, before the host's answer

    // With no answer, Delete removes the first digit. When KeyDown's argument is set to zero, the
    // box is untouched, but KeyUp is still raised.
    QTest::newRow("Delete") << int(Nothing) << int(Qt::Key_Delete) << ""
                            << "007-12-05" << QStringList({"KeyDown(46,0)", "KeyUp(46,0)"});
    QTest::newRow("Delete consumed by KeyDown") << int(ConsumeDelete) << int(Qt::Key_Delete) << ""
                                                << "2007-12-05" << QStringList({"KeyDown(46,0)", "KeyUp(46,0)"});
    QTest::newRow("characters") << int(Nothing) << int(Qt::Key_End) << "1a"
                                << "2007-12-051a"
                                << QStringList({"KeyDown(35,0)", "KeyUp(35,0)", "KeyDown(49,0)", "KeyPress(49)",
                                                "KeyUp(49,0)", "KeyDown(65,0)", "KeyPress(97)", "KeyUp(65,0)"});
    // KeyPress set to zero drops both typed 1s, while the 'a' gets in. The log still shows each
    // event as raised, because the host saves a copy of the arguments before reply edits them.
    QTest::newRow("character dropped by KeyPress")
        << int(DropDigitOne) << int(Qt::Key_End) << "1a1"
        << "2007-12-05a"
        << QStringList({"KeyDown(35,0)", "KeyUp(35,0)", "KeyDown(49,0)", "KeyPress(49)", "KeyUp(49,0)", "KeyDown(65,0)",
                        "KeyPress(97)", "KeyUp(65,0)", "KeyDown(49,0)", "KeyPress(49)", "KeyUp(49,0)"});
    // Typing '.' raises KeyDown(190) and KeyPress(46). Because reply changes the KeyPress
    // argument, '/' lands in the box.
    QTest::newRow("character replaced by KeyPress")
        << int(DotToSlash) << int(Qt::Key_End) << "."
        << "2007-12-05/"
        << QStringList({"KeyDown(35,0)", "KeyUp(35,0)", "KeyDown(190,0)", "KeyPress(46)", "KeyUp(190,0)"});
}

void TestTimeText::keyEvents()
{
    QFETCH(int, answer);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QStringList, log);

    FieldForm form;
    form.field->setTimeFormat(QStringLiteral("yyyy-MM-dd"));
    form.field->setValue(QStringLiteral("2007-12-05"));
    // The answer is captured by value because reply runs inside every raised event, long after the
    // data function has returned.
    form.host.reply = [answer](platform::DispId id, std::vector<Variant>& args) {
        if (answer == ConsumeDelete && id == eventid::KeyDown && args[0].toInt32() == 46)
            args[0] = Variant(std::int16_t(0));
        if (answer == DropDigitOne && id == eventid::KeyPress && args[0].toInt32() == '1')
            args[0] = Variant(std::int16_t(0));
        if (answer == DotToSlash && id == eventid::KeyPress && args[0].toInt32() == '.')
            args[0] = Variant(std::int32_t('/'));
    };
    form.showWithFocusInField();
    // The cursor is set to the start so that Delete removes the first character. Each other row
    // first presses End to move it back to the end.
    form.field->box()->setCursorPosition(0);
    QTest::keyClick(form.field->box(), Qt::Key(key));
    QTest::keyClicks(form.field->box(), typed);
    QCOMPARE(form.field->box()->text(), text);
    QCOMPARE(eventLog(form.host), log);
}

void TestTimeText::shiftState()
{
    FieldForm form;
    form.showWithFocusInField();
    // Moves the cursor to the end without selecting anything, so only the key below can make a
    // selection.
    form.field->box()->end(false);
    QTest::keyClick(form.field->box(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    // The second argument tracks the modifiers held: 1 once Shift is down, 3 with Control as well.
    // It falls back as each key is released.
    QCOMPARE(eventLog(form.host), QStringList({"KeyDown(16,1)", "KeyDown(17,3)", "KeyDown(37,3)", "KeyUp(37,3)",
                                               "KeyUp(17,1)", "KeyUp(16,0)"}));
    // Ctrl+Shift+Left selected the last word: the key acted on the box.
    QVERIFY(!form.field->box()->selectedText().isEmpty());
}

void TestTimeText::enabled()
{
    RecordingHost host;
    TimeText field;
    field.SetSite(&host);
    const QColor window = platform::systemColor(5);
    const QColor face = platform::systemColor(15);

    // One call disables the field, its box and the drop-down button, and sets the box background
    // to the face colour. Enabling reverses all of these and restores the window colour.
    field.setEnabledState(false);
    QVERIFY(!field.Enabled());
    QVERIFY(!field.isEnabled());
    QVERIFY(!field.box()->isEnabled());
    QVERIFY(!field.dropDownButton()->Enabled());
    QCOMPARE(field.box()->palette().color(QPalette::Base), face);
    field.setEnabledState(true);
    QVERIFY(field.Enabled());
    QVERIFY(field.box()->isEnabled());
    QVERIFY(field.dropDownButton()->Enabled());
    QCOMPARE(field.box()->palette().color(QPalette::Base), window);
    // Each call sends its own Enabled notice.
    QCOMPARE(host.changed, QStringList({QStringLiteral("Enabled"), QStringLiteral("Enabled")}));

    // A disabled parent leaves the field's own state alone.
    QWidget parent;
    auto* child = new TimeText(&parent);
    parent.setEnabled(false);
    // Enabled reports the field's own setting, not QWidget's effective state inherited from the
    // parent.
    QVERIFY(child->Enabled());
}

void TestTimeText::propertyBag()
{
    TimeText field;
    field.setTimeFormat(QStringLiteral("yyyy-MM-dd"));
    field.setValue(QStringLiteral("2007/12/5 14:30"));
    field.setEnabledState(false);
    platform::PropertyBag bag;
    field.Save(bag);
    // Only settings that differ from the defaults are saved, in this order.
    QCOMPARE(bag.names(),
             QStringList({QStringLiteral("Value"), QStringLiteral("TimeFormat"), QStringLiteral("Enabled")}));

    TimeText loaded;
    loaded.Load(bag);
    // The saved Value was already re-printed in the date pattern, so it loads back as
    // "2007-12-05".
    QCOMPARE(loaded.Value(), QStringLiteral("2007-12-05"));
    QCOMPARE(loaded.TimeFormat(), QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(loaded.box()->text(), QStringLiteral("2007-12-05"));
    QVERIFY(!loaded.Enabled());
    // Loading sets the enabled state only: the box keeps the window colour.
    QCOMPARE(loaded.box()->palette().color(QPalette::Active, QPalette::Base), platform::systemColor(5));

    // Defaults are not stored, and an empty bag gives them back.
    TimeText plain;
    plain.Load(bag);
    platform::PropertyBag empty;
    // Loading the empty bag after the full one puts every property back to its default. The box
    // then shows the empty Value, not the current time a new field shows.
    plain.Load(empty);
    QCOMPARE(plain.Value(), QString());
    QCOMPARE(plain.TimeFormat(), kFull);
    QVERIFY(plain.Enabled());
    QCOMPARE(plain.box()->text(), QString());
    platform::PropertyBag saved;
    plain.Save(saved);
    QCOMPARE(saved.names(), QStringList());
}

void TestTimeText::dispatch()
{
    TimeText field;
    std::vector<Variant> none;
    std::vector<Variant> format{Variant("yyyy-MM-dd")};
    field.Invoke(dispid::TimeFormat, InvokeKind::PropertyLet, format);
    std::vector<Variant> date{Variant::fromDateTime(QDateTime(QDate(2008, 2, 29), QTime(0, 0)))};
    // A date Variant is accepted and stored as text in the current TimeFormat, which is why the
    // format is set first.
    field.Invoke(dispid::Value, InvokeKind::PropertyLet, date);
    QCOMPARE(field.Invoke(dispid::Value, InvokeKind::PropertyGet, none).toText(), QStringLiteral("2008-02-29"));
    QCOMPARE(field.Invoke(dispid::TimeFormat, InvokeKind::PropertyGet, none).toText(), QStringLiteral("yyyy-MM-dd"));
    std::vector<Variant> off{Variant(false)};
    field.Invoke(dispid::Enabled, InvokeKind::PropertyLet, off);
    // Enabled comes back through dispatch as a Boolean Variant, not as text or a number.
    QCOMPARE(field.Invoke(dispid::Enabled, InvokeKind::PropertyGet, none).type(), Variant::Boolean);
    QVERIFY(!field.Invoke(dispid::Enabled, InvokeKind::PropertyGet, none).toBool());

    std::vector<Variant> null{Variant::null()};
    std::vector<Variant> two{Variant("a"), Variant("b")};
    // Checks the error kind for each misuse: a null Value, two arguments to a property, a method
    // call on a property, and an unknown id.
    QCOMPARE(errorOf([&] { field.Invoke(dispid::Value, InvokeKind::PropertyLet, null); }),
             platform::ErrorKind::InvalidUseOfNull);
    QCOMPARE(errorOf([&] { field.Invoke(dispid::Value, InvokeKind::PropertyLet, two); }),
             platform::ErrorKind::WrongArgumentCount);
    QCOMPARE(errorOf([&] { field.Invoke(dispid::Value, InvokeKind::Method, none); }),
             platform::ErrorKind::MemberNotFound);
    QCOMPARE(errorOf([&] { field.Invoke(0x7777, InvokeKind::PropertyGet, none); }),
             platform::ErrorKind::MemberNotFound);
    // None of the calls that failed changed the Value stored earlier.
    QCOMPARE(field.Value(), QStringLiteral("2008-02-29"));
}

QTEST_MAIN(TestTimeText)
#include "tst_timetext.moc"
