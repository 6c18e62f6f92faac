#pragma once

#include <QString>
#include <vector>

namespace db::jet {

enum class Tok {
    End,
    Ident,   // a bare name or keyword
    Quoted,  // a name in brackets or back quotes; text is the name
    String,  // text is the value, quotes removed
    Number,
    Date,    // text is the canonical ISO value
    Param,   // ?
    Op,      // punctuation and operators
};

struct Token {
    Token() = default;
    Token(Tok k, QString t, int p) : kind(k), text(std::move(t)), pos(p) {}

    Tok kind = Tok::End;
    QString text;
    int pos = 0;  // offset in the statement, for messages
    bool reserved = false;  // a bare word that is never a name: SELECT, FROM, AND, ...
    QString upper;          // a bare word in upper case, for comparing with keywords

    bool isOp(const char* op) const { return kind == Tok::Op && text == QLatin1String(op); }
    // A bare word compared without case; brackets make a word a name, never a keyword.
    bool isWord(const char* word) const { return kind == Tok::Ident && upper == QLatin1String(word); }
};

// Splits a Jet statement into tokens. Jet knows no comments, so "--" is two
// minus signs. Throws DbError for an unterminated quote, bracket or date.
std::vector<Token> lex(const QString& sql);

// The canonical ISO text of the body of a #...# literal ("2006/4/25",
// "2006.4.25", "2006-04-25 10:30", "4/25/2006"), "HH:MM:SS" for a time alone
// ("13:45", "1:45 PM"), or an empty text when it is no valid date or time.
QString canonicalDate(const QString& body);

}  // namespace db::jet
