#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

// Vouchers: a header row of AccountIndex and its lines in AccountTable.

// The header and lines of one voucher as a window holds them.
struct VoucherHeader {
    int id = 0;  // 0: a new voucher
    int mode = 0;
    QVariant date;
    QString userCode;
    QString accessory;
    QString memo;
    int makerId = 0;
    // An existing header that was not edited is left as it is.
    bool changed = true;
};

struct VoucherLine {
    int id = 0;  // 0: a new line
    QString summary;
    QString subjectName;
    int subjectId = 0;
    double debit = 0;
    double credit = 0;
};

// Writes the header (a new one gets its ID), every line with that ID as its
// IndexID, and removes the lines whose IDs are given, all in one transaction.
// Returns the header's ID; throws db::DbError after rolling everything back.
int SaveVoucher(db::Connection& Connection, const VoucherHeader& Header, const std::vector<VoucherLine>& Lines,
                const QList<int>& DeletedLines);

// Removes a voucher's header and its lines in one transaction; false (nothing
// removed) when that failed.
bool DeleteVoucher(db::Connection& Connection, int ID);

// "Select * from AccountIndex Where ID=n" (kind 'M'), "Select * from
// AccountTable Where IndexID=n" (kind 'L'), empty for any other kind.
QString VoucherSQL(QChar Kind, int Number);

// The vouchers dated From to To (both included) whose maker is an employee,
// with the maker's name as EName1.
QString AccountQuerySQL(const QDate& From, const QDate& To);

// The voucher mode of a query: 190 for the query of code 191.
inline int VoucherModeOfQuery(int QueryMode) { return QueryMode == 191 ? 190 : 0; }

// Whether a line field holds money (exact, case-sensitive names).
bool IsMoneyField(const QString& FieldName);
