/*
 * Implements grid columns and their ordered list. Each setter reports a real change through
 * changed, which GridColumns turns into columnChanged carrying the column's current index; adding,
 * inserting, removing, clearing, moving or replacing columns emits structureChanged instead.
 * Columns are QObject children of their GridColumns, which deletes them on remove, clear and
 * replace.
 */
#include "platform/ui/grid_column.h"

#include <QSet>

namespace ui {

GridColumn::GridColumn(GridColumns* owner) : QObject(owner) {}

// Returns without a signal when the value is unchanged; setWidth clamps first, so setWidth(-5) on
// a zero-width column emits nothing.
#define QV_SETTER(member, value)     \
    if (member == value) return;     \
    member = value;                  \
    emit changed();

void GridColumn::setFieldName(const QString& name) { QV_SETTER(m_fieldName, name) }
void GridColumn::setCaption(const QString& caption) { QV_SETTER(m_caption, caption) }
void GridColumn::setWidth(int width) { QV_SETTER(m_width, qMax(0, width)) }
void GridColumn::setVisible(bool visible) { QV_SETTER(m_visible, visible) }
void GridColumn::setReadOnly(bool readOnly) { QV_SETTER(m_readOnly, readOnly) }
void GridColumn::setColor(const QColor& color) { QV_SETTER(m_color, color) }
void GridColumn::setBandIndex(int band) { QV_SETTER(m_band, band) }
void GridColumn::setSummaryType(SummaryType type) { QV_SETTER(m_summaryType, type) }
void GridColumn::setSummaryFormat(const QString& format) { QV_SETTER(m_summaryFormat, format) }
void GridColumn::setDisplayFormat(const QString& format) { QV_SETTER(m_displayFormat, format) }
void GridColumn::setAlignment(Qt::Alignment alignment) { QV_SETTER(m_alignment, alignment) }
void GridColumn::setEditorKind(EditorKind kind) { QV_SETTER(m_editorKind, kind) }
void GridColumn::setPickItems(const QStringList& items) { QV_SETTER(m_pickItems, items) }
void GridColumn::setEnterClicksButton(bool on) { QV_SETTER(m_enterClicks, on) }

#undef QV_SETTER

void GridColumn::setCheckValues(const QVariant& checked, const QVariant& unchecked)
{
    // Emits changed even when both values stay the same.
    m_checked = checked;
    m_unchecked = unchecked;
    emit changed();
}

namespace {
QString checkText(const QVariant& v)
{
    // Bools become "1" or "0", so a stored true matches a checked value of 1 or "1".
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}
}  // namespace

bool GridColumn::isChecked(const QVariant& value) const
{
    // Null or invalid values are never checked; other values compare as text ignoring case.
    if (!value.isValid() || value.isNull()) return false;
    return checkText(value).compare(checkText(m_checked), Qt::CaseInsensitive) == 0;
}

void GridColumn::setFooterTextHook(FooterTextHook hook)
{
    m_footerHook = std::move(hook);
    emit changed();
}

// A column whose parent is not a GridColumns gets null here, and index then gives -1.
GridColumns* GridColumn::columns() const { return qobject_cast<GridColumns*>(parent()); }

int GridColumn::index() const
{
    GridColumns* owner = columns();
    return owner ? owner->indexOf(this) : -1;
}

void GridColumn::assignFrom(const GridColumn& o)
{
    m_fieldName = o.m_fieldName;
    m_caption = o.m_caption;
    m_width = o.m_width;
    m_visible = o.m_visible;
    m_readOnly = o.m_readOnly;
    m_color = o.m_color;
    m_band = o.m_band;
    m_summaryType = o.m_summaryType;
    m_summaryFormat = o.m_summaryFormat;
    m_displayFormat = o.m_displayFormat;
    m_alignment = o.m_alignment;
    m_editorKind = o.m_editorKind;
    m_pickItems = o.m_pickItems;
    m_enterClicks = o.m_enterClicks;
    m_checked = o.m_checked;
    m_unchecked = o.m_unchecked;
    // The footer hook is copied too; a single changed signal follows all fields.
    m_footerHook = o.m_footerHook;
    emit changed();
}

bool isBlankBandCaption(const QString& caption)
{
    // Trims code units up to U+0020 from both ends: " U+3000 " leaves the single U+3000 and is
    // blank, while two U+3000 in a row are not.
    int b = 0, e = int(caption.size());
    while (b < e && caption[b].unicode() <= 0x20) ++b;
    while (e > b && caption[e - 1].unicode() <= 0x20) --e;
    return b == e || (e - b == 1 && caption[b].unicode() == 0x3000);
}

GridColumns::GridColumns(QObject* owner) : QObject(owner), m_owner(owner) {}

int GridColumns::indexOf(const GridColumn* column) const
{
    return int(m_columns.indexOf(const_cast<GridColumn*>(column)));
}

GridColumn* GridColumns::byField(const QString& field) const
{
    for (GridColumn* c : m_columns)
        if (c->fieldName() == field) return c;
    return nullptr;
}

GridColumn* GridColumns::byName(const QString& objectName) const
{
    for (GridColumn* c : m_columns)
        if (c->objectName() == objectName) return c;
    return nullptr;
}

QList<GridColumn*> GridColumns::visibleColumns() const
{
    QList<GridColumn*> out;
    for (GridColumn* c : m_columns)
        if (c->isVisible()) out.append(c);
    return out;
}

QString GridColumns::freeName() const
{
    // With owner name grid1 and grid1Column1 and grid1Column3 taken, the result is grid1Column2;
    // without an owner, names start with Column.
    const QString base = (m_owner ? m_owner->objectName() : QString()) + QStringLiteral("Column");
    QSet<QString> used;
    for (GridColumn* c : m_columns) used.insert(c->objectName());
    for (int n = 1;; ++n) {
        QString name = base + QString::number(n);
        if (!used.contains(name)) return name;
    }
}

void GridColumns::watch(GridColumn* column)
{
    connect(column, &GridColumn::changed, this, [this, column] {
        // The index is looked up when the signal fires, so it stays right after moves; a column no
        // longer listed emits nothing.
        int i = indexOf(column);
        if (i >= 0) emit columnChanged(i);
    });
}

GridColumn* GridColumns::create(int index, const QString& field, const QString& name)
{
    auto* c = new GridColumn(this);
    c->setObjectName(name);
    // The field is set directly so creation emits no changed; callers send structureChanged.
    c->m_fieldName = field;
    // An out-of-range index appends.
    if (index < 0 || index > count()) index = count();
    m_columns.insert(index, c);
    watch(c);
    return c;
}

GridColumn* GridColumns::add(const QString& field) { return insert(count(), field); }

GridColumn* GridColumns::insert(int index, const QString& field)
{
    GridColumn* c = create(index, field, freeName());
    emit structureChanged();
    return c;
}

void GridColumns::remove(int index)
{
    if (index < 0 || index >= count()) return;
    // Deleting the column also ends its watch connection.
    delete m_columns.takeAt(index);
    emit structureChanged();
}

void GridColumns::clear()
{
    if (m_columns.isEmpty()) return;
    qDeleteAll(m_columns);
    m_columns.clear();
    emit structureChanged();
}

void GridColumns::move(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
    // An invalid or equal pair changes nothing and emits no signal.
    m_columns.move(from, to);
    emit structureChanged();
}

GridColumn* GridColumns::replace(int index)
{
    GridColumn* old = at(index);
    if (!old) return nullptr;
    const QString name = old->objectName();
    // The old column leaves the list first so create puts the new one at the same position,
    // reusing its object name instead of taking a free one.
    m_columns.removeAt(index);
    GridColumn* c = create(index, QString(), name);
    // assignFrom emits changed, which reaches columnChanged at the new column's index before
    // structureChanged.
    c->assignFrom(*old);
    // The old column is deleted only after its settings are copied.
    delete old;
    emit structureChanged();
    return c;
}

void GridColumns::setBands(const QList<GridBand>& bands)
{
    m_bands = bands;
    emit bandsChanged();
}

QList<GridColumn*> GridColumns::bandColumns(int band) const
{
    QList<GridColumn*> out;
    // Hidden columns are included.
    for (GridColumn* c : m_columns)
        if (c->bandIndex() == band) out.append(c);
    return out;
}

}  // namespace ui
