/*
 * Binds single-field controls to a data source through FieldLink. Each control gives the link a
 * callback that puts a value into the widget, and writes the user's edits back through the link as
 * they happen. The link shows the value again when the current row, the data or the enabled state
 * changes, but not while its own write runs. Controls whose setters raise their own change signals
 * hold m_showing so a shown value is never written back. commitTypedText flushes typed text not
 * yet written, or reports why it cannot be.
 */
#include "platform/ui/data_aware_edits.h"

#include "platform/text/delphi_format.h"
#include "platform/ui/cell_values.h"
#include "platform/ui/error_text.h"

#include <QRegularExpressionValidator>
#include <exception>

namespace ui {

FieldLink::FieldLink(QObject* parent, std::function<void(const QVariant&)> show)
    : QObject(parent), m_show(std::move(show))
{
}

void FieldLink::bind(DataSource* source, const QString& field)
{
    // Rebinding drops the previous source's connections first, so only the new source drives the
    // control.
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    m_source = source;
    m_field = field;
    if (source) {
        // Changes are not shown while the data set has its controls disabled; controlsEnabled then
        // refreshes unconditionally to catch up.
        auto follow = [this] {
            if (m_source && !m_source->controlsDisabled()) refresh();
        };
        m_links << connect(source, &DataSource::currentRowChanged, this, follow);
        m_links << connect(source, &DataSource::dataReset, this, follow);
        m_links << connect(source, &DataSource::controlsEnabled, this, &FieldLink::refresh);
        m_links << connect(source, &DataSource::rowChanged, this, [this, follow](int row) {
            if (m_source && row == m_source->currentRow()) follow();
        });
    }
    // Shows the bound value at once; with no source or no current row the callback gets an invalid
    // QVariant.
    refresh();
}

FieldKind FieldLink::kind() const { return m_source ? m_source->fieldKind(m_field) : FieldKind::Text; }

QVariant FieldLink::value() const
{
    if (!m_source || m_source->currentRow() < 0) return {};
    return m_source->value(m_source->currentRow(), m_field);
}

bool FieldLink::write(const QVariant& value)
{
    if (!m_source || m_source->currentRow() < 0) return false;
    // While the write runs, refresh does nothing, so a row change the write raises does not
    // replace the text being typed.
    m_writing = true;
    try {
        m_source->setFieldValue(m_field, value);
    } catch (const std::exception& e) {
        // The flag is cleared before refresh so the stored value is shown again in place of the
        // refused one.
        m_writing = false;
        emit writeFailed(errorText(e));
        refresh();
        return false;
    }
    m_writing = false;
    return true;
}

void FieldLink::refresh()
{
    if (!m_writing) m_show(value());
}

namespace {
// Text of a value for a text box: numbers in their shortest form (money too,
// which the money edit shows as "0.00"), dates ISO.
QString plainText(FieldKind kind, const QVariant& v)
{
    return valueText(kind == FieldKind::Money ? FieldKind::Float : kind, v);
}

// A typed text as the field's value: numbers for number fields (empty is null).
QVariant typedValue(FieldKind kind, const QString& text, bool* ok)
{
    *ok = true;
    // For number kinds blank text is null with ok true, and text such as "12a" gives ok false and
    // no value; other kinds take the text as typed.
    if (kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Money) {
        if (text.trimmed().isEmpty()) return {};
        double d = text.trimmed().toDouble(ok);
        return *ok ? QVariant(d) : QVariant();
    }
    return text;
}
}  // namespace

bool commitTypedText(QWidget* edit, QString* error)
{
    QLineEdit* box = nullptr;
    FieldLink* link = nullptr;
    bool number = false;
    if (auto* e = qobject_cast<DbLineEdit*>(edit)) {
        box = e;
        link = e->link();
    } else if (auto* e = qobject_cast<DbMoneyEdit*>(edit)) {
        box = e;
        link = e->link();
        number = true;
    } else if (auto* e = qobject_cast<DbButtonEdit*>(edit)) {
        box = e->lineEdit();
        link = e->link();
    }
    // Without a bound current row, or for a read-only or unmodified box, nothing is pending and
    // true is returned.
    if (!box || !link || !link->source() || link->source()->currentRow() < 0 || box->isReadOnly() ||
        !box->isModified())
        return true;
    // A money edit's text is read as a float whatever the field's kind.
    const FieldKind kind = number ? FieldKind::Float : link->kind();
    bool ok = false;
    const QVariant typed = typedValue(kind, box->text(), &ok);
    if (!ok) {
        if (error) *error = notANumberText(box->text());
        return false;
    }
    const QVariant stored = link->value();
    bool same = false;
    if (kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Money) {
        bool storedOk = false;
        const double d = valueAsNumber(stored, &storedOk);
        // Numbers compare by value, so typed "12.50" against a stored 12.5 writes nothing; blank
        // typed text matches a null or missing stored value.
        same = typed.isValid() ? (storedOk && d == typed.toDouble()) : (!stored.isValid() || stored.isNull());
    } else {
        same = stored.toString() == typed.toString();
    }
    if (same) return true;
    QString refused;
    // The message is caught only for this write; the connection is removed at once because the
    // lambda refers to a local.
    const auto failed = QObject::connect(link, &FieldLink::writeFailed, link, [&](const QString& m) { refused = m; });
    const bool written = link->write(typed);
    QObject::disconnect(failed);
    if (!written && error) *error = refused;
    return written;
}

DbLineEdit::DbLineEdit(QWidget* parent) : QLineEdit(parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) {
        bool number = false;
        // The display format applies only when set and when the stored value reads as a number;
        // otherwise the plain text is shown.
        const double d = m_format.isEmpty() ? 0 : valueAsNumber(v, &number);
        setText(number ? text::FormatFloat(m_format, d) : plainText(m_link->kind(), v));
    });
    // textEdited comes only from the user, so showing a value never writes back; text that is no
    // number is not written here and waits for commitTypedText.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        bool ok = false;
        QVariant v = typedValue(m_link->kind(), t, &ok);
        if (ok) m_link->write(v);
    });
}

void DbLineEdit::setDisplayFormat(const QString& format)
{
    m_format = format;
    m_link->refresh();
}

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves on as in every other field; a memo never holds a typed tab.
    setTabChangesFocus(true);
    m_link = new FieldLink(this, [this](const QVariant& v) {
        // setPlainText raises textChanged, which m_showing keeps from writing the shown text back.
        m_showing = true;
        setPlainText(v.toString());
        m_showing = false;
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing) m_link->write(toPlainText());
    });
}

DbDateEdit::DbDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The minimum date marks null: the special value text shows it blank, a value that reads as no
    // date is shown as it, and choosing it writes null.
    setMinimumDate(QDate(1899, 12, 30));
    setSpecialValueText(QStringLiteral(" "));
    m_link = new FieldLink(this, [this](const QVariant& v) {
        m_showing = true;
        const QDate d = valueAsDate(v);
        setDate(d.isValid() ? d : minimumDate());
        m_showing = false;
    });
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_showing) m_link->write(d == minimumDate() ? QVariant() : QVariant(d));
    });
}

DbButtonEdit::DbButtonEdit(QWidget* parent) : ButtonEdit(parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) { setText(plainText(m_link->kind(), v)); });
    connect(this, &ButtonEdit::textEdited, this, [this](const QString& t) {
        bool ok = false;
        QVariant v = typedValue(m_link->kind(), t, &ok);
        if (ok) m_link->write(v);
    });
}

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) { show(v); });
    // Writes the shown text, not the index; show also raises currentTextChanged, hence m_showing.
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_showing) m_link->write(t);
    });
}

void DbComboBox::show(const QVariant& value)
{
    m_showing = true;
    const QString t = value.toString();
    if (isEditable()) {
        setCurrentText(t);
    } else {
        // A text not in a fixed list gives index -1, leaving no item selected.
        setCurrentIndex(findText(t));
    }
    m_showing = false;
}

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    m_link = new FieldLink(this, [this](const QVariant& v) {
        m_showing = true;
        const auto asText = [](const QVariant& x) {
            return x.typeId() == QMetaType::Bool ? QString::number(int(x.toBool())) : x.toString();
        };
        // Both sides compare as text without case, Booleans as "1" or "0": a stored 1 checks a box
        // whose checked value is true, and null never checks it.
        setChecked(v.isValid() && !v.isNull() && asText(v).compare(asText(m_checked), Qt::CaseInsensitive) == 0);
        m_showing = false;
    });
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing) m_link->write(on ? m_checked : m_unchecked);
    });
}

void DbCheckBox::setValues(const QVariant& checked, const QVariant& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    m_link->refresh();
}

DbMoneyEdit::DbMoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Accepts an optional sign, digits and one point, so "-12.5" can be typed; a partial text such
    // as "." reads as no number and is not written.
    static const QRegularExpression number(QStringLiteral("^[-+]?\\d*\\.?\\d*$"));
    setValidator(new QRegularExpressionValidator(number, this));
    m_link = new FieldLink(this, [this](const QVariant& v) {
        bool ok = false;
        const double d = valueAsNumber(v, &ok);
        setText(ok ? text::FormatFloat(QStringLiteral("0.00"), d) : QString());
    });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString s = t.trimmed();
        if (s.isEmpty()) { m_link->write(QVariant()); return; }
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok) m_link->write(d);
    });
}

void DbMoneyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_link->refresh();  // back to the "0.00" form
}

}  // namespace ui
