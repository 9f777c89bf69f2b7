/*
 * Computes the password digest from the MD5 compression and this program's own message
 * preparation. digest() copies the code-page bytes into the block 64 at a time, compresses every
 * block except the last, and sets byteCount_ directly. MD5Final then appends the marker and the
 * 32-bit bit count through MD5Update, and hex() prints the four state words. The padding length
 * MD5Final picks from byteCount_, together with what digest() left in the block, produces the
 * special cases the header lists.
 */
#include "stock/startup/passworddigest.h"

#include "platform/codepage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace stock {

namespace {

// RFC 1321: the sine-derived constants, the rotation amounts per round, and the word order.
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The 0x80 marker followed by zeros; long enough for any marker length the final step asks for.
constexpr std::uint8_t kMarker[73] = {0x80};

} // namespace

void DigestState::MD5Init()
{
    state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    byteCount_ = 0;
    block_.fill(0);
}

void DigestState::MD5Transform()
{
    // Words are read low byte first, whatever the host's byte order.
    std::uint32_t x[16];
    for (std::size_t i = 0; i < 16; ++i)
        x[i] = std::uint32_t(block_[i * 4]) | std::uint32_t(block_[i * 4 + 1]) << 8 |
               std::uint32_t(block_[i * 4 + 2]) << 16 | std::uint32_t(block_[i * 4 + 3]) << 24;
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // Each round of 16 steps has its own mixing function and word order; for example, step 17 uses
    // word (5·17+1)%16 = 6.
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t f;
        int word;
        // clang-format off
        switch (round) {
        case 0: f = (b & c) | (~b & d); word = step; break;
        case 1: f = (b & d) | (c & ~d); word = (5 * step + 1) % 16; break;
        case 2: f = b ^ c ^ d; word = (3 * step + 5) % 16; break;
        default: f = c ^ (b | ~d); word = (7 * step) % 16; break;
        }
        // clang-format on
        const std::uint32_t rotated = std::rotl(a + f + kSine[step] + x[word], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void DigestState::MD5Update(std::int32_t length, const std::uint8_t* bytes)
{
    // k is where the next byte goes in the block. A length that fills the block compresses it and
    // starts the next block with the rest, which must be at most 64 bytes. MD5Final passes at most
    // 63 bytes, then 8.
    const std::int32_t k = byteCount_ % 64;
    byteCount_ += length;
    if (length >= 64 - k) {
        std::memcpy(block_.data() + k, bytes, static_cast<size_t>(64 - k));
        MD5Transform();
        std::memcpy(block_.data(), bytes + (64 - k), static_cast<size_t>(length - (64 - k)));
    } else if (length > 0) {
        std::memcpy(block_.data() + k, bytes, static_cast<size_t>(length));
    }
}

void DigestState::MD5Final()
{
    // Taken before the marker step, which can move byteCount_. Only the low 32 bits are kept, so
    // the upper four count bytes are always 0.
    const std::uint32_t bits = static_cast<std::uint32_t>(byteCount_) * 8u;
    const std::int32_t k = byteCount_ % 64;
    // The second length uses the whole count, not k: that is how stored digests were made.
    MD5Update(k <= 56 ? 56 - k : 120 - byteCount_, kMarker);
    const std::uint8_t count[8] = {
        std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16), std::uint8_t(bits >> 24), 0, 0, 0, 0};
    MD5Update(8, count);
}

QString DigestState::hex() const
{
    QString text;
    text.reserve(32);
    // Each word is printed low byte first, two digits per byte: 0x01234567 gives "67452301".
    for (std::uint32_t word : state_)
        for (int i = 0; i < 4; ++i)
            text += QStringLiteral("%1").arg((word >> (8 * i)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

QString DigestState::digest(const QByteArray& bytes)
{
    DigestState s;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    // The count is a signed 32-bit value; a longer text cannot be counted at all.
    if (n > 0x7FFFFF00)
        throw std::length_error("PasswordDigest: text too long");
    // Whole blocks are compressed only while more text follows; the last stays in the buffer.
    for (qsizetype start = 0; start < n; start += 64) {
        const qsizetype take = std::min<qsizetype>(64, n - start);
        s.block_.fill(0);
        std::memcpy(s.block_.data(), data + start, static_cast<size_t>(take));
        if (start + 64 < n) {
            s.byteCount_ += 64;
            s.MD5Transform();
        }
    }
    // For a multiple of 64 this adds 0, so the count excludes the last block. A 128-byte text
    // gives byteCount_ 64, and MD5Final's 56 marker bytes overwrite that block from byte 0.
    s.byteCount_ += static_cast<std::int32_t>(n % 64);
    s.MD5Final();
    return s.hex();
}

QString PasswordDigest(const QString& text)
{
    // The digest is taken over the text's code-page bytes, so it depends on that conversion as
    // well as on the text.
    return DigestState::digest(platform::toAnsi(text));
}

} // namespace stock
