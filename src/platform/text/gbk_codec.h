#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace text {

// The Chinese code pages through glibc iconv. Texts are Unicode in the program;
// they become GBK (or Big5) bytes only where a rule works on those bytes.
//
// Encoding: a character the code page lacks (or a lone surrogate) becomes one
// "?" byte. Decoding: a byte that starts no valid character becomes one U+FFFD
// and the scan goes on with the next byte, so a broken pair never swallows the
// ASCII byte after it. Valid text round-trips byte for byte.

QByteArray toGbk(QStringView text);
QString fromGbk(QByteArrayView bytes);

// Big5 with the ETEN extensions (kana, box drawing at 0xF9xx), as BIG5-HKSCS.
QByteArray toBig5(QStringView text);
QString fromBig5(QByteArrayView bytes);

// Any code page iconv knows, by its iconv name ("GB2312", "GBK", "BIG5-HKSCS").
// Throws std::runtime_error when iconv does not know the name.
QByteArray encode(const char* charset, QStringView text);
QString decode(const char* charset, QByteArrayView bytes);

// The longest start of text whose GBK form has at most maxBytes bytes. A
// character that would not fit whole is left out, never cut in half.
QString gbkLeft(const QString& text, qsizetype maxBytes);

}  // namespace text
