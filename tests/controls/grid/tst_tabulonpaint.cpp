/*
 * Qt Test suite that configures a Tabulon grid, lets it paint its main surface, and checks the
 * result pixel by pixel together with the hit rectangles it records (cellRects, checkRects,
 * editRect). The helpers in the anonymous namespace build a grid whose parts each have their own
 * colour. They read pixels straight from mainSurface().image(), find the bounding box of whatever
 * differs from a fill, judge the colour of smoothed text, and draw reference check glyphs on a
 * separate GDIPlusClass surface. Most tests set properties and then call Refresh. Others check the
 * picture straight after a setter, a scroll move or ShowSelect, so those calls are expected to
 * repaint too. initTestCase installs the Chinese locale once, before any test, and captions use
 * the character 国.
 */
#include "tabulonfixture.h"

#include "platform/locale.h"

#include <QScrollBar>
#include <QTest>

using platform::OleColor;
using platform::rgbColor;
using platform::Variant;
using tabulon::GDIPlusClass;
using tabulon::Tabulon;
using tabulon::TabulonHitRect;

namespace {

// Colours that tell every part of the picture apart.
constexpr OleColor kBack = rgbColor(255, 255, 255);
constexpr OleColor kBackSelect = rgbColor(0, 0, 160);
constexpr OleColor kFore = rgbColor(200, 0, 0);
constexpr OleColor kForeSelect = rgbColor(0, 200, 0);
constexpr OleColor kForeHead = rgbColor(120, 0, 120);
// Outline colour: it shows only where no raised edge covers a cell's outline, and as the border of
// the selection band.
constexpr OleColor kTable = rgbColor(0, 0, 0);
constexpr OleColor kHeadBack = rgbColor(192, 192, 192);
constexpr OleColor kBright = rgbColor(255, 255, 0);
constexpr OleColor kShadow = rgbColor(64, 64, 64);
// Fill of the solid background pictures, so any pixel that is not this colour was painted over the
// background.
constexpr OleColor kPicture = rgbColor(0, 128, 128);

constexpr int kRow = 22; // the row height of the default font

QRgb rgb(OleColor colour)
{
    // All expected values go through toQRgb, so they compare directly with QImage::pixel results.
    return platform::toQRgb(colour);
}

// src × a / 255 + dst × (255 − a) / 255 per channel, rounded.
QRgb blended(OleColor src, OleColor dst, int alpha)
{
    // Adding 127 before the integer division rounds to nearest. For alpha 128, s 255, d 0: (32640
    // + 0 + 127) / 255 = 128. Alpha 0 gives exactly d and alpha 255 gives exactly s, because 127
    // is below 255.
    auto channel = [alpha](int s, int d) { return (s * alpha + d * (255 - alpha) + 127) / 255; };
    const QRgb s = rgb(src);
    const QRgb d = rgb(dst);
    return qRgb(channel(qRed(s), qRed(d)), channel(qGreen(s), qGreen(d)), channel(qBlue(s), qBlue(d)));
}

platform::PicturePtr pictureOf(const QImage& image)
{
    // Wraps the image in a shared Picture, the form the grid's picture properties and property bag
    // take.
    auto picture = std::make_shared<platform::Picture>();
    picture->image = image;
    return picture;
}

platform::PicturePtr solidPicture(OleColor colour)
{
    // A single-colour image looks the same whether it is tiled or stretched, so tests that only
    // need "background visible" don't depend on the fill style.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(rgb(colour));
    return pictureOf(image);
}

// A loaded grid with the colours above, `widths` as its shown columns and `rows` rows,
// in a window of `size`.
std::unique_ptr<Tabulon> paintGrid(RecordingHost& host, const QList<int>& widths, int rows,
                                   QSize size = QSize(400, 300), const platform::PropertyBag& bag = {})
{
    // The bag is handed to loadedGrid, so properties such as PictureHead are read at load time,
    // before the colours below are applied.
    auto grid = loadedGrid(host, bag);
    grid->setBackColor(kBack);
    grid->setBackColorSelect(kBackSelect);
    grid->setForeColor(kFore);
    grid->setForeColorSelect(kForeSelect);
    grid->setForeColorHead(kForeHead);
    grid->setTableColor(kTable);
    grid->setHeadBackColor(kHeadBack);
    grid->setHeadBrightColor(kBright);
    grid->setHeadShadowColor(kShadow);
    grid->setCols(int(widths.size()));
    grid->setRows(rows);
    // Columns are 1-based here. The two-argument SetStyle sets each column's width, in the order
    // of `widths`.
    for (int col = 1; col <= widths.size(); ++col)
        grid->SetStyle(col, widths[col - 1]);
    // Resizing last gives the grid its final client area once every column and row exists.
    grid->resize(size);
    return grid;
}

const QImage& picture(const Tabulon& grid)
{
    // Returns a reference, not a copy. A test that needs the picture from before a later change
    // must copy it itself, as clearThenRefreshKeepsThePicture does.
    return grid.mainSurface().image();
}

QRgb pixel(const Tabulon& grid, int x, int y)
{
    return picture(grid).pixel(x, y);
}

// Bounding box of the pixels of `area` that are not `colour`.
QRect inkIn(const QImage& image, const QRect& area, QRgb colour)
{
    // Starts as a null QRect. Uniting with a null rect yields the other rect, so the result stays
    // null when every pixel matches, and tests compare it with QRect().
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Whether the text in `area` is drawn in `colour` on `fill`: glyphs are smoothed, so the
// pixel that stands out most from the fill is compared, with a small tolerance.
bool textColourIs(const QImage& image, const QRect& area, OleColor fill, OleColor colour)
{
    // Per-channel maximum difference (Chebyshev distance) is the measure used for both the search
    // and the final tolerance.
    const QRgb f = rgb(fill);
    auto distance = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    };
    // Keeps the one pixel farthest from the fill, which is the most fully inked glyph pixel once
    // anti-aliasing is taken into account.
    QRgb strongest = f;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (distance(image.pixel(x, y), f) > distance(strongest, f))
                strongest = image.pixel(x, y);
    // False when nothing differs from the fill, so an empty area never passes as text of any
    // colour.
    return strongest != f && distance(strongest, rgb(colour)) <= 24;
}

// The check glyph as a surface draws it on `fill`.
QImage glyphOn(OleColor fill, bool ticked)
{
    // A standalone surface with the same back colour renders the glyph in a scene of exactly its
    // own size at the origin. The grid's copy can then be compared with it pixel for pixel.
    GDIPlusClass surface;
    surface.setBackColor(fill);
    surface.CreateScene(nullptr, GDIPlusClass::kCheckBoxSize, GDIPlusClass::kCheckBoxSize, 24);
    surface.DrawCheckBox(QPoint(0, 0), ticked);
    // copy() detaches the result from the local surface, which is destroyed on return.
    return surface.image().copy();
}

// Pixels of `expected` that `image` shows otherwise at the same place.
int differingPixels(const QImage& image, const QImage& expected)
{
    // Only the expected image's area is walked, from the top left. A larger image, such as a grab
    // of the whole window, can therefore be checked against a smaller expected one.
    int count = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            count += image.pixel(x, y) != expected.pixel(x, y);
    return count;
}

QImage glyphAt(const Tabulon& grid, int left, int top)
{
    // Cuts a glyph-sized square out of the grid's picture at the given top left, for comparison
    // with glyphOn.
    return picture(grid).copy(left, top, GDIPlusClass::kCheckBoxSize, GDIPlusClass::kCheckBoxSize);
}

QStringList describe(const std::vector<TabulonHitRect>& rects)
{
    QStringList lines;
    // Formats each rect as "left,top,right,bottom rRowcCol". Right and bottom lie one past the
    // last pixel: a 40-wide first cell in a 22-high row reads "0,0,40,22". Comparing string lists
    // makes a failure print every rect.
    for (const TabulonHitRect& h : rects)
        lines << QStringLiteral("%1,%2,%3,%4 r%5c%6")
                     .arg(h.rect.left)
                     .arg(h.rect.top)
                     .arg(h.rect.right)
                     .arg(h.rect.bottom)
                     .arg(h.row)
                     .arg(h.col);
    return lines;
}

// Moves the vertical or horizontal bar by its thumb request.
std::int32_t thumbTo(int position)
{
    // The position sits in the high 16 bits and the request code in the low ones. For example,
    // thumbTo(3) is 0x30005.
    return 5 | (position << 16);
}

} // namespace

class TabulonPaintTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all the other slots, so every test paints under the same locale.
    void initTestCase() { platform::installChineseLocale(); }
    void raisedEdges_data();
    void raisedEdges();
    void headerPictureStretchedUnderTheEdges();
    void selectedRowColours();
    void otherStylesDrawOnlyTheirText();
    void translucentCellsShowTheBackground_data();
    void translucentCellsShowTheBackground();
    void backgroundPictureTiledOrStretched();
    void mergedBlockIsOneRectangle();
    void coveredRowsOfAScrolledOutBlockShowTheBackground();
    void hiddenColumnsTakeNoRoom();
    void checkColumnGeometry();
    void checkTypeCells_data();
    void checkTypeCells();
    void scrolledFirstRowIsItsHeaderCheckCell();
    void horizontalScrollRecordsTheCellsOnScreen();
    void textInsetsAndAlignment_data();
    void textInsetsAndAlignment();
    void editRectAndFocusRectangle_data();
    void editRectAndFocusRectangle();
    void currentCellWithoutEditRect();
    void selectionBand();
    void clearThenRefreshKeepsThePicture();
    void paintNotificationCopiesTheSurface();
};

void TabulonPaintTest::raisedEdges_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("style");
    QTest::addColumn<OleColor>("fill");
    // A header row always gets the header fill. In data rows the column's style decides between
    // the back colour and the header fill.
    QTest::newRow("header cell") << 1 << int(tabulon::CollStyle) << kHeadBack;
    QTest::newRow("CollStyle data cell") << 2 << int(tabulon::CollStyle) << kBack;
    QTest::newRow("HeadStyle data cell") << 2 << int(tabulon::HeadStyle) << kHeadBack;
}

void TabulonPaintTest::raisedEdges()
{
    QFETCH(int, row);
    QFETCH(int, style);
    QFETCH(OleColor, fill);
    RecordingHost host;
    auto grid = paintGrid(host, {60, 70}, 3);
    grid->SetRowToHead(1, true);
    // Only column 2 is restyled. The cell under test sits in it, right of the 60-wide column 1.
    grid->SetStyle(2, 70, tabulon::Left_Alignment, style);
    grid->Refresh();

    // The cell spans 60..130 × top..top + 22.
    const int left = 60;
    const int right = 130;
    // Row 1 starts at 0 and row 2 at 22.
    const int top = (row - 1) * kRow;
    const int bottom = top + kRow;
    const QImage& image = picture(*grid);
    // The light edge runs along the top row and the left column and stops short of the right and
    // bottom, where the dark edge takes over.
    for (int x = left; x <= right - 2; ++x)
        QCOMPARE(image.pixel(x, top), rgb(kBright));
    for (int y = top; y <= bottom - 2; ++y)
        QCOMPARE(image.pixel(left, y), rgb(kBright));
    // The dark edge lies on the last pixel column (129) and the last pixel row (bottom − 1),
    // because right and bottom are exclusive.
    for (int y = top; y <= bottom - 1; ++y)
        QCOMPARE(image.pixel(right - 1, y), rgb(kShadow));
    for (int x = left + 1; x <= right - 1; ++x)
        QCOMPARE(image.pixel(x, bottom - 1), rgb(kShadow));
    // The two corners that stay dark.
    QCOMPARE(image.pixel(right - 1, top), rgb(kShadow));
    QCOMPARE(image.pixel(left, bottom - 1), rgb(kShadow));
    // Inside the edges, 61..128 × top+1..bottom−2, only the fill shows: with no caption, nothing
    // else is drawn.
    QCOMPARE(inkIn(image, QRect(QPoint(left + 1, top + 1), QPoint(right - 2, bottom - 2)), rgb(fill)), QRect());
}

void TabulonPaintTest::headerPictureStretchedUnderTheEdges()
{
    // Left half red, right half blue, stretched over every header cell.
    QImage halves(2, 1, QImage::Format_RGB32);
    // A 2×1 picture whose halves show up as distinct colours, so stretching can be seen per cell.
    halves.setPixel(0, 0, qRgb(255, 0, 0));
    halves.setPixel(1, 0, qRgb(0, 0, 255));
    platform::PropertyBag bag;
    bag.WriteProperty(QStringLiteral("PictureHead"), Variant(pictureOf(halves)), Variant());
    RecordingHost host;
    auto grid = paintGrid(host, {60, 40}, 2, QSize(400, 300), bag);
    // Confirms the bag property was loaded before any of the pixel checks depend on it.
    QVERIFY(grid->headPictureLoaded());
    grid->SetRowToHead(1, true);
    grid->Refresh();

    // Column 1 covers 0..60 and column 2 covers 60..100. x = 10 and 50 fall in the two halves of
    // the first cell, and x = 70 and 90 in the halves of the second (midpoint 80): the picture is
    // stretched over each header cell separately.
    QCOMPARE(pixel(*grid, 10, 10), qRgb(255, 0, 0));
    QCOMPARE(pixel(*grid, 50, 10), qRgb(0, 0, 255));
    QCOMPARE(pixel(*grid, 70, 10), qRgb(255, 0, 0));
    QCOMPARE(pixel(*grid, 90, 10), qRgb(0, 0, 255));
    // The raised edges are drawn over the picture: light at x = 0, dark at 59, the last pixel of
    // the 60-wide cell.
    QCOMPARE(pixel(*grid, 0, 10), rgb(kBright));
    QCOMPARE(pixel(*grid, 59, 10), rgb(kShadow));
    // Data rows keep their own fill.
    QCOMPARE(pixel(*grid, 10, 32), rgb(kBack));
}

void TabulonPaintTest::selectedRowColours()
{
    RecordingHost host;
    auto grid = paintGrid(host, {60, 60}, 3);
    // Turning the check column on shifts the data columns right by the 26-pixel check cell.
    grid->setCheck(true);
    grid->SetStyle(2, 60, tabulon::Left_Alignment, tabulon::HeadStyle);
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 2; ++col)
            grid->SetValue(row, col, Variant("国国"));
    // Selects row 2 as a whole. Row 3 stays unselected for comparison.
    grid->SetSelect(2, true);
    grid->Refresh();
    const QImage& image = picture(*grid);

    // Check column 0..26, CollStyle column 26..86, HeadStyle column 86..146.
    struct Expect {
        int row;
        OleColor collFill;
        OleColor collText;
    };
    for (const Expect& e : {Expect{2, kBackSelect, kForeSelect}, Expect{3, kBack, kFore}}) {
        const int top = (e.row - 1) * kRow;
        // The check cell at x = 2 takes the selection fill too, so it follows the row's state.
        QCOMPARE(image.pixel(2, top + 2), rgb(e.collFill));
        QCOMPARE(image.pixel(27, top + 1), rgb(e.collFill));
        // The text area of the CollStyle column, inset from its edges, is where the caption's
        // colour is judged.
        const QRect collText(QPoint(29, top + 2), QPoint(82, top + 19));
        QVERIFY(textColourIs(image, collText, e.collFill, e.collText));
        // HeadStyle columns stay header-coloured whether the row is selected or not.
        QCOMPARE(image.pixel(87, top + 1), rgb(kHeadBack));
        QVERIFY(textColourIs(image, QRect(QPoint(89, top + 2), QPoint(142, top + 19)), kHeadBack, kForeHead));
    }
}

void TabulonPaintTest::otherStylesDrawOnlyTheirText()
{
    // A style that is neither CollStyle nor HeadStyle: no fill, no edges, no focus and no
    // editRect; the text in ForeColor, selected or not.
    RecordingHost host;
    auto grid = paintGrid(host, {60, 60}, 3);
    grid->setBackPicture(solidPicture(kPicture));
    // Style 2 is a literal value, outside the named styles.
    grid->SetStyle(2, 60, tabulon::Left_Alignment, 2);
    grid->SetValue(2, 2, Variant("国国"));
    // Makes row 2, column 2 the current cell. Other styles must still draw no focus outline and
    // record no editRect.
    grid->setSelectItem(2);
    grid->setSelectCol(2);
    grid->Refresh();
    const QImage& image = picture(*grid);

    const QRect cell(60, kRow, 60, kRow);
    // Measured against the background picture, since this style paints no fill of its own.
    const QRect ink = inkIn(image, cell, rgb(kPicture));
    QVERIFY(!ink.isEmpty());
    // The caption stays within 63..116 × 24..41: three pixels in from the cell's left and right.
    QVERIFY(QRect(QPoint(63, kRow + 2), QPoint(116, 2 * kRow - 3)).contains(ink));
    QVERIFY(textColourIs(image, cell, kPicture, kFore));
    // Rects run row by row, so with two columns index 3 is row 2, column 2. The cell is still
    // hit-tested even though it draws only text.
    QCOMPARE(describe({grid->cellRects()[3]}), QStringList{"60,22,120,44 r2c2"});
    // A right of 0 means no editRect was recorded.
    QCOMPARE(grid->editRect().right, 0);
}

void TabulonPaintTest::translucentCellsShowTheBackground_data()
{
    QTest::addColumn<int>("alpha");
    // Opaque, half and fully clear cells. The same checks run at every level, with the expected
    // colours blended accordingly.
    QTest::newRow("opaque") << 255;
    QTest::newRow("half") << 128;
    QTest::newRow("clear") << 0;
}

void TabulonPaintTest::translucentCellsShowTheBackground()
{
    QFETCH(int, alpha);
    RecordingHost host;
    auto grid = paintGrid(host, {60, 60}, 3);
    grid->setBackPicture(solidPicture(kPicture));
    grid->setCheck(true);
    grid->SetRowToHead(1, true);
    // Sets the alpha of the cell fills and outlines, which are laid over the background picture.
    grid->setCollAlpha(alpha);
    grid->Refresh();
    const QImage& image = picture(*grid);

    // At 255 this is kBack, at 0 the picture's colour, and at 128 the rounded mix from blended.
    const QRgb through = blended(kBack, kPicture, alpha);
    // Data cells and check cells let the picture through ...
    QCOMPARE(image.pixel(40, kRow + 5), through);
    QCOMPARE(image.pixel(120, 2 * kRow + 15), through);
    QCOMPARE(image.pixel(2, kRow + 5), through);
    QCOMPARE(image.pixel(23, 2 * kRow + 20), through);
    // ... their outline too, where no edge covers it: the bottom of the last check cell.
    QCOMPARE(image.pixel(10, 3 * kRow), blended(kTable, kPicture, alpha));
    // ... header cells do not, neither does the header cell over the check column.
    QCOMPARE(image.pixel(40, 5), rgb(kHeadBack));
    QCOMPARE(image.pixel(2, 5), rgb(kHeadBack));
    // x = 0 is the check cell's left outline, which no light edge covers.
    QCOMPARE(image.pixel(0, kRow + 5), blended(kTable, kPicture, alpha));
    // Below the rows the picture shows as it is.
    QCOMPARE(image.pixel(40, 3 * kRow + 5), rgb(kPicture));
}

void TabulonPaintTest::backgroundPictureTiledOrStretched()
{
    QImage quarters(2, 2, QImage::Format_RGB32);
    quarters.setPixel(0, 0, qRgb(255, 0, 0));
    quarters.setPixel(1, 0, qRgb(0, 255, 0));
    quarters.setPixel(0, 1, qRgb(0, 0, 255));
    quarters.setPixel(1, 1, qRgb(255, 255, 0));
    RecordingHost host;
    auto grid = paintGrid(host, {60}, 1);
    // The trailing false hides the only column, so the whole client area shows the background
    // picture.
    grid->SetStyle(1, 60, tabulon::Left_Alignment, tabulon::CollStyle, false);
    grid->setBackPicture(pictureOf(quarters));
    // No scroll bar takes room, so the stretch divides exactly 400 × 300.
    QCOMPARE(grid->clientSize(), QSize(400, 300));

    // Tile_Image repeats the picture from the top left corner.
    for (const QPoint p : {QPoint(0, 0), QPoint(101, 57), QPoint(398, 299), QPoint(57, 100)})
        QCOMPARE(pixel(*grid, p.x(), p.y()), quarters.pixel(p.x() % 2, p.y() % 2));

    // Drag_Image stretches it over the client area.
    grid->setBackFillStyle(tabulon::Drag_Image);
    QCOMPARE(pixel(*grid, 10, 10), qRgb(255, 0, 0));
    QCOMPARE(pixel(*grid, 390, 10), qRgb(0, 255, 0));
    QCOMPARE(pixel(*grid, 10, 290), qRgb(0, 0, 255));
    QCOMPARE(pixel(*grid, 390, 290), qRgb(255, 255, 0));
    // Each source pixel covers a 200 × 150 quarter. (199,149) is the last pixel of the top-left
    // quarter and (200,150) the first of the bottom-right one.
    QCOMPARE(pixel(*grid, 199, 149), qRgb(255, 0, 0));
    QCOMPARE(pixel(*grid, 200, 150), qRgb(255, 255, 0));
}

void TabulonPaintTest::mergedBlockIsOneRectangle()
{
    RecordingHost host;
    // Columns lie at 0..40, 40..90 and 90..150, and rows are 22 high.
    auto grid = paintGrid(host, {40, 50, 60}, 5);
    grid->SetValue(2, 2, Variant("国"));
    // Covered cells keep their captions but do not draw them.
    grid->SetValue(3, 2, Variant("国国国国国国"));
    grid->SetValue(2, 3, Variant("国国国国国国"));
    // As the rects below show, this turns rows 2 to 4 of columns 2 and 3 into one block, anchored
    // at row 2, column 2.
    grid->UniteRC(2, 2, 3, 2);
    grid->Refresh();

    // The block is recorded once, as 40,22 to 150,88, under its anchor. The cells it covers get no
    // rects of their own.
    QCOMPARE(describe(grid->cellRects()), (QStringList{
                                              "0,0,40,22 r1c1",
                                              "40,0,90,22 r1c2",
                                              "90,0,150,22 r1c3",
                                              "0,22,40,44 r2c1",
                                              "40,22,150,88 r2c2",
                                              "0,44,40,66 r3c1",
                                              "0,66,40,88 r4c1",
                                              "0,88,40,110 r5c1",
                                              "40,88,90,110 r5c2",
                                              "90,88,150,110 r5c3",
                                          }));
    const QImage& image = picture(*grid);
    // One rectangle: edges around the block, none inside it.
    QCOMPARE(image.pixel(40, 60), rgb(kBright));
    QCOMPARE(image.pixel(120, 22), rgb(kBright));
    QCOMPARE(image.pixel(149, 22), rgb(kShadow));
    QCOMPARE(image.pixel(149, 70), rgb(kShadow));
    QCOMPARE(image.pixel(100, 87), rgb(kShadow));
    QCOMPARE(image.pixel(40, 87), rgb(kShadow));
    // These points lie on the former borders between covered cells, at y = 43, 44 and 66 and x =
    // 89 and 90. They show plain fill.
    for (const QPoint p : {QPoint(100, 44), QPoint(100, 43), QPoint(100, 66), QPoint(89, 30), QPoint(90, 30)})
        QCOMPARE(image.pixel(p), rgb(kBack));
    // The anchor's caption, left aligned and centred in the block's height.
    const QRect ink = inkIn(image, QRect(QPoint(41, 23), QPoint(148, 86)), rgb(kBack));
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.left() >= 43 && ink.left() <= 45);
    QVERIFY(ink.width() < 20);
    // 54.5 is the middle of 22..87, the block's pixel rows.
    QVERIFY(std::abs((ink.top() + ink.bottom()) / 2.0 - 54.5) <= 2);
}

void TabulonPaintTest::coveredRowsOfAScrolledOutBlockShowTheBackground()
{
    RecordingHost host;
    auto grid = paintGrid(host, {40, 50, 60}, 6, QSize(400, 100));
    grid->setBackPicture(solidPicture(kPicture));
    grid->SetValue(2, 2, Variant("国"));
    grid->UniteRC(2, 2, 3, 2);
    grid->Refresh();
    // Four rows of 22 fit in the 100-high window, so scrolling down by 2 moves the anchor's row
    // out of view.
    QCOMPARE(grid->visibleRows(), 4);
    grid->VScrollMove(thumbTo(2), 0);
    // The first row shown is now row 3, which lies inside the block.
    QCOMPARE(grid->vScrollPos(), 2);

    // Rows 3 and 4 come first; their cells in the block belong to the anchor above.
    QCOMPARE(describe(grid->cellRects()), (QStringList{
                                              "0,0,40,22 r3c1",
                                              "0,22,40,44 r4c1",
                                              "0,44,40,66 r5c1",
                                              "40,44,90,66 r5c2",
                                              "90,44,150,66 r5c3",
                                              "0,66,40,88 r6c1",
                                              "40,66,90,88 r6c2",
                                              "90,66,150,88 r6c3",
                                          }));
    // The block's area on screen (rows 3 and 4, x 40..149) shows only the background: neither the
    // anchor nor the rows it covers paint there.
    QCOMPARE(inkIn(picture(*grid), QRect(QPoint(40, 0), QPoint(149, 43)), rgb(kPicture)), QRect());
}

void TabulonPaintTest::hiddenColumnsTakeNoRoom()
{
    RecordingHost host;
    auto grid = paintGrid(host, {40, 50, 60}, 2);
    grid->setBackPicture(solidPicture(kPicture));
    // The trailing false hides column 2, so column 3 moves left to take its place.
    grid->SetStyle(2, 50, tabulon::Left_Alignment, tabulon::CollStyle, false);
    grid->Refresh();

    // Column 3 now spans 40..100. The hidden column records no rects.
    QCOMPARE(describe(grid->cellRects()),
             (QStringList{"0,0,40,22 r1c1", "40,0,100,22 r1c3", "0,22,40,44 r2c1", "40,22,100,44 r2c3"}));
    QCOMPARE(pixel(*grid, 40, 5), rgb(kBright));
    QCOMPARE(pixel(*grid, 99, 5), rgb(kShadow));
    // Everything right of x = 100 shows the background, so the hidden width is not drawn anywhere.
    QCOMPARE(inkIn(picture(*grid), QRect(QPoint(100, 0), QPoint(399, 299)), rgb(kPicture)), QRect());
}

void TabulonPaintTest::checkColumnGeometry()
{
    RecordingHost host;
    auto grid = paintGrid(host, {50}, 3);
    // The check state is set before the column is turned on. setCheck is expected to paint with
    // it, since no Refresh follows.
    grid->SetCheckState(2, true);
    grid->setCheck(true);

    // Check cells are column 0, 26 wide, one per row.
    QCOMPARE(describe(grid->checkRects()), (QStringList{"0,0,26,22 r1c0", "0,22,26,44 r2c0", "0,44,26,66 r3c0"}));
    QCOMPARE(describe(grid->cellRects()), (QStringList{"26,0,76,22 r1c1", "26,22,76,44 r2c1", "26,44,76,66 r3c1"}));
    const QImage& image = picture(*grid);
    for (int row = 1; row <= 3; ++row) {
        const int top = (row - 1) * kRow;
        // The glyph 6 to the right of the cell's edge, top + (22 / 2 − 6.5) rounded to even.
        QCOMPARE(glyphAt(*grid, 6, top + 4), glyphOn(kBack, row == 2));
        // Points left, right, above and below the glyph keep the back colour, so only the glyph is
        // drawn in the cell.
        for (const QPoint p : {QPoint(5, top + 10), QPoint(19, top + 10), QPoint(12, top + 3), QPoint(12, top + 17)})
            QCOMPARE(image.pixel(p), rgb(kBack));
        // The cell's outline on its left; its right is the data cell's light edge.
        QCOMPARE(image.pixel(0, top + 10), rgb(kTable));
        QCOMPARE(image.pixel(26, top + 10), rgb(kBright));
    }
    // The work rectangle is 27 × 23: its bottom outline shows below the last row.
    QCOMPARE(inkIn(image, QRect(0, 66, 27, 1), rgb(kTable)), QRect());
    // One pixel past the outline's right and below its bottom, the back colour shows.
    QCOMPARE(image.pixel(27, 66), rgb(kBack));
    QCOMPARE(image.pixel(0, 67), rgb(kBack));
}

void TabulonPaintTest::checkTypeCells_data()
{
    QTest::addColumn<Variant>("value");
    QTest::addColumn<bool>("ticked");
    // In these rows, values reading as a number from 1 up to just below 2 tick, with spaces around
    // a string allowed. "0", -1, "2", "True" and an empty value do not.
    QTest::newRow("1") << Variant("1") << true;
    QTest::newRow("1.7") << Variant(1.7) << true;
    QTest::newRow(" 1.99 ") << Variant(" 1.99 ") << true;
    QTest::newRow("0") << Variant("0") << false;
    QTest::newRow("-1") << Variant(std::int32_t(-1)) << false;
    QTest::newRow("2") << Variant("2") << false;
    QTest::newRow("True") << Variant("True") << false;
    QTest::newRow("empty") << Variant() << false;
}

void TabulonPaintTest::checkTypeCells()
{
    QFETCH(Variant, value);
    QFETCH(bool, ticked);
    RecordingHost host;
    auto grid = paintGrid(host, {80}, 2);
    // The last argument makes column 1 a CheckType column. Its data cells show a glyph instead of
    // text.
    grid->SetStyle(1, 80, tabulon::Left_Alignment, tabulon::CollStyle, true, tabulon::CheckType);
    grid->SetRowToHead(1, true);
    grid->SetValue(1, 1, Variant("国"));
    grid->SetValue(2, 1, value);
    grid->Refresh();
    const QImage& image = picture(*grid);

    // Centred: left + (80 / 2 − 6.5) and top + (22 / 2 − 6.5), each rounded to even.
    QCOMPARE(glyphAt(*grid, 34, kRow + 4), glyphOn(kBack, ticked));
    // No text beside the glyph.
    QVERIFY(QRect(34, kRow + 4, 13, 13)
                .contains(inkIn(image, QRect(QPoint(1, kRow + 1), QPoint(78, 2 * kRow - 2)), rgb(kBack))));
    // A header row draws its caption even in a CheckType column.
    QVERIFY(textColourIs(image, QRect(QPoint(1, 1), QPoint(78, kRow - 2)), kHeadBack, kForeHead));
}

void TabulonPaintTest::scrolledFirstRowIsItsHeaderCheckCell()
{
    RecordingHost host;
    // Ten rows in a 100-high window make the grid scroll vertically.
    auto grid = paintGrid(host, {50}, 10, QSize(400, 100));
    grid->setCheck(true);
    grid->SetRowToHead(4, true);
    // Scrolling to 3 puts row 4, the header row, at the top.
    grid->VScrollMove(thumbTo(3), 0);
    QCOMPARE(grid->vScrollPos(), 3);

    QCOMPARE(grid->cellRects().front().row, 4);
    QCOMPARE(describe(grid->cellRects()).front(), QStringLiteral("26,0,76,22 r4c1"));
    // The check rects start with row 5 at y = 22. The header row at the top records no check rect.
    QCOMPARE(describe(grid->checkRects()), (QStringList{"0,22,26,44 r5c0", "0,44,26,66 r6c0", "0,66,26,88 r7c0"}));
    // The header cell over the check column: header fill, raised edges, no glyph.
    const QImage& image = picture(*grid);
    // The interior of the header cell over the check column shows only header fill, so no glyph is
    // drawn there.
    QCOMPARE(inkIn(image, QRect(QPoint(1, 1), QPoint(24, 20)), rgb(kHeadBack)), QRect());
    QCOMPARE(image.pixel(0, 5), rgb(kBright));
    QCOMPARE(image.pixel(25, 5), rgb(kShadow));
    QCOMPARE(image.pixel(5, 21), rgb(kShadow));
}

void TabulonPaintTest::horizontalScrollRecordsTheCellsOnScreen()
{
    // Shown columns 400 wide plus the check column in a client area 250 wide: range 0..176.
    RecordingHost host;
    auto grid = paintGrid(host, {100, 100, 100, 100}, 2, QSize(250, 200));
    grid->setCheck(true);
    // The check column's 26 plus the four 100-wide columns make 426, minus the 250-wide client
    // area: 176.
    QCOMPARE(grid->horizontalBar()->maximum(), 176);
    grid->HScrollMove(thumbTo(40), 0);
    // Scrolled by 40, column 1 starts at 26 − 40 = −14.
    QCOMPARE(grid->hScrollPos(), 40);

    // The check column lies left of the client area and the fourth column right of it:
    // only the cells that meet the client area are painted and hit-tested.
    QVERIFY(grid->checkRects().empty());
    QCOMPARE(describe(grid->cellRects()),
             (QStringList{"-14,0,86,22 r1c1", "86,0,186,22 r1c2", "186,0,286,22 r1c3", "-14,22,86,44 r2c1",
                          "86,22,186,44 r2c2", "186,22,286,44 r2c3"}));
    // The boundary between columns 1 and 2 is at x = 86: the dark edge of one cell next to the
    // light edge of the next.
    QCOMPARE(pixel(*grid, 85, 5), rgb(kShadow));
    QCOMPARE(pixel(*grid, 86, 5), rgb(kBright));

    // Scrolled by 14, the check column spans −14..12 and meets the client area again, so it is
    // recorded with its off-screen part.
    grid->HScrollMove(thumbTo(14), 0);
    QCOMPARE(describe(grid->checkRects()), (QStringList{"-14,0,12,22 r1c0", "-14,22,12,44 r2c0"}));
}

void TabulonPaintTest::textInsetsAndAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expect");
    QTest::newRow("left") << int(tabulon::Left_Alignment) << 100 << QStringLiteral("国") << QStringLiteral("left");
    QTest::newRow("right") << int(tabulon::Right_Alignment) << 100 << QStringLiteral("国") << QStringLiteral("right");
    QTest::newRow("centre") << int(tabulon::Center_Alignment) << 100 << QStringLiteral("国")
                            << QStringLiteral("centre");
    // Alignment 3 draws no caption at all.
    QTest::newRow("other alignment") << 3 << 100 << QStringLiteral("国") << QStringLiteral("none");
    // Eight characters cannot fit in 40 pixels. The ink must then fill the text box on both sides,
    // cut off rather than shortened.
    QTest::newRow("clipped, no ellipsis")
        << int(tabulon::Right_Alignment) << 40 << QStringLiteral("国国国国国国国国") << QStringLiteral("clipped");
}

void TabulonPaintTest::textInsetsAndAlignment()
{
    QFETCH(int, alignment);
    QFETCH(int, width);
    QFETCH(QString, caption);
    QFETCH(QString, expect);
    RecordingHost host;
    auto grid = paintGrid(host, {width, 50}, 2);
    // The three-argument SetStyle keeps the width and changes only the alignment.
    grid->SetStyle(1, width, alignment);
    grid->SetValue(2, 1, Variant(caption));
    grid->Refresh();

    // The cell is 0..width × 22..44; the text box inside it 3..width − 3 × 24..42.
    const QRect ink = inkIn(picture(*grid), QRect(QPoint(1, kRow + 1), QPoint(width - 2, 2 * kRow - 2)), rgb(kBack));
    if (expect == QLatin1String("none")) {
        QCOMPARE(ink, QRect());
        return;
    }
    QVERIFY(!ink.isEmpty());
    // All ink lies within the text box: 3 pixels in from each side, 24..41 vertically.
    QVERIFY(QRect(QPoint(3, kRow + 2), QPoint(width - 4, 2 * kRow - 3)).contains(ink));
    // 32.5 is the middle of the row's pixels, 22..43.
    QVERIFY(std::abs((ink.top() + ink.bottom()) / 2.0 - (kRow + 10.5)) <= 2);
    if (expect == QLatin1String("left"))
        QVERIFY(ink.left() <= 5);
    else if (expect == QLatin1String("right"))
        QVERIFY(ink.right() >= width - 6);
    else if (expect == QLatin1String("centre"))
        QVERIFY(std::abs((ink.left() + ink.right()) / 2.0 - (width - 1) / 2.0) <= 2);
    else
        QVERIFY(ink.left() <= 4 && ink.right() >= width - 5);
}

void TabulonPaintTest::editRectAndFocusRectangle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("insetRight");
    // The focus outline's right and bottom inset from the cell is 1 for CollStyle and 3 for
    // HeadStyle.
    QTest::newRow("CollStyle") << int(tabulon::CollStyle) << 1;
    QTest::newRow("HeadStyle") << int(tabulon::HeadStyle) << 3;
}

void TabulonPaintTest::editRectAndFocusRectangle()
{
    QFETCH(int, style);
    QFETCH(int, insetRight);
    RecordingHost host;
    auto grid = paintGrid(host, {60, 70}, 3);
    grid->SetStyle(2, 70, tabulon::Left_Alignment, style);
    grid->setSelectItem(2);
    grid->setSelectCol(2);
    grid->Refresh();

    const tabulon::TabulonRect rect = grid->editRect();
    // The editRect is the whole current cell, 60..130 × 22..44 with exclusive right and bottom.
    QCOMPARE(QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)),
             QRect(QPoint(60, 22), QPoint(130, 44)));
    // The dotted outline of 62..(130 − 1 − inset) × 24..(44 − 1 − inset): every other
    // pixel of it inverted.
    const QImage& image = picture(*grid);
    // (61,23) lies just inside the edges, so it gives the fill whichever style draws it.
    const QRgb fill = image.pixel(61, 23);
    // For CollStyle this is 62..128 × 24..42, and for HeadStyle 62..126 × 24..40.
    const QRect outline(QPoint(62, 24), QPoint(129 - insetRight, 43 - insetRight));
    // The loop spans one pixel past the outline on every side, so nothing else may be drawn next
    // to it.
    for (int x = outline.left() - 1; x <= outline.right() + 1; ++x) {
        for (int y = outline.top() - 1; y <= outline.bottom() + 1; ++y) {
            // A pixel is on the outline when it lies in the rectangle but not in the rectangle
            // shrunk by one pixel.
            const bool onOutline = outline.contains(x, y) && !outline.adjusted(1, 1, -1, -1).contains(x, y);
            // Every pixel of the outline with an even x + y is the fill with its RGB bits
            // inverted. Every other pixel keeps the fill.
            const QRgb expected = onOutline && (x + y) % 2 == 0 ? (fill ^ 0x00FFFFFFu) : fill;
            // x = 60 and y = 22 are the light edge, and x = 129 and y = 43 the dark one. Their
            // colours do not follow the outline pattern.
            if (x == 60 || y == 22 || x == 129 || y == 43)
                continue; // the cell's own edges
            QCOMPARE(image.pixel(x, y), expected);
        }
    }
}

void TabulonPaintTest::currentCellWithoutEditRect()
{
    // A current cell in a header row, or one that is not drawn, records no editRect.
    RecordingHost host;
    auto grid = paintGrid(host, {60, 70}, 10, QSize(400, 100));
    grid->SetRowToHead(1, true);
    // The current cell is in header row 1, which records no editRect.
    grid->setSelectItem(1);
    grid->setSelectCol(2);
    grid->Refresh();
    QCOMPARE(grid->editRect().right, 0);
    QCOMPARE(grid->editRect().bottom, 0);

    // Row 9 lies below the four rows that fit in the window, so Refresh does not draw it and
    // records no editRect.
    grid->setSelectItem(9);
    grid->Refresh();
    QCOMPARE(grid->editRect().bottom, 0);
    // ShowSelect brings the current row into view and records its cell. A top of 66 puts row 9 at
    // the fourth row position.
    grid->ShowSelect();
    QCOMPARE(grid->editRect().top, 66);
    QCOMPARE(grid->editRect().bottom, 88);
}

void TabulonPaintTest::selectionBand()
{
    RecordingHost host;
    auto grid = paintGrid(host, {40}, 1);
    grid->setBackPicture(solidPicture(kPicture));
    // The corners come in reverse order, bottom right first. The band still covers 60..100 ×
    // 40..80, and both corner pixels are included.
    grid->setSelectionBand(QPoint(100, 80), QPoint(60, 40), true);
    grid->Refresh();
    const QImage& image = picture(*grid);

    // Outline of 60..100 × 40..80 in the table colour, the inside blended at 60.
    for (int x = 60; x <= 100; ++x) {
        QCOMPARE(image.pixel(x, 40), rgb(kTable));
        QCOMPARE(image.pixel(x, 80), rgb(kTable));
    }
    for (int y = 40; y <= 80; ++y) {
        QCOMPARE(image.pixel(60, y), rgb(kTable));
        QCOMPARE(image.pixel(100, y), rgb(kTable));
    }
    // The band's interior lays the back colour over the picture at alpha 60.
    QCOMPARE(image.pixel(80, 60), blended(kBack, kPicture, 60));
    // One pixel right of the band and one pixel below it, the picture shows unchanged.
    QCOMPARE(image.pixel(101, 60), rgb(kPicture));
    QCOMPARE(image.pixel(80, 81), rgb(kPicture));

    // Passing false removes the band. The next Refresh leaves the area below the only row (y from
    // 30) as plain picture.
    grid->setSelectionBand(QPoint(100, 80), QPoint(60, 40), false);
    grid->Refresh();
    QCOMPARE(inkIn(picture(*grid), QRect(0, 30, 400, 270), rgb(kPicture)), QRect());
}

void TabulonPaintTest::clearThenRefreshKeepsThePicture()
{
    RecordingHost host;
    auto grid = paintGrid(host, {60, 70}, 3);
    grid->SetValue(2, 2, Variant("国"));
    grid->Refresh();
    // A copy, because picture returns a reference to the live surface.
    const QImage before = picture(*grid).copy();
    const std::vector<TabulonHitRect> rects = grid->cellRects();

    // Clear followed by Refresh must give the same picture and the same hit rects as before Clear.
    grid->Clear();
    grid->Refresh();
    QCOMPARE(picture(*grid), before);
    QCOMPARE(describe(grid->cellRects()), describe(rects));
}

void TabulonPaintTest::paintNotificationCopiesTheSurface()
{
    RecordingHost host;
    auto grid = paintGrid(host, {60, 70}, 20, QSize(300, 200));
    // The window must be exposed before grab() can return what it shows.
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    grid->SetValue(2, 2, Variant("国"));
    grid->Refresh();
    const QSize client = grid->clientSize();
    // Twenty rows do not fit in 200 pixels. The vertical scroll bar then takes width, so the
    // client area is narrower than the window.
    QVERIFY(client.width() < 300);
    const QImage painted = picture(*grid).copy(QRect(QPoint(0, 0), client));

    // The window shows the surface's client area ...
    QCOMPARE(differingPixels(grid->grab().toImage(), painted), 0);

    // ... and only that: a change that was not painted yet does not reach the window,
    // and the window's own paint notifications do not paint the surface.
    grid->SetValue(2, 2, Variant("国国国国"));
    grid->update();
    QCoreApplication::processEvents();
    QCOMPARE(differingPixels(grid->grab().toImage(), painted), 0);
    // The surface also stays as it was, so window paints only copy from it and never redraw it.
    QCOMPARE(differingPixels(picture(*grid), painted), 0);
    grid->Refresh();
    // Only Refresh repaints the surface, and the window then shows the change.
    QVERIFY(differingPixels(grid->grab().toImage(), painted) > 0);
}

// Creates the application and runs every private slot in declaration order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TabulonPaintTest)
#include "tst_tabulonpaint.moc"
