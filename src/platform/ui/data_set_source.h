#pragma once

#include "platform/db/data_set.h"
#include "platform/ui/data_source.h"

#include <QHash>
#include <QPointer>

namespace ui {

// A data set of the database layer as grids, tree lists and data-aware edits
// see it. Rows are the data set's visible rows; moving the current row posts a
// pending edit first (a refused post is reported through errorOccurred and the
// row stays); inserts, deletions, filters and reopening refresh the views.
class DataSetSource : public DataSource {
    Q_OBJECT
public:
    explicit DataSetSource(db::DataSet* dataSet, QObject* parent = nullptr);

    db::DataSet* dataSet() const { return m_dataSet; }

    int rowCount() const override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    bool hasField(const QString& field) const override;
    FieldKind fieldKind(const QString& field) const override;
    QVariant value(int row, const QString& field) const override;
    int fieldIndex(const QString& field) const override;
    FieldKind fieldKindAt(int field) const override;
    QVariant valueAt(int row, int field) const override;
    bool numberAt(int row, int field, double* value) const override;
    bool storedCellAt(int row, int field, db::StoredCell* cell) const override;
    const db::TextPool* textPool() const override;
    void setFieldValue(const QString& field, const QVariant& value) override;
    void post() override;
    bool isReadOnly() const override;
    bool controlsDisabled() const override;

private:
    // Forwards a notification of the data set, noting that the views have heard of its changes.
    void heard() { m_heard = m_dataSet ? m_dataSet->changeCount() : 0; }

    QPointer<db::DataSet> m_dataSet;
    quint64 m_heard = 0;
    mutable QHash<QString, int> m_fieldIndex;  // by lower-case name; rebuilt after a reset
};

}  // namespace ui
