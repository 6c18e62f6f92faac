// Filter texts: parsed, bound to fields of every kind and matched against a
// few rows. Every input either works or throws DbError.
#include "platform/db/ado_filter.h"
#include "platform/db/db_error.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the fields' kinds, the rest is the filter text.
    const std::uint8_t choice = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        db::AdoFilter filter(text);
        static const db::FieldKind kinds[] = {db::FieldKind::String, db::FieldKind::Float, db::FieldKind::Date,
                                              db::FieldKind::Boolean, db::FieldKind::Integer, db::FieldKind::Currency};
        std::vector<db::FieldKind> bound;
        for (qsizetype i = 0; i < filter.fieldNames().size(); ++i)
            bound.push_back(kinds[(choice + i) % std::size(kinds)]);
        filter.bind(bound);
        const QVariant rows[][3] = {
            {QVariant(), QVariant(), QVariant()},
            {QStringLiteral("50%仓"), 12.5, QDate(2006, 7, 5)},
            {QStringLiteral("[*]?_"), -1, QDateTime(QDate(1899, 12, 30), QTime(13, 45))},
        };
        for (const auto& row : rows)
            filter.matches([&](int i) { return row[i % 3]; });
    } catch (const db::DbError&) {
    }
    return 0;
}
