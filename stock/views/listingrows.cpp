#include "stock/views/listingrows.h"

#include <algorithm>
#include <cstring>

namespace stock {

namespace {

// A text's length takes two bytes, or six for texts of 65,535 units and more; every field
// has an even size, so that the texts' UTF-16 units stay aligned in their block.
constexpr std::uint16_t kLongText = 0xffff;
constexpr std::size_t kFixedBytes =
    sizeof(std::uint16_t) + 2 * sizeof(std::int64_t) + sizeof(double) + 2 * sizeof(float);

std::size_t textBytes(const QString& text)
{
    const auto length = static_cast<std::size_t>(text.size());
    return (length < kLongText ? 2 : 6) + length * sizeof(char16_t);
}

template <typename T>
char* put(char* at, const T& value)
{
    std::memcpy(at, &value, sizeof(T));
    return at + sizeof(T);
}

char* putText(char* at, const QString& text)
{
    const auto length = static_cast<std::size_t>(text.size());
    if (length < kLongText) {
        at = put(at, static_cast<std::uint16_t>(length));
    } else {
        at = put(at, kLongText);
        at = put(at, static_cast<std::uint32_t>(length));
    }
    std::memcpy(at, text.utf16(), length * sizeof(char16_t));
    return at + length * sizeof(char16_t);
}

template <typename T>
const char* get(const char* at, T& value)
{
    std::memcpy(&value, at, sizeof(T));
    return at + sizeof(T);
}

const char* getText(const char* at, QString& text)
{
    std::uint16_t shortLength = 0;
    at = get(at, shortLength);
    std::uint32_t length = shortLength;
    if (shortLength == kLongText)
        at = get(at, length);
    // No copy: the grid copies what it is given before the block goes.
    text = QString::fromRawData(reinterpret_cast<const QChar*>(at), static_cast<qsizetype>(length));
    return at + std::size_t(length) * sizeof(char16_t);
}

} // namespace

char* ListingRows::reserve(std::size_t bytes)
{
    if (blocks_.empty() || capacity_ - blocks_.back().size < bytes) {
        capacity_ = std::max(kBlockBytes, bytes);
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity_), 0});
    }
    Block& block = blocks_.back();
    char* at = block.bytes.get() + block.size;
    block.size += bytes;
    return at;
}

void ListingRows::append(const ListedLine& line)
{
    const std::size_t bytes = kFixedBytes + textBytes(line.number) + textBytes(line.name) + textBytes(line.unit) +
                              textBytes(line.merchant) + textBytes(line.remark);
    char* at = reserve(bytes);
    at = put(at, line.damaged);
    at = put(at, line.price);
    at = put(at, line.amount);
    at = put(at, line.date);
    at = put(at, line.quantityIn);
    at = put(at, line.quantityOut);
    at = putText(at, line.number);
    at = putText(at, line.name);
    at = putText(at, line.unit);
    at = putText(at, line.merchant);
    putText(at, line.remark);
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
    const char* start = blocks_[readBlock_].bytes.get() + readOffset_;
    const char* at = start;
    at = get(at, row.damaged);
    at = get(at, row.price);
    at = get(at, row.amount);
    at = get(at, row.date);
    at = get(at, row.quantityIn);
    at = get(at, row.quantityOut);
    at = getText(at, row.number);
    at = getText(at, row.name);
    at = getText(at, row.unit);
    at = getText(at, row.merchant);
    at = getText(at, row.remark);
    readOffset_ += static_cast<std::size_t>(at - start);
    return true;
}

} // namespace stock
