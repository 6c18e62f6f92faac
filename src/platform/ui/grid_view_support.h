#pragma once

#include "platform/ui/data_source.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/xls_writer.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QPointer>
#include <functional>
#include <vector>

class QAbstractItemView;

namespace ui {

// Keeps a header's sections in step with the column model: widths and
// visibility both ways, and a column dragged in the header moves in the
// column list (so display order and column order stay one).
class ColumnHeaderSync : public QObject {
    Q_OBJECT
public:
    ColumnHeaderSync(GridColumns* columns, QHeaderView* header, QObject* parent);
    // Applies every column's width and visibility to the header.
    void apply();

private:
    void applyColumn(int index);
    GridColumns* m_columns;
    QHeaderView* m_header;
    bool m_applying = false;
};

// Keeps a view's current row and the data set's current row in step both ways.
class CurrentRowLink : public QObject {
    Q_OBJECT
public:
    using IndexOfRow = std::function<QModelIndex(int row, int column)>;
    using RowOfIndex = std::function<int(const QModelIndex& index)>;
    CurrentRowLink(QAbstractItemView* view, GridColumns* columns, IndexOfRow indexOfRow, RowOfIndex rowOf);

    void setSource(DataSource* source);
    DataSource* source() const { return m_source; }
    // The view's current index moved (called from the view's currentChanged).
    void viewCurrentChanged(const QModelIndex& current);
    // Moves the view to the data set's current row, keeping the focused column.
    void showSourceCurrent();

private:
    QAbstractItemView* m_view;
    GridColumns* m_columns;
    IndexOfRow m_indexOfRow;
    RowOfIndex m_rowOf;
    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    bool m_syncing = false;
};

// Keeps a view's cell editor open when the model refuses the value it hands
// over on Enter or Tab: the message is shown ("提示") and the editor keeps what
// was typed and the focus. The view runs its commitData through commit() and
// asks keeps() before it closes an editor. A refused editor also stays while
// another window (the message box) has taken the focus from it.
class RefusedEditKeeper {
public:
    explicit RefusedEditKeeper(QAbstractItemView* view) : m_view(view) {}
    // Runs the view's own commit of an editor, noting a refusal reported meanwhile.
    void commit(const std::function<void()>& viewCommit);
    // The model refused a value (the view's editFailed); counts inside commit() only.
    void noteRefusal(const QString& message);
    // Whether the editor closing with the hint must stay open.
    bool keeps(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);

private:
    QAbstractItemView* m_view;
    bool m_committing = false;
    bool m_refused = false;
    bool m_telling = false;  // the message of a refusal is being shown
    QString m_message;
};

// The narrow indicator column at the left of a grid: a triangle on the current
// row; cells for the ruled empty rows below the last row when asked.
class IndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit IndicatorHeader(QWidget* parent);
    void setLook(HeaderLook look) { m_look = look; viewport()->update(); }
    void setColor(const QColor& color) { m_color = color; viewport()->update(); }
    void setCurrentRow(int row);
    void setRuledRows(bool ruled) { m_ruled = ruled; viewport()->update(); }
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawCell(QPainter& p, const QRect& r) const;
    HeaderLook m_look = HeaderLook::Standard;
    QColor m_color;
    int m_current = -1;
    bool m_ruled = false;
};

// The value a visible column gives an exported sheet: numbers for number and
// money columns, dates for date columns, Booleans, else the cell's text; null stays empty.
QVariant exportValue(const GridColumn& column, FieldKind kind, const QVariant& value);

// The rows an export writes: the captions of the visible columns in display
// order, then one row per data-set row (all rows, in the data set's order).
QList<QVariantList> exportRows(const GridColumns& columns, const DataSource* source);

// The same rows read one at a time, the columns' fields resolved once; as a
// sheet for the Excel writer they are read as stored where the source keeps
// its cells so (texts by their number in its pool, numbers as they are),
// giving the same cells as exportValue.
class ExportRows : public XlsSheet {
public:
    ExportRows(const GridColumns& columns, const DataSource* source);
    int count() const;
    // Appends the row's cells (row 0: the captions).
    void read(int row, QVariantList& cells) const;

    int rowCount() const override { return count(); }
    int columnCount() const override { return int(m_visible.size()); }
    void readRow(int row, XlsRow& cells) const override;
    std::size_t pooledTextCount() const override;
    QString pooledText(quint32 id) const override;

private:
    // How a column's stored cells are exported: texts as they are, numbers as
    // numbers, ISO date texts as dates; anything else through exportValue.
    enum class Stored : quint8 { Text, Number, Date, Other };
    // An ISO date text of the pool, read once: 0 not yet, 1 a date or date
    // and time, 2 not one.
    struct PooledDate {
        quint8 state = 0;
        QDateTime value;
    };
    bool writeStored(int row, qsizetype k, XlsRow& cells) const;

    QList<GridColumn*> m_visible;
    std::vector<int> m_fields;
    std::vector<FieldKind> m_kinds;
    std::vector<Stored> m_stored;
    const DataSource* m_source;
    const db::TextPool* m_pool = nullptr;
    mutable std::vector<PooledDate> m_dates;
};

// Writes the visible columns and all rows of a grid's source to an Excel sheet
// (one sheet "Sheet1"); a source above the sheet's limit is refused before any
// row is read. False with the reason in *error when it cannot be written.
bool exportToXls(const GridColumns& columns, const DataSource* source, const QString& path,
                 const QList<int>& columnWidthsPx = {}, QString* error = nullptr);

}  // namespace ui
