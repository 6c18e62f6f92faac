#pragma once

#include "platform/ui/cell_editors.h"
#include "platform/ui/data_source.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

namespace ui {

// Binds a control to one field of a data set (often another window's): the
// control shows the current row's value and follows the data set (current row,
// changes, enable after disable); what the user types is written to the
// current row's field at once (putting the row in edit state), so the caller
// posts or cancels the row when the dialog closes.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QObject* parent, std::function<void(const QVariant&)> show);

    void bind(DataSource* source, const QString& field);
    DataSource* source() const { return m_source; }
    QString field() const { return m_field; }
    FieldKind kind() const;
    QVariant value() const;
    // Writes the field; false (and writeFailed with the data set's message) when refused.
    bool write(const QVariant& value);
    // Shows the current value again.
    void refresh();

signals:
    void writeFailed(const QString& message);

private:
    std::function<void(const QVariant&)> m_show;
    QPointer<DataSource> m_source;
    QString m_field;
    QList<QMetaObject::Connection> m_links;
    bool m_writing = false;
};

class DbLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbLineEdit(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field) { m_link->bind(source, field); }
    FieldLink* link() const { return m_link; }
    // A FormatFloat mask a stored number is shown in ("0.####": money); what
    // is typed is written as typed. Empty (the default): the shortest form.
    void setDisplayFormat(const QString& format);

private:
    FieldLink* m_link;
    QString m_format;
};

class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field) { m_link->bind(source, field); }
    FieldLink* link() const { return m_link; }

private:
    FieldLink* m_link;
    bool m_showing = false;
};

// A date edit with a calendar; a null date shows blank until a date is chosen.
class DbDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field) { m_link->bind(source, field); }
    FieldLink* link() const { return m_link; }
    bool isNull() const { return date() == minimumDate(); }

protected:
    // Tab moves to the next field, blank or not; the parts of a date are
    // reached by the arrow keys and the separators typed.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    FieldLink* m_link;
    bool m_showing = false;
};

// A text box with an ellipsis button; the click (or Enter) is for the window to
// handle (a pick dialog that writes the field), typed text is written as usual.
class DbButtonEdit : public ButtonEdit {
    Q_OBJECT
public:
    explicit DbButtonEdit(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field) { m_link->bind(source, field); }
    FieldLink* link() const { return m_link; }

private:
    FieldLink* m_link;
};

// A drop-down: a fixed list (the default) or an editable combo box.
class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field) { m_link->bind(source, field); }
    FieldLink* link() const { return m_link; }

private:
    void show(const QVariant& value);
    FieldLink* m_link;
    bool m_showing = false;
};

// A check box storing custom values (true/false by default).
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field) { m_link->bind(source, field); }
    void setValues(const QVariant& checked, const QVariant& unchecked);
    FieldLink* link() const { return m_link; }

private:
    FieldLink* m_link;
    QVariant m_checked = true;
    QVariant m_unchecked = false;
    bool m_showing = false;
};

// A money amount: shown "0.00" (no symbol, no grouping), typed as a plain
// number; an empty box stores null.
class DbMoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbMoneyEdit(QWidget* parent = nullptr);
    void bind(DataSource* source, const QString& field) { m_link->bind(source, field); }
    FieldLink* link() const { return m_link; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    FieldLink* m_link;
};

// Hands a data-aware edit's typed text to its field when the user changed the
// text and the field holds another value (text boxes write as they are typed,
// but a text that is no number of a number field is held back). True when
// nothing was pending or the value was written; false with the message when the
// text is no value of the field or the data set refused it. Other widgets: true.
bool commitTypedText(QWidget* edit, QString* error);

}  // namespace ui
