#pragma once

#include "platform/db/field_kind.h"
#include "platform/db/row_store.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ui {

// What kind of value a field holds; decides display texts, cell editors and
// how values are written to an Excel sheet (db::gridKindOf maps a data-set
// field's kind to it).
using FieldKind = db::GridKind;

// The rows a grid, tree list or data-aware edit shows: a data set seen from the
// views. Rows are numbered from 0 in the data set's order; the current row is
// the data set's own. Writes go through the data set (its edit buffer and post),
// so its events, checks and batch mode apply to edits made in a view.
class DataSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int rowCount() const = 0;
    // The current row, -1 when there is none.
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;

    virtual bool hasField(const QString& field) const = 0;
    virtual FieldKind fieldKind(const QString& field) const = 0;
    // The field's value in a row; an invalid QVariant for null or a missing field.
    virtual QVariant value(int row, const QString& field) const = 0;

    // The same read by a field's index, resolved once (views, footers, find and
    // export resolve their columns once and read every cell by index). Indexes
    // stay valid until the next dataReset. The defaults go through the names.
    virtual int fieldIndex(const QString& field) const;
    virtual FieldKind fieldKindAt(int field) const;
    virtual QVariant valueAt(int row, int field) const;
    // A cell as a number (numbers, numeric texts); false for null and anything else.
    virtual bool numberAt(int row, int field, double* value) const;
    // A cell as stored, for readers of many cells (the export): its type and
    // payload, a text by its number in textPool(). Sources that keep no such
    // cells return false (the default) and are read through valueAt.
    virtual bool storedCellAt(int row, int field, db::StoredCell* cell) const;
    virtual const db::TextPool* textPool() const { return nullptr; }

    // Sets a field of the current row, putting the row into edit state first
    // when it is browsed. Throws (the data set's error) when it is refused.
    virtual void setFieldValue(const QString& field, const QVariant& value) = 0;
    // Posts a pending edit or insert of the current row; nothing when none. Throws when refused.
    virtual void post() = 0;
    virtual bool isReadOnly() const = 0;
    // True between DisableControls and the matching EnableControls: views keep
    // what they show and follow no change until the data set enables them again.
    virtual bool controlsDisabled() const = 0;

signals:
    // Rows were replaced or reordered (open, requery, filter), or anything may
    // have changed.
    void dataReset();
    // One row was added at / removed from a position; the rows after it moved by one.
    void rowInserted(int row);
    void rowRemoved(int row);
    // Values of one row changed.
    void rowChanged(int row);
    void currentRowChanged(int row);
    // Controls were enabled again: views refresh everything.
    void controlsEnabled();
    // The data set refused something a view asked (a post when leaving a row).
    void errorOccurred(const QString& message);

private:
    mutable QStringList m_resolved;  // the default indexes: names in the order first asked
};

}  // namespace ui
