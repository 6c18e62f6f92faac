/*
 * Fills memo text with values from a row of bound data, and builds the field references that this
 * filling reads back. TableData finds a field's column by name, ignoring case, and its value and
 * text read that column of a stored row. expandMemo finds each bracket, reduces its inside to a
 * field name through fieldOf, and puts in the data's display text for the row. fieldReference
 * writes the dotted form that fieldOf later reduces.
 */
#include "platform/report/core/report_data.h"

#include <QRegularExpression>

namespace report {

// Searches the fields in order, so when two names match the first column wins; -1 when nothing
// matches.
int TableData::indexOf(const QString& field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TableData::value(int row, const QString& field) const
{
    const int i = indexOf(field);
    // An unknown field or a row out of range gives an invalid QVariant, and so does a row shorter
    // than the field list, through QList::value.
    if (i < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(i);
}

namespace {

// The field a bracket's inside names: the quoted last part of a dotted
// reference, or the whole inside.
QString fieldOf(const QString& inside)
{
    // Matches two parts that hold no dots or quotes, then a quoted name: the inside
    // Form1.Orders."Total" gives Total, while a.b.c fails to match and is trimmed and used whole.
    static const QRegularExpression dotted(QStringLiteral(R"re(^[^."]*\.[^."]*\."([^"]*)"$)re"));
    const QRegularExpressionMatch m = dotted.match(inside);
    if (m.hasMatch())
        return m.captured(1);
    QString name = inside.trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    return name;
}

}  // namespace

QString expandMemo(const QString& text, const ReportData* data, int row)
{
    if (!data || row < 0 || row >= data->rowCount() || !text.contains(QLatin1Char('[')))
        return text;
    // Matches only brackets that hold no bracket, so in "[[x]]" only the inner "[x]" is replaced.
    static const QRegularExpression bracket(QStringLiteral(R"(\[([^\[\]]*)\])"));
    QString out;
    qsizetype last = 0;
    for (auto it = bracket.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString field = fieldOf(m.captured(1));
        // A skipped bracket stays in the output because last is not moved, so the next copy takes
        // it as it is.
        if (field.isEmpty() || !data->hasField(field))
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += data->text(row, field);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString fieldReference(const QString& owner, const QString& dataSet, const QString& field)
{
    return QStringLiteral("[%1.%2.\"%3\"]").arg(owner, dataSet, field);
}

}  // namespace report
