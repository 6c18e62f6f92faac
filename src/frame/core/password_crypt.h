#pragma once

#include <QByteArray>
#include <QString>

// Passwords are stored scrambled: the password's GBK bytes XORed with the key's
// GBK bytes (cycling through the key), written as a literal of quoted runs and
// #$hh codes. The stored text is plain ASCII and round-trips byte for byte.

// The key built into the program.
extern const QString PasswordKey;  // "青竹"

// An empty text gives an empty text; the key must not be empty.
QString EncryptText(const QString& text, const QString& key = PasswordKey);
QString DecryptText(const QString& literal, const QString& key = PasswordKey);

// Printable ASCII bytes (32-126) become quoted runs with quotes doubled; every
// other byte becomes "#$" and its value in lower-case hexadecimal: the bytes
// a, b, 31, c give 'ab'#$1f'c'.
QString TextToLiteral(const QByteArray& bytes);
// The inverse; also reads decimal codes (#31) and runs holding other
// characters, taken as their GBK bytes. A run still open at the end is dropped.
QByteArray LiteralToText(const QString& literal);
