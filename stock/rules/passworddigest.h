#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace stock {

// Every password box accepts at most this many characters. A character takes at most two
// bytes in the code page, so a password stays far below the lengths (over 32,887 bytes)
// for which the stored digest's message preparation was never defined.
constexpr int kPasswordMaxLength = 128;

// The digest kept in 账号.密码 instead of the password: 32 upper-case hexadecimal digits.
// It uses the MD5 compression function unchanged, but prepares the message in this
// program's own way, on which every stored digest depends:
// - byte lengths whose remainder mod 64 is 1..55 or 57..63 (below 121 for the latter), and
//   the empty text, give the plain MD5 digest;
// - a remainder of 56 gets no 0x80 marker byte;
// - lengths of 121 or more with remainder 57..63 get the bit count written over the last
//   block's bytes 56..63;
// - a positive multiple of 64 leaves its last block out entirely.
QString PasswordDigest(const QString& text);

// The steps PasswordDigest is made of, over the bytes of the text in the code page.
class DigestState {
public:
    DigestState() { MD5Init(); }
    void MD5Init();
    // Appends `length` bytes of `bytes` to the block being assembled (nothing when the
    // length is 0 or negative; ByteCount still moves by `length`).
    void MD5Update(std::int32_t length, const std::uint8_t* bytes);
    void MD5Final();
    void MD5Transform();

    // The whole digest of `bytes`, prepared as described above.
    static QString digest(const QByteArray& bytes);

private:
    std::array<std::uint32_t, 4> state_{};
    std::int32_t byteCount_ = 0;
    std::array<std::uint8_t, 64> block_{};

    QString hex() const;
};

} // namespace stock
