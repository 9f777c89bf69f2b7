#include "controls/surface/gdiplusclass.h"

#include "platform/automationerror.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabulon {

namespace {

constexpr QRgb kOpaque = 0xFF000000u;

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

bool isSupportedDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Height of `text` laid out in a box `width` wide; the same measure the text drawing uses.
int textBlockHeight(const QFont& font, int width, const QString& text, bool wordBreak)
{
    const QFontMetrics metrics(font);
    return metrics.boundingRect(QRect(0, 0, width, 0), wordBreak ? Qt::TextWordWrap : 0, text).height();
}

// Qt's font metrics grow with the pixel size only up to a little above this; beyond it
// they stop growing and then overflow, so no larger size can be told apart by its height.
constexpr int kLargestPixelSize = 16384;

// The pixel size whose line height is the largest not above `cellHeight` (1 when even
// that is taller), at most kLargestPixelSize. Qt sizes fonts by their em, the platform's
// logical font by its cell (em plus internal leading). The line height grows with the
// pixel size and is at least the pixel size, so a bisection of 1..cellHeight finds it in a
// few measurements however large the font.
int pixelSizeForCellHeight(QFont font, int cellHeight)
{
    static const QString sample = QStringLiteral("国");
    auto lineHeight = [&font](int pixels) {
        font.setPixelSize(pixels);
        return textBlockHeight(font, 1000, sample, false);
    };
    int fits = 1; // the answer lies in fits..tooTall - 1
    int tooTall = std::min(cellHeight, kLargestPixelSize) + 1;
    while (tooTall - fits > 1) {
        const int middle = fits + (tooTall - fits) / 2;
        if (lineHeight(middle) <= cellHeight)
            fits = middle;
        else
            tooTall = middle;
    }
    return fits;
}

// The drawing font's cell height: points × 1.3, rounded. A size beyond a Long raises
// Overflow, as the logical font's height field would.
int cellHeightOf(const platform::Font& font)
{
    return platform::roundToInt32(font.size * 1.3);
}

Qt::PenStyle penStyle(int lineStyle)
{
    switch (lineStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine; // 0 solid, 6 inside frame (the same for one-pixel pens)
    }
}

// src × a / 255 + dst × (255 − a) / 255 per channel, rounded: with t the sum of the two
// products, (t + t / 256 + 128) / 256. Two channels per multiply.
inline QRgb blendPixel(QRgb src, QRgb dst, unsigned a)
{
    const unsigned b = 255 - a;
    unsigned redBlue = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * b;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    unsigned green = ((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * b;
    green = ((green + (green >> 8) + 0x80u) >> 8) & 0xFFu;
    return kOpaque | redBlue | (green << 8);
}

// The same sums, eight channels at a time where the processor offers it: a full-screen
// translucent fill is the largest single cost of the grid's painting.
void blendRow(QRgb* dst, const QRgb* src, int count, unsigned a)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i srcWeight = _mm_set1_epi16(static_cast<short>(a));
    const __m128i dstWeight = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    auto mix = [&](__m128i s, __m128i d) {
        // Each sum is at most 255 × 255, so the unsigned 16-bit lanes never overflow.
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, srcWeight), _mm_mullo_epi16(d, dstWeight));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i low = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    for (; i < count; ++i)
        dst[i] = blendPixel(src[i], dst[i], a);
}

// The style's check-box frames, drawn once per style and palette and then only copied.
const QImage& checkBoxGlyph(bool ticked)
{
    struct Cache {
        const QStyle* style = nullptr;
        qint64 paletteKey = 0;
        QImage glyphs[2];
    };
    static Cache cache;
    QStyle* style = QApplication::style();
    const QPalette palette = QApplication::palette();
    if (cache.style != style || cache.paletteKey != palette.cacheKey()) {
        cache.style = style;
        cache.paletteKey = palette.cacheKey();
        for (int on = 0; on < 2; ++on) {
            QImage glyph(GDIPlusClass::kCheckBoxSize, GDIPlusClass::kCheckBoxSize, QImage::Format_ARGB32_Premultiplied);
            glyph.fill(Qt::transparent);
            QPainter painter(&glyph);
            QStyleOptionButton option;
            option.rect = glyph.rect();
            option.palette = palette;
            option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, nullptr);
            cache.glyphs[on] = glyph;
        }
    }
    return cache.glyphs[ticked ? 1 : 0];
}

} // namespace

GDIPlusClass::GDIPlusClass()
{
    // Drawing text and images needs the GUI application; without one the surface cannot start.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        platform::showMessage(nullptr,
                              QStringLiteral("程序中 GDIPlusClass 初始化 GDIPlus 失败，可能你的系统不支持 GDI+ 技术。"),
                              QStringLiteral("提示"), platform::MessageIcon::Information);
        return;
    }
    started_ = true;
    resetScene();
}

GDIPlusClass::~GDIPlusClass()
{
    CloseScene();
}

void GDIPlusClass::resetScene()
{
    if (painter_.isActive())
        painter_.end();
    image_ = QImage();
    clearBuffer_ = {};
    hWnd_ = nullptr;
    sWidth_ = 0;
    sHeight_ = 0;
}

void GDIPlusClass::CloseScene()
{
    if (started_)
        resetScene();
}

bool GDIPlusClass::CreateScene(QWidget* linkHwnd, int sceneWidth, int sceneHeight, int colorBit)
{
    if (!started_)
        return false;
    if (!keepOnCreate_)
        CloseScene();
    keepOnCreate_ = false;

    if (colorBit != 0) {
        colorBitSize_ = colorBit;
        colorByteSize_ = platform::roundToInt32(colorBit / 8.0);
    } else {
        colorBitSize_ = defaultBytes_ * 8;
        colorByteSize_ = defaultBytes_;
    }
    if (sceneWidth != 0)
        sWidth_ = sceneWidth;
    else if (sWidth_ == 0)
        sWidth_ = screenSize().width();
    if (sceneHeight != 0)
        sHeight_ = sceneHeight;
    else if (sHeight_ == 0)
        sHeight_ = screenSize().height();
    // The drawing font is built last; one too large to be drawn fails before anything is made.
    try {
        cellHeightOf(font_);
    } catch (const platform::AutomationError&) {
        resetScene();
        return false;
    }

    qint64 widthBytes = static_cast<qint64>(sWidth_) * colorByteSize_;
    if (widthBytes % 2 != 0)
        ++widthBytes;
    const qint64 totalBytes = widthBytes * sHeight_;
    if (widthBytes < INT_MIN || widthBytes > INT_MAX || totalBytes < INT_MIN || totalBytes > INT_MAX) {
        resetScene();
        return false;
    }
    bitmapWidthSize_ = static_cast<int>(widthBytes);
    bitmapSize_ = static_cast<int>(totalBytes);
    hWnd_ = linkHwnd;

    if (!isSupportedDepth(colorBitSize_) || sWidth_ <= 0 || sHeight_ <= 0) {
        resetScene();
        return false;
    }
    image_ = QImage(sWidth_, sHeight_, QImage::Format_RGB32);
    if (image_.isNull()) {
        resetScene();
        return false;
    }
    try {
        clearBuffer_.resize(static_cast<std::size_t>(sWidth_) * static_cast<std::size_t>(sHeight_));
    } catch (const std::bad_alloc&) {
        resetScene();
        return false;
    }
    fillClearBuffer();
    Cls();
    painter_.begin(&image_);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setPen(QColor::fromRgb(platform::toQRgb(foreColor_)));
    buildDrawingFont();
    return true;
}

void GDIPlusClass::fillClearBuffer()
{
    std::fill(clearBuffer_.begin(), clearBuffer_.end(), kOpaque | platform::toQRgb(backColor_));
}

void GDIPlusClass::Cls()
{
    if (!hasSurface())
        return;
    std::memcpy(image_.bits(), clearBuffer_.data(), static_cast<std::size_t>(image_.sizeInBytes()));
}

bool GDIPlusClass::LoadImage(const platform::PicturePtr& picture, QWidget* linkHwnd)
{
    if (!started_)
        return false;
    CloseScene();
    if (linkHwnd)
        hWnd_ = linkHwnd;
    if (!picture || picture->image.isNull())
        return false;
    sWidth_ = picture->image.width();
    sHeight_ = picture->image.height();
    keepOnCreate_ = true;
    if (!CreateScene(hWnd_, sWidth_, sHeight_, 24)) {
        CloseScene();
        return false;
    }
    painter_.drawImage(QRect(0, 0, sWidth_, sHeight_), picture->image);
    return true;
}

void GDIPlusClass::setFont(const platform::Font& font)
{
    // A font that cannot be drawn is refused before anything changes.
    if (hasSurface())
        cellHeightOf(font);
    font_ = font;
    if (hasSurface())
        buildDrawingFont();
}

void GDIPlusClass::buildDrawingFont()
{
    drawingFontHeight_ = cellHeightOf(font_);
    QFont font(font_.name);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(font_.italic);
    font.setUnderline(font_.underline);
    font.setStrikeOut(font_.strikethrough);
    font.setPixelSize(pixelSizeForCellHeight(font, drawingFontHeight_));
    drawingFont_ = font;
    painter_.setFont(drawingFont_);
}

void GDIPlusClass::setForeColor(platform::OleColor colour)
{
    foreColor_ = platform::resolveOleColor(colour);
    if (hasSurface())
        painter_.setPen(QColor::fromRgb(platform::toQRgb(foreColor_)));
}

void GDIPlusClass::setBackColor(platform::OleColor colour)
{
    const platform::OleColor resolved = platform::resolveOleColor(colour);
    if (resolved == backColor_)
        return;
    backColor_ = resolved;
    if (hasSurface())
        fillClearBuffer();
}

void GDIPlusClass::fillPixels(int left, int top, int right, int bottom, QRgb colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width());
    bottom = std::min(bottom, image_.height());
    if (left >= right || top >= bottom)
        return;
    QRgb* base = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / 4;
    for (int y = top; y < bottom; ++y)
        std::fill_n(base + y * stride + left, right - left, colour);
}

void GDIPlusClass::plotLine(int x1, int y1, int x2, int y2, QRgb colour, int lineStyle)
{
    const Qt::PenStyle style = penStyle(lineStyle);
    if (style == Qt::NoPen || (x1 == x2 && y1 == y2))
        return;
    if (style == Qt::SolidLine && y1 == y2) {
        if (x1 < x2)
            fillPixels(x1, y1, x2, y1 + 1, colour);
        else
            fillPixels(x2 + 1, y1, x1 + 1, y1 + 1, colour);
        return;
    }
    if (style == Qt::SolidLine && x1 == x2) {
        if (y1 < y2)
            fillPixels(x1, y1, x1 + 1, y2, colour);
        else
            fillPixels(x1, y2 + 1, x1 + 1, y1 + 1, colour);
        return;
    }
    // A flat-capped one-pixel pen leaves out the end point, as the line modes require.
    const QPen previous = painter_.pen();
    QPen pen(QColor::fromRgb(colour), 1, style, Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(x1, y1, x2, y2);
    painter_.setPen(previous);
}

void GDIPlusClass::DrawLine(int x1, int y1, int x2, int y2, platform::OleColor lineColor, platform::OleColor backColor,
                            int lineMode, int lineStyle, int alpha)
{
    if (!hasSurface() || alpha != 100)
        return;
    const QRgb line = kOpaque | platform::toQRgb(lineColor);
    auto outline = [&](int left, int top, int right, int bottom) {
        plotLine(left, top, right, top, line, lineStyle);
        plotLine(right, top, right, bottom, line, lineStyle);
        plotLine(right, bottom, left, bottom, line, lineStyle);
        plotLine(left, bottom, left, top, line, lineStyle);
    };
    switch (lineMode) {
    case 0: plotLine(x1, y1, x2, y2, line, lineStyle); break;
    case 1: outline(x1, y1, x2, y2); break;
    case 2:
        fillPixels(x1, y1, x2, y2, kOpaque | platform::toQRgb(backColor));
        outline(x1, y1, x2 - 1, y2 - 1);
        break;
    default: break;
    }
}

int GDIPlusClass::GetTextHeight(const QString& text, bool isWordBreak) const
{
    if (!hasSurface())
        return 0;
    // Measured as the platform's ANSI text call would see it.
    const QString ansi = platform::fromAnsi(platform::toAnsi(text));
    return textBlockHeight(drawingFont_, screenSize().width(), ansi, isWordBreak);
}

void GDIPlusClass::BlendFrom(const GDIPlusClass& from, const QRect& source, const QRect& target, int opacity)
{
    if (!hasSurface() || !from.hasSurface() || opacity <= 0 || source.isEmpty() || target.isEmpty())
        return;
    const unsigned alpha = static_cast<unsigned>(std::min(opacity, 255));
    const QRect src = source & from.image_.rect();
    if (src.isEmpty())
        return;
    const bool stretched = source.size() != target.size();

    // Target pixels whose source pixel lies inside the source surface.
    QRect area = target & image_.rect();
    if (!stretched)
        area &= src.translated(target.topLeft() - source.topLeft());
    if (area.isEmpty())
        return;

    // Nearest source pixel of each target column and row, sampled at pixel centres.
    auto sourceColumn = [&](int x) {
        return source.left() +
               static_cast<int>((2 * qint64(x - target.left()) + 1) * source.width() / (2 * qint64(target.width())));
    };
    auto sourceRow = [&](int y) {
        return source.top() +
               static_cast<int>((2 * qint64(y - target.top()) + 1) * source.height() / (2 * qint64(target.height())));
    };

    QRgb* dstBase = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype dstStride = image_.bytesPerLine() / 4;
    const QRgb* srcBase = reinterpret_cast<const QRgb*>(from.image_.constBits());
    const qsizetype srcStride = from.image_.bytesPerLine() / 4;
    const int width = area.width();

    if (!stretched) {
        const int dx = source.left() - target.left();
        const int dy = source.top() - target.top();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            QRgb* dst = dstBase + y * dstStride + area.left();
            const QRgb* srcRow = srcBase + (y + dy) * srcStride + area.left() + dx;
            if (alpha == 255)
                std::memmove(dst, srcRow, static_cast<std::size_t>(width) * sizeof(QRgb));
            else
                blendRow(dst, srcRow, width, alpha);
        }
        return;
    }

    stretchColumns_.resize(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i)
        stretchColumns_[static_cast<std::size_t>(i)] = sourceColumn(area.left() + i);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int sy = sourceRow(y);
        if (sy < src.top() || sy > src.bottom())
            continue;
        QRgb* dst = dstBase + y * dstStride + area.left();
        const QRgb* srcRow = srcBase + sy * srcStride;
        for (int i = 0; i < width; ++i) {
            const int sx = stretchColumns_[static_cast<std::size_t>(i)];
            if (sx < src.left() || sx > src.right())
                continue;
            dst[i] = alpha == 255 ? srcRow[sx] : blendPixel(srcRow[sx], dst[i], alpha);
        }
    }
}

void GDIPlusClass::StretchFrom(const GDIPlusClass& picture, const QRect& target)
{
    BlendFrom(picture, picture.image_.rect(), target, 255);
}

void GDIPlusClass::TileFrom(const GDIPlusClass& picture, const QRect& area)
{
    if (!hasSurface() || !picture.hasSurface())
        return;
    const QRect clipped = area & image_.rect();
    if (clipped.isEmpty())
        return;
    const int tileWidth = picture.image_.width();
    const int tileHeight = picture.image_.height();
    QRgb* dstBase = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype dstStride = image_.bytesPerLine() / 4;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const QRgb* tileRow = reinterpret_cast<const QRgb*>(picture.image_.constScanLine(y % tileHeight));
        QRgb* dst = dstBase + y * dstStride;
        int x = clipped.left();
        while (x <= clipped.right()) {
            const int tx = x % tileWidth;
            const int run = std::min(tileWidth - tx, clipped.right() + 1 - x);
            std::memcpy(dst + x, tileRow + tx, static_cast<std::size_t>(run) * sizeof(QRgb));
            x += run;
        }
    }
}

void GDIPlusClass::DrawText(const QRect& rect, const QString& text, Qt::Alignment horizontal, platform::OleColor colour)
{
    if (!hasSurface() || text.isEmpty() || rect.isEmpty())
        return;
    const QPen previous = painter_.pen();
    painter_.setPen(QColor::fromRgb(platform::toQRgb(colour)));
    // Without Qt::TextDontClip the painter clips to the rectangle whenever the text overflows.
    painter_.drawText(
        rect, static_cast<int>(Qt::TextSingleLine | Qt::AlignVCenter | (horizontal & Qt::AlignHorizontal_Mask)), text);
    painter_.setPen(previous);
}

QSize GDIPlusClass::TextSize(const QString& text) const
{
    if (!hasSurface())
        return {};
    return QFontMetrics(drawingFont_).size(Qt::TextSingleLine, text);
}

void GDIPlusClass::DrawFocusRect(const QRect& rect)
{
    if (!hasSurface() || rect.isEmpty())
        return;
    QRgb* base = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / 4;
    const QRect bounds = image_.rect();
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) == 0 && bounds.contains(x, y))
            base[y * stride + x] ^= 0x00FFFFFFu;
    };
    // Each outline pixel exactly once, so the pattern is its own inverse.
    for (int x = rect.left(); x <= rect.right(); ++x) {
        invert(x, rect.top());
        if (rect.bottom() != rect.top())
            invert(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        invert(rect.left(), y);
        if (rect.right() != rect.left())
            invert(rect.right(), y);
    }
}

void GDIPlusClass::DrawCheckBox(const QPoint& topLeft, bool ticked)
{
    // The style belongs to the widgets application; a bare GUI application has none.
    if (!hasSurface() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    painter_.drawImage(topLeft, checkBoxGlyph(ticked));
}

} // namespace tabulon
