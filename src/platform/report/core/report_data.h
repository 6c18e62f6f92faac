#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// The rows a report is bound to: one data set seen as display texts (for memos)
// and values (for charts).
class ReportData {
public:
    virtual ~ReportData() = default;
    virtual int rowCount() const = 0;
    // The fields a memo can name, for the designer.
    virtual QStringList fieldNames() const = 0;
    virtual bool hasField(const QString& field) const = 0;
    // What the row shows for the field (formatted as on screen).
    virtual QString text(int row, const QString& field) const = 0;
    virtual QVariant value(int row, const QString& field) const = 0;
};

// Rows held in memory, for tests and callers without a data set.
class TableData : public ReportData {
public:
    explicit TableData(QStringList fields = {}) : m_fields(std::move(fields)) {}
    void addRow(const QVariantList& values) { m_rows.append(values); }

    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    bool hasField(const QString& field) const override { return indexOf(field) >= 0; }
    QString text(int row, const QString& field) const override { return value(row, field).toString(); }
    QVariant value(int row, const QString& field) const override;

private:
    int indexOf(const QString& field) const;
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

// A memo's text with its data fields filled in from a row: "[owner.dataset."field"]"
// (the owner and data set names are not checked: a template keeps resolving when
// they change) and "[field]". A bracket that names no field of the data stays as
// it stands; without data or row every text stays.
QString expandMemo(const QString& text, const ReportData* data, int row);

// The data-field reference a generated memo holds: [owner.dataset."field"].
QString fieldReference(const QString& owner, const QString& dataSet, const QString& field);

}  // namespace report
