#include "platform/codepage.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        // iconv_open reports failure as the handle (iconv_t)-1; there is no other way to test it.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr)
            throw std::runtime_error("iconv: CP936 is not available");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; on an unconvertible sequence appends `replacement` and skips `skip` bytes.
    QByteArray run(const QByteArray& in, const QByteArray& replacement, size_t skip)
    {
        QByteArray out;
        out.reserve(in.size() * 2);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        char buffer[256];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            if (rc == static_cast<size_t>(-1)) {
                if (errno == E2BIG)
                    continue;
                // EILSEQ or EINVAL: replace one unit and go on.
                out.append(replacement);
                const size_t step = std::min(skip, srcLeft);
                src += step;
                srcLeft -= step;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

} // namespace

QByteArray toAnsi(const QString& text)
{
    // UTF-32 input lets an unconvertible character be skipped as one whole unit.
    static thread_local Converter converter("CP936", "UTF-32LE");
    QByteArray utf32;
    const QList<uint> codePoints = text.toUcs4();
    utf32.resize(codePoints.size() * 4);
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const uint cp = codePoints[i];
        utf32[i * 4] = static_cast<char>(cp & 0xFF);
        utf32[i * 4 + 1] = static_cast<char>((cp >> 8) & 0xFF);
        utf32[i * 4 + 2] = static_cast<char>((cp >> 16) & 0xFF);
        utf32[i * 4 + 3] = static_cast<char>((cp >> 24) & 0xFF);
    }
    return converter.run(utf32, QByteArrayLiteral("?"), 4);
}

QString fromAnsi(const QByteArray& bytes)
{
    static thread_local Converter converter("UTF-8", "CP936");
    return QString::fromUtf8(converter.run(bytes, QByteArrayLiteral("?"), 1));
}

} // namespace platform
