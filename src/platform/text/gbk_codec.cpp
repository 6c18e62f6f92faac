#include "platform/text/gbk_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace text {
namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif

// One iconv descriptor per direction and code page, per thread (iconv keeps state).
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t handle() const { return cd_; }

private:
    iconv_t cd_;
};

iconv_t converter(const char* to, const char* from)
{
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> cache;
    auto& slot = cache[{to, from}];
    if (!slot)
        slot = std::make_unique<Converter>(to, from);
    iconv(slot->handle(), nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    return slot->handle();
}

// Runs iconv over the whole input. On a sequence it cannot convert it appends
// `replacement` and skips `skip(in, left)` bytes of input, then goes on.
template <typename Skip>
QByteArray run(iconv_t cd, const char* input, size_t size, QByteArrayView replacement, Skip skip)
{
    QByteArray out;
    out.resize(qsizetype(size) * 2 + 16);
    char* in = const_cast<char*>(input);
    size_t inLeft = size;
    size_t used = 0;
    bool flushing = false;
    for (;;) {
        char* outPtr = out.data() + used;
        size_t outLeft = size_t(out.size()) - used;
        size_t rc = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                             : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        used = size_t(outPtr - out.data());
        if (rc != size_t(-1)) {
            if (flushing)
                break;
            flushing = true;  // stateful code pages may hold back a last character
            continue;
        }
        if (error == E2BIG) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        if (flushing)
            break;
        // EILSEQ, or EINVAL for an incomplete sequence at the end.
        if (size_t(out.size()) - used < size_t(replacement.size()))
            out.resize(out.size() * 2 + 16);
        std::memcpy(out.data() + used, replacement.data(), size_t(replacement.size()));
        used += size_t(replacement.size());
        const size_t n = error == EINVAL ? inLeft : skip(in, inLeft);
        in += n;
        inLeft -= n;
    }
    out.truncate(qsizetype(used));
    return out;
}

// Skips one UTF-16 code point (a surrogate pair counts as one).
size_t skipCodePoint(const char* in, size_t left)
{
    if (left >= 4) {
        char16_t first, second;
        std::memcpy(&first, in, 2);
        std::memcpy(&second, in + 2, 2);
        if (QChar::isHighSurrogate(first) && QChar::isLowSurrogate(second))
            return 4;
    }
    return left >= 2 ? 2 : left;
}

size_t skipByte(const char*, size_t) { return 1; }

}  // namespace

QByteArray encode(const char* charset, QStringView text)
{
    return run(converter(charset, kUtf16), reinterpret_cast<const char*>(text.utf16()),
               size_t(text.size()) * 2, QByteArrayView("?"), skipCodePoint);
}

QString decode(const char* charset, QByteArrayView bytes)
{
    static const char16_t replacement = u'\uFFFD';
    const QByteArray utf16 =
        run(converter(kUtf16, charset), bytes.data(), size_t(bytes.size()),
            QByteArrayView(reinterpret_cast<const char*>(&replacement), 2), skipByte);
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray toGbk(QStringView text) { return encode("GBK", text); }
QString fromGbk(QByteArrayView bytes) { return decode("GBK", bytes); }
QByteArray toBig5(QStringView text) { return encode("BIG5-HKSCS", text); }
QString fromBig5(QByteArrayView bytes) { return decode("BIG5-HKSCS", bytes); }

QString gbkLeft(const QString& text, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return {};
    const QByteArray gbk = toGbk(text);
    if (gbk.size() <= maxBytes)
        return text;
    // Each code point became one GBK character: a lead byte 0x81-0xFE starts a pair.
    qsizetype bytes = 0;
    qsizetype units = 0;
    while (bytes < gbk.size()) {
        const qsizetype width = quint8(gbk[bytes]) >= 0x81 ? 2 : 1;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        units += (units + 1 < text.size() && text[units].isHighSurrogate() &&
                  text[units + 1].isLowSurrogate())
                     ? 2
                     : 1;
    }
    return text.left(units);
}

}  // namespace text
