#pragma once

#include <QDate>
#include <QString>
#include <stdexcept>

namespace db {
class Connection;
}

// Bill numbers (the header's UserCode): the kind's prefix, the login date and
// a counter per kind kept in SysDef, laid out by the account set's numbering
// settings. A preview reads the counter; a save (Post 1) stores it.

// A counter that cannot go on: the kind's counter is at the largest integer,
// or the counter pattern's value is larger than it. Its text is for the user.
class BillNumberError : public std::runtime_error {
public:
    explicit BillNumberError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The numbering settings of the account set ("BillSerialSp", "BillSerialNum",
// "BillSerialUser", "BillSerialExp"); missing keys read empty.
struct BillNumberSettings {
    QString Separator;
    QString CounterPattern;
    QString CustomText;
    QString Template;
};
BillNumberSettings ReadBillNumberSettings(db::Connection& connection);
// "BillSerialNum" alone, for a save that only advances the counter.
QString ReadCounterPattern(db::Connection& connection);

// The prefix letters of a mode, '' for a mode without.
QString GetBillPrefix(int Mode);
void GetBillPrefix(int Mode, QString& Prefix);

// Value in decimal, zeros before it up to Width characters but never beyond 20.
QString ZeroPad(int Width, int Value);
void ZeroPad(int Width, int Value, QString& Text);

// The next counter of the mode: the pattern's value (1 for an empty pattern)
// when the kind was never numbered, else the stored counter + 1. Post 1 stores
// it; anything else only reads. Throws BillNumberError when the counter would
// pass the largest integer (2147483647) or the pattern's value is beyond it,
// db::DbError.
int NextSerial(db::Connection& connection, int Mode, int Post, const QString& CounterPattern);

// The number built from the given settings and login date. Throws db::DbError.
QString BuildBillNumber(db::Connection& connection, const QDate& loginDate, int Mode, int Post,
                        const BillNumberSettings& settings);
// The number from the account set's settings. Throws db::DbError.
QString GetBillNumber(db::Connection& connection, const QDate& loginDate, int Mode, int Post);

// The documented forms, on the account set and the login date of the run; a
// database error gives an empty number.
void GetBillNumber(int Mode, int Post, QString& Number);
void BuildBillNumber(int Mode, int Post, const QString& Separator, const QString& CounterPattern,
                     const QString& CustomText, const QString& Template, QString& Number);
