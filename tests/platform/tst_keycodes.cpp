/*
 * Checks that keyCodeOf maps a Qt key and its modifiers to a numeric key code, and that
 * shiftStateOf folds modifiers into a small bit mask. keyCodes runs once for each row of
 * keyCodes_data.
 */
#include "platform/keycodes.h"

#include <QTest>

class TestKeyCodes : public QObject {
    Q_OBJECT
private slots:
    void keyCodes_data();
    void keyCodes();
    void shiftStates();
};

void TestKeyCodes::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("code");

    QTest::newRow("Return") << int(Qt::Key_Return) << false << 13;
    // Return and keypad Enter share code 13.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 13;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 27;
    QTest::newRow("Space") << int(Qt::Key_Space) << false << 32;
    QTest::newRow("Left") << int(Qt::Key_Left) << false << 37;
    QTest::newRow("Down") << int(Qt::Key_Down) << false << 40;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << false << 46;
    QTest::newRow("A") << int(Qt::Key_A) << false << 65;
    QTest::newRow("Z") << int(Qt::Key_Z) << false << 90;
    QTest::newRow("digit 5") << int(Qt::Key_5) << false << 53;
    // The keypad modifier changes the code for the same Qt key: digit 5 gives 53 but keypad 5
    // gives 101, and minus gives 189 but keypad minus 109.
    QTest::newRow("keypad 5") << int(Qt::Key_5) << true << 101;
    QTest::newRow("minus") << int(Qt::Key_Minus) << false << 189;
    QTest::newRow("keypad minus") << int(Qt::Key_Minus) << true << 109;
    QTest::newRow("slash") << int(Qt::Key_Slash) << false << 191;
    QTest::newRow("F1") << int(Qt::Key_F1) << false << 112;
    QTest::newRow("F12") << int(Qt::Key_F12) << false << 123;
    // A key with no code yields 0 rather than failing.
    QTest::newRow("no code") << int(Qt::Key_MediaPlay) << false << 0;
}

void TestKeyCodes::keyCodes()
{
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, code);
    QCOMPARE(platform::keyCodeOf(key, keypad ? Qt::KeypadModifier : Qt::NoModifier), code);
}

void TestKeyCodes::shiftStates()
{
    QCOMPARE(platform::shiftStateOf(Qt::NoModifier), 0);
    QCOMPARE(platform::shiftStateOf(Qt::ShiftModifier), 1);
    // Shift counts 1 and Control 2, while the keypad modifier adds nothing, so Control with keypad
    // gives 2.
    QCOMPARE(platform::shiftStateOf(Qt::ControlModifier | Qt::KeypadModifier), 2);
    // Alt counts 4, so all three together give 1 + 2 + 4 = 7.
    QCOMPARE(platform::shiftStateOf(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
}

QTEST_GUILESS_MAIN(TestKeyCodes)
#include "tst_keycodes.moc"
