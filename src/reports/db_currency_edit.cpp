/*
 * Binds the amount editor to a data-set field through a FieldLink: the link's callback shows each
 * value, DoBeforeChange remembers the field's value before the first typed change, DoChange writes
 * the new amount, and Reset writes the remembered value back. Typing is unlocked through the
 * internal read-only state, recomputed from ReadOnly, the source, its current row and the field
 * whenever those are set or focus enters.
 */
#include "reports/db_currency_edit.h"

#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_source.h"

#include <QKeyEvent>

TsncDBCurrencyEdit::TsncDBCurrencyEdit(QWidget* parent) : TsncCustomCurrencyEdit(parent)
{
    // Starts locked, since no source or field is bound yet.
    setInternalReadOnly(true);
    m_link = new ui::FieldLink(this, [this](const QVariant& value) { showField(value); });
}

ui::DataSource* TsncDBCurrencyEdit::DataSource() const { return m_link->source(); }
void TsncDBCurrencyEdit::setDataSource(ui::DataSource* source) { m_link->bind(source, m_link->field()); }
QString TsncDBCurrencyEdit::DataField() const { return m_link->field(); }
void TsncDBCurrencyEdit::setDataField(const QString& field)
{
    // A new field makes any remembered original meaningless, so it is forgotten before binding.
    m_modified = false;
    m_link->bind(m_link->source(), field);
    setInternalReadOnly(!canModify());
}
void TsncDBCurrencyEdit::setReadOnly(bool value)
{
    m_readOnly = value;
    setInternalReadOnly(!canModify());
}

void TsncDBCurrencyEdit::showField(const QVariant& value)
{
    // A value arriving from the field is not a user change, so the modified state is cleared.
    m_modified = false;
    // Through the text, so that the stored digits arrive as they are.
    if (!value.isValid() || value.isNull())
        setValue(0);
    else
        setValueText(value.toString());
}

bool TsncDBCurrencyEdit::canModify() const
{
    ui::DataSource* source = m_link->source();
    return !m_readOnly && source && !source->isReadOnly() && source->currentRow() >= 0
           && source->hasField(m_link->field());
}

// Only unlocks; locking is left to setDataField and setReadOnly.
bool TsncDBCurrencyEdit::EditCanModify()
{
    const bool can = canModify();
    if (can)
        setInternalReadOnly(false);
    return can;
}

void TsncDBCurrencyEdit::Reset()
{
    // The original is written back only if typing began; refresh then shows what the field now
    // holds.
    if (m_modified)
        m_link->write(m_original);
    m_modified = false;
    m_link->refresh();
}

void TsncDBCurrencyEdit::DoBeforeChange()
{
    // Only the first change of a run captures the original, so Esc after several digits restores
    // the value from before all of them.
    if (!m_modified) {
        m_original = m_link->value();
        m_modified = true;
    }
    TsncCustomCurrencyEdit::DoBeforeChange();
}

void TsncDBCurrencyEdit::DoChange()
{
    // The amount goes to the field as a double; a refused write puts the field back to its
    // original value.
    if (!m_link->write(double(Value())))
        Reset();
    TsncCustomCurrencyEdit::DoChange();
}

void TsncDBCurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_modified) {
        Reset();
        event->accept();
        return;
    }
    TsncCustomCurrencyEdit::keyPressEvent(event);
}

void TsncDBCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    // The field is reread before the base focus handling, and the lock is re-evaluated after it.
    m_link->refresh();
    TsncCustomCurrencyEdit::focusInEvent(event);
    EditCanModify();
}
