#pragma once

#include <QString>

namespace db {

// The kind of a data-set field, from the column's declared type (the Jet type
// names such as MONEY, YESNO, DATE or DECIMAL(19,4) are kept as declared) or,
// for an expression without a declared type, from the values it yields.
enum class FieldKind {
    Unknown,   // no declared type and no value to tell
    String,
    Integer,
    SmallInt,
    Float,
    Currency,  // MONEY, CURRENCY: rounded to 4 decimals when written
    Bcd,       // DECIMAL, NUMERIC: rounded to 4 decimals when written
    Boolean,   // Yes/No: 0 or 1, never NULL
    Date,
    DateTime,
    Memo,
    AutoInc,   // the AutoNumber key
    Blob,
};

// The kind a declared column type names; Unknown for an empty declaration.
FieldKind kindFromDeclaredType(const QString& declaredType);

bool isNumericKind(FieldKind kind);  // integer, small integer, float, money, BCD, AutoNumber
bool isDateKind(FieldKind kind);     // date, date-time
bool isTextKind(FieldKind kind);     // string, memo

// The kind a grid, tree list or data-aware edit shows a field as; decides
// display texts, cell editors and how values are written to an Excel sheet.
enum class GridKind { Text, Memo, Integer, Float, Money, Date, DateTime, Boolean, Other };

// The one mapping from field kinds to grid kinds: AutoNumber and small integers
// show as integers, BCD as money; Unknown and Blob as Other.
GridKind gridKindOf(FieldKind kind);

// The column kind name of a grid kind, as the find and filter dialogs use it:
// "Str" (text, memo), "Int" (every number), "Bool", "Date" (date, date-time),
// empty for Other.
QString gridKindName(GridKind kind);

}  // namespace db
