/*
 * Checks the quoted literal form of byte strings and the password scrambling built on it.
 * TextToLiteral writes printable runs in apostrophes, doubling any apostrophe inside, and writes
 * every other byte as a #$ hex code. LiteralToText reverses this and also accepts decimal codes.
 * EncryptText must produce ASCII text that DecryptText turns back into the same password.
 */
#include "frame/core/password_crypt.h"

#include <gtest/gtest.h>

TEST(PasswordCrypt, LiteralsOfBytes)
{
    const struct {
        QByteArray bytes;
        const char* literal;
    } cases[] = {
        {QByteArray("ab\x1f" "c"), "'ab'#$1f'c'"},
        {QByteArray("it's"), "'it''s'"},
        {QByteArray("\x01\x02", 2), "#$1#$2"},
        {QByteArray("\xc7\xe0", 2), "#$c7#$e0"},
        {QByteArray(), ""},
        {QByteArray("'"), "''''"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToLiteral(c.bytes), QString::fromLatin1(c.literal));
        EXPECT_EQ(LiteralToText(QString::fromLatin1(c.literal)), c.bytes) << c.literal;
    }
    // Decimal codes, codes without a run after them, and an unterminated run.
    EXPECT_EQ(LiteralToText("#65#$42'c'"), QByteArray("ABc"));
    EXPECT_EQ(LiteralToText("'ab'#$1f'c"), QByteArray("ab\x1f"));
}

TEST(PasswordCrypt, EncryptRoundTripsAsciiAndChinese)
{
    for (const QString& password : {QStringLiteral("secret"), QStringLiteral("密码123"), QStringLiteral("青竹"),
                                    QStringLiteral("a'b\"c"), QStringLiteral(" ")}) {
        const QString stored = EncryptText(password);
        EXPECT_FALSE(stored.isEmpty());
        for (const QChar c : stored)
            EXPECT_LT(c.unicode(), 127) << qPrintable(stored);  // ASCII only
        EXPECT_EQ(DecryptText(stored), password);
    }
    // An empty string maps to an empty string in both directions.
    EXPECT_EQ(EncryptText(QString()), QString());
    EXPECT_EQ(DecryptText(QString()), QString());
    // The password equal to the key scrambles to zero bytes.
    EXPECT_EQ(EncryptText(QStringLiteral("青竹")), "#$0#$0#$0#$0");
}
