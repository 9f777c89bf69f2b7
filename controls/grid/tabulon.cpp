/*
 * The grid control's property setters, cell and row methods, and event raisers. Most setters store
 * through changeProperty into settings_; some first update the table or the drawing surfaces, and
 * some repaint with Refresh afterwards. Cell and row methods check the index against Rows and Cols
 * first and quietly return false or null when it is outside them. They then call requireCell or
 * requireRow, which throw OutOfRange when the counts allow an index the table does not hold. Each
 * event raiser packs its arguments into a Variant vector and calls RaiseEvent, then copies the
 * by-reference slots back from that vector.
 */
#include "controls/grid/tabulon.h"

#include "controls/datetime/timetext.h"
#include "controls/grid/tabuloneditkind.h"
#include "platform/automationerror.h"

#include <QScrollBar>
#include <algorithm>

using platform::AutomationError;
using platform::ErrorKind;
using platform::OleColor;
using platform::Variant;

namespace tabulon {

namespace {

// Turns a left-out optional argument into null so that a column stores null rather than the
// missing marker; any other value passes through unchanged.
Variant nullWhenMissing(const Variant& v)
{
    return v.isMissing() ? Variant::null() : v;
}

} // namespace

Tabulon::Tabulon(QWidget* parent) : QWidget(parent)
{
    // Both bars start with an empty range and hidden, so nothing can scroll until the layout gives
    // them a range.
    layout_.hBar = new QScrollBar(Qt::Horizontal, this);
    layout_.vBar = new QScrollBar(Qt::Vertical, this);
    layout_.hBar->setRange(0, 0);
    layout_.vBar->setRange(0, 0);
    layout_.hBar->hide();
    layout_.vBar->hide();
    createEditors();
    setUpInteraction();
}

Tabulon::~Tabulon()
{
    // The editors go after this body; the focus leaving them then is no commit, and the
    // date editor reports to no host.
    disconnect(focusConnection_);
    controls_.timeText1->Advise(nullptr);
    controls_.timeText1->SetSite(nullptr);
}

void Tabulon::requireCell(std::int64_t y, std::int64_t x) const
{
    // Asks the table itself rather than the Rows and Cols counts, which can run ahead of the
    // table.
    if (!table_.contains(y, x))
        throw AutomationError(ErrorKind::OutOfRange);
}

void Tabulon::requireRow(std::int64_t row) const
{
    if (!table_.containsRow(row))
        throw AutomationError(ErrorKind::OutOfRange);
}

// --- Properties ---

void Tabulon::setMultiSelect(bool value)
{
    // Ends any selection band in progress, so painting does not keep drawing a band begun under
    // the old mode.
    pointer_.bandActive = false;
    changeProperty(settings_.multiSelect, value, QStringLiteral("MultiSelect"));
}

void Tabulon::setBackPicture(const platform::PicturePtr& picture)
{
    // A null picture and a picture with an empty image are handled alike: the flag drops and the
    // surface's scene is closed.
    if (!picture || picture->image.isNull()) {
        surfaces_.backPictureLoaded = false;
        surfaces_.backPicture.CloseScene();
    } else {
        // The flag follows LoadImage's result, so a failed load leaves backPictureLoaded false
        // while the property still stores the picture.
        surfaces_.backPictureLoaded = surfaces_.backPicture.LoadImage(picture, nullptr);
    }
    changeProperty(settings_.backPicture, picture, QStringLiteral("BackPicture"));
    Refresh();
}

void Tabulon::setBackFillStyle(std::int32_t value)
{
    changeProperty(settings_.backFillStyle, value, QStringLiteral("BackFillStyle"));
    Refresh();
}

void Tabulon::setBackMoveStyle(std::int32_t value)
{
    changeProperty(settings_.backMoveStyle, value, QStringLiteral("BackMoveStyle"));
    Refresh();
}

void Tabulon::setBackColor(OleColor value)
{
    // brushColor keeps the resolved colour for painting; the main surface and the stored property
    // take the value as given.
    surfaces_.brushColor = platform::resolveOleColor(value);
    surfaces_.main.setBackColor(value);
    changeProperty(settings_.backColor, value, QStringLiteral("BackColor"));
}

void Tabulon::setTableColor(OleColor value)
{
    surfaces_.penColor = platform::resolveOleColor(value);
    changeProperty(settings_.tableColor, value, QStringLiteral("TableColor"));
}

void Tabulon::setSelectItem(std::int32_t row)
{
    // A row outside 1..Rows sets selectItem to 0 directly: no change notice, and the previously
    // selected row stays selected in the table. For example, with Rows = 5 and row = 9, only
    // selectItem changes.
    if (!rowInRange(row)) {
        settings_.selectItem = 0;
        return;
    }
    // Throws before any selection changes when the counts allow the row but the table does not
    // hold it.
    requireRow(row);
    // The old row is deselected only while it is still in range and in the table, for example not
    // after Rows has shrunk below it.
    if (rowInRange(settings_.selectItem) && table_.containsRow(settings_.selectItem))
        table_.setSelected(settings_.selectItem, false);
    table_.setSelected(row, true);
    currentRow_ = row;
    changeProperty(settings_.selectItem, row, QStringLiteral("SelectItem"));
}

void Tabulon::setSelectCol(std::int32_t col)
{
    // No range check: any column becomes the current one.
    currentCol_ = col;
    changeProperty(settings_.selectCol, col, QStringLiteral("SelectCol"));
}

void Tabulon::setFont(const platform::Font& font)
{
    // The surface refuses a font too large to draw before the grid takes it.
    surfaces_.main.setFont(font);
    // The row height is measured with the new font before the property stores it, so the height is
    // up to date when the change is reported.
    measureRowHeight();
    changeProperty(settings_.font, font, QStringLiteral("Font"));
}

void Tabulon::measureRowHeight()
{
    // Row height is the surface's text height for one sample character plus 6 pixels; for example,
    // a text height of 16 gives rows 22 pixels high.
    layout_.rowHeight = surfaces_.main.GetTextHeight(QStringLiteral("国"), false) + 6;
}

void Tabulon::setPictureHead(const platform::PicturePtr& picture)
{
    // Taken into use when the settings are next loaded.
    changeProperty(settings_.pictureHead, picture, QStringLiteral("PictureHead"));
}

void Tabulon::setCheck(bool value)
{
    changeProperty(settings_.check, value, QStringLiteral("Check"));
    Refresh();
}

void Tabulon::resizeTables(std::int32_t rows, std::int32_t cols)
{
    // A zero or negative count leaves the table as it was, although setRows and setCols still
    // store that count; setRows(0) keeps the old rows in the table while Rows reads 0.
    if (rows > 0 && cols > 0)
        table_.resize(rows, cols);
}

void Tabulon::setRows(std::int32_t rows)
{
    // A table that cannot be allocated is refused before anything changes.
    resizeTables(rows, settings_.cols);
    changeProperty(settings_.rows, rows, QStringLiteral("Rows"));
}

void Tabulon::setCols(std::int32_t cols)
{
    resizeTables(settings_.rows, cols);
    changeProperty(settings_.cols, cols, QStringLiteral("Cols"));
}

// --- Methods ---

void Tabulon::Clear()
{
    table_.clear();
    // The counts are set directly, with no change notice and no repaint.
    settings_.rows = 0;
    settings_.cols = 0;
}

bool Tabulon::SetSelect(std::int32_t index, bool sState)
{
    if (!rowInRange(index))
        return false;
    // Inside the counts but missing from the table (no table yet) throws instead of returning
    // false.
    requireRow(index);
    table_.setSelected(index, sState);
    return true;
}

bool Tabulon::SetRowToHead(std::int32_t index, bool hState)
{
    if (!rowInRange(index))
        return false;
    requireRow(index);
    table_.setHeadRow(index, hState);
    return true;
}

bool Tabulon::UniteRC(std::int32_t y, std::int32_t x, std::int32_t rowUniteCount, std::int32_t colUniteCount)
{
    if (!inRange(y, x))
        return false;
    requireCell(y, x);
    // The counts are widened to 64 bits, so y + count - 1 cannot overflow for large counts.
    const std::int64_t rowCount = rowUniteCount;
    const std::int64_t colCount = colUniteCount;
    // The block's cells outside the grid are not marked; reaching past the edge is
    // reported once the cells inside carry their marks.
    bool pastEdge = false;
    // Reports whether a cell is in the table and records any cell that is not, so the throw can
    // come after all in-grid marks are set.
    const auto inside = [&](std::int64_t row, std::int64_t col) {
        if (table_.contains(row, col))
            return true;
        pastEdge = true;
        return false;
    };
    // Only the part of a block inside the grid is visited, whatever its counts.
    const std::int64_t lastRow = std::min<std::int64_t>(y + rowCount - 1, settings_.rows + std::int64_t{1});
    const std::int64_t lastCol = std::min<std::int64_t>(x + colCount - 1, settings_.cols + std::int64_t{1});
    // Marks one row of the block's columns as column-merged. Only the anchor cell (anchor row,
    // column x) keeps colUniteCount as its span, and every other cell gets 0. Rows below the
    // anchor are also marked row-merged with row span 0.
    const auto markColumns = [&](std::int64_t row, bool anchorRow) {
        for (std::int64_t col = x; col <= lastCol; ++col) {
            if (!inside(row, col))
                continue;
            const auto r = static_cast<std::int32_t>(row);
            const auto c = static_cast<std::int32_t>(col);
            table_.setColMerged(r, c, true);
            table_.setColSpan(r, c, anchorRow && col == x ? colUniteCount : 0);
            if (!anchorRow) {
                table_.setRowSpan(r, c, 0);
                table_.setRowMerged(r, c, true);
            }
        }
    };

    // For y = 2, x = 3 with counts 2 and 2: (2,3) gets row span 2 and column span 2, while (2,4),
    // (3,3) and (3,4) get span 0 and both merge marks (only the column mark for (2,4)). When both
    // counts are 1 or less, nothing is marked.
    if (rowCount > 1) {
        table_.setRowSpan(y, x, rowUniteCount);
        table_.setRowMerged(y, x, true);
        if (colCount > 1)
            markColumns(y, true);
        for (std::int64_t row = y + 1; row <= lastRow; ++row) {
            if (inside(row, x)) {
                table_.setRowSpan(static_cast<std::int32_t>(row), x, 0);
                table_.setRowMerged(static_cast<std::int32_t>(row), x, true);
            }
            if (colCount > 1)
                markColumns(row, false);
        }
    } else if (colCount > 1) {
        markColumns(y, true);
    }
    if (pastEdge)
        throw AutomationError(ErrorKind::OutOfRange);
    // Every path that does not throw returns false, including a block that merged.
    return false;
}

bool Tabulon::SetValue(std::int32_t y, std::int32_t x, const Variant& newValue, const QString& newCaption)
{
    if (!inRange(y, x))
        return false;
    requireCell(y, x);
    table_.setValue(y, x, newValue, newCaption);
    return true;
}

Variant Tabulon::GetValue(std::int32_t y, std::int32_t x) const
{
    // Outside the counts the result is null, not an error; inside them a missing table still
    // throws.
    if (!inRange(y, x))
        return Variant::null();
    requireCell(y, x);
    return table_.value(y, x);
}

bool Tabulon::GetSelect(std::int32_t nRow) const
{
    if (!rowInRange(nRow))
        return false;
    requireRow(nRow);
    return table_.isSelected(nRow);
}

bool Tabulon::GetCheckState(std::int32_t nRow) const
{
    if (!rowInRange(nRow))
        return false;
    requireRow(nRow);
    return table_.isChecked(nRow);
}

bool Tabulon::SetCheckState(std::int32_t nRow, bool newState)
{
    if (rowInRange(nRow)) {
        requireRow(nRow);
        table_.setChecked(nRow, newState);
    }
    // Returns false whether or not the state was stored.
    return false;
}

bool Tabulon::SetStyle(std::int32_t x, std::int32_t nWidth, std::int32_t nAlignment, std::int32_t nStyle, bool nVisible,
                       std::int32_t nType, const Variant& nTypeP2, const Variant& nTypeP3, const Variant& nTypeP4)
{
    // Only the column is checked, against Cols.
    if (x < 1 || x > settings_.cols)
        return false;
    // The attributes live with row 1, which only a table has.
    requireCell(1, x);
    TabulonColumn& column = table_.column(x);
    column.width = nWidth;
    column.alignment = nAlignment;
    column.style = nStyle;
    column.visible = nVisible;
    column.editType = nType;
    // Left-out type parameters are stored as null, so the column never holds the missing marker.
    column.typeP2 = nullWhenMissing(nTypeP2);
    column.typeP3 = nullWhenMissing(nTypeP3);
    column.typeP4 = nullWhenMissing(nTypeP4);
    return false;
}

bool Tabulon::SetFont(std::int32_t y, std::int32_t x, const platform::Font& newFont, std::int32_t newFontColor,
                      std::int32_t newBackColor)
{
    if (!inRange(y, x))
        return false;
    requireCell(y, x);
    table_.setCellFormat(y, x, TabulonCellFormat{newFont, newFontColor, newBackColor});
    return true;
}

// --- Events ---

bool Tabulon::raiseComboClick(std::int32_t row, std::int32_t col, const Variant& newSelect)
{
    // The last slot is the Cancel flag, false unless the host's handler sets it.
    std::vector<Variant> args{Variant(row), Variant(col), newSelect, Variant(false)};
    RaiseEvent(eventid::ComboClick, args);
    // A Cancel the host left that cannot be read as a bool counts as false.
    return readBack(args[3], &Variant::toBool, false);
}

void Tabulon::raiseEditComboBox(std::int32_t row, std::int32_t col, QStringList& newList)
{
    std::vector<Variant> args{Variant(row), Variant(col), Variant(newList)};
    RaiseEvent(eventid::EditComboBox, args);
    // Not a list of texts: the list stays as it was given.
    newList = readBack(args[2], &Variant::toStringList, newList);
}

void Tabulon::raiseSelectChange(std::int32_t row, std::int32_t col)
{
    std::vector<Variant> args{Variant(row), Variant(col)};
    RaiseEvent(eventid::SelectChange, args);
}

bool Tabulon::raiseRowChange(std::int32_t newRow)
{
    std::vector<Variant> args{Variant(newRow), Variant(false)};
    RaiseEvent(eventid::RowChange, args);
    // True when the host cancelled the row change; an unreadable value counts as false.
    return readBack(args[1], &Variant::toBool, false);
}

void Tabulon::raiseEditOver(std::int32_t row, std::int32_t col, const Variant& newValue)
{
    std::vector<Variant> args{Variant(row), Variant(col), newValue};
    RaiseEvent(eventid::EditOver, args);
}

void Tabulon::raiseButtonClick(std::int32_t row, std::int32_t col, Variant& returnValue)
{
    std::vector<Variant> args{Variant(row), Variant(col), returnValue};
    RaiseEvent(eventid::ButtonClick, args);
    // The host's return value is taken whatever its type, with no read-back conversion.
    returnValue = args[2];
}

void Tabulon::raiseDblClick(std::int32_t row, std::int32_t col)
{
    std::vector<Variant> args{Variant(row), Variant(col)};
    RaiseEvent(eventid::DblClick, args);
}

void Tabulon::raiseOLEStartDrag(Variant& dataObject, std::int32_t& allowedEffects)
{
    std::vector<Variant> args{dataObject, Variant(allowedEffects)};
    RaiseEvent(eventid::OLEStartDrag, args);
    // The data object is copied back as the host left it; only the numeric slots fall back to
    // their old values.
    dataObject = args[0];
    allowedEffects = readBack(args[1], &Variant::toInt32, allowedEffects);
}

void Tabulon::raiseOLESetData(Variant& dataObject, std::int16_t& dataFormat)
{
    std::vector<Variant> args{dataObject, Variant(dataFormat)};
    RaiseEvent(eventid::OLESetData, args);
    dataObject = args[0];
    dataFormat = readBack(args[1], &Variant::toInt16, dataFormat);
}

void Tabulon::raiseOLEDragDrop(Variant& dataObject, std::int32_t& effect, std::int16_t& button, std::int16_t& shift,
                               std::int32_t col, std::int32_t row)
{
    // col and row go to the host but are not read back.
    std::vector<Variant> args{dataObject, Variant(effect), Variant(button), Variant(shift), Variant(col), Variant(row)};
    RaiseEvent(eventid::OLEDragDrop, args);
    dataObject = args[0];
    effect = readBack(args[1], &Variant::toInt32, effect);
    button = readBack(args[2], &Variant::toInt16, button);
    shift = readBack(args[3], &Variant::toInt16, shift);
}

void Tabulon::raiseOLEDragOver(Variant& dataObject, std::int32_t& effect, std::int16_t& button, std::int16_t& shift,
                               std::int32_t col, std::int32_t row, std::int16_t& state)
{
    // state sits at index 6, after col and row at indexes 4 and 5, and is read back from there.
    std::vector<Variant> args{dataObject,   Variant(effect), Variant(button), Variant(shift),
                              Variant(col), Variant(row),    Variant(state)};
    RaiseEvent(eventid::OLEDragOver, args);
    dataObject = args[0];
    effect = readBack(args[1], &Variant::toInt32, effect);
    button = readBack(args[2], &Variant::toInt16, button);
    shift = readBack(args[3], &Variant::toInt16, shift);
    state = readBack(args[6], &Variant::toInt16, state);
}

void Tabulon::raiseShowMenu(std::int32_t x, std::int32_t y)
{
    std::vector<Variant> args{Variant(x), Variant(y)};
    RaiseEvent(eventid::ShowMenu, args);
}

} // namespace tabulon
