/*
 * Drives a shown picture button with real mouse input through its form's window. It checks which
 * picture the button shows, how many Click events it raises, when it holds the mouse capture, and
 * how AutoMouseDown repeats clicks while the left button is held. Most tests build a ButtonForm,
 * describe the input as a space-separated script that run carries out, and then check through
 * shownRole, clicks, capturing and repeating. The timed tests use the button's kRepeatDelayMs and
 * kRepeatIntervalMs, so their waits follow the button's own pace.
 */
#include "buttonfixture.h"


using tabulon::PictureButton;

class PictureButtonMouseTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests, so the offscreen platform's grab warning does not repeat at
    // every capture.
    void initTestCase() { muteOffscreenGrabNotice(); }
    void shownPictureInEachSituation_data();
    void shownPictureInEachSituation();
    void clicks_data();
    void clicks();
    void captureReportsTheMoveOut();
    void captureIsFreeWhileClickRuns();
    void pictureReassignedOnlyWhenItDiffers();
    void heldButtonRepeatsUntilThePointerLeaves();
    void repeatRunsAtAPaceAPersonCanFollow();
    void disabledButtonTakesNoInput();
};

namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false lets every event, paint included, reach the widget; the filter only
        // counts.
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

// Runs the steps of `script` on the form: focus, blur (focus to the text box), nofocus
// (the button takes no focus from clicks), over (pointer onto the button), away (pointer
// off it), press, release, releaseAway, doubleClick, rightPress, disable, enable.
void run(ButtonForm& f, const QString& script)
{
    // Empty pieces from doubled spaces are skipped, so an empty script runs nothing, which the
    // "control shown" row relies on. An unknown step stops the run, so a typo in a row cannot pass
    // unnoticed.
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        if (step == u"focus")
            f.button->setFocus();
        else if (step == u"blur")
            f.other->setFocus();
        else if (step == u"nofocus")
            f.button->setFocusPolicy(Qt::NoFocus);
        else if (step == u"over")
            f.moveTo(f.onButton());
        else if (step == u"away")
            f.moveTo(ButtonForm::away());
        else if (step == u"press")
            f.press(f.onButton());
        else if (step == u"release")
            f.release(f.onButton());
        else if (step == u"releaseAway")
            f.release(ButtonForm::away());
        else if (step == u"doubleClick")
            QTest::mouseDClick(f.window(), Qt::LeftButton, {}, f.onButton());
        else if (step == u"rightPress")
            f.press(f.onButton(), Qt::RightButton);
        else if (step == u"disable")
            f.button->setEnabledState(false);
        else if (step == u"enable")
            f.button->setEnabledState(true);
        else
            qFatal("unknown step %s", qPrintable(step));
    }
}

} // namespace

void PictureButtonMouseTest::shownPictureInEachSituation_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("shown");

    // Each script starts from a freshly reshown button with distinct pictures, and the row names
    // the property expected on screen at the end.
    QTest::newRow("control shown") << ""
                                   << "Picture";
    QTest::newRow("focus entered") << "focus"
                                   << "FocusPicture";
    QTest::newRow("focus left") << "focus blur"
                                << "Picture";
    QTest::newRow("over, no button, no focus") << "over"
                                               << "MouseMovePicture";
    QTest::newRow("over, no button, focus") << "focus over"
                                            << "MouseMoveFocusPicture";
    QTest::newRow("over, left held, focus") << "over press away over"
                                            << "MouseDownPicture";
    QTest::newRow("over, left held, no focus") << "nofocus over press away over"
                                               << "MouseDownFocusPicture";
    QTest::newRow("pointer left, focus") << "focus over away"
                                         << "FocusPicture";
    QTest::newRow("pointer left, no focus") << "over away"
                                            << "Picture";
    QTest::newRow("left press") << "over press"
                                << "MouseDownPicture";
    QTest::newRow("left press, no focus") << "nofocus over press"
                                          << "MouseDownPicture";
    QTest::newRow("left release after a press") << "over press release"
                                                << "MouseMoveFocusPicture";
    QTest::newRow("left release, no focus") << "nofocus over press release"
                                            << "MouseMoveFocusPicture";
    QTest::newRow("focus entered while pressed") << "over press blur focus"
                                                 << "MouseDownPicture";
    // A release away from the button ends the press; the click on the button gave it focus, so
    // FocusPicture shows with the pointer off the button.
    QTest::newRow("released away from the button") << "over press away releaseAway"
                                                   << "FocusPicture";
    // The right button neither presses nor, with focus turned off, takes focus, so the mouse-move
    // picture stays.
    QTest::newRow("right press does nothing") << "nofocus over rightPress"
                                              << "MouseMovePicture";
    QTest::newRow("disabled") << "disable"
                              << "FalsePicture";
    QTest::newRow("disabled with focus") << "focus disable"
                                         << "FalsePicture";
    // While the button is disabled, moving over it and pressing change nothing, and FalsePicture
    // stays.
    QTest::newRow("disabled, pointer over") << "disable over press"
                                            << "FalsePicture";
    QTest::newRow("enabled again") << "disable enable"
                                   << "Picture";
}

void PictureButtonMouseTest::shownPictureInEachSituation()
{
    QFETCH(QString, script);
    QFETCH(QString, shown);

    ButtonForm f;
    giveDistinctPictures(*f.button);
    // Hiding and showing again makes the button take its Picture, even though giveDistinctPictures
    // changed every property.
    f.button->hide();
    f.button->show(); // shows Picture
    run(f, script);
    QCOMPARE(shownRole(*f.button), shown);
}

void PictureButtonMouseTest::clicks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("clicks");

    // clicks counts the Click events with no arguments that the host recorded.
    QTest::newRow("press and release") << "over press release" << 1;
    QTest::newRow("without focus") << "nofocus over press release" << 1;
    // A click needs both the press and the release over the button; moving back over it before the
    // release brings the click back.
    QTest::newRow("press, move off, release outside") << "over press away releaseAway" << 0;
    QTest::newRow("press, move off and back, release") << "over press away over release" << 1;
    QTest::newRow("two clicks") << "over press release press release" << 2;
    // A double click is expected to raise two clicks.
    QTest::newRow("double click") << "over doubleClick" << 2;
    QTest::newRow("right button") << "over rightPress" << 0;
    QTest::newRow("release without a press") << "over release" << 0;
}

void PictureButtonMouseTest::clicks()
{
    QFETCH(QString, script);
    QFETCH(int, clicks);

    ButtonForm f;
    run(f, script);
    QCOMPARE(f.clicks(), clicks);
    // Whatever the script, no press and no repeat may last beyond it.
    QVERIFY(!f.button->pressed());
    QVERIFY(!f.button->repeating());
}

void PictureButtonMouseTest::captureReportsTheMoveOut()
{
    ButtonForm f;
    giveDistinctPictures(*f.button);
    // Only moving over the button, without pressing, makes it take the mouse capture.
    f.moveTo(f.onButton());
    QVERIFY(f.button->capturing());
    QCOMPARE(shownRole(*f.button), "MouseMovePicture");

    // The pointer goes straight onto the text box: without the capture only the text box
    // would hear of it and the button would stay lit.
    f.moveTo(f.other->mapTo(&f.form, QPoint(5, 5)));
    // Under the capture, the button sees the move outside, releases the capture and goes back to
    // Picture.
    QVERIFY(!f.button->capturing());
    QCOMPARE(shownRole(*f.button), "Picture");

    // Free again: the form's other widgets get the mouse.
    f.press(f.other->mapTo(&f.form, QPoint(5, 5)));
    f.release(f.other->mapTo(&f.form, QPoint(5, 5)));
    // The text box took focus, and the button raised no click.
    QVERIFY(f.other->hasFocus());
    QCOMPARE(f.clicks(), 0);
}

void PictureButtonMouseTest::captureIsFreeWhileClickRuns()
{
    ButtonForm f;
    QList<bool> capturedDuringClick;
    // The host's reply runs while Click is being raised, so it records the capture state at that
    // moment. A single false entry means exactly one click, raised with the capture released.
    f.host.reply = [&](platform::DispId, std::vector<platform::Variant>&) {
        capturedDuringClick.append(f.button->capturing());
    };
    run(f, "over press release");
    QCOMPARE(capturedDuringClick, QList<bool>{false});
    // The next move over the button takes the mouse again.
    f.moveTo(f.onButton(QPoint(6, 6)));
    QVERIFY(f.button->capturing());
}

// Putting a picture on Picture1 repaints it, even the same one; the button spares that.
void PictureButtonMouseTest::pictureReassignedOnlyWhenItDiffers()
{
    ButtonForm f;
    // Counts paints of the picture box itself, where the image is drawn.
    PaintCounter paints(f.button->pictureBox());
    const platform::PicturePtr same = f.button->Picture();
    // MouseMovePicture now shares Picture's object, so moving over the button switches to the same
    // pointer.
    f.button->setMouseMovePicture(same);

    f.moveTo(f.onButton());
    f.moveTo(f.onButton(QPoint(7, 9)));
    // Pending events are delivered before counting, so any repaint that was queued would be
    // counted.
    QCoreApplication::processEvents();
    QCOMPARE(f.button->shownPicture(), same);
    QCOMPARE(paints.count, 0);

    // A different picture must reach the screen: QTRY waits for the paint, then the grab checks
    // that a pixel is red.
    f.button->setMouseMovePicture(solidPicture(Qt::red));
    f.moveTo(f.onButton());
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(f.button->pictureBox()->grab().toImage().pixelColor(3, 3), QColor(Qt::red));
}

void PictureButtonMouseTest::heldButtonRepeatsUntilThePointerLeaves()
{
    ButtonForm f;
    // AutoMouseDown makes a held left press raise Click again and again.
    f.button->setAutoMouseDown(true);
    run(f, "over press");
    QVERIFY(f.button->repeating());
    // At least three clicks show the repeat going on past a single tick; the 5000 ms ceiling only
    // allows for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(f.clicks() >= 3, 5000);

    // Leaving the button stops the repeat at once, even though the mouse button is still held; if
    // the repeat had not stopped, the wait of three intervals would let more ticks through.
    f.moveTo(ButtonForm::away()); // still held
    QVERIFY(!f.button->repeating());
    const int clicksWhenLeft = f.clicks();
    QTest::qWait(3 * PictureButton::kRepeatIntervalMs);
    // Releasing away from the button raises no click, as in the clicks rows.
    f.release(ButtonForm::away());
    QCOMPARE(f.clicks(), clicksWhenLeft);

    // Held again and released on the button: the ticks stop, the release clicks once more.
    run(f, "over press");
    QTRY_VERIFY_WITH_TIMEOUT(f.clicks() > clicksWhenLeft, 5000);
    f.release(f.onButton());
    QVERIFY(!f.button->repeating());
    const int clicksAtRelease = f.clicks();
    // Three intervals with no new click show that the timer stopped at the release.
    QTest::qWait(3 * PictureButton::kRepeatIntervalMs);
    QCOMPARE(f.clicks(), clicksAtRelease);
}

void PictureButtonMouseTest::repeatRunsAtAPaceAPersonCanFollow()
{
    ButtonForm f;
    f.button->setAutoMouseDown(true);
    run(f, "over press");
    // Timers never fire early by more than a little, so these bounds hold on any machine.
    QTest::qWait(PictureButton::kRepeatDelayMs / 2);
    QCOMPARE(f.clicks(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(f.clicks() >= 1, 5000);
    const int first = f.clicks();
    QElapsedTimer held;
    held.start();
    QTest::qWait(300);
    // The ticks may not exceed the elapsed time divided by the interval, plus one for a tick at
    // the boundary; for instance, 300 ms with a 100 ms interval allows at most 4.
    const int ticks = f.clicks() - first;
    QVERIFY2(ticks <= held.elapsed() / PictureButton::kRepeatIntervalMs + 1,
             qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(held.elapsed())));
    // Releasing on the button ends the repeat before the form is destroyed.
    f.release(f.onButton());
}

void PictureButtonMouseTest::disabledButtonTakesNoInput()
{
    ButtonForm f;
    f.button->setAutoMouseDown(true);
    run(f, "over press");
    QVERIFY(f.button->repeating());
    // Disabled while held: the repeat and the capture end at once.
    f.button->setEnabledState(false);
    QVERIFY(!f.button->repeating());
    QVERIFY(!f.button->capturing());
    // The release after disabling and the whole script that follows raise no click, take no
    // capture and no focus, and FalsePicture stays on screen.
    f.release(f.onButton());
    run(f, "over press release over");
    QCOMPARE(f.clicks(), 0);
    QVERIFY(!f.button->capturing());
    QVERIFY(!f.button->hasFocus());
    QCOMPARE(f.button->shownPicture(), f.button->FalsePicture());
}

QTEST_MAIN(PictureButtonMouseTest)
#include "tst_picturebuttonmouse.moc"
