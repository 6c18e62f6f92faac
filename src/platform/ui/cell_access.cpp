/*
 * Maps grid and tree-list model calls onto a data source. data() reads each role through a cached
 * column-to-field index; flags() decides between read-only, checkable and editable. setData turns
 * an editor's result into a stored value, then sets the field and posts it. Cell styles start from
 * the column colour and then pass through the row hook and the cell hook; each style role computes
 * them afresh.
 */
#include "platform/ui/cell_access.h"

#include "platform/ui/cell_values.h"
#include "platform/ui/error_text.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace ui {

CellStyle CellAccess::style(int row, const GridColumn& column) const
{
    CellStyle s;
    s.background = column.color();
    if (rowStyleHook) rowStyleHook(row, s);
    if (cellStyleHook) cellStyleHook(row, column, s);
    return s;
}

int CellAccess::fieldOf(int column) const
{
    if (!m_source || column < 0) return -1;
    // The cache grows to at least the column count, filled with -2. Asking for column 2 of 5 sizes
    // it to 5, and each entry is resolved on its first use.
    if (size_t(column) >= m_fieldOf.size()) m_fieldOf.resize(size_t(std::max(column + 1, m_columns->count())), -2);
    int& f = m_fieldOf[size_t(column)];
    if (f == -2) {
        const GridColumn* c = m_columns->at(column);
        // A field the source lacks is cached as -1 and is not looked up again until
        // invalidateFields.
        f = c ? m_source->fieldIndex(c->fieldName()) : -1;
    }
    return f;
}

QVariant CellAccess::data(int row, int column, int role) const
{
    GridColumn* c = m_columns->at(column);
    if (!c || !m_source || row < 0 || row >= m_source->rowCount()) return {};
    // The source row is answered before any field lookup, so it works for columns without a field.
    if (role == SourceRowRole) return row;
    const int field = fieldOf(column);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(*c, m_source->fieldKindAt(field), m_source->valueAt(row, field));
    case Qt::EditRole:
        return editorValue(*c, m_source->fieldKindAt(field), m_source->valueAt(row, field));
    case Qt::CheckStateRole:
        // Only check-box columns answer this role; other columns return nothing and so show no
        // check box.
        if (c->editorKind() != EditorKind::CheckBox) return {};
        return c->isChecked(m_source->valueAt(row, field)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: return int(cellAlignment(*c, m_source->fieldKindAt(field)));
    case Qt::BackgroundRole: {
        CellStyle s = style(row, *c);
        return s.background.isValid() ? QVariant(s.background) : QVariant();
    }
    case Qt::ForegroundRole: {
        CellStyle s = style(row, *c);
        return s.foreground.isValid() ? QVariant(s.foreground) : QVariant();
    }
    case Qt::FontRole: {
        CellStyle s = style(row, *c);
        return s.fontSet ? QVariant(s.font) : QVariant();
    }
    default: return {};
    }
}

Qt::ItemFlags CellAccess::flags(int column, bool viewReadOnly) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    GridColumn* c = m_columns->at(column);
    // Without a column or source, or when the view, column or source is read-only, the cell can be
    // selected but not edited.
    if (!c || !m_source || viewReadOnly || c->isReadOnly() || m_source->isReadOnly()) return f;
    // Check-box columns are changed through their check state and never open an editor.
    if (c->editorKind() == EditorKind::CheckBox) return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

namespace {
// The value an editor's result stores: numbers as doubles (empty text is null),
// dates as QDate, check states as the column's values, text as it stands.
std::optional<QVariant> storedValue(const GridColumn& c, FieldKind kind, const QVariant& edited, int role)
{
    if (role == Qt::CheckStateRole) {
        // Only Qt::Checked maps to the checked value; any other state, partial included, stores
        // the unchecked value.
        bool on = edited.toInt() == Qt::Checked;
        return on ? c.checkedValue() : c.uncheckedValue();
    }
    // A column counts as numeric by its editor kind or by its field kind.
    const bool numeric = c.editorKind() == EditorKind::Number || c.editorKind() == EditorKind::Money ||
                         kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Money;
    // A QDate result is kept as it is in any column; an invalid date stores null.
    if (edited.typeId() == QMetaType::QDate) return edited.toDate().isValid() ? edited : QVariant();
    if (c.editorKind() == EditorKind::Date || kind == FieldKind::Date || kind == FieldKind::DateTime) {
        QDate d = valueAsDate(edited);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    // Pick-list and button editors on numeric fields store their text as it stands.
    if (numeric && c.editorKind() != EditorKind::PickList && c.editorKind() != EditorKind::Button) {
        const QString t = edited.toString().trimmed();
        if (t.isEmpty()) return QVariant();  // {} would be "no value": refused
        bool ok = false;
        double d = t.toDouble(&ok);
        if (!ok) return std::nullopt;
        // On an integer field a whole number is stored as qlonglong: "12" gives 12, while "12.5"
        // stays the double 12.5.
        if (kind == FieldKind::Integer && d == qRound64(d)) return qlonglong(d);
        return d;
    }
    return edited.toString();
}
}  // namespace

bool CellAccess::setData(int row, int column, const QVariant& value, int role, QString* error)
{
    GridColumn* c = m_columns->at(column);
    if (!c || !m_source || (role != Qt::EditRole && role != Qt::CheckStateRole)) return false;
    const FieldKind kind = m_source->fieldKind(c->fieldName());
    const std::optional<QVariant> checked = storedValue(*c, kind, value, role);
    if (!checked) {
        // The only refusal storedValue gives is unparseable number text, e.g. "abc" in a money
        // column.
        if (error) *error = notANumberText(value.toString());
        return false;
    }
    const QVariant& stored = *checked;
    // A cell shown in a shorter form than stored ("0.00", a display mask) opens
    // its editor with that text: handed back unchanged, it keeps the stored value.
    if ((c->editorKind() == EditorKind::Money || !c->displayFormat().isEmpty()) &&
        value.typeId() == QMetaType::QString &&
        value.toString() == editorValue(*c, kind, m_source->value(row, c->fieldName())).toString())
        return true;
    try {
        // an unchanged value (an editor closed empty over an empty cell too)
        // changes nothing: a new line stays untouched, the data set stays where it is
        const QVariant current = m_source->value(row, c->fieldName());
        // Equal valid values stop here. A null result goes on to the empty test below, where null
        // and "" count as the same.
        if (current == stored && stored.isValid()) return true;
        auto empty = [](const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); };
        if (empty(current) && empty(stored)) return true;
        // The row is made current first. If the source will not move there, the edit fails without
        // an error text.
        if (m_source->currentRow() != row) m_source->setCurrentRow(row);
        if (m_source->currentRow() != row) return false;
        m_source->setFieldValue(c->fieldName(), stored);
        // Each cell edit is posted on its own, right after the field is set.
        m_source->post();
    } catch (const std::exception& e) {
        // An exception from moving, setting the field or posting becomes the returned message.
        if (error) *error = errorText(e);
        return false;
    }
    return true;
}

QVariant CellAccess::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const GridColumn* c = m_columns->at(section);
    if (!c)
        return {};
    if (role == Qt::DisplayRole)
        return c->caption();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

}  // namespace ui
