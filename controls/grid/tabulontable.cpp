/*
 * Keeps a grid's cells as fixed-size records in one row-major vector, with one flag byte per row,
 * one record per column, and hashes keyed by row and column for spans, formats and values of kinds
 * that have no fixed slot. Text lives inside a cell's 16 bytes when it is short enough, otherwise
 * in a malloc'd block the cell owns; a caption is either derived from the value or held as its own
 * block. resize measures a request against half the memory the process can get now and allocates
 * everything before changing anything. Allocation failures surface as OutOfRange automation
 * errors, and each public setter increments revision_.
 */
#include "controls/grid/tabulontable.h"

#include "platform/automationerror.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <unistd.h>
#include <utility>

using platform::AutomationError;
using platform::ErrorKind;
using platform::Variant;

namespace {

// Text kept by the table: either inside a cell's 16 bytes or as one heap block
// [32-bit header: length << 1 | Latin-1 flag][characters]. Latin-1 text (digits, dates,
// amounts) takes one byte per character, anything else its UTF-16 units.
constexpr std::uint8_t InlineLatin1 = 0x80;
// Byte 0 holds the Latin-1 flag and the length in its low 4 bits, leaving 15 bytes: "abc" is
// stored as 0x83 followed by 'a', 'b', 'c'.
constexpr qsizetype InlineLatin1Max = 15;
// UTF-16 units start at byte 2, so 14 bytes hold 7 units; byte 1 stays unused.
constexpr qsizetype InlineUtf16Max = 7;

// True when every UTF-16 unit is at most 0xff, including for empty text. Surrogate units are above
// 0xff, so text outside the BMP always takes the UTF-16 form.
bool isLatin1(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

// Writes `s` into the 16 bytes when it fits there.
bool encodeInline(unsigned char* dst, QStringView s)
{
    // Longer text fits neither form. Empty text takes the Latin-1 form with header 0x80.
    const qsizetype n = s.size();
    if (n > InlineLatin1Max)
        return false;
    if (isLatin1(s)) {
        dst[0] = static_cast<std::uint8_t>(InlineLatin1 | n);
        for (qsizetype i = 0; i < n; ++i)
            dst[1 + i] = static_cast<unsigned char>(s[i].unicode());
        return true;
    }
    // Non-Latin-1 text of 8 to 15 units fails here and goes to a heap block.
    if (n > InlineUtf16Max)
        return false;
    dst[0] = static_cast<std::uint8_t>(n);
    std::memcpy(dst + 2, s.utf16(), static_cast<std::size_t>(n) * 2);
    return true;
}

// Text written into `out`, whose buffer is reused.
void assignLatin1(QString& out, const unsigned char* chars, qsizetype n)
{
    // Each byte widens to one QChar, since Latin-1 codes equal the first 256 Unicode code points.
    out.resize(n);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = QChar(chars[i]);
}

void assignUtf16(QString& out, const unsigned char* units, qsizetype n)
{
    out.resize(n);
    std::memcpy(out.data(), units, static_cast<std::size_t>(n) * 2);
}

void decodeInlineInto(const unsigned char* src, QString& out)
{
    // The 4-bit length gives 0 to 15, enough for both inline forms.
    const qsizetype n = src[0] & 0x0f;
    if (src[0] & InlineLatin1)
        assignLatin1(out, src + 1, n);
    else
        assignUtf16(out, src + 2, n);
}

void decodeHeapTextInto(const void* p, QString& out)
{
    const auto* block = static_cast<const unsigned char*>(p);
    std::uint32_t header;
    std::memcpy(&header, block, 4);
    // The header is read in native byte order, as makeHeapText wrote it. Ten Latin-1 characters
    // give header 21: length 21 >> 1 = 10, and flag 21 & 1 = 1.
    const qsizetype n = static_cast<qsizetype>(header >> 1);
    if (header & 1u)
        assignLatin1(out, block + 4, n);
    else
        assignUtf16(out, block + 4, n);
}

QString decodeInline(const unsigned char* src)
{
    QString s;
    decodeInlineInto(src, s);
    return s;
}

void* makeHeapText(QStringView s)
{
    // The length must fit in 31 bits, because the header shifts it left by one. Longer text is
    // refused with the same bad_alloc as a failed malloc.
    const std::uint64_t n = static_cast<std::uint64_t>(s.size());
    if (n > (std::numeric_limits<std::uint32_t>::max() >> 1))
        throw std::bad_alloc();
    const bool latin1 = isLatin1(s);
    // "hello" is Latin-1 and takes 4 + 5 = 9 bytes with header 11; five non-Latin-1 units would
    // take 4 + 10 bytes.
    auto* block = static_cast<unsigned char*>(std::malloc(4 + n * (latin1 ? 1 : 2)));
    if (!block)
        throw std::bad_alloc();
    const std::uint32_t header = static_cast<std::uint32_t>(n << 1) | (latin1 ? 1u : 0u);
    std::memcpy(block, &header, 4);
    if (latin1) {
        for (std::uint64_t i = 0; i < n; ++i)
            block[4 + i] = static_cast<unsigned char>(s[static_cast<qsizetype>(i)].unicode());
    } else {
        std::memcpy(block + 4, s.utf16(), n * 2);
    }
    return block;
}

QString decodeHeapText(const void* p)
{
    QString s;
    decodeHeapTextInto(p, s);
    return s;
}

// Pointers and numbers are copied byte-wise, so a cell's data array needs no alignment.
void* readPointer(const unsigned char* word)
{
    void* p;
    std::memcpy(&p, word, sizeof p);
    return p;
}

void writePointer(unsigned char* word, void* p)
{
    std::memcpy(word, &p, sizeof p);
}

template <typename T>
T readWord(const unsigned char* word)
{
    T v;
    std::memcpy(&v, word, sizeof v);
    return v;
}

template <typename T>
void writeWord(unsigned char* word, T v)
{
    std::memcpy(word, &v, sizeof v);
}

// Pairs with the malloc in makeHeapText. A HeapText frees its block when writeCell leaves before
// handing the block to a cell.
struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};
using HeapText = std::unique_ptr<void, FreeBlock>;

// A number from a line "Name: value ..." of a /proc or /sys text; nullopt when absent.
std::optional<std::uint64_t> readCount(const char* path, const char* name)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // The name must begin the trimmed line. An empty name matches the first line, which is how
    // single-number cgroup files are read.
    const QByteArray prefix(name);
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith(prefix))
            continue;
        bool ok = false;
        // For "MemAvailable:   812344 kB" the rest trims to "812344 kB" and the first token is
        // "812344". A word such as "max" fails the conversion and gives nullopt.
        const std::uint64_t value = line.mid(prefix.size()).trimmed().split(' ').value(0).toULongLong(&ok);
        return ok ? std::optional<std::uint64_t>(value) : std::nullopt;
    }
    return std::nullopt;
}

// Bytes the machine can give this process now: the kernel's estimate of available memory,
// less what a memory limit of the process's control group leaves.
std::uint64_t availableMemory()
{
    // When neither source gives a number, available stays 0 and every cgroup bound keeps it 0, so
    // resize refuses any growth beyond what is already held.
    std::uint64_t available = 0;
    // meminfo reports kibibytes.
    if (const auto kib = readCount("/proc/meminfo", "MemAvailable:"))
        available = *kib * 1024;
    else if (const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE); pages > 0 && pageSize > 0)
        available = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    // The group's limit and use, as the unified hierarchy and the older memory controller
    // name them; "max" (no limit) reads as no number.
    static const std::pair<const char*, const char*> groupFiles[] = {
        {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory.current"},
        {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "/sys/fs/cgroup/memory/memory.usage_in_bytes"},
    };
    // Each hierarchy that gives both numbers can only lower the result. A group already at or over
    // its limit gives 0.
    for (const auto& [limitFile, usedFile] : groupFiles) {
        const auto limit = readCount(limitFile, "");
        const auto used = readCount(usedFile, "");
        if (limit && used)
            available = std::min(available, *limit > *used ? *limit - *used : 0);
    }
    return available;
}

// What a table may take at most: half of what the machine can hold now, so that the cells'
// longer texts and the rest of the program still fit. A larger table could only be
// "allocated" by overcommit and would be killed when its cells are written.
std::uint64_t allocationLimit()
{
    // Files are read afresh on each call, so every check sees current memory.
    return availableMemory() / 2;
}

} // namespace

namespace tabulon {

TabulonTable::~TabulonTable()
{
    // Frees every heap block the cells own; the vectors and hashes free themselves.
    releaseAll();
}

// Frees what the cell owns outside itself but leaves its bytes as they are, so the caller must
// overwrite or discard the cell. Row and column are needed only for the others_ key.
void TabulonTable::releaseCell(Cell& c, std::int32_t row, std::int32_t col)
{
    const std::uint8_t kind = c.meta & KindMask;
    if ((c.meta & CaptionMask) == CaptionOwn)
        std::free(readPointer(c.data));
    if (kind == KindStringHeap)
        std::free(readPointer(c.data + 8));
    else if (kind == KindOther)
        others_.remove(key(row, col));
}

// Unlike releaseCell, this empties others_ in one step instead of removing entries one by one.
// cells_.clear keeps its capacity; clear() shrinks it afterwards.
void TabulonTable::releaseAll()
{
    for (Cell& c : cells_) {
        if ((c.meta & CaptionMask) == CaptionOwn)
            std::free(readPointer(c.data));
        if ((c.meta & KindMask) == KindStringHeap)
            std::free(readPointer(c.data + 8));
    }
    cells_.clear();
    others_.clear();
}

template <typename T>
void TabulonTable::removeOutside(QHash<std::uint64_t, T>& hash, std::int32_t rows, std::int32_t cols)
{
    // Keys are 1-based, so an entry at exactly the new last row or column is kept.
    for (auto it = hash.begin(); it != hash.end();) {
        if (keyRow(it.key()) > rows || keyCol(it.key()) > cols)
            it = hash.erase(it);
        else
            ++it;
    }
}

void TabulonTable::resize(std::int32_t rows, std::int32_t cols)
{
    // The revision moves even when the request is refused below.
    ++revision_;
    if (rows < 1 || cols < 1)
        throw AutomationError(ErrorKind::OutOfRange);
    // Computed in 64 bits so that two int32 counts cannot overflow; the estimate counts cells, one
    // flag byte per row and one record per column.
    const std::uint64_t cellCount = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
    const std::uint64_t bytes = cellCount * sizeof(Cell) + static_cast<std::uint64_t>(rows) +
                                static_cast<std::uint64_t>(cols) * sizeof(TabulonColumn);
    // Memory is asked about only when the table outgrows what it holds: a host that grows
    // Rows one line at a time needs nothing new on most of those steps.
    const std::uint64_t held =
        cells_.capacity() * sizeof(Cell) + flags_.capacity() + columns_.capacity() * sizeof(TabulonColumn);
    // The max_size test also keeps the later size_t conversion of cellCount exact.
    if (cellCount > cells_.max_size() || (bytes > held && bytes > allocationLimit()))
        throw AutomationError(ErrorKind::OutOfRange);

    try {
        // Everything that can fail to allocate happens before the first change.
        // Rows grow one at a time while the program lists lines: grow geometrically.
        const auto rowCount = static_cast<std::size_t>(rows);
        // Growth is to the larger of the need and 1.5 times the capacity: with capacity 100,
        // asking for 101 rows reserves 150.
        if (rowCount > flags_.capacity())
            flags_.reserve(std::max(rowCount, flags_.capacity() + flags_.capacity() / 2));
        columns_.reserve(static_cast<std::size_t>(cols));
        // With an unchanged width, or from an empty table, row-major indexes of the kept cells do
        // not move, so resizing the vector in place is enough.
        if (cols == cols_ || rows_ == 0) {
            const auto count = static_cast<std::size_t>(cellCount);
            if (count > cells_.size()) {
                // A jump (the program sets Rows to the number of lines at once) takes
                // exactly what it needs; small steps still grow geometrically.
                if (count > cells_.capacity())
                    cells_.reserve(std::max(count, cells_.capacity() + cells_.capacity() / 2));
                cells_.resize(count);
            } else {
                // Cells in dropped rows give up their blocks before resize discards their bytes.
                for (std::int32_t r = rows + 1; r <= rows_; ++r)
                    for (std::int32_t c = 1; c <= cols_; ++c)
                        releaseCell(cell(r, c), r, c);
                cells_.resize(count);
                // Memory is returned only when less than half the capacity is used: count 400 of
                // capacity 1000 shrinks, count 600 does not.
                if (count < cells_.capacity() / 2)
                    cells_.shrink_to_fit();
            }
        } else {
            // A new width moves every cell. The new vector is allocated before any release, so a
            // bad_alloc here leaves the table as it was.
            std::vector<Cell> fresh(static_cast<std::size_t>(cellCount));
            const std::int32_t keptRows = std::min(rows, rows_);
            const std::int32_t keptCols = std::min(cols, cols_);
            for (std::int32_t r = 1; r <= rows_; ++r) {
                if (r <= keptRows) {
                    // Row r's first keptCols cells are copied, pointers included, to row r at the
                    // new width. Ownership moves with the bytes, so these cells are not released.
                    std::memcpy(&fresh[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols)], &cell(r, 1),
                                static_cast<std::size_t>(keptCols) * sizeof(Cell));
                }
                // Kept rows drop only the columns beyond keptCols; rows beyond keptRows drop every
                // column. This way, no block is freed twice or leaked.
                const std::int32_t firstDropped = r <= keptRows ? keptCols + 1 : 1;
                for (std::int32_t c = firstDropped; c <= cols_; ++c)
                    releaseCell(cell(r, c), r, c);
            }
            cells_.swap(fresh);
        }
    } catch (const std::bad_alloc&) {
        // A failed allocation reports the same error as the size refusal above.
        throw AutomationError(ErrorKind::OutOfRange);
    }

    // Both fit in the capacity reserved above, so nothing here reallocates after the cells have
    // changed.
    flags_.resize(static_cast<std::size_t>(rows));
    columns_.resize(static_cast<std::size_t>(cols));
    rows_ = rows;
    cols_ = cols;
    removeOutside(spans_, rows, cols);
    removeOutside(formats_, rows, cols);
    // Any column whose width is 0, including one just added, gets width 120; nonzero widths are
    // kept.
    for (TabulonColumn& column : columns_)
        if (column.width == 0)
            column.width = 120;
}

// Frees all storage and returns to the 0 by 0 state, in which resize may take any width.
void TabulonTable::clear()
{
    ++revision_;
    releaseAll();
    cells_.shrink_to_fit();
    flags_.clear();
    flags_.shrink_to_fit();
    columns_.clear();
    columns_.shrink_to_fit();
    spans_.clear();
    formats_.clear();
    rows_ = 0;
    cols_ = 0;
}

// The new cell is built in fresh, with its blocks held by HeapText. A throw from makeHeapText
// therefore leaves the target and its old blocks untouched. A null caption derives text from the
// value, and an empty own caption sets neither CaptionFromValue nor CaptionOwn.
void TabulonTable::writeCell(std::int32_t row, std::int32_t col, const Variant& value, const QString* ownCaption)
{
    Cell fresh{};
    HeapText captionBlock;
    HeapText valueBlock;
    if (!ownCaption) {
        fresh.meta = CaptionFromValue;
    } else if (!ownCaption->isEmpty()) {
        captionBlock.reset(makeHeapText(*ownCaption));
        fresh.meta = CaptionOwn;
    }

    std::uint8_t kind = KindOther;
    switch (value.type()) {
    case Variant::Empty: kind = KindEmpty; break;
    case Variant::Null: kind = KindNull; break;
    case Variant::Boolean:
        kind = KindBoolean;
        writeWord<std::uint8_t>(fresh.data + 8, value.toBool() ? 1 : 0);
        break;
    case Variant::Integer:
        kind = KindInteger;
        writeWord(fresh.data + 8, value.toInt16());
        break;
    case Variant::Long:
        kind = KindLong;
        writeWord(fresh.data + 8, value.toInt32());
        break;
    case Variant::Single:
        kind = KindSingle;
        writeWord(fresh.data + 8, static_cast<float>(value.toDouble()));
        break;
    case Variant::Double:
        kind = KindDouble;
        writeWord(fresh.data + 8, value.toDouble());
        break;
    case Variant::Currency:
        kind = KindCurrency;
        writeWord(fresh.data + 8, value.toCurrency());
        break;
    case Variant::Date:
        kind = KindDate;
        writeWord(fresh.data + 8, value.toOleDate());
        break;
    case Variant::String: {
        const QStringView text = value.stringView();
        // An own caption's pointer occupies the first 8 bytes, so the text value cannot use all 16
        // and goes to a heap block at data + 8.
        if ((fresh.meta & CaptionMask) != CaptionOwn && encodeInline(fresh.data, text)) {
            kind = KindStringInline;
        } else {
            valueBlock.reset(makeHeapText(text));
            kind = KindStringHeap;
        }
        break;
    }
    default: break;
    }

    Cell& target = cell(row, col);
    // The merged bits belong to the position, not the content, so they carry over from the old
    // cell.
    fresh.meta |= kind | (target.meta & (RowMergedBit | ColMergedBit));
    releaseCell(target, row, col);
    if (captionBlock)
        writePointer(fresh.data, captionBlock.release());
    if (valueBlock)
        writePointer(fresh.data + 8, valueBlock.release());
    target = fresh;
    // Kinds without a fixed slot keep the whole Variant in others_. releaseCell has just removed
    // any previous entry.
    if (kind == KindOther)
        others_.insert(key(row, col), value);
}

void TabulonTable::setValue(std::int32_t row, std::int32_t col, const Variant& value, const QString& caption)
{
    ++revision_;
    // What a fill does millions of times: short text as its own caption, into a cell that
    // holds nothing outside itself. Written in place, without the general path's set-up.
    if (caption.isEmpty() && value.isString()) {
        // The old cell must own nothing outside itself, because it is overwritten without
        // releaseCell. Encoding into a scratch buffer first means text that does not fit leaves
        // the cell untouched for the general path.
        Cell& target = cell(row, col);
        const std::uint8_t kind = target.meta & KindMask;
        unsigned char text[sizeof target.data] = {};
        if ((target.meta & CaptionMask) != CaptionOwn && kind != KindStringHeap && kind != KindOther &&
            encodeInline(text, value.stringView())) {
            std::memcpy(target.data, text, sizeof text);
            target.meta = static_cast<std::uint8_t>(std::uint8_t{CaptionFromValue} | std::uint8_t{KindStringInline} |
                                                    (target.meta & (RowMergedBit | ColMergedBit)));
            return;
        }
    }
    // For value "Total" with caption "Total", the text is kept once and the caption is derived
    // from it.
    if (!caption.isEmpty()) {
        // A caption equal to a text value is the same text: keep it once.
        if (value.isString() && value.stringView() == caption)
            writeCell(row, col, value, nullptr);
        else
            writeCell(row, col, value, &caption);
        return;
    }
    // These kinds are stored, with the previous caption kept as the cell's own, before the error
    // is thrown. The caption is copied first because writeCell frees its old block.
    switch (value.type()) {
    case Variant::Null:
    case Variant::PictureObject:
    case Variant::StringArray:
    case Variant::DataObject:
    case Variant::Missing: {
        const QString previous = this->caption(row, col);
        writeCell(row, col, value, &previous);
        throw AutomationError(value.isNull() ? ErrorKind::InvalidUseOfNull : ErrorKind::TypeMismatch);
    }
    default:
        // Every other kind has a text, derived from the stored value when it is asked for.
        writeCell(row, col, value, nullptr);
    }
}

Variant TabulonTable::value(std::int32_t row, std::int32_t col) const
{
    // Numbers sit at data + 8. KindEmpty and any unknown kind give an empty Variant.
    const Cell& c = cell(row, col);
    const unsigned char* word = c.data + 8;
    switch (c.meta & KindMask) {
    case KindNull: return Variant::null();
    case KindBoolean: return Variant(readWord<std::uint8_t>(word) != 0);
    case KindInteger: return Variant(readWord<std::int16_t>(word));
    case KindLong: return Variant(readWord<std::int32_t>(word));
    case KindSingle: return Variant(readWord<float>(word));
    case KindDouble: return Variant(readWord<double>(word));
    case KindCurrency: return Variant::currency(readWord<std::int64_t>(word));
    case KindDate: return Variant::date(readWord<double>(word));
    case KindStringInline: return Variant(decodeInline(c.data));
    case KindStringHeap: return Variant(decodeHeapText(readPointer(word)));
    case KindOther: return others_.value(key(row, col));
    default: return Variant();
    }
}

QString TabulonTable::caption(std::int32_t row, std::int32_t col) const
{
    QString text;
    captionInto(row, col, text);
    return text;
}

// Text kinds decode straight into out. Other kinds convert the value to text on each call.
void TabulonTable::captionInto(std::int32_t row, std::int32_t col, QString& out) const
{
    const Cell& c = cell(row, col);
    switch (c.meta & CaptionMask) {
    case CaptionOwn: decodeHeapTextInto(readPointer(c.data), out); return;
    case CaptionFromValue:
        switch (c.meta & KindMask) {
        case KindEmpty: out.resize(0); return;
        case KindStringInline: decodeInlineInto(c.data, out); return;
        case KindStringHeap: decodeHeapTextInto(readPointer(c.data + 8), out); return;
        default: out = value(row, col).toText(); return;
        }
    default: out.resize(0); return;
    }
}

void TabulonTable::setFlag(std::int32_t row, RowFlag flag, bool on)
{
    ++revision_;
    // Rows are 1-based and unchecked, so the row must lie in 1 to rows.
    std::uint8_t& f = flags_[static_cast<std::size_t>(row - 1)];
    // All bits of flag are set or cleared together.
    f = on ? (f | flag) : (f & ~flag);
}

void TabulonTable::clearSelection()
{
    ++revision_;
    for (std::uint8_t& f : flags_)
        f &= ~SelectedFlag;
}

void TabulonTable::setMeta(std::int32_t row, std::int32_t col, std::uint8_t bit, bool on)
{
    ++revision_;
    std::uint8_t& m = cell(row, col).meta;
    m = on ? (m | bit) : (m & ~bit);
}

std::int32_t TabulonTable::rowSpan(std::int32_t row, std::int32_t col) const
{
    // A cell without an entry gives the span of a default-constructed TabulonSpans.
    return spans_.value(key(row, col)).rowSpan;
}

std::int32_t TabulonTable::colSpan(std::int32_t row, std::int32_t col) const
{
    return spans_.value(key(row, col)).colSpan;
}

void TabulonTable::setRowSpan(std::int32_t row, std::int32_t col, std::int32_t span)
{
    ++revision_;
    const std::uint64_t k = key(row, col);
    TabulonSpans s = spans_.value(k);
    s.rowSpan = span;
    // Entries whose spans are both 0 are removed, so the hash holds only spanned cells and resize
    // has less to scan.
    if (s.rowSpan == 0 && s.colSpan == 0)
        spans_.remove(k);
    else
        spans_.insert(k, s);
}

void TabulonTable::setColSpan(std::int32_t row, std::int32_t col, std::int32_t span)
{
    ++revision_;
    const std::uint64_t k = key(row, col);
    TabulonSpans s = spans_.value(k);
    s.colSpan = span;
    if (s.rowSpan == 0 && s.colSpan == 0)
        spans_.remove(k);
    else
        spans_.insert(k, s);
}

void TabulonTable::setCellFormat(std::int32_t row, std::int32_t col, const TabulonCellFormat& format)
{
    ++revision_;
    // Replaces any earlier format. Formats leave the hash only through resize and clear.
    formats_.insert(key(row, col), format);
}

// nullopt tells a cell with no format apart from one whose format holds default values.
std::optional<TabulonCellFormat> TabulonTable::cellFormat(std::int32_t row, std::int32_t col) const
{
    const auto it = formats_.constFind(key(row, col));
    if (it == formats_.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace tabulon
