/*
 * Maps a column's declared type text to a FieldKind, and a FieldKind to the kind the grids show
 * and the name the find and filter dialogs use. kindFromDeclaredType checks AutoNumber markers
 * first, then cuts off a length such as "(19,4)", looks the rest up among the Jet and SQLite
 * names, and falls back on SQLite's affinity rules.
 */
#include "platform/db/field_kind.h"

#include <QStringList>

namespace db {

FieldKind kindFromDeclaredType(const QString& declaredType)
{
    // Upper-casing makes every later comparison case-blind, so " money " reads as MONEY.
    QString type = declaredType.trimmed().toUpper();
    if (type.isEmpty())
        return FieldKind::Unknown;
    // Checked before the length is cut and before the table, so "INTEGER PRIMARY KEY
    // AUTOINCREMENT" is AutoInc rather than Integer.
    if (type.contains(QLatin1String("AUTOINCREMENT")) || type.startsWith(QLatin1String("COUNTER")) ||
        type.startsWith(QLatin1String("AUTONUMBER")))
        return FieldKind::AutoInc;
    const int paren = type.indexOf(QLatin1Char('('));
    // "DECIMAL(19,4)" becomes "DECIMAL", hence Bcd; "VARCHAR(50)" becomes "VARCHAR" and goes on to
    // the affinity rules.
    if (paren >= 0)
        type = type.left(paren).trimmed();

    static const struct {
        const char* name;
        FieldKind kind;
    } exact[] = {
        {"MONEY", FieldKind::Currency},     {"CURRENCY", FieldKind::Currency},
        {"DECIMAL", FieldKind::Bcd},        {"NUMERIC", FieldKind::Bcd},
        {"BIT", FieldKind::Boolean},        {"YESNO", FieldKind::Boolean},
        {"BOOLEAN", FieldKind::Boolean},    {"BOOL", FieldKind::Boolean},
        {"LOGICAL", FieldKind::Boolean},    {"DATE", FieldKind::Date},
        {"DATETIME", FieldKind::DateTime},  {"TIMESTAMP", FieldKind::DateTime},
        {"TIME", FieldKind::DateTime},      {"SMALLINT", FieldKind::SmallInt},
        {"SHORT", FieldKind::SmallInt},     {"TINYINT", FieldKind::SmallInt},
        {"BYTE", FieldKind::SmallInt},      {"INTEGER1", FieldKind::SmallInt},
        {"INTEGER2", FieldKind::SmallInt},  {"INTEGER", FieldKind::Integer},
        {"INT", FieldKind::Integer},        {"LONG", FieldKind::Integer},
        {"BIGINT", FieldKind::Integer},     {"INTEGER4", FieldKind::Integer},
        {"DOUBLE", FieldKind::Float},       {"DOUBLE PRECISION", FieldKind::Float},
        {"FLOAT", FieldKind::Float},        {"REAL", FieldKind::Float},
        {"SINGLE", FieldKind::Float},       {"NUMBER", FieldKind::Float},
        {"MEMO", FieldKind::Memo},          {"LONGTEXT", FieldKind::Memo},
        {"NOTE", FieldKind::Memo},          {"LONGCHAR", FieldKind::Memo},
        {"CLOB", FieldKind::Memo},          {"BLOB", FieldKind::Blob},
        {"BINARY", FieldKind::Blob},        {"VARBINARY", FieldKind::Blob},
        {"IMAGE", FieldKind::Blob},         {"OLEOBJECT", FieldKind::Blob},
        {"LONGBINARY", FieldKind::Blob},    {"GENERAL", FieldKind::Blob},
    };
    // The Jet name leads ("YESNO INTEGER", "MONEY REAL"); a SQLite name may follow it.
    const QString firstWord = type.section(QLatin1Char(' '), 0, 0);
    // The whole type is tried before its first word, so "DOUBLE PRECISION" matches as a whole,
    // while "YESNO INTEGER" misses and then matches by "YESNO".
    for (const QString& name : {type, firstWord}) {
        for (const auto& entry : exact) {
            if (name == QLatin1String(entry.name))
                return entry.kind;
        }
    }
    // Anything else by SQLite's affinity rules.
    if (type.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    // Reached only when the type holds no "INT", which wins as in SQLite: "UNSIGNED BIG INT" is
    // already Integer, "NVARCHAR" is String here.
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
        type.contains(QLatin1String("STRING")))
        return FieldKind::String;
    // "FLOA" and "DOUB" catch spellings the table lacks, such as "FLOAT8".
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")))
        return FieldKind::Float;
    // A type matching nothing, such as "DATETIME2", is Unknown.
    return FieldKind::Unknown;
}

bool isNumericKind(FieldKind kind)
{
    // Boolean is not numeric here, though it is kept as 0 or 1.
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::AutoInc:
        return true;
    default:
        return false;
    }
}

bool isDateKind(FieldKind kind) { return kind == FieldKind::Date || kind == FieldKind::DateTime; }

bool isTextKind(FieldKind kind) { return kind == FieldKind::String || kind == FieldKind::Memo; }

GridKind gridKindOf(FieldKind kind)
{
    // No default: each enumerator is listed, so a compiler that warns on unhandled enum values
    // flags a new FieldKind here; Unknown and Blob fall out to Other.
    switch (kind) {
    case FieldKind::String: return GridKind::Text;
    case FieldKind::Memo: return GridKind::Memo;
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::AutoInc: return GridKind::Integer;
    case FieldKind::Float: return GridKind::Float;
    case FieldKind::Currency:
    case FieldKind::Bcd: return GridKind::Money;
    case FieldKind::Boolean: return GridKind::Boolean;
    case FieldKind::Date: return GridKind::Date;
    case FieldKind::DateTime: return GridKind::DateTime;
    case FieldKind::Unknown:
    case FieldKind::Blob: break;
    }
    return GridKind::Other;
}

QString gridKindName(GridKind kind)
{
    // Every number kind, Float and Money included, shares "Int"; Other gives an empty text.
    switch (kind) {
    case GridKind::Text:
    case GridKind::Memo: return QStringLiteral("Str");
    case GridKind::Integer:
    case GridKind::Float:
    case GridKind::Money: return QStringLiteral("Int");
    case GridKind::Boolean: return QStringLiteral("Bool");
    case GridKind::Date:
    case GridKind::DateTime: return QStringLiteral("Date");
    case GridKind::Other: break;
    }
    return QString();
}

}  // namespace db
