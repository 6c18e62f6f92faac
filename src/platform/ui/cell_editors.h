#pragma once

#include "platform/ui/cell_access.h"

#include <QStyledItemDelegate>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace ui {

// A text box with an ellipsis button; a click on the button raises
// buttonClicked, and so does Enter in the text unless switched off (then Enter
// goes on to the window, which moves to the next field). Ctrl+Enter in the text
// always presses the button, as a click does: the button never takes the focus.
class ButtonEdit : public QWidget {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    QString text() const;
    void setText(const QString& text);
    void setReadOnly(bool readOnly);
    void setEnterClicksButton(bool on);
    bool enterClicksButton() const { return m_enterClicks; }
    // Whether the key, sent to the receiver, presses the button of a button
    // edit (Ctrl+Enter in its text). Windows that act on keys before their
    // controls leave this one to the edit.
    static bool pressesButton(const QObject* receiver, const QKeyEvent& key);

signals:
    void buttonClicked();
    void textEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QToolButton* m_button;
    bool m_enterClicks = true;
};

// The in-place editors of grid and tree-list cells, chosen by the column's
// editor kind: text; number and money (digits, sign and point; money shown
// "0.00"); date with a calendar; ellipsis button (a click or Ctrl+Enter raises
// the column's buttonClicked with the data-set row, then shows the cell's new
// value when the handler changed it, else keeps what was typed; Enter clicks it
// too unless the column says otherwise, then it commits the text like any other
// cell); a drop-down list of the column's items. Check-box cells toggle without an editor.
// A date editor opened on an empty cell starts from today and stores nothing
// unless a date is typed, changed or picked.
class CellEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellEditorDelegate(GridColumns* columns, QObject* parent);

    void setCellPaintHook(CellPaintHook hook) { m_paintHook = std::move(hook); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    GridColumns* m_columns;
    CellPaintHook m_paintHook;
};

}  // namespace ui
