// Bytes and texts through the code-page conversions: GB2312/Big5 tables,
// GBK and Big5 codecs, simplified/traditional conversion.
#include "charset/chinese_convert.h"
#include "charset/gb_big5.h"
#include "platform/text/gbk_codec.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    // Aborting makes the fuzzer keep the input as a crash, with the message on stderr.
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The GB and Big5 byte conversions must keep the byte count for any input.
    check(GBToBig5(bytes).size() == bytes.size(), "GBToBig5 changed the length");
    check(Big5ToGB(bytes).size() == bytes.size(), "Big5ToGB changed the length");
    const int big5 = Big5Index(bytes);
    // -1 is allowed as the result for bytes with no table entry.
    check(big5 >= -1 && big5 < Big5TableSize, "Big5Index outside the table");
    // GBIndex is checked only for input that IsGBPair accepts.
    if (IsGBPair(bytes)) {
        const int gb = GBIndex(bytes);
        check(gb >= 0 && gb < GBTableSize, "GBIndex of a GB2312 pair outside the table");
    }

    const QString utf8 = QString::fromUtf8(bytes);
    const QByteArray gbk = text::toGbk(utf8);
    // Bytes produced by toGbk must survive decoding and encoding again unchanged.
    check(text::toGbk(text::fromGbk(gbk)) == gbk, "GBK bytes do not round-trip");
    // Results unused: these calls run only to show that no input crashes them.
    text::fromGbk(bytes);
    const QString big5Text = text::fromBig5(bytes);
    text::toBig5(big5Text);
    ToSimplified(ToTraditional(utf8));
    check(ToTraditional(utf8).size() >= utf8.size(), "ToTraditional lost characters");
    // size % 17 gives a limit of 0 to 16 bytes, which the encoded result must not exceed.
    const QString left = text::gbkLeft(utf8, qsizetype(size % 17));
    check(text::toGbk(left).size() <= qsizetype(size % 17), "gbkLeft went past its bytes");
    return 0;
}
