/*
 * Scrambles and unscrambles stored passwords: EncryptText turns the text into GBK bytes, XORs them
 * with the key's GBK bytes and writes the result as an ASCII literal, and DecryptText reads the
 * literal back into bytes, XORs again with the same key and decodes GBK. XOR with the same key
 * undoes itself, so the two are inverses as long as TextToLiteral and LiteralToText round-trip the
 * bytes.
 */
#include "frame/core/password_crypt.h"

#include "platform/text/gbk_codec.h"

const QString PasswordKey = QStringLiteral("青竹");

namespace {

// Byte i is XORed with key byte i modulo the key length, so with a 2-byte key bytes 0, 2 and 4
// meet its first byte; an empty key leaves the bytes unchanged.
QByteArray xorWithKey(QByteArray bytes, const QByteArray& key)
{
    if (key.isEmpty())
        return bytes;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

bool isHexLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A pending "#" code: "$1f" is hexadecimal, "31" decimal; unreadable gives 0.
char pendingByte(const QString& number)
{
    bool ok = false;
    // Only the low 8 bits are kept, so "$1ff" gives 0xff and "300" gives 44.
    const int value = number.startsWith(QLatin1Char('$')) ? number.mid(1).toInt(&ok, 16) : number.toInt(&ok, 10);
    return ok ? char(value & 0xFF) : char(0);
}

}  // namespace

QString TextToLiteral(const QByteArray& bytes)
{
    QString out;
    bool inRun = false;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes above 126 take the code form too, so the literal holds only ASCII whatever the XOR
        // produced.
        if (b >= 32 && b <= 126) {
            if (!inRun) {
                out += QLatin1Char('\'');
                inRun = true;
            }
            if (b == '\'')
                out += QLatin1Char('\'');
            out += QLatin1Char(ch);
        } else {
            if (inRun) {
                out += QLatin1Char('\'');
                inRun = false;
            }
            // No padding to two digits: byte 5 is written as #$5.
            out += QStringLiteral("#$") + QString::number(b, 16);
        }
    }
    if (inRun)
        out += QLatin1Char('\'');
    return out;
}

QByteArray LiteralToText(const QString& literal)
{
    QByteArray out;
    QString number;
    bool hasNumber = false;
    // A "#" starts a code whose characters are gathered until the next "#", quote or end; a "#"
    // with no digits after it gives a 0 byte.
    auto flushNumber = [&] {
        if (hasNumber)
            out += pendingByte(number);
        number.clear();
        hasNumber = false;
    };
    int i = 0;
    const int n = int(literal.size());
    while (i < n) {
        const QChar c = literal[i];
        if (c == QLatin1Char('#')) {
            flushNumber();
            hasNumber = true;
            ++i;
        } else if (c == QLatin1Char('\'')) {
            flushNumber();
            // A quoted run up to its closing quote; "''" inside stands for one quote.
            QString run;
            ++i;
            bool closed = false;
            while (i < n) {
                if (literal[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && literal[i + 1] == QLatin1Char('\'')) {
                        run += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                run += literal[i++];
            }
            if (closed)
                out += text::toGbk(run);
        } else {
            // Other characters outside a run, such as spaces, are skipped.
            if (c == QLatin1Char('$') || c.isDigit() || isHexLetter(c))
                number += c;
            ++i;
        }
    }
    flushNumber();
    return out;
}

QString EncryptText(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return QString();
    return TextToLiteral(xorWithKey(text::toGbk(text), text::toGbk(key)));
}

QString DecryptText(const QString& literal, const QString& key)
{
    // An empty literal gives an empty text, matching EncryptText.
    return text::fromGbk(xorWithKey(LiteralToText(literal), text::toGbk(key)));
}
