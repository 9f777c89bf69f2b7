#pragma once

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reads the fuzzer's bytes as a sequence of values; past the end every value is zero or empty,
// so any input decodes to something.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool atEnd() const { return pos_ >= size_; }

    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    template <typename T>
    T number()
    {
        T value{};
        unsigned char raw[sizeof(T)] = {};
        for (unsigned char& b : raw)
            b = byte();
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

    // A text of up to `maxBytes` bytes read as UTF-8, its length in the first byte.
    QString text(std::size_t maxBytes = 64)
    {
        std::size_t n = byte() % (maxBytes + 1);
        n = std::min(n, size_ - std::min(pos_, size_));
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(n));
        pos_ += n;
        return s;
    }

    // All bytes left, read as UTF-8.
    QString rest()
    {
        const std::size_t from = std::min(pos_, size_);
        pos_ = size_;
        return QString::fromUtf8(reinterpret_cast<const char*>(data_ + from), static_cast<qsizetype>(size_ - from));
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A fault the sanitizers cannot see: a broken promise of the code under test. Aborts, so that
// libFuzzer keeps the input.
#define FUZZ_ASSERT(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "fuzz assertion failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);               \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
