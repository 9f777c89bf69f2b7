/*
 * Exercises GDIPlusClass, an off-screen drawing surface made by CreateScene or LoadImage and
 * released by CloseScene; the tests read its pixels back through image() and hBitmap(). Most slots
 * build a surface with makeSurface, draw with DrawLine, DrawText, BlendFrom, StretchFrom,
 * TileFrom, DrawFocusRect or DrawCheckBox, and compare the pixels, often as rows of characters
 * from art(). Other slots check the size bookkeeping, the refusal of impossible scenes, and how
 * colours and fonts are stored before and after a surface exists. They also cover the bounded font
 * search for very large sizes. The Chinese locale is installed once, before any slot runs.
 */
#include "controls/surface/gdiplusclass.h"

#include "platform/automationerror.h"
#include "platform/locale.h"
#include "tests/support/errorcapture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <memory>

using platform::OleColor;
using platform::rgbColor;
using tabulon::GDIPlusClass;

namespace {

// OleColor keeps red in its low byte, so kRed is 0x000000FF, while art() looks for red as 0xFF0000
// in a QRgb.
constexpr OleColor kWhite = 0x00FFFFFF;
constexpr OleColor kBlack = 0x00000000;
constexpr OleColor kRed = 0x000000FF;

QRgb rgbOf(OleColor colour)
{
    return platform::toQRgb(colour);
}

// A surface of the given size, cleared to `back`.
std::unique_ptr<GDIPlusClass> makeSurface(int width, int height, OleColor back = kWhite)
{
    auto surface = std::make_unique<GDIPlusClass>();
    surface->setBackColor(back);
    // The back colour is set first because a new surface starts cleared to it, which
    // clsLeavesEveryPixelBackColor checks right after creation. A failed scene yields nullptr, and
    // callers check for that with QVERIFY.
    if (!surface->CreateScene(nullptr, width, height, 24))
        return nullptr;
    return surface;
}

// The pixels of `rect` that differ from `colour`.
int pixelsNotOf(const QImage& image, const QRect& rect, QRgb colour)
{
    int count = 0;
    // The bounds are inclusive, so rect.right() and rect.bottom() are visited. QImage::pixel
    // reports opaque pixels with alpha FF, hence the OR on the expected colour.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixel(x, y) != (0xFF000000u | colour);
    return count;
}

// Bounding box of the pixels that are not `background`.
QRect inkBounds(const QImage& image, QRgb background)
{
    // Starts as a null rectangle, which stays empty when every pixel is background; uniting
    // one-pixel rectangles grows it into the bounding box.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != (0xFF000000u | background))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Renders the image as rows of '.' (white), '#' (black), 'o' (red) and '?' (anything else).
QStringList art(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is masked off so that only the colour decides the character.
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            row += p == 0xFFFFFF ? u'.' : p == 0 ? u'#' : p == 0xFF0000 ? u'o' : u'?';
        }
        rows << row;
    }
    return rows;
}

} // namespace

class TestGDIPlusClass : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first slot. The tests measure and draw the character 国 throughout.
    void initTestCase() { platform::installChineseLocale(); }

    void sizes_data();
    void sizes();
    void screenSizedWhenNoSize();
    void refusesImpossibleScenes_data();
    void refusesImpossibleScenes();
    void clsLeavesEveryPixelBackColor_data();
    void clsLeavesEveryPixelBackColor();
    void backColorWaitsForCls();
    void foreColorIsTheDeviceTextColour();
    void lineModes_data();
    void lineModes();
    void drawsNothing_data();
    void drawsNothing();
    void drawingFont_data();
    void drawingFont();
    void hugeFontsAreBounded_data();
    void hugeFontsAreBounded();
    void fontBeyondALongIsRefused();
    void textHeight();
    void loadImage();
    void loadImageRefusesEmptyPictures();
    void closeSceneTwice();
    void blendFollowsFormula_data();
    void blendFollowsFormula();
    void blendClipsAndStretches();
    void tileRepeatsFromTopLeft();
    void drawTextAlignsAndClips_data();
    void drawTextAlignsAndClips();
    void focusRectIsItsOwnInverse();
    void checkBoxStaysInItsSquare();
};

void TestGDIPlusClass::sizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("colorBit");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("rowBytes");
    QTest::addColumn<int>("bufferBytes");

    // Rows are padded to an even byte count. At 101 pixels, 101 × 3 = 303 bytes becomes 304, and
    // the buffer is 304 × 10 = 3040; at 100 pixels, 100 × 3 = 300 needs no padding.
    QTest::newRow("101 wide, odd row padded") << 101 << 10 << 24 << 24 << 3 << 304 << 3040;
    QTest::newRow("100 wide, even row") << 100 << 7 << 24 << 24 << 3 << 300 << 2100;
    QTest::newRow("one pixel") << 1 << 1 << 24 << 24 << 3 << 4 << 4;
    // A depth of 0 takes 24 bits: 3 × 3 = 9 bytes, padded to 10, times 2 rows is 20.
    QTest::newRow("no depth: 24 bits") << 3 << 2 << 0 << 24 << 3 << 10 << 20;
    QTest::newRow("32 bits") << 101 << 2 << 32 << 32 << 4 << 404 << 808;
    QTest::newRow("8 bits") << 5 << 5 << 8 << 8 << 1 << 6 << 30;
}

void TestGDIPlusClass::sizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, colorBit);

    GDIPlusClass surface;
    QVERIFY(surface.CreateScene(nullptr, width, height, colorBit));
    QCOMPARE(surface.sWidth(), width);
    QCOMPARE(surface.sHeight(), height);
    QCOMPARE(surface.image().size(), QSize(width, height));
    // QTEST compares against the named column of the current data row.
    QTEST(surface.ColorBitSize(), "bits");
    QTEST(surface.ColorByteSize(), "bytes");
    QTEST(surface.BitmapWidthSize(), "rowBytes");
    QTEST(surface.BitmapSize(), "bufferBytes");

    // Setting the size only stores it.
    surface.setSWidth(width + 9);
    surface.setSHeight(height + 9);
    QCOMPARE(surface.sWidth(), width + 9);
    QCOMPARE(surface.image().size(), QSize(width, height));
}

void TestGDIPlusClass::screenSizedWhenNoSize()
{
    // The expected sizes come from the primary screen, which must have a size for them to mean
    // anything.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QVERIFY(!screen.isEmpty());

    GDIPlusClass surface;
    // A width or height of 0 takes that dimension from the screen, and depth 0 takes 24 bits.
    QVERIFY(surface.CreateScene(nullptr, 0, 0, 0));
    QCOMPARE(QSize(surface.sWidth(), surface.sHeight()), screen);
    QCOMPARE(surface.image().size(), screen);

    // A given width is kept; only the missing height comes from the screen.
    QVERIFY(surface.CreateScene(nullptr, 50, 0, 24));
    QCOMPARE(surface.image().size(), QSize(50, screen.height()));
}

void TestGDIPlusClass::refusesImpossibleScenes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("colorBit");

    QTest::newRow("negative width") << -5 << 10 << 24;
    QTest::newRow("negative height") << 10 << -1 << 24;
    // Depths 0, 8, 24 and 32 pass in sizes_data; 12 is refused.
    QTest::newRow("unknown depth") << 10 << 10 << 12;
    // 30000 × 3 = 90000 bytes a row, times 30000 rows, is 2.7 billion bytes, above the largest
    // signed 32-bit value.
    QTest::newRow("buffer beyond 32 bits") << 30000 << 30000 << 24;
}

void TestGDIPlusClass::refusesImpossibleScenes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, colorBit);

    GDIPlusClass surface;
    // A working surface comes first, so the test shows that the refused call tears it down rather
    // than only failing to build a new one.
    QVERIFY(surface.CreateScene(nullptr, 20, 20, 24));
    QVERIFY(!surface.CreateScene(nullptr, width, height, colorBit));
    QVERIFY(!surface.hasSurface());
    QVERIFY(!surface.hdc());
    QVERIFY(!surface.hBitmap());
    QCOMPARE(surface.sWidth(), 0);
    QCOMPARE(surface.sHeight(), 0);
    // With no surface, Cls and DrawLine must do nothing without crashing, and the text height
    // reads 0.
    surface.Cls();
    surface.DrawLine(0, 0, 5, 5, kBlack, kBlack, 2, 0, 100);
    QCOMPARE(surface.GetTextHeight(QStringLiteral("国"), false), 0);
}

void TestGDIPlusClass::clsLeavesEveryPixelBackColor_data()
{
    // Widths on both sides of the even-byte padding: 1, 3, 5, 7, 101 and 103 pixels give odd
    // 24-bit rows, the others give even rows.
    QTest::addColumn<int>("width");
    for (int width : {1, 2, 3, 5, 6, 7, 101, 102, 103})
        QTest::addRow("width %d", width) << width;
}

void TestGDIPlusClass::clsLeavesEveryPixelBackColor()
{
    QFETCH(int, width);
    const OleColor colour = rgbColor(0x12, 0x34, 0x56);

    auto surface = makeSurface(width, 9, colour);
    QVERIFY(surface);
    QCOMPARE(pixelsNotOf(surface->image(), surface->image().rect(), rgbOf(colour)), 0);

    // A mode 2 box reaching past the right and bottom edges marks pixels across the surface, so
    // Cls has something to clear.
    surface->DrawLine(0, 0, width + 1, 10, kBlack, kRed, 2, 0, 100);
    QVERIFY(pixelsNotOf(surface->image(), surface->image().rect(), rgbOf(colour)) > 0);
    surface->Cls();
    QCOMPARE(pixelsNotOf(surface->image(), surface->image().rect(), rgbOf(colour)), 0);
}

void TestGDIPlusClass::backColorWaitsForCls()
{
    auto surface = makeSurface(7, 4, kWhite);
    QVERIFY(surface);
    surface->setBackColor(kRed);
    QCOMPARE(surface->BackColor(), kRed);
    // The new colour reads back at once, but the pixels stay white until Cls.
    QCOMPARE(pixelsNotOf(surface->image(), surface->image().rect(), rgbOf(kWhite)), 0);
    surface->Cls();
    QCOMPARE(pixelsNotOf(surface->image(), surface->image().rect(), rgbOf(kRed)), 0);

    // A system colour is read back resolved.
    surface->setBackColor(0x8000000F);
    // The getter returns the resolved RGB with a top byte of 0, and Cls then paints the palette's
    // Button colour.
    QCOMPARE(surface->BackColor(), platform::resolveOleColor(0x8000000F));
    QCOMPARE(surface->BackColor() >> 24, 0u);
    surface->Cls();
    QCOMPARE(surface->image().pixel(3, 2), QApplication::palette().color(QPalette::Button).rgb());
}

void TestGDIPlusClass::foreColorIsTheDeviceTextColour()
{
    GDIPlusClass surface;
    surface.setForeColor(0x80000012);
    // Set before any surface exists, the colour is stored and becomes the device pen's colour when
    // CreateScene makes the surface; here it resolves to the palette's ButtonText colour.
    QCOMPARE(surface.ForeColor(), platform::resolveOleColor(0x80000012));
    QVERIFY(surface.CreateScene(nullptr, 40, 20, 24));
    QCOMPARE(surface.hdc()->pen().color(), QApplication::palette().color(QPalette::ButtonText));

    surface.setForeColor(kRed);
    // On an existing surface the pen follows the new colour at once.
    QCOMPARE(surface.hdc()->pen().color(), QColor(255, 0, 0));
    // Text and lines in other colours leave the device's text colour alone.
    surface.DrawText(QRect(0, 0, 40, 20), QStringLiteral("国"), Qt::AlignLeft, kBlack);
    surface.DrawLine(0, 0, 5, 9, kBlack, kBlack, 0, 0, 100);
    QCOMPARE(surface.hdc()->pen().color(), QColor(255, 0, 0));
}

void TestGDIPlusClass::lineModes_data()
{
    // DrawLine's arguments here are the two points, line colour kBlack, fill colour kRed, the
    // mode, style 0 and alpha 100.
    QTest::addColumn<QList<int>>("line"); // x1, y1, x2, y2, mode
    QTest::addColumn<QStringList>("expected");

    // Mode 2 treats the second point as exclusive. The box from 0,0 to 10,5 covers x 0..9 and y
    // 0..4, outlined in black and filled in red.
    QTest::newRow("mode 2 fills 0..9 x 0..4 and outlines it")
        << QList<int>{0, 0, 10, 5, 2} << QStringList{"##########..", "#oooooooo#..", "#oooooooo#..", "#oooooooo#..",
                                                     "##########..", "............", "............"};
    // A 1 × 1 box shows only its red fill.
    QTest::newRow("mode 2 of one pixel is only filled")
        << QList<int>{1, 1, 2, 2, 2} << QStringList{"............", ".o..........", "............", "............",
                                                    "............", "............", "............"};
    // Mode 1 includes both ends. From 2,1 to 6,4 it outlines x 2..6 and y 1..4 and leaves the
    // inside white; swapped corners give the same box.
    QTest::newRow("mode 1 outlines with both ends")
        << QList<int>{2, 1, 6, 4, 1} << QStringList{"............", "..#####.....", "..#...#.....", "..#...#.....",
                                                    "..#####.....", "............", "............"};
    QTest::newRow("mode 1 reversed corners")
        << QList<int>{6, 4, 2, 1, 1} << QStringList{"............", "..#####.....", "..#...#.....", "..#...#.....",
                                                    "..#####.....", "............", "............"};
    QTest::newRow("mode 1 of one point draws nothing")
        << QList<int>{4, 3, 4, 3, 1} << QStringList{"............", "............", "............", "............",
                                                    "............", "............", "............"};
    // Mode 0 draws a line without its last point, so 0,0 to 10,0 marks x 0..9.
    QTest::newRow("mode 0 leaves out the end point")
        << QList<int>{0, 0, 10, 0, 0} << QStringList{"##########..", "............", "............", "............",
                                                     "............", "............", "............"};
    QTest::newRow("mode 0 right to left")
        << QList<int>{10, 2, 0, 2, 0} << QStringList{"............", "............", ".##########.", "............",
                                                     "............", "............", "............"};
    QTest::newRow("mode 0 downwards") << QList<int>{3, 1, 3, 5, 0}
                                      << QStringList{"............", "...#........", "...#........", "...#........",
                                                     "...#........", "............", "............"};
    QTest::newRow("mode 0 diagonal") << QList<int>{0, 0, 5, 5, 0}
                                     << QStringList{"#...........", ".#..........", "..#.........", "...#........",
                                                    "....#.......", "............", "............"};
    // A line from x -3 to 20 on a 12-wide surface is cut to x 0..11.
    QTest::newRow("mode 0 clipped at the edges")
        << QList<int>{-3, 6, 20, 6, 0} << QStringList{"............", "............", "............", "............",
                                                      "............", "............", "############"};
}

void TestGDIPlusClass::lineModes()
{
    QFETCH(QList<int>, line);
    QFETCH(QStringList, expected);

    // A 12 × 7 white surface, matching the 12-character, 7-row pictures.
    auto surface = makeSurface(12, 7);
    QVERIFY(surface);
    surface->DrawLine(line[0], line[1], line[2], line[3], kBlack, kRed, line[4], 0, 100);
    QCOMPARE(art(surface->image()), expected);
}

void TestGDIPlusClass::drawsNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("alpha");

    // Every row must leave the surface untouched. Alpha 99 and 255 differ from the 100 that
    // lineModes draws with, modes 3 and -1 lie outside 0..2, and style 5 gives a pen that outlines
    // nothing.
    QTest::newRow("alpha 99") << 2 << 0 << 99;
    QTest::newRow("alpha 255") << 2 << 0 << 255;
    QTest::newRow("mode 3") << 3 << 0 << 100;
    QTest::newRow("mode -1") << -1 << 0 << 100;
    QTest::newRow("null pen outlines nothing") << 1 << 5 << 100;
}

void TestGDIPlusClass::drawsNothing()
{
    QFETCH(int, mode);
    QFETCH(int, style);
    QFETCH(int, alpha);

    auto surface = makeSurface(12, 7);
    QVERIFY(surface);
    surface->DrawLine(1, 1, 9, 5, kBlack, kBlack, mode, style, alpha);
    QCOMPARE(pixelsNotOf(surface->image(), surface->image().rect(), rgbOf(kWhite)), 0);
}

void TestGDIPlusClass::drawingFont_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("cellHeight");

    // The cell height is the point size × 1.3, rounded to the nearest pixel, as the trailing
    // values show.
    QTest::newRow("9 points") << 9.0 << 12;     // 11.7
    QTest::newRow("12 points") << 12.0 << 16;   // 15.6
    QTest::newRow("10.5 points") << 10.5 << 14; // 13.65
}

void TestGDIPlusClass::drawingFont()
{
    QFETCH(double, points);
    QFETCH(int, cellHeight);

    platform::Font font;
    font.size = points;
    font.bold = true;
    font.weight = 700;
    font.italic = true;
    font.strikethrough = true;

    // Set before the surface exists, it takes effect when the surface is made.
    GDIPlusClass surface;
    surface.setFont(font);
    QVERIFY(surface.CreateScene(nullptr, 40, 40, 24));
    QCOMPARE(surface.drawingFontHeight(), cellHeight);
    QCOMPARE(surface.drawingFont().weight(), QFont::Normal);
    QVERIFY(!surface.drawingFont().bold());
    QVERIFY(surface.drawingFont().italic());
    QVERIFY(!surface.drawingFont().underline());
    QVERIFY(surface.drawingFont().strikeOut());
    // The device draws with the drawing font itself.
    QCOMPARE(surface.hdc()->font(), surface.drawingFont());

    // The font's line is as tall as the cell height allows, never taller.
    const int line = surface.GetTextHeight(QStringLiteral("国"), false);
    // The line may be up to two pixels shorter than the cell; for 12 points that allows 14 to 16.
    QVERIFY2(line <= cellHeight && line >= cellHeight - 2, qPrintable(QString::number(line)));
}

void TestGDIPlusClass::hugeFontsAreBounded_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("cellHeight");

    // Qt's metrics stop growing a little above 16,384 pixels and then overflow.
    QTest::newRow("16000 points") << 16000.0 << 20800;
    QTest::newRow("million points") << 1e6 << 1300000;
    // 1651910498 × 1.3 is about 2147483647.4, which rounds to the largest 32-bit int.
    QTest::newRow("largest Long cell") << 1651910498.0 << 2147483647;
}

void TestGDIPlusClass::hugeFontsAreBounded()
{
    QFETCH(double, points);
    QFETCH(int, cellHeight);

    platform::Font font;
    font.size = points;
    QElapsedTimer timer;
    // The timer spans surface creation and both font changes, so every pass through the bounded
    // search counts toward the 20-second limit.
    timer.start();
    GDIPlusClass surface;
    surface.setFont(font);
    QVERIFY(surface.CreateScene(nullptr, 40, 40, 24));
    QCOMPARE(surface.drawingFontHeight(), cellHeight);
    // The Qt font's pixel size is capped at 16384, while drawingFontHeight keeps the full cell
    // height.
    QCOMPARE(surface.drawingFont().pixelSize(), 16384);
    const int line = surface.GetTextHeight(QStringLiteral("国"), false);
    // The measured line exceeds the capped pixel size but never the cell height.
    QVERIFY2(line > 16384 && line <= cellHeight, qPrintable(QString::number(line)));

    // Set on a surface that exists, through the same bounded search.
    surface.setFont(platform::Font{});
    // A default Font gives the 12-pixel line of 9 points, which shows the huge font was replaced;
    // setting the huge font again reproduces the same line.
    QCOMPARE(surface.GetTextHeight(QStringLiteral("国"), false), 12);
    surface.setFont(font);
    QCOMPARE(surface.GetTextHeight(QStringLiteral("国"), false), line);
    // Without the bound the search never ends; with it, a few measurements.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

void TestGDIPlusClass::fontBeyondALongIsRefused()
{
    platform::Font beyond;
    beyond.size = 1651910499.0; // a cell height of 2^31 pixels
    GDIPlusClass surface;
    QVERIFY(surface.CreateScene(nullptr, 40, 40, 24));

    // Set on a surface: Overflow, and the surface keeps its font.
    QCOMPARE(errorOf([&] { surface.setFont(beyond); }), platform::ErrorKind::Overflow);
    // The refused font leaves Font() at its default and the drawing height at 12 pixels.
    QCOMPARE(surface.Font(), platform::Font{});
    QCOMPARE(surface.drawingFontHeight(), 12);

    // Set without a surface it is only stored; the next surface cannot be made with it.
    surface.CloseScene();
    surface.setFont(beyond);
    // The stored font is checked only now, so CreateScene fails and no surface is left; a default
    // font lets creation work again.
    QVERIFY(!surface.CreateScene(nullptr, 40, 40, 24));
    QVERIFY(!surface.hasSurface());
    surface.setFont(platform::Font{});
    QVERIFY(surface.CreateScene(nullptr, 40, 40, 24));
}

void TestGDIPlusClass::textHeight()
{
    GDIPlusClass surface;
    // With no surface the height reads 0.
    QCOMPARE(surface.GetTextHeight(QStringLiteral("国"), false), 0);

    QVERIFY(surface.CreateScene(nullptr, 40, 40, 24));
    QCOMPARE(surface.GetTextHeight(QStringLiteral("国"), false), 12); // the default 9-point font

    // The measuring box is as wide as the screen: a longer text wraps only with word break.
    const QString longText =
        QString(QStringLiteral("国 ")).repeated(QGuiApplication::primaryScreen()->size().width() / 6);
    // The text repeats "国 " screenWidth / 6 times; at 1920 pixels that is 320 pairs. Without word
    // break it stays one 12-pixel line, and with word break it takes at least two lines.
    const int one = surface.GetTextHeight(longText, false);
    QCOMPARE(one, 12);
    QVERIFY(surface.GetTextHeight(longText, true) >= 2 * one);

    // Setting the font with a surface rebuilds the drawing font at once.
    platform::Font big;
    big.size = 18;
    surface.setFont(big);
    // 18 points gives a 23-pixel cell (18 × 1.3 = 23.4), so the line is at least 21 pixels, above
    // 20.
    QVERIFY(surface.GetTextHeight(QStringLiteral("国"), false) > 20);

    surface.CloseScene();
    // After CloseScene the measurement is 0 again.
    QCOMPARE(surface.GetTextHeight(QStringLiteral("国"), false), 0);
}

void TestGDIPlusClass::loadImage()
{
    QImage picture(7, 5, QImage::Format_RGB32);
    // Every pixel gets a different colour, so any misplaced pixel in the copy fails the
    // comparison.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            picture.setPixel(x, y, qRgb(x * 30, y * 50, 200));
    QWidget link;

    GDIPlusClass surface;
    // This 30 × 30 scene is replaced by the loaded picture.
    QVERIFY(surface.CreateScene(nullptr, 30, 30, 0));
    QVERIFY(surface.LoadImage(std::make_shared<platform::Picture>(platform::Picture{picture}), &link));
    // The widget passed to LoadImage becomes the surface's hWnd.
    QCOMPARE(surface.hWnd(), &link);
    QCOMPARE(QSize(surface.sWidth(), surface.sHeight()), QSize(7, 5));
    // The loaded surface has 24 bits: 7 × 3 = 21 bytes a row, padded to 22.
    QCOMPARE(surface.ColorBitSize(), 24);
    QCOMPARE(surface.BitmapWidthSize(), 22);
    QCOMPARE(surface.image().size(), QSize(7, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            QCOMPARE(surface.image().pixel(x, y), picture.pixel(x, y));
}

void TestGDIPlusClass::loadImageRefusesEmptyPictures()
{
    GDIPlusClass surface;
    QVERIFY(surface.CreateScene(nullptr, 30, 30, 24));
    // An empty picture is refused, and the scene that existed is dropped as well; a null picture
    // pointer does the same.
    QVERIFY(!surface.LoadImage(std::make_shared<platform::Picture>(), nullptr));
    QVERIFY(!surface.hasSurface());
    QCOMPARE(surface.sWidth(), 0);

    QVERIFY(surface.CreateScene(nullptr, 30, 30, 24));
    QVERIFY(!surface.LoadImage(nullptr, nullptr));
    QVERIFY(!surface.hasSurface());
}

void TestGDIPlusClass::closeSceneTwice()
{
    QWidget link;
    GDIPlusClass surface;
    QVERIFY(surface.CreateScene(&link, 16, 8, 24));
    QCOMPARE(surface.hWnd(), &link);
    surface.CloseScene();
    // The second call has nothing left to release and must not change the state.
    surface.CloseScene();
    QVERIFY(!surface.hasSurface());
    QVERIFY(!surface.hdc());
    QCOMPARE(surface.hWnd(), nullptr);
    QCOMPARE(surface.sWidth(), 0);
    // The sizes of the last surface stay readable, and a new surface can be made.
    QCOMPARE(surface.BitmapWidthSize(), 48);
    // The closed surface's row was 16 × 3 = 48 bytes, and a fresh scene can still be made.
    QVERIFY(surface.CreateScene(nullptr, 5, 5, 24));
    // The new surface's painter is active again.
    QVERIFY(surface.hdc()->isActive());
}

void TestGDIPlusClass::blendFollowsFormula_data()
{
    // 0 and 255 are the exact ends, and 127 and 128 sit on either side of the midpoint.
    QTest::addColumn<int>("opacity");
    for (int opacity : {0, 1, 60, 127, 128, 200, 254, 255})
        QTest::addRow("opacity %d", opacity) << opacity;
}

void TestGDIPlusClass::blendFollowsFormula()
{
    QFETCH(int, opacity);

    auto source = makeSurface(63, 64);
    auto target = makeSurface(63, 64);
    QVERIFY(source && target);
    // 63 columns: whole groups of pixels and a remainder.
    QRandomGenerator random(opacity + 1);
    QImage& src = *source->hBitmap();
    QImage& dst = *target->hBitmap();
    // Seeding the generator with opacity + 1 makes each row's random pixels repeatable.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 63; ++x) {
            // Extremes on the first rows, random values below.
            const QRgb s = y == 0 ? qRgb(255, 0, 255) : y == 1 ? qRgb(0, 255, 0) : random.generate();
            const QRgb d = y == 0 ? qRgb(0, 255, 0) : y == 1 ? qRgb(255, 0, 255) : random.generate();
            src.setPixel(x, y, s);
            dst.setPixel(x, y, d);
        }
    // dst refers to the target's own bitmap, so its old pixels are copied before BlendFrom
    // overwrites them.
    const QImage before = dst.copy();

    target->BlendFrom(*source, QRect(0, 0, 63, 64), QRect(0, 0, 63, 64), opacity);

    // Each channel must be within one of s × a / 255 + d × (255 − a) / 255. For a = 128, s = 255
    // and d = 0 that is 128.0, so 127, 128 or 129 pass.
    auto within = [opacity](int s, int d, int r) {
        const double exact = s * opacity / 255.0 + d * (255 - opacity) / 255.0;
        return std::abs(r - exact) <= 1.0;
    };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 63; ++x) {
            const QRgb s = src.pixel(x, y), d = before.pixel(x, y), r = dst.pixel(x, y);
            QVERIFY2(within(qRed(s), qRed(d), qRed(r)) && within(qGreen(s), qGreen(d), qGreen(r)) &&
                         within(qBlue(s), qBlue(d), qBlue(r)),
                     qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        }
    // At the two ends the result must be exact, not just within one.
    if (opacity == 255)
        QCOMPARE(dst, src);
    if (opacity == 0)
        QCOMPARE(dst, before);
}

void TestGDIPlusClass::blendClipsAndStretches()
{
    auto cell = makeSurface(10, 10, kRed);
    auto main = makeSurface(12, 7);
    QVERIFY(cell && main);

    // A cell reaching past the left and bottom edges lands only where the target exists.
    main->BlendFrom(*cell, QRect(0, 0, 4, 3), QRect(-2, 5, 4, 3), 255);
    // The 4 × 3 area drawn at -2,5 keeps only columns 0..1 and rows 5..6 of the 12 × 7 target.
    QCOMPARE(art(main->image()), (QStringList{"............", "............", "............", "............",
                                              "............", "oo..........", "oo.........."}));

    // The selection band: a 2 × 2 area stretched to 4 × 4.
    main->Cls();
    QImage& cellImage = *cell->hBitmap();
    cellImage.setPixel(0, 0, qRgb(0, 0, 0));
    cellImage.setPixel(1, 1, qRgb(0, 0, 0));
    // Each source pixel becomes a 2 × 2 block starting at 3,1, so the black pixels at 0,0 and 1,1
    // land at x 3..4, y 1..2 and at x 5..6, y 3..4.
    main->BlendFrom(*cell, QRect(0, 0, 2, 2), QRect(3, 1, 4, 4), 255);
    QCOMPARE(art(main->image()), (QStringList{"............", "...##oo.....", "...##oo.....", "...oo##.....",
                                              "...oo##.....", "............", "............"}));

    // StretchFrom covers the target with the whole picture.
    auto picture = makeSurface(2, 2, kRed);
    QVERIFY(picture);
    picture->hBitmap()->setPixel(0, 0, qRgb(0, 0, 0));
    main->Cls();
    // The 2 × 2 picture stretched over 4 × 6 makes each pixel 2 wide and 3 tall, so the black
    // pixel at 0,0 fills x 8..9, y 1..3.
    main->StretchFrom(*picture, QRect(8, 1, 4, 6));
    QCOMPARE(art(main->image()), (QStringList{"............", "........##oo", "........##oo", "........##oo",
                                              "........oooo", "........oooo", "........oooo"}));
}

void TestGDIPlusClass::tileRepeatsFromTopLeft()
{
    QImage tile(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            tile.setPixel(x, y, qRgb(10 * x, 100 * y, 7));
    GDIPlusClass picture;
    // A surface loaded from the 3 × 2 tile, with no window.
    QVERIFY(picture.LoadImage(std::make_shared<platform::Picture>(platform::Picture{tile}), nullptr));
    auto main = makeSurface(12, 7);
    QVERIFY(main);

    const QRect area(1, 1, 10, 5);
    main->TileFrom(picture, area);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x) {
            // The tile is indexed by surface coordinates, so it lines up with the surface's 0,0
            // rather than with the area's corner; pixel 1,1 takes tile pixel 1,1. Pixels outside
            // the area stay white.
            const QRgb expected = area.contains(x, y) ? tile.pixel(x % 3, y % 2) : qRgb(255, 255, 255);
            QCOMPARE(main->image().pixel(x, y), expected);
        }
}

void TestGDIPlusClass::drawTextAlignsAndClips_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("right") << int(Qt::AlignRight);
    QTest::newRow("centre") << int(Qt::AlignHCenter);
}

void TestGDIPlusClass::drawTextAlignsAndClips()
{
    QFETCH(int, alignment);
    const Qt::Alignment horizontal(alignment);
    const QRect rect(20, 10, 60, 20);

    auto surface = makeSurface(100, 40);
    QVERIFY(surface);
    // Red ink over white means every ink pixel keeps red at 255, while the glyph's core drops
    // green toward 0.
    surface->DrawText(rect, QStringLiteral("国王"), horizontal, kRed);
    const QRect ink = inkBounds(surface->image(), rgbOf(kWhite));
    QVERIFY(rect.contains(ink));
    // Vertical centring must hold within two pixels for every alignment.
    QVERIFY(std::abs(ink.center().y() - rect.center().y()) <= 2);
    if (horizontal == Qt::AlignLeft)
        QVERIFY(ink.left() - rect.left() <= 2);
    else if (horizontal == Qt::AlignRight)
        QVERIFY(rect.right() - ink.right() <= 2);
    else
        QVERIFY(std::abs(ink.center().x() - rect.center().x()) <= 2);
    // Drawn in the given colour (ForeColor is black): red over white keeps the red channel full.
    int strongInk = 0;
    // Counting pixels with green below 128 shows that some of the text is strongly inked.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QRgb p = surface->image().pixel(x, y);
            QCOMPARE(qRed(p), 255);
            strongInk += qGreen(p) < 128;
        }
    QVERIFY(strongInk > 0);

    // A text wider than its rectangle is cut at the rectangle's edges.
    surface->Cls();
    surface->DrawText(QRect(30, 10, 20, 20), QString(QStringLiteral("国")).repeated(20), horizontal, kBlack);
    const QRect clipped = inkBounds(surface->image(), rgbOf(kWhite));
    QVERIFY(!clipped.isEmpty());
    QVERIFY(QRect(30, 10, 20, 20).contains(clipped));
    // The clip used to cut the text is removed from the device afterwards.
    QCOMPARE(surface->hdc()->hasClipping(), false);
}

void TestGDIPlusClass::focusRectIsItsOwnInverse()
{
    auto surface = makeSurface(12, 7);
    QVERIFY(surface);
    const QRect rect(2, 1, 7, 5);
    // The outline is dotted, one pixel on and one off, and leaves the corners out.
    surface->DrawFocusRect(rect);
    QCOMPARE(art(surface->image()), (QStringList{"............", "...#.#.#....", "..#.....#...", "............",
                                                 "..#.....#...", "...#.#.#....", "............"}));
    // Drawing the same rectangle again returns every pixel to white.
    surface->DrawFocusRect(rect);
    QCOMPARE(pixelsNotOf(surface->image(), surface->image().rect(), rgbOf(kWhite)), 0);
}

void TestGDIPlusClass::checkBoxStaysInItsSquare()
{
    auto unticked = makeSurface(30, 30);
    auto ticked = makeSurface(30, 30);
    QVERIFY(unticked && ticked);
    // The square starts at 6,4 and uses the class's own check-box size.
    const QRect square(6, 4, GDIPlusClass::kCheckBoxSize, GDIPlusClass::kCheckBoxSize);
    unticked->DrawCheckBox(square.topLeft(), false);
    ticked->DrawCheckBox(square.topLeft(), true);

    QVERIFY(square.contains(inkBounds(unticked->image(), rgbOf(kWhite))));
    QVERIFY(square.contains(inkBounds(ticked->image(), rgbOf(kWhite))));
    // The unticked box draws something of its own, and the tick changes the picture.
    QVERIFY(pixelsNotOf(unticked->image(), square, rgbOf(kWhite)) > 0);
    QVERIFY(unticked->image() != ticked->image());
}

QTEST_MAIN(TestGDIPlusClass)
#include "tst_gdiplusclass.moc"
