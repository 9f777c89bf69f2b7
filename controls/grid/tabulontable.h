#pragma once

#include "platform/variant.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tabulon {

// Attributes of one grid column. The grid's contract keeps them in the cells of row 1;
// they are held once per column instead, which behaves the same because they exist
// exactly while row 1 exists (every table has row 1, and only Clear removes it).
struct TabulonColumn {
    std::int32_t width = 0;
    std::int32_t alignment = 0; // AlignmentStyleType
    std::int32_t editType = 0;  // EditItemType
    std::int32_t style = 0;     // EditStyleType
    bool visible = false;
    platform::Variant typeP2;
    platform::Variant typeP3;
    platform::Variant typeP4;
};

// Font and colours recorded by SetFont for one cell; rare, so kept beside the cells.
struct TabulonCellFormat {
    platform::Font font;
    std::int32_t foreColor = 0;
    std::int32_t backColor = 0;
};

// Spans of a merged block; held beside the cells because only anchors have non-zero spans.
struct TabulonSpans {
    std::int32_t rowSpan = 0;
    std::int32_t colSpan = 0;
};

// The grid's row and cell tables, stored compactly: 17 bytes per cell plus, for longer
// text only, one small heap block. Short text (up to 7 UTF-16 units, or 15 Latin-1
// characters) lives inside the cell; the caption of a cell whose caption is its value's
// text is not stored a second time. Rows and columns are 1-based as in the interface.
// Callers check ranges with contains(); the accessors assume valid coordinates.
class TabulonTable {
public:
    TabulonTable() = default;
    ~TabulonTable();
    TabulonTable(const TabulonTable&) = delete;
    TabulonTable& operator=(const TabulonTable&) = delete;

    bool exists() const { return rows_ > 0; }
    std::int32_t rowCount() const { return rows_; }
    std::int32_t colCount() const { return cols_; }
    bool contains(std::int64_t row, std::int64_t col) const
    {
        return row >= 1 && row <= rows_ && col >= 1 && col <= cols_;
    }
    bool containsRow(std::int64_t row) const { return row >= 1 && row <= rows_; }

    // Resizes to rows × cols (both at least 1), keeping every cell, row flag, column and
    // merge mark that remains; new cells are empty, new rows unflagged, and every column
    // of width 0 gets the width 120. A table that cannot be allocated raises OutOfRange
    // and leaves everything as it was.
    void resize(std::int32_t rows, std::int32_t cols);
    // Discards every cell, row flag, column attribute and merge mark.
    void clear();

    // Stores a copy of `value`; the caption becomes `caption` when that is not empty,
    // else the value's text. When the value has no text (Null, a picture) the value is
    // stored, the caption keeps its previous text and the conversion error is raised.
    void setValue(std::int32_t row, std::int32_t col, const platform::Variant& value, const QString& caption);
    platform::Variant value(std::int32_t row, std::int32_t col) const;
    QString caption(std::int32_t row, std::int32_t col) const;
    // The caption written into `out`, whose buffer is reused: painting reads one caption
    // per visible cell and should not allocate for each.
    void captionInto(std::int32_t row, std::int32_t col, QString& out) const;

    bool isHeadRow(std::int32_t row) const { return flags_[row - 1] & HeadFlag; }
    bool isChecked(std::int32_t row) const { return flags_[row - 1] & CheckFlag; }
    bool isSelected(std::int32_t row) const { return flags_[row - 1] & SelectedFlag; }
    void setHeadRow(std::int32_t row, bool on) { setFlag(row, HeadFlag, on); }
    void setChecked(std::int32_t row, bool on) { setFlag(row, CheckFlag, on); }
    void setSelected(std::int32_t row, bool on) { setFlag(row, SelectedFlag, on); }
    void clearSelection();

    bool isRowMerged(std::int32_t row, std::int32_t col) const { return cell(row, col).meta & RowMergedBit; }
    bool isColMerged(std::int32_t row, std::int32_t col) const { return cell(row, col).meta & ColMergedBit; }
    std::int32_t rowSpan(std::int32_t row, std::int32_t col) const;
    std::int32_t colSpan(std::int32_t row, std::int32_t col) const;
    void setRowMerged(std::int32_t row, std::int32_t col, bool on) { setMeta(row, col, RowMergedBit, on); }
    void setColMerged(std::int32_t row, std::int32_t col, bool on) { setMeta(row, col, ColMergedBit, on); }
    void setRowSpan(std::int32_t row, std::int32_t col, std::int32_t span);
    void setColSpan(std::int32_t row, std::int32_t col, std::int32_t span);

    // Handing out a column to change counts as a change.
    TabulonColumn& column(std::int32_t col)
    {
        ++revision_;
        return columns_[col - 1];
    }
    const TabulonColumn& column(std::int32_t col) const { return columns_[col - 1]; }

    void setCellFormat(std::int32_t row, std::int32_t col, const TabulonCellFormat& format);
    std::optional<TabulonCellFormat> cellFormat(std::int32_t row, std::int32_t col) const;

    // Raised by every change (and every handing out of a changeable column), so that a picture
    // can tell whether the table changed since it was drawn.
    std::uint64_t revision() const { return revision_; }

    // Bytes a cell takes inside the table, not counting heap blocks of longer text.
    static constexpr std::size_t cellBytes();

private:
    enum RowFlag : std::uint8_t { HeadFlag = 1, CheckFlag = 2, SelectedFlag = 4 };

    // meta: bits 0-3 the value's kind, bits 4-5 where the caption comes from, bits 6-7
    // the merge marks.
    enum Kind : std::uint8_t {
        KindEmpty,
        KindNull,
        KindBoolean,
        KindInteger,
        KindLong,
        KindSingle,
        KindDouble,
        KindCurrency,
        KindDate,
        KindStringInline, // the value's text fills the cell's 16 bytes
        KindStringHeap,   // the value's text is a heap block, pointer in the value word
        KindOther,        // objects and arrays, kept in others_
    };
    enum CaptionMode : std::uint8_t {
        CaptionEmpty = 0x00,
        CaptionFromValue = 0x10, // the caption is the value's text
        CaptionOwn = 0x20,       // heap block, pointer in the caption word
    };
    static constexpr std::uint8_t KindMask = 0x0f;
    static constexpr std::uint8_t CaptionMask = 0x30;
    static constexpr std::uint8_t RowMergedBit = 0x40;
    static constexpr std::uint8_t ColMergedBit = 0x80;

    // Bytes 0-7 are the caption word, bytes 8-15 the value word; inline text uses all 16.
    struct Cell {
        unsigned char data[16];
        std::uint8_t meta;
    };
    static_assert(sizeof(Cell) == 17 && alignof(Cell) == 1);

    static std::uint64_t key(std::int32_t row, std::int32_t col)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(col);
    }
    static std::int32_t keyRow(std::uint64_t k) { return static_cast<std::int32_t>(k >> 32); }
    static std::int32_t keyCol(std::uint64_t k) { return static_cast<std::int32_t>(k & 0xffffffffu); }

    std::size_t index(std::int32_t row, std::int32_t col) const
    {
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col - 1);
    }
    Cell& cell(std::int32_t row, std::int32_t col) { return cells_[index(row, col)]; }
    const Cell& cell(std::int32_t row, std::int32_t col) const { return cells_[index(row, col)]; }

    void setFlag(std::int32_t row, RowFlag flag, bool on);
    void setMeta(std::int32_t row, std::int32_t col, std::uint8_t bit, bool on);
    // Frees what a cell owns outside itself (heap text); `row`/`col` locate its object value.
    void releaseCell(Cell& c, std::int32_t row, std::int32_t col);
    void releaseAll();
    void writeCell(std::int32_t row, std::int32_t col, const platform::Variant& value, const QString* ownCaption);
    template <typename T>
    static void removeOutside(QHash<std::uint64_t, T>& hash, std::int32_t rows, std::int32_t cols);

    std::int32_t rows_ = 0;
    std::int32_t cols_ = 0;
    std::uint64_t revision_ = 0;
    std::vector<Cell> cells_;         // row-major, rows_ × cols_
    std::vector<std::uint8_t> flags_; // one byte of RowFlag per row
    std::vector<TabulonColumn> columns_;
    QHash<std::uint64_t, platform::Variant> others_;
    QHash<std::uint64_t, TabulonSpans> spans_;
    QHash<std::uint64_t, TabulonCellFormat> formats_;
};

constexpr std::size_t TabulonTable::cellBytes()
{
    return sizeof(Cell);
}

} // namespace tabulon
