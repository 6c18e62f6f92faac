#pragma once

#include "platform/db/field_kind.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace db {

// A row filter in the ADO filter syntax, e.g. "Name Like '*abc*' and Price>'5'":
// comparisons "field op value" with = <> < > <= >= and Like, joined by AND and OR
// (AND binds tighter), grouped by parentheses. A value is a number, a text in
// single quotes (a quote doubled inside), a date between # or True/False. Field names may be
// bracketed ([Order]). Texts compare without regard to case; Like takes * or % as
// wildcards and [c] for the character c itself ('*50[%]*' seeks "50%"). A text
// value compared with a number or date field is read as a number or date, and Like
// without a wildcard on such a field compares equal. Parentheses nest at most 300 deep.
class AdoFilter {
public:
    AdoFilter();  // the empty filter, which passes every row
    // Parses the text; blank text gives the empty filter. Throws DbError with the reason.
    explicit AdoFilter(const QString& text);
    ~AdoFilter();
    AdoFilter(const AdoFilter&);
    AdoFilter& operator=(const AdoFilter&);

    bool isEmpty() const;
    QString text() const { return m_text; }
    // The distinct field names the filter uses, in order of first use.
    QStringList fieldNames() const;

    // Reads the values against the kinds of the fields (in the order of fieldNames()):
    // numbers for number fields, dates for date fields. Throws DbError when a value
    // does not fit its field, or Like has wildcards on a number or date field.
    void bind(const std::vector<FieldKind>& kinds);

    // True when a row passes; valueOf(i) gives the row's value of fieldNames()[i].
    // A NULL value passes no comparison. Bind first.
    bool matches(const std::function<QVariant(int)>& valueOf) const;

    struct Node;

private:
    bool matchesNode(int node, const std::function<QVariant(int)>& valueOf) const;

    QString m_text;
    QStringList m_fields;
    std::vector<Node> m_nodes;
    int m_root = -1;
};

}  // namespace db
