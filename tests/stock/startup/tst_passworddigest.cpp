#include "stock/startup/passworddigest.h"

#include <QCryptographicHash>
#include <QTest>
#include <cmath>
#include <cstdint>

namespace {

// A plain MD5 written from RFC 1321 for these tests alone: `compress` runs the compression
// function over blocks that are already complete (no padding added), so a test can feed it
// exactly the blocks the digest's message preparation must produce.
struct ReferenceMd5 {
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

    void compress(const QByteArray& blocks)
    {
        Q_ASSERT(blocks.size() % 64 == 0);
        static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        for (qsizetype off = 0; off < blocks.size(); off += 64) {
            std::uint32_t w[16];
            for (int i = 0; i < 16; ++i) {
                w[i] = 0;
                for (int b = 3; b >= 0; --b)
                    w[i] = (w[i] << 8) | static_cast<std::uint8_t>(blocks[off + i * 4 + b]);
            }
            std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
            for (int i = 0; i < 64; ++i) {
                std::uint32_t f;
                int g;
                if (i < 16) {
                    f = d ^ (b & (c ^ d));
                    g = i;
                } else if (i < 32) {
                    f = c ^ (d & (b ^ c));
                    g = (5 * i + 1) & 15;
                } else if (i < 48) {
                    f = b ^ c ^ d;
                    g = (3 * i + 5) & 15;
                } else {
                    f = c ^ (b | ~d);
                    g = (7 * i) & 15;
                }
                const auto k = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
                const std::uint32_t sum = a + f + k + w[g];
                const std::uint32_t t = d;
                d = c;
                c = b;
                b = b + ((sum << r[i]) | (sum >> (32 - r[i])));
                a = t;
            }
            h[0] += a;
            h[1] += b;
            h[2] += c;
            h[3] += d;
        }
    }

    QString hex() const
    {
        QByteArray out;
        for (std::uint32_t word : h)
            for (int i = 0; i < 4; ++i)
                out.append(static_cast<char>((word >> (8 * i)) & 0xFF));
        return QString::fromLatin1(out.toHex().toUpper());
    }
};

QByteArray littleEndian64(std::uint64_t v)
{
    QByteArray out;
    for (int i = 0; i < 8; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// The standard MD5 message layout, to check the reference itself against an independent MD5.
QByteArray standardPadding(const QByteArray& message)
{
    QByteArray m = message;
    m.append('\x80');
    while (m.size() % 64 != 56)
        m.append('\0');
    return m + littleEndian64(static_cast<std::uint64_t>(message.size()) * 8);
}

QString referenceDigest(const QByteArray& preparedBlocks)
{
    ReferenceMd5 md5;
    md5.compress(preparedBlocks);
    return md5.hex();
}

QString plainMd5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// n printable ASCII bytes, varied so that a wrong block or offset changes the result.
QByteArray sample(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(static_cast<char>('!' + (i * 7 + i / 64) % 90));
    return out;
}

} // namespace

class TestPasswordDigest : public QObject {
    Q_OBJECT
private slots:
    void rfc1321Vectors_data();
    void rfc1321Vectors();
    void lengthsThatAgreeWithMd5();
    void referenceIsMd5();
    void preparedDifferently_data();
    void preparedDifferently();
    void codePageBytes_data();
    void codePageBytes();
};

void TestPasswordDigest::rfc1321Vectors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << QString() << QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
    QTest::newRow("a") << QStringLiteral("a") << QStringLiteral("0CC175B9C0F1B6A831C399E269772661");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("900150983CD24FB0D6963F7D28E17F72");
    QTest::newRow("message digest") << QStringLiteral("message digest")
                                    << QStringLiteral("F96B697D7CB7938D525A2F31AAF161D0");
    QTest::newRow("alphabet") << QStringLiteral("abcdefghijklmnopqrstuvwxyz")
                              << QStringLiteral("C3FCD3D76192E4007DFB496CCA67E13B");
    QTest::newRow("62 characters (remainder 62, below 121)")
        << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        << QStringLiteral("D174AB98D277D9F5A5611C2C9F419D9F");
    QTest::newRow("80 digits (remainder 16)")
        << QStringLiteral("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
        << QStringLiteral("57EDF4A22BE3C955AC49DA2E2107B67A");
}

void TestPasswordDigest::rfc1321Vectors()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(stock::PasswordDigest(text), digest);
}

void TestPasswordDigest::lengthsThatAgreeWithMd5()
{
    for (int n = 0; n <= 300; ++n) {
        const int r = n % 64;
        const bool agrees = n == 0 || (r >= 1 && r <= 55) || (n >= 57 && n <= 63);
        if (!agrees)
            continue;
        const QByteArray bytes = sample(n);
        QVERIFY2(stock::PasswordDigest(QString::fromLatin1(bytes)) == plainMd5(bytes),
                 qPrintable(QStringLiteral("length %1").arg(n)));
    }
}

void TestPasswordDigest::referenceIsMd5()
{
    for (int n : {0, 3, 55, 56, 63, 64, 65, 121, 128, 200})
        QCOMPARE(referenceDigest(standardPadding(sample(n))), plainMd5(sample(n)));
}

void TestPasswordDigest::preparedDifferently_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("prepared"); // the blocks that get compressed
    auto add = [](const char* name, int n, const QByteArray& prepared) { QTest::newRow(name) << n << prepared; };
    // Remainder 56: no marker byte; the last block is the 56 final bytes and the bit count.
    add("56", 56, sample(56) + littleEndian64(56 * 8));
    add("120", 120, sample(120) + littleEndian64(120 * 8));
    add("184", 184, sample(184) + littleEndian64(184 * 8));
    // A positive multiple of 64: the last block is dropped without a trace.
    add("64 (the digest of nothing)", 64, standardPadding(QByteArray()));
    add("128", 128, standardPadding(sample(128).left(64)));
    add("192", 192, standardPadding(sample(192).left(128)));
    // 121 and more with remainder 57..63: the bit count of the true length replaces the
    // last block's bytes from 56 on.
    add("121", 121, sample(120).left(120) + littleEndian64(121 * 8));
    add("127", 127, sample(127).left(120) + littleEndian64(127 * 8));
    add("185", 185, sample(185).left(184) + littleEndian64(185 * 8));
    add("191", 191, sample(191).left(184) + littleEndian64(191 * 8));
}

void TestPasswordDigest::preparedDifferently()
{
    QFETCH(int, length);
    QFETCH(QByteArray, prepared);
    const QByteArray bytes = sample(length);
    const QString digest = stock::PasswordDigest(QString::fromLatin1(bytes));
    QCOMPARE(digest, referenceDigest(prepared));
    QVERIFY(digest != plainMd5(bytes));
}

void TestPasswordDigest::codePageBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    // 中文 is D6 D0 CE C4 in the code page.
    QTest::newRow("chinese") << QStringLiteral("中文") << plainMd5(QByteArray("\xD6\xD0\xCE\xC4"));
    QTest::newRow("mixed") << QStringLiteral("密码abc")
                           << plainMd5(QByteArray("\xC3\xDC\xC2\xEB"
                                                  "abc"));
    // A character the code page lacks becomes '?'.
    QTest::newRow("unrepresentable") << QStringLiteral("a😀") << plainMd5(QByteArray("a?"));
    // U+FEFF at the start is such a character too, not a byte-order mark to drop: the password
    // differs from the one without it.
    QTest::newRow("leading U+FEFF") << QStringLiteral("\uFEFFpw") << plainMd5(QByteArray("?pw"));
    // 28 Chinese characters are 56 bytes: prepared without the marker.
    QTest::newRow("56 bytes of chinese") << QString(28, u'中')
                                         << referenceDigest(QByteArray("\xD6\xD0").repeated(28) + littleEndian64(448));
    // 32 of them are 64 bytes: the digest of nothing.
    QTest::newRow("64 bytes of chinese") << QString(32, u'中') << plainMd5(QByteArray());
}

void TestPasswordDigest::codePageBytes()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(stock::PasswordDigest(text), digest);
}

QTEST_MAIN(TestPasswordDigest)
#include "tst_passworddigest.moc"
