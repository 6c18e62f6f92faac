#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace ui {

// Colours of editable grids in the Windows classic scheme: read-only columns
// take the tooltip background, editable ones the highlight text colour.
inline const QColor kReadOnlyColumnColor{0xFF, 0xFF, 0xE1};
inline const QColor kEditableColumnColor{0xFF, 0xFF, 0xFF};

enum class EditorKind {
    Text,      // plain text
    Number,    // a number in its shortest form
    Money,     // a number shown as "0.00": no currency symbol, no grouping
    Date,      // a date with a calendar
    Button,    // text with an ellipsis button (click, Ctrl+Enter, and Enter unless switched off, raise buttonClicked)
    PickList,  // a drop-down list of fixed items
    CheckBox,  // a check box storing custom checked / unchecked values
};

enum class SummaryType { None, Sum, Count };

// Looks of headers, bands and indicator cells.
enum class HeaderLook { Standard, Flat, UltraFlat };

class GridColumns;

// One column of a data grid or tree list, bound to a field of the data set by name.
// Its object name is "<grid name>Column<n>" and stays with it while it lives, so
// saved layouts and print templates can find it.
class GridColumn : public QObject {
    Q_OBJECT
public:
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int width() const { return m_width; }
    void setWidth(int width);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // Cell background; invalid for the grid's own.
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Index of the band the column sits under (0 = first band).
    int bandIndex() const { return m_band; }
    void setBandIndex(int band);
    SummaryType summaryType() const { return m_summaryType; }
    void setSummaryType(SummaryType type);
    // A FormatFloat mask for the footer: "0.00", "记录条数: 0"; a mask without
    // digit placeholders ("合  计") shows as it stands. Empty: the sum's shortest form.
    QString summaryFormat() const { return m_summaryFormat; }
    void setSummaryFormat(const QString& format);
    // Cell and footer alignment; none set (the default) aligns numbers and money
    // to the right and everything else to the left.
    Qt::Alignment alignment() const { return m_alignment; }
    // A FormatFloat mask the cells' numbers are shown and printed in ("0.####":
    // money, at most four decimals), whatever is stored; empty: the editor
    // kind's own form.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);
    void setAlignment(Qt::Alignment alignment);
    EditorKind editorKind() const { return m_editorKind; }
    void setEditorKind(EditorKind kind);
    // Whether Enter in a button cell's editor clicks the button (the default)
    // or commits the text and leaves the key to the grid.
    bool enterClicksButton() const { return m_enterClicks; }
    void setEnterClicksButton(bool on);
    // Items of a drop-down list column.
    QStringList pickItems() const { return m_pickItems; }
    void setPickItems(const QStringList& items);
    // Values a check-box column stores; a cell is checked when its value equals
    // the checked value (compared as text, so 1, "1" and true agree with 1 and true).
    QVariant checkedValue() const { return m_checked; }
    QVariant uncheckedValue() const { return m_unchecked; }
    void setCheckValues(const QVariant& checked, const QVariant& unchecked);
    bool isChecked(const QVariant& value) const;

    // Replaces the footer text computed from the summary; empty function to clear.
    using FooterTextHook = std::function<QString(const GridColumn&)>;
    void setFooterTextHook(FooterTextHook hook);
    const FooterTextHook& footerTextHook() const { return m_footerHook; }

    // Position in the grid's column list.
    int index() const;
    GridColumns* columns() const;

    // Copies every setting except the object name (the columns' assign).
    void assignFrom(const GridColumn& other);

signals:
    void changed();
    // The ellipsis button of the cell editor was clicked (or pressed by Ctrl+Enter, or by Enter when
    // Enter clicks it), on that row.
    void buttonClicked(int row);

private:
    friend class GridColumns;
    explicit GridColumn(GridColumns* owner);

    QString m_fieldName;
    QString m_caption;
    int m_width = 64;
    bool m_visible = true;
    bool m_readOnly = false;
    QColor m_color;
    int m_band = 0;
    SummaryType m_summaryType = SummaryType::None;
    QString m_summaryFormat;
    QString m_displayFormat;
    Qt::Alignment m_alignment;
    EditorKind m_editorKind = EditorKind::Text;
    QStringList m_pickItems;
    bool m_enterClicks = true;
    QVariant m_checked = true;
    QVariant m_unchecked = false;
    FooterTextHook m_footerHook;
};

// A band over consecutive columns in the two-tier header.
struct GridBand {
    QString caption;
    int width = 0;
};

// A band caption that shows no band cell: empty, blanks up to U+0020, or the
// single full-width space U+3000. The columns under it draw their header across
// the band row.
bool isBlankBandCaption(const QString& caption);

// The ordered columns of one grid or tree list, with its bands.
class GridColumns : public QObject {
    Q_OBJECT
public:
    // The owner's object name is read when a column is created.
    explicit GridColumns(QObject* owner);

    int count() const { return int(m_columns.size()); }
    GridColumn* at(int index) const { return m_columns.value(index); }
    const QList<GridColumn*>& all() const { return m_columns; }
    int indexOf(const GridColumn* column) const;
    // The first column bound to the field (exact name), null when none.
    GridColumn* byField(const QString& field) const;
    GridColumn* byName(const QString& objectName) const;
    QList<GridColumn*> visibleColumns() const;

    // Appends a column bound to the field, named with the smallest free number.
    GridColumn* add(const QString& field = {});
    // Inserts a column at a position (the end when out of range).
    GridColumn* insert(int index, const QString& field = {});
    void remove(int index);
    void clear();
    void move(int from, int to);
    // Puts a new column with the old one's settings, position and object name in
    // its place and deletes the old one.
    GridColumn* replace(int index);

    const QList<GridBand>& bands() const { return m_bands; }
    void setBands(const QList<GridBand>& bands);
    // Columns (visible or not) under a band, in column order.
    QList<GridColumn*> bandColumns(int band) const;

signals:
    // Columns were added, removed, replaced or moved.
    void structureChanged();
    void columnChanged(int index);
    void bandsChanged();

private:
    GridColumn* create(int index, const QString& field, const QString& name);
    QString freeName() const;
    void watch(GridColumn* column);

    QObject* m_owner;
    QList<GridColumn*> m_columns;
    QList<GridBand> m_bands;
};

}  // namespace ui
