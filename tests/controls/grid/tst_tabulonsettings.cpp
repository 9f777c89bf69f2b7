/*
 * Checks how the grid's properties are created, saved and loaded through a PropertyBag, and what
 * loading builds from them: the cell table, the drawing surfaces, the row height, and the brush
 * and pen colours. InitNew gives defaults, with the font taken from the host's ambient font. Save
 * writes only values that differ from their defaults, in a fixed order, and Load restores them
 * without reporting changes to the host. The later tests push Load and setFont past their limits
 * with a table larger than memory, fonts too big to draw and a value of the wrong kind, then check
 * what is left working and which error, if any, was raised.
 */
#include "tabulonfixture.h"

#include "availablememory.h"

#include "controls/datetime/timetext.h"
#include "platform/locale.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <climits>
#include <cmath>

using platform::PropertyBag;
using platform::Variant;
using tabulon::Tabulon;

namespace {

// The names Save writes when every stored property differs from its default, in the order it
// writes them. TableMaxWidth and IsKeyEvent are not among them.
const QStringList kStoredNames{
    QStringLiteral("SmallChange"),
    QStringLiteral("LargeChange"),
    QStringLiteral("Check"),
    QStringLiteral("CollAlpha"),
    QStringLiteral("BackColor"),
    QStringLiteral("ForeColor"),
    QStringLiteral("BackColorSelect"),
    QStringLiteral("ForeColorSelect"),
    QStringLiteral("ForeColorHead"),
    QStringLiteral("TableColor"),
    QStringLiteral("Rows"),
    QStringLiteral("Cols"),
    QStringLiteral("SelectItem"),
    QStringLiteral("SelectCol"),
    QStringLiteral("MultiSelect"),
    QStringLiteral("Edit"),
    QStringLiteral("PictureHead"),
    QStringLiteral("Font"),
    QStringLiteral("FontSelect"),
    QStringLiteral("HeadBackColor"),
    QStringLiteral("HeadBrightColor"),
    QStringLiteral("HeadShadowColor"),
    QStringLiteral("BackPicture"),
    QStringLiteral("BackFillStyle"),
    QStringLiteral("BackMoveStyle"),
};

platform::PicturePtr picture(QSize size, QColor colour)
{
    // A solid picture, so a loaded copy can be checked by its size and by the colour of any pixel.
    auto p = std::make_shared<platform::Picture>();
    p->image = QImage(size, QImage::Format_RGB32);
    p->image.fill(colour);
    return p;
}

// The stock program's main window stores only these for its grid.
PropertyBag programStore()
{
    // Font{} is written with an empty Variant as the default, so both fonts are in the bag and
    // Load takes them instead of the host's ambient font.
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Font"), Variant(platform::Font{}), Variant());
    bag.WriteProperty(QStringLiteral("FontSelect"), Variant(platform::Font{}), Variant());
    return bag;
}

// The font is a parameter because InitNew takes it from the host, while a loaded grid takes it
// from the bag. Colours are compared as the grid reports them, unresolved. IsKeyEvent, which Save
// never writes, and both picture surfaces are checked as well.
void verifyDefaults(const Tabulon& grid, const platform::Font& font)
{
    QCOMPARE(grid.SmallChange(), 1);
    QCOMPARE(grid.LargeChange(), 5);
    QVERIFY(!grid.Check());
    QCOMPARE(grid.CollAlpha(), 255);
    QCOMPARE(grid.BackColor(), 0x80000005u);
    QCOMPARE(grid.ForeColor(), 0x80000008u);
    QCOMPARE(grid.BackColorSelect(), 0x8000000Du);
    QCOMPARE(grid.ForeColorSelect(), 0x8000000Eu);
    QCOMPARE(grid.ForeColorHead(), 0x80000008u);
    QCOMPARE(grid.TableColor(), 0x8000000Au);
    QCOMPARE(grid.Rows(), 2);
    QCOMPARE(grid.Cols(), 2);
    QCOMPARE(grid.SelectItem(), 0);
    QCOMPARE(grid.SelectCol(), 0);
    QVERIFY(!grid.MultiSelect());
    QVERIFY(!grid.Edit());
    QVERIFY(!grid.PictureHead());
    QCOMPARE(grid.Font(), font);
    QCOMPARE(grid.FontSelect(), font);
    QCOMPARE(grid.HeadBackColor(), 0x8000000Fu);
    QCOMPARE(grid.HeadBrightColor(), 0x80000014u);
    QCOMPARE(grid.HeadShadowColor(), 0x80000010u);
    QVERIFY(!grid.BackPicture());
    QCOMPARE(grid.BackFillStyle(), int(tabulon::Tile_Image));
    QCOMPARE(grid.BackMoveStyle(), int(tabulon::Quiet_Move));
    QVERIFY(!grid.IsKeyEvent());
    QVERIFY(!grid.headPictureLoaded());
    QVERIFY(!grid.backPictureLoaded());
}

} // namespace

class TabulonSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::installChineseLocale(); }
    void initNewGivesDefaultsWithoutTables();
    void defaultsAreNotStored();
    void roundTripThroughTheStore();
    void programStoreGivesDefaultsAndATable();
    void rowsZeroLoadsWithoutTables();
    void selectItemLoadsWithoutSelection();
    void picturesLoadIntoTheirSurfaces();
    void emptyHeaderPictureIsNotLoaded();
    void tableBeyondMemoryLeavesAUsableGrid_data();
    void tableBeyondMemoryLeavesAUsableGrid();
    void hugeFontIsBounded_data();
    void hugeFontIsBounded();
    void fontBeyondALong_data();
    void fontBeyondALong();
    void wrongKindOfValueFailsTheLoad();
};

void TabulonSettingsTest::initNewGivesDefaultsWithoutTables()
{
    RecordingHost host;
    // A font other than Font{} proves the default comes from the host.
    host.ambientFont = platform::Font{QStringLiteral("黑体"), 10.5};
    Tabulon grid;
    grid.SetSite(&host);
    grid.InitNew();
    verifyDefaults(grid, host.ambientFont);
    // InitNew makes neither a table nor the main surface; the later tests get both from Load.
    QVERIFY(!grid.table().exists());
    QVERIFY(!grid.mainSurface().hasSurface());
    // Nothing counts as changed while the defaults are set up.
    QCOMPARE(host.changed, QStringList());
}

void TabulonSettingsTest::defaultsAreNotStored()
{
    RecordingHost host;
    Tabulon grid;
    grid.SetSite(&host);
    grid.InitNew();
    PropertyBag bag;
    grid.Save(bag);
    // A fresh grid saves no names at all.
    QCOMPARE(bag.names(), QStringList());
}

void TabulonSettingsTest::roundTripThroughTheStore()
{
    RecordingHost host;
    auto grid = loadedGrid(host);
    const platform::Font font{QStringLiteral("黑体"), 12.0, true, false, true};
    const platform::Font fontSelect{QStringLiteral("楷体"), 15.0, false, true};
    const auto head = picture(QSize(5, 3), Qt::blue);
    const auto back = picture(QSize(7, 4), Qt::green);
    // Every stored property is given a value other than its default, so each one must appear in
    // the bag.
    grid->setSmallChange(2);
    grid->setLargeChange(7);
    grid->setCheck(true);
    grid->setCollAlpha(128);
    grid->setBackColor(0x00102030);
    grid->setForeColor(0x00405060);
    grid->setBackColorSelect(0x80000002);
    grid->setForeColorSelect(0x00FFFFFF);
    grid->setForeColorHead(0x00010101);
    grid->setTableColor(0x00C0C0C0);
    grid->setCols(4);
    grid->setRows(6);
    grid->setSelectItem(3);
    grid->setSelectCol(2);
    grid->setMultiSelect(true);
    grid->setEdit(true);
    grid->setPictureHead(head);
    grid->setFont(font);
    grid->setFontSelect(fontSelect);
    grid->setHeadBackColor(0x00111111);
    grid->setHeadBrightColor(0x00222222);
    grid->setHeadShadowColor(0x00333333);
    grid->setBackPicture(back);
    grid->setBackFillStyle(tabulon::Drag_Image);
    grid->setBackMoveStyle(tabulon::Follow_Move);
    // These two are set only to show that Save leaves them out.
    grid->setTableMaxWidth(999);
    grid->setIsKeyEvent(true);

    PropertyBag bag;
    grid->Save(bag);
    // The names and their order must both match.
    QCOMPARE(bag.names(), kStoredNames);

    RecordingHost otherHost;
    auto copy = loadedGrid(otherHost, bag);
    // Loading reports no property changes to the new host.
    QCOMPARE(otherHost.changed, QStringList());
    QCOMPARE(copy->SmallChange(), 2);
    QCOMPARE(copy->LargeChange(), 7);
    QVERIFY(copy->Check());
    QCOMPARE(copy->CollAlpha(), 128);
    QCOMPARE(copy->BackColor(), 0x00102030u);
    QCOMPARE(copy->ForeColor(), 0x00405060u);
    QCOMPARE(copy->BackColorSelect(), 0x80000002u);
    QCOMPARE(copy->ForeColorSelect(), 0x00FFFFFFu);
    QCOMPARE(copy->ForeColorHead(), 0x00010101u);
    QCOMPARE(copy->TableColor(), 0x00C0C0C0u);
    QCOMPARE(copy->Rows(), 6);
    QCOMPARE(copy->Cols(), 4);
    QCOMPARE(copy->SelectItem(), 3);
    QCOMPARE(copy->SelectCol(), 2);
    QVERIFY(copy->MultiSelect());
    QVERIFY(copy->Edit());
    QCOMPARE(copy->PictureHead()->image, head->image);
    QCOMPARE(copy->Font(), font);
    QCOMPARE(copy->FontSelect(), fontSelect);
    QCOMPARE(copy->HeadBackColor(), 0x00111111u);
    QCOMPARE(copy->HeadBrightColor(), 0x00222222u);
    QCOMPARE(copy->HeadShadowColor(), 0x00333333u);
    QCOMPARE(copy->BackPicture()->image, back->image);
    QCOMPARE(copy->BackFillStyle(), int(tabulon::Drag_Image));
    QCOMPARE(copy->BackMoveStyle(), int(tabulon::Follow_Move));
    // Not stored.
    QCOMPARE(copy->TableMaxWidth(), 320);
    QVERIFY(!copy->IsKeyEvent());
    // What loading builds from them.
    QCOMPARE(copy->table().rowCount(), 6);
    QCOMPARE(copy->table().colCount(), 4);
    // The brush follows BackColor and the pen follows TableColor.
    QCOMPARE(copy->brushColor(), 0x00102030u);
    QCOMPARE(copy->penColor(), 0x00C0C0C0u);
    QCOMPARE(copy->mainSurface().BackColor(), 0x00102030u);
    QCOMPARE(copy->mainSurface().ForeColor(), 0x00405060u);
    QCOMPARE(copy->workSurface().BackColor(), 0x00102030u);
    QCOMPARE(copy->mainSurface().Font(), font);
    // The row is at least as tall as the time editor the grid creates.
    QVERIFY(copy->rowHeight() >= copy->timeText1()->height());
}

void TabulonSettingsTest::programStoreGivesDefaultsAndATable()
{
    RecordingHost host;
    // This ambient font loses to the Font{} the bag names explicitly.
    host.ambientFont = platform::Font{QStringLiteral("黑体"), 14.0};
    auto grid = loadedGrid(host, programStore());
    verifyDefaults(*grid, platform::Font{});
    QCOMPARE(host.changed, QStringList());
    // Loading leaves no current cell.
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentCol(), 0);
    // A 2 × 2 table of empty, hidden columns 120 wide.
    QCOMPARE(grid->table().rowCount(), 2);
    QCOMPARE(grid->table().colCount(), 2);
    for (int col = 1; col <= 2; ++col) {
        QCOMPARE(grid->table().column(col).width, 120);
        QVERIFY(!grid->table().column(col).visible);
        for (int row = 1; row <= 2; ++row)
            QVERIFY(grid->GetValue(row, col).isEmpty());
    }
    // 宋体 of 9 points draws 12 pixels high; the row is raised to the date editor's 22.
    QCOMPARE(grid->mainSurface().drawingFontHeight(), 12);
    QCOMPARE(grid->rowHeight(), 22);
    // Both surfaces are as large as the primary screen, whatever the widget's size.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(grid->mainSurface().image().size(), screen);
    QCOMPARE(grid->workSurface().image().size(), screen);
    // The main surface draws with 24 bits per pixel.
    QCOMPARE(grid->mainSurface().ColorBitSize(), 24);
    // The brush and pen hold resolved colours, unlike the properties, which keep the values as
    // given.
    QCOMPARE(grid->brushColor(), platform::resolveOleColor(0x80000005));
    QCOMPARE(grid->penColor(), platform::resolveOleColor(0x8000000A));
    // Loading does not paint: the surface is still its clear colour.
    QCOMPARE(grid->mainSurface().image().pixel(0, 0) & 0xFFFFFF, platform::toQRgb(0x80000005) & 0xFFFFFF);
}

void TabulonSettingsTest::rowsZeroLoadsWithoutTables()
{
    RecordingHost host;
    PropertyBag bag = programStore();
    // Zero rows makes Load skip the table but nothing else: the main surface and the row height
    // are still built.
    bag.WriteProperty(QStringLiteral("Rows"), Variant(std::int32_t{0}), Variant(std::int32_t{2}));
    auto grid = loadedGrid(host, bag);
    QCOMPARE(grid->Rows(), 0);
    QVERIFY(!grid->table().exists());
    QVERIFY(grid->mainSurface().hasSurface());
    QCOMPARE(grid->rowHeight(), 22);
    // Columns alone do not bring the table back. Once rows are non-zero too, both counts apply.
    grid->setCols(3);
    QVERIFY(!grid->table().exists());
    grid->setRows(2);
    QCOMPARE(grid->table().rowCount(), 2);
    QCOMPARE(grid->table().colCount(), 3);
}

void TabulonSettingsTest::selectItemLoadsWithoutSelection()
{
    RecordingHost host;
    PropertyBag bag = programStore();
    bag.WriteProperty(QStringLiteral("Rows"), Variant(std::int32_t{5}), Variant(std::int32_t{2}));
    // Both selection properties point inside the 5 × 2 table.
    bag.WriteProperty(QStringLiteral("SelectItem"), Variant(std::int32_t{3}), Variant(std::int32_t{0}));
    bag.WriteProperty(QStringLiteral("SelectCol"), Variant(std::int32_t{2}), Variant(std::int32_t{0}));
    auto grid = loadedGrid(host, bag);
    // Both values are kept, but they make no current cell and select no row.
    QCOMPARE(grid->SelectItem(), 3);
    QCOMPARE(grid->SelectCol(), 2);
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentCol(), 0);
    for (int row = 1; row <= 5; ++row)
        QVERIFY(!grid->GetSelect(row));
}

void TabulonSettingsTest::picturesLoadIntoTheirSurfaces()
{
    RecordingHost host;
    PropertyBag bag = programStore();
    // The two pictures differ in size and colour, so a mix-up between the surfaces would show.
    bag.WriteProperty(QStringLiteral("PictureHead"), Variant(picture(QSize(6, 2), Qt::red)), Variant());
    bag.WriteProperty(QStringLiteral("BackPicture"), Variant(picture(QSize(3, 9), Qt::yellow)), Variant());
    auto grid = loadedGrid(host, bag);
    QVERIFY(grid->headPictureLoaded());
    QVERIFY(grid->backPictureLoaded());
    QCOMPARE(grid->headPictureSurface().image().size(), QSize(6, 2));
    // In each picture the bottom-right pixel is checked against the colour it was filled with.
    QCOMPARE(grid->headPictureSurface().image().pixelColor(5, 1), QColor(Qt::red));
    QCOMPARE(grid->backPictureSurface().image().size(), QSize(3, 9));
    QCOMPARE(grid->backPictureSurface().image().pixelColor(2, 8), QColor(Qt::yellow));
}

void TabulonSettingsTest::emptyHeaderPictureIsNotLoaded()
{
    // A picture object without an image cannot be drawn; the grid keeps its header fill.
    RecordingHost host;
    PropertyBag bag = programStore();
    bag.WriteProperty(QStringLiteral("PictureHead"), Variant(std::make_shared<const platform::Picture>()), Variant());
    auto grid = loadedGrid(host, bag);
    // The property still holds the empty picture object, though nothing was loaded from it.
    QVERIFY(grid->PictureHead());
    QVERIFY(!grid->headPictureLoaded());
    // Saved again, it is the default and is not stored.
    PropertyBag saved;
    grid->Save(saved);
    QVERIFY(!saved.contains(QStringLiteral("PictureHead")));
}

void TabulonSettingsTest::tableBeyondMemoryLeavesAUsableGrid_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    // A table that fits the machine's memory but not what is free now, and the largest counts.
    const std::uint64_t available = availableMemoryBytes();
    // If this check fails it ends the data function, and neither row is added.
    QVERIFY(available > 0);
    // The row count is available / 17 / 1000 + 1 for 1000 columns. The + 1 keeps at least one row,
    // and the INT_MAX cap keeps the conversion to int in range.
    QTest::newRow("available memory") << int(std::min<std::uint64_t>(available / 17 / 1000 + 1, INT_MAX)) << 1000;
    // INT_MAX by INT_MAX cells fits no memory at all.
    QTest::newRow("largest counts") << INT_MAX << INT_MAX;
}

void TabulonSettingsTest::tableBeyondMemoryLeavesAUsableGrid()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    RecordingHost host;
    PropertyBag bag = programStore();
    bag.WriteProperty(QStringLiteral("Rows"), Variant(std::int32_t{rows}), Variant(std::int32_t{2}));
    bag.WriteProperty(QStringLiteral("Cols"), Variant(std::int32_t{cols}), Variant(std::int32_t{2}));
    auto grid = loadedGrid(host, bag);
    // A refused table leaves no table and both counts at 0, not the requested counts.
    QVERIFY(!grid->table().exists());
    QCOMPARE(grid->Rows(), 0);
    QCOMPARE(grid->Cols(), 0);
    // The rest of the load went on.
    QCOMPARE(grid->rowHeight(), 22);
    QVERIFY(grid->mainSurface().hasSurface());
    // A cell outside the counts is out of range, quietly.
    QCOMPARE(errorOf([&] { grid->SetValue(1, 1, Variant(1.0)); }), std::nullopt);
    QVERIFY(!grid->table().exists());

    // The host fills it as a new grid.
    grid->setCols(3);
    grid->setRows(2);
    grid->SetValue(2, 3, Variant(QStringLiteral("留")));
    QCOMPARE(grid->GetValue(2, 3).toText(), QStringLiteral("留"));
}

void TabulonSettingsTest::hugeFontIsBounded_data()
{
    QTest::addColumn<bool>("fromStore");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("cellHeight");
    // The pixel-size search used to grow for ever once Qt's metrics stopped growing.
    QTest::newRow("store, 16000 points") << true << 16000.0 << 20800;
    QTest::newRow("property, 16000 points") << false << 16000.0 << 20800;
    QTest::newRow("store, a billion points") << true << 1e9 << 1300000000;
}

void TabulonSettingsTest::hugeFontIsBounded()
{
    QFETCH(bool, fromStore);
    QFETCH(double, points);
    QFETCH(int, cellHeight);
    const platform::Font huge{QStringLiteral("宋体"), points};
    // The timer covers the load, any font change and the paint, which together must finish within
    // 20 seconds.
    QElapsedTimer timer;
    timer.start();
    RecordingHost host;
    PropertyBag bag = programStore();
    // The font comes either from the bag at Load or from setFont afterwards, and both must give
    // the same result.
    if (fromStore)
        bag.WriteProperty(QStringLiteral("Font"), Variant(huge), Variant());
    auto grid = loadedGrid(host, bag);
    if (!fromStore)
        grid->setFont(huge);
    QCOMPARE(grid->Font(), huge);
    QCOMPARE(grid->mainSurface().drawingFontHeight(), cellHeight);
    // The measured line of one character is above 16384 pixels yet no taller than the cell height.
    const int line = grid->mainSurface().GetTextHeight(QStringLiteral("国"), false);
    QVERIFY2(line > 16384 && line <= cellHeight, qPrintable(QString::number(line)));
    // The row is the line plus 6 pixels.
    QCOMPARE(grid->rowHeight(), line + 6);
    // The grid paints its one tall row.
    grid->resize(300, 200);
    // A value in row 2 of the default table gives the paint something to draw in the tall row.
    grid->SetValue(2, 1, Variant(QStringLiteral("国")));
    grid->Refresh();
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

void TabulonSettingsTest::fontBeyondALong_data()
{
    QTest::addColumn<double>("points");
    // 1651910499 × 1.3 is just above 2147483648, so the cell height would not fit a 32-bit long.
    QTest::newRow("2^31 pixels of cell height") << 1651910499.0;
    // Found by fuzzing the store: a size that is no number.
    QTest::newRow("not a number") << std::nan("");
}

void TabulonSettingsTest::fontBeyondALong()
{
    // No drawing font can be made of these.
    QFETCH(double, points);
    const platform::Font beyond{QStringLiteral("宋体"), points};
    RecordingHost host;

    // From the store the grid loads without a main surface, as without a drawing library,
    // and draws nothing.
    PropertyBag bag = programStore();
    bag.WriteProperty(QStringLiteral("Font"), Variant(beyond), Variant());
    auto stored = loadedGrid(host, bag);
    // The stored size is kept as given, though no drawing font was made from it.
    QCOMPARE(stored->Font().size, beyond.size);
    // Only the main surface is missing. The work surface, the 2 × 2 table and the 22-pixel row are
    // built as usual.
    QVERIFY(!stored->mainSurface().hasSurface());
    QVERIFY(stored->workSurface().hasSurface());
    QCOMPARE(stored->table().rowCount(), 2);
    QCOMPARE(stored->rowHeight(), 22);

    // Through the property: Overflow, and the grid keeps its font and row height.
    auto grid = loadedGrid(host);
    // setFont raises Overflow instead and leaves the previous Font{} and its 12-pixel drawing
    // height in place.
    QCOMPARE(errorOf([&] { grid->setFont(beyond); }), platform::ErrorKind::Overflow);
    QCOMPARE(grid->Font(), platform::Font{});
    QCOMPARE(grid->mainSurface().drawingFontHeight(), 12);
    QCOMPARE(grid->rowHeight(), 22);
}

void TabulonSettingsTest::wrongKindOfValueFailsTheLoad()
{
    RecordingHost host;
    PropertyBag bag = programStore();
    // Font holds a 32-bit integer instead of a font.
    bag.WriteProperty(QStringLiteral("Font"), Variant(std::int32_t{7}), Variant());
    Tabulon grid;
    grid.SetSite(&host);
    // The error comes from Load itself, and the grid is not examined afterwards.
    QCOMPARE(errorOf([&] { grid.Load(bag); }), platform::ErrorKind::TypeMismatch);
}

QTEST_MAIN(TabulonSettingsTest)
#include "tst_tabulonsettings.moc"
