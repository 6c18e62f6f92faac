#pragma once

#include "reports/currency_edit.h"

#include <QPointer>

namespace ui {
class DataSource;
class FieldLink;
}  // namespace ui

// The amount editor bound to a numeric field of a data set: it shows the
// current row's value and writes what the user types into the field (putting
// the row into edit state). Typing is possible only while the field can be
// changed; Esc brings back the value the field had before the typing.
class TsncDBCurrencyEdit : public TsncCustomCurrencyEdit {
    Q_OBJECT
public:
    explicit TsncDBCurrencyEdit(QWidget* parent = nullptr);

    ui::DataSource* DataSource() const;
    void setDataSource(ui::DataSource* source);
    QString DataField() const;
    void setDataField(const QString& field);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool value);

    // Whether the field can be changed now; clears the read-only state when so.
    bool EditCanModify();
    // Shows the field's value again, dropping what was typed.
    void Reset();

protected:
    void DoBeforeChange() override;
    void DoChange() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void showField(const QVariant& value);
    bool canModify() const;

    ui::FieldLink* m_link;
    bool m_readOnly = false;
    bool m_modified = false;
    QVariant m_original;
};
