#include "controls/grid/tabulon.h"

#include "platform/automationerror.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using platform::AutomationError;
using platform::ErrorKind;
using platform::OleColor;

namespace tabulon {

namespace {

// Opacity of the selection band.
constexpr int kBandOpacity = 60;
// The work rectangle of a check cell is one pixel wider than the column, so that its
// right outline falls on the first cell's left edge.
constexpr int kCheckCellWidth = Tabulon::kCheckColumnWidth + 1;
constexpr int kGlyph = GDIPlusClass::kCheckBoxSize;

// Content coordinates of far-away columns stay within what drawing can take.
int toCoordinate(std::int64_t value)
{
    constexpr std::int64_t limit = std::int64_t{1} << 30;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

QRect toQRect(const TabulonRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Offset of a 13-pixel glyph centred in `extent`: extent / 2 − 6.5, rounded half to even.
int glyphOffset(int extent)
{
    return platform::roundToInt32(extent / 2.0 - kGlyph / 2.0);
}

// A CheckType cell is ticked when its caption is a number whose integer part is 1.
bool captionTicks(const QString& caption)
{
    const std::optional<double> number = platform::parseNumber(caption);
    return number && std::floor(*number) == 1.0;
}

Qt::Alignment textAlignment(std::int32_t alignment, bool& drawn)
{
    drawn = true;
    switch (alignment) {
    case Left_Alignment: return Qt::AlignLeft;
    case Right_Alignment: return Qt::AlignRight;
    case Center_Alignment: return Qt::AlignHCenter;
    default: drawn = false; return Qt::AlignLeft;
    }
}

} // namespace

// Composes one picture of the grid on its main surface. Only the rows that are drawn and
// the columns that meet the client area are visited, so a picture costs the same for ten
// rows as for a million.
class TabulonPainter {
public:
    explicit TabulonPainter(Tabulon& grid);
    void paint();
    // Moves the picture and its hit rectangles up by `rows` rows (down for a negative
    // count), for a scroll position already moved by as much, and draws the row that
    // comes in.
    void scrollBy(int rows);
    // Draws the row at screen row `k` again over a cleared strip; its hit rectangles stay.
    void redrawRow(std::int64_t k);

private:
    void findColumns();
    // Fills the image rows top..bottom − 1 with the surface's clear colour, as Cls does.
    void clearStrip(int top, int bottom);
    void paintBackground();
    void paintRow(int top, std::int32_t row);
    void paintCheckCell(int left, int top, std::int32_t row);
    void paintBlock(const TabulonRect& rect, std::int32_t row, std::int32_t col);
    void paintBand();

    // The fill of a data or check cell: a rectangle filled with `fill` and outlined in
    // the table colour, blended with CollAlpha.
    void translucentFill(const TabulonRect& rect, OleColor fill);
    void headerFill(const TabulonRect& rect);
    void raisedEdges(const TabulonRect& rect);
    void focusRect(const TabulonRect& rect, int insetRight, int insetBottom);
    void text(const TabulonRect& rect, const QString& caption, Qt::Alignment alignment, OleColor colour);

    // Rows a vertical block is measured over at most: beyond that its rectangle reaches so
    // far below the client area that neither its fill nor its centred caption change.
    int blockRowLimit() const { return 2 * (client_.height() / rowHeight_) + 4; }
    bool meetsClient(std::int64_t left, std::int64_t right) const { return right >= 0 && left < client_.width(); }

    Tabulon& g_;
    const TabulonTable& table_;
    GDIPlusClass& main_;
    GDIPlusClass& work_;
    const QSize client_;
    const int rowHeight_;
    const int alpha_;

    // Colours resolved once per picture.
    OleColor back_;
    OleColor backSelect_;
    OleColor fore_;
    OleColor foreSelect_;
    OleColor foreHead_;
    OleColor tableLine_;
    OleColor headBack_;
    OleColor headBright_;
    OleColor headShadow_;

    // The first shown column whose right edge reaches the client area, its left edge on
    // screen, and the last shown column that starts inside it.
    std::int32_t firstCol_ = 1;
    std::int64_t firstLeft_ = 0;
    std::int32_t lastCol_ = 0;
};

TabulonPainter::TabulonPainter(Tabulon& grid)
    : g_(grid), table_(grid.table_), main_(grid.surfaces_.main), work_(grid.surfaces_.work), client_(grid.clientSize()),
      rowHeight_(grid.layout_.rowHeight), alpha_(grid.settings_.collAlpha),
      back_(platform::resolveOleColor(grid.settings_.backColor)),
      backSelect_(platform::resolveOleColor(grid.settings_.backColorSelect)),
      fore_(platform::resolveOleColor(grid.settings_.foreColor)),
      foreSelect_(platform::resolveOleColor(grid.settings_.foreColorSelect)),
      foreHead_(platform::resolveOleColor(grid.settings_.foreColorHead)),
      tableLine_(platform::resolveOleColor(grid.settings_.tableColor)),
      headBack_(platform::resolveOleColor(grid.settings_.headBackColor)),
      headBright_(platform::resolveOleColor(grid.settings_.headBrightColor)),
      headShadow_(platform::resolveOleColor(grid.settings_.headShadowColor))
{
}

void TabulonPainter::paint()
{
    main_.Cls();
    paintBackground();

    g_.editor_.rect = {};
    g_.layout_.cellRects.clear();
    g_.layout_.checkRects.clear();

    if (rowHeight_ > 0) {
        findColumns();
        const std::int64_t drawn = std::min<std::int64_t>(g_.settings_.rows, g_.layout_.visibleRows);
        for (std::int64_t k = 1; k <= drawn; ++k) {
            const std::int64_t row = k + g_.layout_.vScrollPos;
            if (row > table_.rowCount())
                break;
            paintRow(static_cast<int>((k - 1) * rowHeight_), static_cast<std::int32_t>(row));
        }
    }

    if (g_.pointer_.bandActive)
        paintBand();
}

void TabulonPainter::findColumns()
{
    std::int64_t left = (g_.settings_.check ? Tabulon::kCheckColumnWidth : 0) - std::int64_t{g_.layout_.hScrollPos};
    firstCol_ = table_.colCount() + 1;
    lastCol_ = 0;
    for (std::int32_t col = 1; col <= table_.colCount(); ++col) {
        const TabulonColumn& column = table_.column(col);
        if (!column.visible)
            continue;
        if (firstCol_ > table_.colCount() && left + column.width >= 0) {
            firstCol_ = col;
            firstLeft_ = left;
        }
        if (left < client_.width())
            lastCol_ = col;
        left += column.width;
    }
}

void TabulonPainter::clearStrip(int top, int bottom)
{
    QImage& image = *main_.hBitmap();
    top = std::max(top, 0);
    bottom = std::min(bottom, image.height());
    const QRgb clear = 0xff000000u | platform::toQRgb(main_.BackColor());
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + image.width(), clear);
    }
}

void TabulonPainter::scrollBy(int rows)
{
    // Only the drawn rows move: below them the surface holds nothing but the background,
    // which stays where it is.
    QImage& image = *main_.hBitmap();
    const std::int64_t drawn = std::min<std::int64_t>(g_.settings_.rows, g_.layout_.visibleRows);
    const int span = static_cast<int>(std::min<std::int64_t>(drawn * rowHeight_, image.height()));
    const int shift = rows * rowHeight_;
    const int kept = span - std::abs(shift);
    if (kept > 0) {
        const qsizetype stride = image.bytesPerLine();
        uchar* bits = image.bits();
        if (shift > 0)
            std::memmove(bits, bits + shift * stride, static_cast<std::size_t>(kept * stride));
        else
            std::memmove(bits - shift * stride, bits, static_cast<std::size_t>(kept * stride));
    }
    const std::int64_t entering = rows > 0 ? drawn : 1;
    const int top = static_cast<int>((entering - 1) * rowHeight_);
    clearStrip(top, top + rowHeight_);

    const std::int32_t first = g_.layout_.vScrollPos + 1;
    const auto last = static_cast<std::int32_t>(g_.layout_.vScrollPos + drawn);
    std::vector<TabulonHitRect>& rects = g_.layout_.cellRects;
    std::erase_if(rects, [&](const TabulonHitRect& r) { return r.row < first || r.row > last; });
    for (TabulonHitRect& r : rects) {
        r.rect.top -= shift;
        r.rect.bottom -= shift;
    }
    const std::size_t before = rects.size();
    findColumns();
    paintRow(top, static_cast<std::int32_t>(g_.layout_.vScrollPos + entering));
    // The hit rectangles stay in the order of the rows, as a whole picture records them.
    if (rows < 0)
        std::rotate(rects.begin(), rects.begin() + static_cast<std::ptrdiff_t>(before), rects.end());
}

void TabulonPainter::redrawRow(std::int64_t k)
{
    const int top = static_cast<int>((k - 1) * rowHeight_);
    clearStrip(top, top + rowHeight_);
    const std::size_t before = g_.layout_.cellRects.size();
    findColumns();
    paintRow(top, static_cast<std::int32_t>(k + g_.layout_.vScrollPos));
    g_.layout_.cellRects.resize(before);
}

void TabulonPainter::paintBackground()
{
    if (!g_.surfaces_.backPictureLoaded)
        return;
    const QRect area(QPoint(0, 0), client_);
    if (g_.settings_.backFillStyle == Tile_Image)
        main_.TileFrom(g_.surfaces_.backPicture, area);
    else
        main_.StretchFrom(g_.surfaces_.backPicture, area);
}

void TabulonPainter::paintRow(int top, std::int32_t row)
{
    if (g_.settings_.check)
        paintCheckCell(-g_.layout_.hScrollPos, top, row);

    // A run of horizontally merged cells that starts left of the client area is walked
    // from its start, as a walk from the first column would reach it.
    std::int32_t col = firstCol_;
    std::int64_t left = firstLeft_;
    if (col <= table_.colCount() && table_.isColMerged(row, col)) {
        while (col > 1 && table_.isColMerged(row, col - 1)) {
            --col;
            if (table_.column(col).visible)
                left -= table_.column(col).width;
        }
    }

    while (col <= lastCol_) {
        const TabulonColumn& column = table_.column(col);
        if (!column.visible) {
            ++col;
            continue;
        }
        // Cells covered by a block are left to its anchor.
        const bool covered = (table_.isRowMerged(row, col) && table_.rowSpan(row, col) == 0) ||
                             (table_.isColMerged(row, col) && table_.colSpan(row, col) == 0);
        if (covered) {
            left += column.width;
            ++col;
            continue;
        }

        std::int64_t width = column.width;
        std::int32_t next = col + 1;
        if (table_.isColMerged(row, col)) {
            // The run of merged cells from here on is one block; hidden columns inside it
            // take no room but do not end it.
            width = 0;
            for (next = col; next <= table_.colCount() && table_.isColMerged(row, next); ++next) {
                const TabulonColumn& member = table_.column(next);
                if (member.visible)
                    width += member.width;
            }
        }
        std::int64_t rowsHigh = 1;
        if (table_.isRowMerged(row, col)) {
            const std::int64_t lastRow = std::min<std::int64_t>(table_.rowCount(), std::int64_t{row} + blockRowLimit());
            while (row + rowsHigh <= lastRow && table_.isRowMerged(static_cast<std::int32_t>(row + rowsHigh), col))
                ++rowsHigh;
        }

        if (width > 0 && meetsClient(left, left + width)) {
            const TabulonRect rect{toCoordinate(left), top, toCoordinate(left + width),
                                   toCoordinate(top + rowsHigh * rowHeight_)};
            g_.layout_.cellRects.push_back({rect, row, col});
            paintBlock(rect, row, col);
        }
        left += width;
        col = next;
    }
}

void TabulonPainter::paintCheckCell(int left, int top, std::int32_t row)
{
    if (!meetsClient(left, left + Tabulon::kCheckColumnWidth))
        return;
    const TabulonRect rect{left, top, left + Tabulon::kCheckColumnWidth, top + rowHeight_};
    if (table_.isHeadRow(row)) {
        headerFill(rect);
        raisedEdges(rect);
        return;
    }
    g_.layout_.checkRects.push_back({rect, row, 0});
    translucentFill({left, top, left + kCheckCellWidth, top + rowHeight_ + 1},
                    table_.isSelected(row) ? backSelect_ : back_);
    main_.DrawCheckBox(QPoint(left + 6, top + glyphOffset(rowHeight_)), table_.isChecked(row));
}

void TabulonPainter::paintBlock(const TabulonRect& rect, std::int32_t row, std::int32_t col)
{
    const TabulonColumn& column = table_.column(col);
    QString& caption = g_.layout_.captionScratch;
    table_.captionInto(row, col, caption);

    if (table_.isHeadRow(row)) {
        headerFill(rect);
        raisedEdges(rect);
        text(rect, caption, Qt::AlignHCenter, foreHead_);
        return;
    }

    const bool current = row == g_.currentRow_ && col == g_.currentCol_;
    OleColor colour = fore_;
    if (column.style == CollStyle) {
        const bool selected = table_.isSelected(row);
        translucentFill(rect, selected ? backSelect_ : back_);
        raisedEdges(rect);
        if (current) {
            g_.editor_.rect = rect;
            focusRect(rect, 1, 1);
        }
        colour = selected ? foreSelect_ : fore_;
    } else if (column.style == HeadStyle) {
        headerFill(rect);
        raisedEdges(rect);
        if (current) {
            g_.editor_.rect = rect;
            focusRect(rect, 3, 3);
        }
        colour = foreHead_;
    }

    if (column.editType == CheckType) {
        main_.DrawCheckBox(
            QPoint(rect.left + glyphOffset(rect.right - rect.left), rect.top + glyphOffset(rect.bottom - rect.top)),
            captionTicks(caption));
        return;
    }
    bool drawn = false;
    const Qt::Alignment alignment = textAlignment(column.alignment, drawn);
    if (drawn)
        text({rect.left + 3, rect.top + 2, rect.right - 3, rect.bottom - 2}, caption, alignment, colour);
}

void TabulonPainter::paintBand()
{
    const int left = std::min(g_.pointer_.downX, g_.pointer_.lastX);
    const int top = std::min(g_.pointer_.downY, g_.pointer_.lastY);
    const int width = std::abs(g_.pointer_.lastX - g_.pointer_.downX);
    const int height = std::abs(g_.pointer_.lastY - g_.pointer_.downY);
    work_.DrawLine(0, 0, width, height, tableLine_, back_, 2, 0, 100);
    main_.BlendFrom(work_, QRect(0, 0, width, height), QRect(left, top, width + 1, height + 1), kBandOpacity);
    main_.DrawLine(left, top, left + width, top + height, tableLine_, 0, 1, 0, 100);
}

void TabulonPainter::translucentFill(const TabulonRect& rect, OleColor fill)
{
    if (alpha_ == 0)
        return;
    // Only the part on the main surface is prepared, at the work surface's top left.
    QRect visible = toQRect(rect) & main_.image().rect();
    visible.setSize(visible.size().boundedTo(work_.image().size()));
    if (visible.isEmpty())
        return;
    if (alpha_ == 255) {
        // Opaque: the blend would copy these very pixels.
        main_.DrawLine(rect.left, rect.top, rect.right, rect.bottom, tableLine_, fill, 2, 0, 100);
        return;
    }
    const int dx = visible.left();
    const int dy = visible.top();
    work_.DrawLine(rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy, tableLine_, fill, 2, 0, 100);
    main_.BlendFrom(work_, QRect(QPoint(0, 0), visible.size()), visible, alpha_);
}

void TabulonPainter::headerFill(const TabulonRect& rect)
{
    if (g_.surfaces_.headPictureLoaded)
        main_.StretchFrom(g_.surfaces_.headPicture,
                          QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    else
        main_.DrawLine(rect.left, rect.top, rect.right, rect.bottom, headBack_, headBack_, 2, 0, 100);
}

void TabulonPainter::raisedEdges(const TabulonRect& rect)
{
    main_.DrawLine(rect.left, rect.top, rect.right - 1, rect.bottom - 1, headShadow_, 0, 1, 0, 100);
    main_.DrawLine(rect.left, rect.top, rect.right - 1, rect.top, headBright_, 0, 0, 0, 100);
    main_.DrawLine(rect.left, rect.top, rect.left, rect.bottom - 1, headBright_, 0, 0, 0, 100);
}

void TabulonPainter::focusRect(const TabulonRect& rect, int insetRight, int insetBottom)
{
    // The dotted pattern follows the pixel grid, so drawing only the outline's part near
    // the surface gives the same pixels as drawing all of it.
    const QRect bounds = main_.image().rect().adjusted(-1, -1, 1, 1);
    const QRect outline(QPoint(std::clamp(rect.left + 2, bounds.left(), bounds.right()),
                               std::clamp(rect.top + 2, bounds.top(), bounds.bottom())),
                        QPoint(std::clamp(rect.right - 1 - insetRight, bounds.left(), bounds.right()),
                               std::clamp(rect.bottom - 1 - insetBottom, bounds.top(), bounds.bottom())));
    main_.DrawFocusRect(outline);
}

void TabulonPainter::text(const TabulonRect& rect, const QString& caption, Qt::Alignment alignment, OleColor colour)
{
    main_.DrawText(toQRect(rect), caption, alignment, colour);
}

void Tabulon::Refresh()
{
    // The window keeps its last picture while a validation message is up and while
    // there is no row or no column to draw.
    if (layout_.holdRepaint || settings_.rows < 1 || settings_.cols < 1)
        return;
    layoutStep(false);
    if (!table_.exists() || table_.rowCount() != settings_.rows || table_.colCount() != settings_.cols)
        throw AutomationError(ErrorKind::OutOfRange);
    // Cells are blended with CollAlpha as one byte of opacity.
    if (settings_.collAlpha < 0 || settings_.collAlpha > 255)
        throw AutomationError(ErrorKind::Overflow);
    TabulonPainter(*this).paint();
    layout_.picture = pictureKey();
    const QSize client = clientSize();
    repaint(0, 0, client.width(), client.height());
    if (editor_.open)
        placeEditor(false);
}

Tabulon::Layout::PictureKey Tabulon::pictureKey() const
{
    return {table_.revision(),
            settings_,
            surfaces_.main.BackColor(),
            clientSize(),
            surfaces_.main.image().size(),
            layout_.rowHeight,
            layout_.visibleRows,
            layout_.hScrollPos,
            layout_.vScrollPos,
            currentRow_,
            currentCol_,
            surfaces_.headPictureLoaded,
            surfaces_.backPictureLoaded,
            pointer_.bandActive};
}

bool Tabulon::pictureIsCurrent() const
{
    return layout_.picture && !layout_.holdRepaint && *layout_.picture == pictureKey();
}

bool Tabulon::redrawMovedRow(std::int32_t previous)
{
    // The check column's cells reach one pixel into the next row, a background picture
    // does not move with the rows, and the band and an open editor lie over them: those
    // pictures are composed whole.
    if (settings_.check || surfaces_.backPictureLoaded || pointer_.bandActive || editor_.open ||
        layout_.rowHeight <= 0 || !surfaces_.main.hasSurface())
        return false;
    const std::int64_t first = layout_.vScrollPos;
    const std::int64_t drawn = std::min<std::int64_t>(settings_.rows, layout_.visibleRows);
    std::int64_t position = first;
    if (currentRow_ > first + layout_.visibleRows)
        position = std::int64_t{currentRow_} - layout_.visibleRows;
    else if (currentRow_ <= first)
        position = std::int64_t{currentRow_} - 1;
    position = std::clamp<std::int64_t>(position, layout_.vBar->minimum(), layout_.vBar->maximum());
    const std::int64_t rows = position - first;
    if (rows < -1 || rows > 1)
        return false;

    // A merged block reaches over the rows below its anchor: rows that hold one are left to
    // a whole picture when they come, go or are drawn again.
    const auto mergedIn = [this](std::int64_t row) {
        if (!table_.containsRow(row))
            return false;
        for (std::int32_t col = 1; col <= table_.colCount(); ++col)
            if (table_.isRowMerged(static_cast<std::int32_t>(row), col))
                return true;
        return false;
    };
    const std::int64_t leaving = rows > 0 ? first + 1 : first + drawn;
    if (mergedIn(previous) || mergedIn(currentRow_) || (rows != 0 && mergedIn(leaving)))
        return false;

    editor_.rect = {};
    TabulonPainter painter(*this);
    if (rows != 0) {
        layout_.vBar->setValue(static_cast<int>(position));
        layout_.vScrollPos = layout_.vBar->value();
        painter.scrollBy(static_cast<int>(rows));
    }
    const std::int64_t top = layout_.vScrollPos;
    const QSize client = clientSize();
    QRegion changed;
    if (rows > 0) {
        // The row that came in at the bottom and the background below it.
        const int from = static_cast<int>((drawn - 1) * layout_.rowHeight);
        changed += QRect(0, from, client.width(), client.height() - from);
    } else if (rows < 0) {
        changed += QRect(0, 0, client.width(), layout_.rowHeight);
    }
    for (const std::int64_t row : {std::int64_t{previous}, std::int64_t{currentRow_}}) {
        const std::int64_t k = row - top;
        // The row that came in is drawn already.
        if (k < 1 || k > drawn || (rows != 0 && row == currentRow_))
            continue;
        painter.redrawRow(k);
        changed += QRect(0, static_cast<int>((k - 1) * layout_.rowHeight), client.width(), layout_.rowHeight);
    }
    layout_.picture = pictureKey();
    if (rows != 0)
        scroll(0, static_cast<int>(-rows * layout_.rowHeight), QRect(QPoint(0, 0), client));
    repaint(changed);
    return true;
}

void Tabulon::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // The picture is composed by Refresh; the window only gets a copy of it.
    if (!surfaces_.main.hasSurface())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), surfaces_.main.image(), QRect(QPoint(0, 0), clientSize()));
}

void Tabulon::setSelectionBand(const QPoint& press, const QPoint& pointer, bool active)
{
    pointer_.downX = press.x();
    pointer_.downY = press.y();
    pointer_.lastX = pointer.x();
    pointer_.lastY = pointer.y();
    pointer_.bandActive = active;
}

} // namespace tabulon
