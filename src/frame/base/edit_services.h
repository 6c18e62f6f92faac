#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QTextEdit;
class QWidget;

// Services of the edit windows: locking editors, the required-field check,
// focus helpers and inserting text into a memo.

// Every visible text editor of the window (line, memo, date, number, button
// and drop-down editors) gets read-only := readOnly. True.
bool SetEditsReadOnly(QWidget* window, bool readOnly);

// The required-field check over named pairs of labels and editors (label i
// belongs to editor i). A pair counts when both names are non-blank, the
// window has a label and a text editor of those names and the editor is
// visible. mode > 0: a blank editor shows "<label up to its colon>不能为空！"
// and gives false; mode = 0: a non-blank editor gives false without a message;
// mode < 0: no test. True when no pair failed.
bool CheckEditFields(int mode, QWidget* window, const QStringList& labelNames, const QStringList& editNames);

// The focused control of the window (in child order), null when none has the focus.
QWidget* GetFocusedControl(QWidget* window);

// Gives the focus to the first control on the panel (in child order) that can
// take it and is first in the panel's tab order; its name is returned in
// name. Nothing qualifies: nothing gets the focus and name keeps its value.
void FocusFirstControl(QWidget* window, QWidget* panel, QString& name);

// Inserts text at the caret of a memo and puts the caret after it; positions
// count characters. True.
bool InsertMemoText(QPlainTextEdit* memo, const QString& text);
bool InsertMemoText(QTextEdit* memo, const QString& text);
