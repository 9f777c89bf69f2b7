#include "stock/views/listingrows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace stock {

namespace {

// A line is packed as: the damaged flags, price and amount as variable-length integers; each
// quantity as a small whole number or its four bytes; the date as whole days, as whole
// seconds or as its eight bytes, whichever gives back the very same value; the five texts'
// lengths; then their UTF-16 units, aligned to two bytes. A line of usual values and short
// texts takes about 20 bytes besides its texts.
constexpr std::size_t kMostFixedBytes = 3 + 2 * 10 + 2 * 5 + 9 + 5 * 5 + 1;

void putVarint(char*& at, std::uint64_t value)
{
    while (value >= 0x80) {
        *at++ = static_cast<char>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    *at++ = static_cast<char>(value);
}

std::uint64_t getVarint(const char*& at)
{
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*at++);
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0)
            return value;
    }
}

std::uint64_t zigzag(std::int64_t value)
{
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t unzigzag(std::uint64_t value)
{
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

template <typename T>
void putRaw(char*& at, const T& value)
{
    std::memcpy(at, &value, sizeof(T));
    at += sizeof(T);
}

template <typename T>
T getRaw(const char*& at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return value;
}

bool isPositiveZero(double value)
{
    return value == 0 && !std::signbit(value);
}

// Tag in the lowest bit: 0 a whole number below 2^27, 1 the float's own bytes follow.
void putQuantity(char*& at, float value)
{
    constexpr float kWholeLimit = 134217728.0f;
    if (value >= 0 && value < kWholeLimit && (value != 0 || isPositiveZero(static_cast<double>(value))) &&
        static_cast<float>(static_cast<std::uint32_t>(value)) == value) {
        putVarint(at, static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) << 1);
    } else {
        putVarint(at, 1);
        putRaw(at, value);
    }
}

float getQuantity(const char*& at)
{
    const std::uint64_t tagged = getVarint(at);
    if ((tagged & 1) == 0)
        return static_cast<float>(tagged >> 1);
    return getRaw<float>(at);
}

// Tag in the lowest two bits: 0 whole days, 1 whole seconds, 2 the double's own bytes follow.
constexpr double kSecondsPerDay = 86400.0;

void putDate(char*& at, double date)
{
    constexpr double kCompactLimit = 1e8; // days; far beyond any date there is
    if (std::abs(date) < kCompactLimit && (date != 0 || isPositiveZero(date))) {
        if (std::floor(date) == date) {
            putVarint(at, zigzag(static_cast<std::int64_t>(date)) << 2);
            return;
        }
        const std::int64_t seconds = std::llround(date * kSecondsPerDay);
        if (static_cast<double>(seconds) / kSecondsPerDay == date) {
            putVarint(at, (zigzag(seconds) << 2) | 1);
            return;
        }
    }
    putVarint(at, 2);
    putRaw(at, date);
}

double getDate(const char*& at)
{
    const std::uint64_t tagged = getVarint(at);
    switch (tagged & 3) {
    case 0: return static_cast<double>(unzigzag(tagged >> 2));
    case 1: return static_cast<double>(unzigzag(tagged >> 2)) / kSecondsPerDay;
    default: return getRaw<double>(at);
    }
}

// The texts' units must lie at an even address for QString to read them in place.
char* alignToUnit(char* at)
{
    return at + (reinterpret_cast<std::uintptr_t>(at) & 1);
}

const char* alignToUnit(const char* at)
{
    return at + (reinterpret_cast<std::uintptr_t>(at) & 1);
}

} // namespace

char* ListingRows::reserve(std::size_t bytes)
{
    if (blocks_.empty() || capacity_ - blocks_.back().size < bytes) {
        capacity_ = std::max(kBlockBytes, bytes);
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity_), 0});
    }
    return blocks_.back().bytes.get() + blocks_.back().size;
}

void ListingRows::append(const ListedLine& line)
{
    const QString* texts[] = {&line.number, &line.name, &line.unit, &line.merchant, &line.remark};
    std::size_t textBytes = 0;
    for (const QString* text : texts)
        textBytes += static_cast<std::size_t>(text->size()) * sizeof(char16_t);
    char* const start = reserve(kMostFixedBytes + textBytes);
    char* at = start;
    putVarint(at, line.damaged);
    putVarint(at, zigzag(line.price));
    putVarint(at, zigzag(line.amount));
    putQuantity(at, line.quantityIn);
    putQuantity(at, line.quantityOut);
    putDate(at, line.date);
    for (const QString* text : texts)
        putVarint(at, static_cast<std::uint64_t>(text->size()));
    at = alignToUnit(at);
    for (const QString* text : texts) {
        const std::size_t bytes = static_cast<std::size_t>(text->size()) * sizeof(char16_t);
        std::memcpy(at, text->utf16(), bytes);
        at += bytes;
    }
    blocks_.back().size += static_cast<std::size_t>(at - start);
    ++count_;
}

bool ListingRows::takeNext(Row& row)
{
    while (readBlock_ < blocks_.size() && readOffset_ == blocks_[readBlock_].size) {
        blocks_[readBlock_] = {};
        ++readBlock_;
        readOffset_ = 0;
    }
    if (readBlock_ == blocks_.size()) {
        *this = {};
        row = {};
        return false;
    }
    const char* const start = blocks_[readBlock_].bytes.get() + readOffset_;
    const char* at = start;
    row.damaged = static_cast<std::uint16_t>(getVarint(at));
    row.price = unzigzag(getVarint(at));
    row.amount = unzigzag(getVarint(at));
    row.quantityIn = getQuantity(at);
    row.quantityOut = getQuantity(at);
    row.date = getDate(at);
    QString* texts[] = {&row.number, &row.name, &row.unit, &row.merchant, &row.remark};
    qsizetype lengths[std::size(texts)];
    for (qsizetype& length : lengths)
        length = static_cast<qsizetype>(getVarint(at));
    at = alignToUnit(at);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // No copy: the grid copies what it is given before the block goes.
        *texts[i] = QString::fromRawData(reinterpret_cast<const QChar*>(at), lengths[i]);
        at += static_cast<std::size_t>(lengths[i]) * sizeof(char16_t);
    }
    readOffset_ += static_cast<std::size_t>(at - start);
    return true;
}

} // namespace stock
