/*
 * Implements ui::DataSource over a list of value rows. value() reads each row, and for the current
 * row it lays that row's buffered edits over the stored values. setFieldValue only fills the
 * buffer, and post() writes the buffer into the row; moving to another row posts first, so the
 * buffer always belongs to m_current. While controls are disabled, no change signals are sent. The
 * test-side methods let a test refuse a field, write around the buffer and count writes and posts.
 */
#pragma once

// An in-memory data set for the view tests: rows of named values, a current
// row, an edit buffer posted on post(), a read-only flag and the
// disable/enable switch, with the notifications a real data set sends.

#include "platform/ui/data_source.h"

#include <QHash>
#include <QStringList>
#include <stdexcept>

class MemorySource : public ui::DataSource {
public:
    MemorySource(QStringList fields, QList<QVariantList> rows, QHash<QString, ui::FieldKind> kinds = {})
        : m_fields(std::move(fields)), m_rows(std::move(rows)), m_kinds(std::move(kinds))
    {
        // An empty row list gives no current row (-1), and setFieldValue then throws.
        m_current = m_rows.isEmpty() ? -1 : 0;
    }

    int rowCount() const override { return int(m_rows.size()); }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override
    {
        // A row out of range, or the row that is already current, is ignored: nothing is posted
        // and no signal is sent.
        if (row < 0 || row >= rowCount() || row == m_current) return;
        // Pending edits are written to the row being left before m_current changes.
        post();
        m_current = row;
        notifyCurrent();
    }
    bool hasField(const QString& f) const override { return m_fields.contains(f); }
    // A field without a listed kind is reported as Text.
    ui::FieldKind fieldKind(const QString& f) const override { return m_kinds.value(f, ui::FieldKind::Text); }
    QVariant value(int row, const QString& f) const override
    {
        int c = int(m_fields.indexOf(f));
        if (c < 0 || row < 0 || row >= rowCount()) return {};
        // Only the current row shows buffered values; other rows, and stored(), show posted data.
        if (row == m_current && m_buffer.contains(f)) return m_buffer.value(f);
        return m_rows[row].value(c);
    }
    void setFieldValue(const QString& f, const QVariant& v) override
    {
        // The checks run in order: read-only, then unknown field or no current row, then the
        // refused field. Each one throws before anything is buffered, so writes counts only
        // accepted values.
        if (m_readOnly) throw std::runtime_error("read-only");
        if (!hasField(f) || m_current < 0) throw std::runtime_error("no field");
        if (f == m_rejectField) throw std::runtime_error("rejected");
        m_buffer.insert(f, v);
        ++writes;
        if (!m_disabled) emit rowChanged(m_current);
    }
    void post() override
    {
        // An empty buffer means no write, no increment of posts and no signal.
        if (m_buffer.isEmpty()) return;
        for (auto it = m_buffer.begin(); it != m_buffer.end(); ++it)
            m_rows[m_current][m_fields.indexOf(it.key())] = it.value();
        m_buffer.clear();
        ++posts;
        if (!m_disabled) emit rowChanged(m_current);
    }
    bool isReadOnly() const override { return m_readOnly; }
    bool controlsDisabled() const override { return m_disabled; }

    // Data set side, as the program drives it.
    void setReadOnly(bool r) { m_readOnly = r; }
    void rejectField(const QString& f) { m_rejectField = f; }
    void disableControls() { m_disabled = true; }
    // Re-enabling sends only controlsEnabled, not the rowChanged or dataReset signals that were
    // skipped while disabled.
    void enableControls() { m_disabled = false; emit controlsEnabled(); }
    void setValueDirect(int row, const QString& f, const QVariant& v)
    {
        m_rows[row][m_fields.indexOf(f)] = v;
        if (!m_disabled) emit rowChanged(row);
    }
    void appendRow(const QVariantList& r)
    {
        m_rows.append(r);
        if (!m_disabled) emit dataReset();
    }
    void removeRow(int row)
    {
        m_rows.removeAt(row);
        // When the last row is removed, the current row moves back to the new last row; removing
        // the only row leaves -1.
        if (m_current >= rowCount()) m_current = rowCount() - 1;
        if (!m_disabled) { emit dataReset(); notifyCurrent(); }
    }
    // Reads the row directly and skips the edit buffer, so a test sees only what has been posted.
    QVariant stored(int row, const QString& f) const { return m_rows[row].value(m_fields.indexOf(f)); }

    // Counts calls to setFieldValue that were accepted; posts counts only the posts that wrote at
    // least one value.
    int writes = 0;
    int posts = 0;

private:
    void notifyCurrent()
    {
        if (!m_disabled) emit currentRowChanged(m_current);
    }
    QStringList m_fields;
    QList<QVariantList> m_rows;
    QHash<QString, ui::FieldKind> m_kinds;
    QHash<QString, QVariant> m_buffer;
    int m_current = -1;
    bool m_readOnly = false;
    bool m_disabled = false;
    QString m_rejectField;
};
