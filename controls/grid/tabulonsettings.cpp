#include "controls/grid/tabulon.h"

#include "controls/datetime/timetext.h"
#include "platform/automationerror.h"
#include "platform/propertybag.h"

#include <QGuiApplication>
#include <QScreen>

using platform::OleColor;
using platform::Variant;

namespace tabulon {

namespace {

// Stored defaults of the settings that have fixed ones.
constexpr std::int32_t kSmallChange = 1;
constexpr std::int32_t kLargeChange = 5;
constexpr std::int32_t kCollAlpha = 255;
constexpr OleColor kBackColor = 0x80000005;
constexpr OleColor kForeColor = 0x80000008;
constexpr OleColor kBackColorSelect = 0x8000000D;
constexpr OleColor kForeColorSelect = 0x8000000E;
constexpr OleColor kForeColorHead = 0x80000008;
constexpr OleColor kTableColor = 0x8000000A;
constexpr std::int32_t kRows = 2;
constexpr std::int32_t kCols = 2;
constexpr OleColor kHeadBackColor = 0x8000000F;
constexpr OleColor kHeadBrightColor = 0x80000014;
constexpr OleColor kHeadShadowColor = 0x80000010;

// Colours are stored as Long values: the same 32 bits.
Variant colourValue(OleColor colour)
{
    return Variant(static_cast<std::int32_t>(colour));
}

OleColor readColour(const platform::PropertyBag& bag, const char* name, OleColor fallback)
{
    return static_cast<OleColor>(bag.ReadProperty(QLatin1String(name), colourValue(fallback)).toInt32());
}

std::int32_t readLong(const platform::PropertyBag& bag, const char* name, std::int32_t fallback)
{
    return bag.ReadProperty(QLatin1String(name), Variant(fallback)).toInt32();
}

bool readBoolean(const platform::PropertyBag& bag, const char* name)
{
    return bag.ReadProperty(QLatin1String(name), Variant(false)).toBool();
}

Variant noPicture()
{
    return Variant(platform::PicturePtr());
}

// The stored default of "PictureHead": a picture object without an image.
Variant emptyPicture()
{
    return Variant(std::make_shared<const platform::Picture>());
}

QSize screenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace

void Tabulon::InitNew()
{
    smallChange_ = kSmallChange;
    largeChange_ = kLargeChange;
    check_ = false;
    backColor_ = kBackColor;
    foreColor_ = kForeColor;
    backColorSelect_ = kBackColorSelect;
    foreColorSelect_ = kForeColorSelect;
    foreColorHead_ = kForeColorHead;
    tableColor_ = kTableColor;
    collAlpha_ = kCollAlpha;
    // Counts only: the tables, surfaces, row height, brush and pen come with loading.
    rows_ = kRows;
    cols_ = kCols;
    selectItem_ = 0;
    selectCol_ = 0;
    multiSelect_ = false;
    edit_ = false;
    headBackColor_ = kHeadBackColor;
    headBrightColor_ = kHeadBrightColor;
    headShadowColor_ = kHeadShadowColor;
    backFillStyle_ = Tile_Image;
    backMoveStyle_ = Quiet_Move;
    isKeyEvent_ = false;
    font_ = AmbientFont();
    fontSelect_ = AmbientFont();
    backPicture_.reset();
    pictureHead_.reset();
    headPictureLoaded_ = false;
    backPictureLoaded_ = false;
}

void Tabulon::Save(platform::PropertyBag& bag)
{
    bag.WriteProperty(QStringLiteral("SmallChange"), Variant(smallChange_), Variant(kSmallChange));
    bag.WriteProperty(QStringLiteral("LargeChange"), Variant(largeChange_), Variant(kLargeChange));
    bag.WriteProperty(QStringLiteral("Check"), Variant(check_), Variant(false));
    bag.WriteProperty(QStringLiteral("CollAlpha"), Variant(collAlpha_), Variant(kCollAlpha));
    bag.WriteProperty(QStringLiteral("BackColor"), colourValue(backColor_), colourValue(kBackColor));
    bag.WriteProperty(QStringLiteral("ForeColor"), colourValue(foreColor_), colourValue(kForeColor));
    bag.WriteProperty(QStringLiteral("BackColorSelect"), colourValue(backColorSelect_), colourValue(kBackColorSelect));
    bag.WriteProperty(QStringLiteral("ForeColorSelect"), colourValue(foreColorSelect_), colourValue(kForeColorSelect));
    bag.WriteProperty(QStringLiteral("ForeColorHead"), colourValue(foreColorHead_), colourValue(kForeColorHead));
    bag.WriteProperty(QStringLiteral("TableColor"), colourValue(tableColor_), colourValue(kTableColor));
    bag.WriteProperty(QStringLiteral("Rows"), Variant(rows_), Variant(kRows));
    bag.WriteProperty(QStringLiteral("Cols"), Variant(cols_), Variant(kCols));
    bag.WriteProperty(QStringLiteral("SelectItem"), Variant(selectItem_), Variant(std::int32_t{0}));
    bag.WriteProperty(QStringLiteral("SelectCol"), Variant(selectCol_), Variant(std::int32_t{0}));
    bag.WriteProperty(QStringLiteral("MultiSelect"), Variant(multiSelect_), Variant(false));
    bag.WriteProperty(QStringLiteral("Edit"), Variant(edit_), Variant(false));
    // No header picture is written as the empty picture, so that it equals the default
    // and is not stored; reading the missing value back gives none again.
    bag.WriteProperty(QStringLiteral("PictureHead"), pictureHead_ ? Variant(pictureHead_) : emptyPicture(),
                      emptyPicture());
    bag.WriteProperty(QStringLiteral("Font"), Variant(font_), Variant(AmbientFont()));
    bag.WriteProperty(QStringLiteral("FontSelect"), Variant(fontSelect_), Variant(AmbientFont()));
    bag.WriteProperty(QStringLiteral("HeadBackColor"), colourValue(headBackColor_), colourValue(kHeadBackColor));
    bag.WriteProperty(QStringLiteral("HeadBrightColor"), colourValue(headBrightColor_), colourValue(kHeadBrightColor));
    bag.WriteProperty(QStringLiteral("HeadShadowColor"), colourValue(headShadowColor_), colourValue(kHeadShadowColor));
    bag.WriteProperty(QStringLiteral("BackPicture"), Variant(backPicture_), noPicture());
    bag.WriteProperty(QStringLiteral("BackFillStyle"), Variant(backFillStyle_), Variant(std::int32_t{Tile_Image}));
    bag.WriteProperty(QStringLiteral("BackMoveStyle"), Variant(backMoveStyle_), Variant(std::int32_t{Quiet_Move}));
}

void Tabulon::Load(platform::PropertyBag& bag)
{
    // 1. Every value as it comes: no setter runs and nothing is reported changed.
    smallChange_ = readLong(bag, "SmallChange", kSmallChange);
    largeChange_ = readLong(bag, "LargeChange", kLargeChange);
    check_ = readBoolean(bag, "Check");
    collAlpha_ = readLong(bag, "CollAlpha", kCollAlpha);
    backColor_ = readColour(bag, "BackColor", kBackColor);
    foreColor_ = readColour(bag, "ForeColor", kForeColor);
    backColorSelect_ = readColour(bag, "BackColorSelect", kBackColorSelect);
    foreColorSelect_ = readColour(bag, "ForeColorSelect", kForeColorSelect);
    foreColorHead_ = readColour(bag, "ForeColorHead", kForeColorHead);
    tableColor_ = readColour(bag, "TableColor", kTableColor);
    rows_ = readLong(bag, "Rows", kRows);
    cols_ = readLong(bag, "Cols", kCols);
    selectItem_ = readLong(bag, "SelectItem", 0);
    selectCol_ = readLong(bag, "SelectCol", 0);
    multiSelect_ = readBoolean(bag, "MultiSelect");
    edit_ = readBoolean(bag, "Edit");
    backFillStyle_ = readLong(bag, "BackFillStyle", Tile_Image);
    backMoveStyle_ = readLong(bag, "BackMoveStyle", Quiet_Move);
    backPicture_ = bag.ReadProperty(QStringLiteral("BackPicture"), noPicture()).toPicture();
    pictureHead_ = bag.ReadProperty(QStringLiteral("PictureHead"), noPicture()).toPicture();
    font_ = bag.ReadProperty(QStringLiteral("Font"), Variant(AmbientFont())).toFont();
    fontSelect_ = bag.ReadProperty(QStringLiteral("FontSelect"), Variant(AmbientFont())).toFont();
    headBackColor_ = readColour(bag, "HeadBackColor", kHeadBackColor);
    headBrightColor_ = readColour(bag, "HeadBrightColor", kHeadBrightColor);
    headShadowColor_ = readColour(bag, "HeadShadowColor", kHeadShadowColor);
    currentRow_ = 0;
    currentCol_ = 0;

    // 2. The tables, as setting Rows builds them. A table beyond what the machine can hold
    // now is refused and the load goes on with none and both counts 0, as after Clear:
    // the host can then set Cols and Rows as for a new grid, where counts that still asked
    // for the refused table would make every later Cols or Rows refused as well.
    table_.clear();
    if (rows_ >= 1 && cols_ >= 1) {
        try {
            table_.resize(rows_, cols_);
        } catch (const platform::AutomationError&) {
            rows_ = 0;
            cols_ = 0;
        }
    }

    // 3. Pictures. One that holds no image cannot be drawn, so it does not count as loaded.
    headPictureLoaded_ = pictureHead_ && headPictureSurface_.LoadImage(pictureHead_, nullptr);
    backPictureLoaded_ = backPicture_ && backPictureSurface_.LoadImage(backPicture_, nullptr);

    // 4.
    isKeyEvent_ = false;

    // 5, 6. The main and work surfaces, as large as the screen so that resizing the
    // control never needs new ones.
    mainSurface_.setFont(font_);
    mainSurface_.setForeColor(foreColor_);
    mainSurface_.setBackColor(backColor_);
    workSurface_.setBackColor(backColor_);
    const QSize screen = screenPixels();
    mainSurface_.CreateScene(nullptr, screen.width(), screen.height(), 24);
    workSurface_.CreateScene(nullptr, screen.width(), screen.height(), 24);

    // 7. Rows at least as high as the date editor.
    measureRowHeight();
    if (rowHeight_ < timeText1_->height())
        rowHeight_ = timeText1_->height();

    // 8. The main surface's brush and pen.
    brushColor_ = platform::resolveOleColor(backColor_);
    penColor_ = platform::resolveOleColor(tableColor_);
}

} // namespace tabulon
