/*
 * Checks the conversion of a 32-bit OLE colour into QColor, QRgb and the platform rgbColor value.
 * With a zero high byte the value is read as red, green and blue from the low byte upward. Any
 * other high byte selects a system colour, found by its low byte in the application palette as it
 * is at the time of the call. initTestCase installs a palette with a distinct colour for each
 * role, so every row expects a unique colour. followsThePresentPalette swaps the palette to show
 * that the lookup is not cached.
 */
#include "platform/olecolor.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

using platform::OleColor;

// System colours are taken from the application's palette at the moment they are resolved.
class TestOleColor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void resolves_data();
    void resolves();
    void followsThePresentPalette();

private:
    // Palette installed by initTestCase, kept so the data rows can name expected colours and the
    // last test can restore it.
    QPalette palette_;
};

void TestOleColor::initTestCase()
{
    // Every role its own colour, so a wrong mapping cannot pass by coincidence.
    int shade = 10;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        // Active and Inactive get the same colour, so the rows do not depend on which of these
        // groups the lookup reads.
        palette_.setColor(QPalette::Active, r, QColor(shade, 255 - shade, (shade * 7) % 256));
        palette_.setColor(QPalette::Inactive, r, QColor(shade, 255 - shade, (shade * 7) % 256));
        // Disabled gets different colours, so the gray text row shows that this one lookup reads
        // the Disabled group.
        palette_.setColor(QPalette::Disabled, r, QColor(shade + 3, 250 - shade, (shade * 5) % 256));
        shade += 11;
    }
    QApplication::setPalette(palette_);
}

void TestOleColor::resolves_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("low byte is red") << quint32(0x000000FF) << QColor(255, 0, 0);
    QTest::newRow("third byte is blue") << quint32(0x00FF0000) << QColor(0, 0, 255);
    // Traces the byte order: 0x00123456 gives red 0x56, green 0x34 and blue 0x12.
    QTest::newRow("mixed") << quint32(0x00123456) << QColor(0x56, 0x34, 0x12);
    QTest::newRow("window") << quint32(0x80000005) << palette_.color(QPalette::Active, QPalette::Base);
    QTest::newRow("window text") << quint32(0x80000008) << palette_.color(QPalette::Active, QPalette::Text);
    QTest::newRow("highlight") << quint32(0x8000000D) << palette_.color(QPalette::Active, QPalette::Highlight);
    QTest::newRow("highlight text") << quint32(0x8000000E)
                                    << palette_.color(QPalette::Active, QPalette::HighlightedText);
    QTest::newRow("button face") << quint32(0x8000000F) << palette_.color(QPalette::Active, QPalette::Button);
    QTest::newRow("button shadow") << quint32(0x80000010) << palette_.color(QPalette::Active, QPalette::Dark);
    QTest::newRow("gray text") << quint32(0x80000011) << palette_.color(QPalette::Disabled, QPalette::Text);
    QTest::newRow("button text") << quint32(0x80000012) << palette_.color(QPalette::Active, QPalette::ButtonText);
    QTest::newRow("button highlight") << quint32(0x80000014) << palette_.color(QPalette::Active, QPalette::Light);
    // The high byte only has to be non-zero, and the index comes from the low byte alone, so the
    // middle bytes do not matter.
    QTest::newRow("any high byte means a system colour")
        << quint32(0x0100000F) << palette_.color(QPalette::Active, QPalette::Button);
    QTest::newRow("middle bytes of a system colour ignored")
        << quint32(0x80FFFF0F) << palette_.color(QPalette::Active, QPalette::Button);
    // An index with no matching palette role resolves to black.
    QTest::newRow("unknown index is black") << quint32(0x8000001F) << QColor(0, 0, 0);
}

void TestOleColor::resolves()
{
    QFETCH(quint32, colour);
    QFETCH(QColor, expected);

    // The three entry points must agree on every row.
    QCOMPARE(platform::toQColor(colour), expected);
    QCOMPARE(platform::toQRgb(colour), expected.rgb());
    QCOMPARE(platform::resolveOleColor(colour), platform::rgbColor(expected.red(), expected.green(), expected.blue()));
}

void TestOleColor::followsThePresentPalette()
{
    QPalette changed = palette_;
    changed.setColor(QPalette::Button, QColor(1, 2, 3));
    QApplication::setPalette(changed);
    // Read right after setPalette, so the new Button colour must already show.
    QCOMPARE(platform::resolveOleColor(0x8000000F), platform::rgbColor(1, 2, 3));
    // Restores the palette that initTestCase set, so later lookups see the same colours as the
    // data rows.
    QApplication::setPalette(palette_);
    QCOMPARE(platform::toQColor(0x8000000F), palette_.color(QPalette::Button));
}

QTEST_MAIN(TestOleColor)
#include "tst_olecolor.moc"
