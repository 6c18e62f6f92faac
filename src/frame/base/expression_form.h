#pragma once

#include "frame/base/edit_form.h"

class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "公式编辑器": builds a formula from a list of item names and the operator
// buttons and checks it before it is accepted. Mode 0 offers every operator,
// mode 1 only "+".
class TfrmExpression : public TfrmEditForm {
    Q_OBJECT
public:
    explicit TfrmExpression(QWidget* parent = nullptr);

    QGroupBox* GroupBox2 = nullptr;
    QListWidget* ListBox = nullptr;
    QGroupBox* SeSkinPanel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QToolButton* sbAdd = nullptr;
    QToolButton* sbEec = nullptr;
    QToolButton* sbMul = nullptr;
    QToolButton* sbDiv = nullptr;
    QToolButton* sbLeft = nullptr;
    QToolButton* sbRight = nullptr;
    QPushButton* bbClear = nullptr;
    QPushButton* sbCheck = nullptr;
    QPushButton* bbYes = nullptr;
    QPushButton* bbExit = nullptr;

    // The accepted formula; empty until 确定 accepts one.
    QString ResultText;
    int EditMode = 0;

    void PrepareControls();
    // Runs the dialog modally (no operation-log row when it closes).
    void ShowEditor();
    QStringList Items() const;

    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers) override;

public slots:
    void bbYesClick();
    void sbCheckClick();
    void ListBoxDblClick();
    void bbClearClick();
    void bbExitClick();

private:
    QToolButton* operatorButton(const char* name, const QString& text);
};

// CheckFormula, showing its message (ShowInfo, or the "错误" box); true when valid.
bool ValidateFormula(const QString& text, const QStringList& items);

// Edits a formula over the items (one per line, split at CR, LF or CR LF);
// returns the accepted formula as typed, or an empty text when cancelled.
QString EditFormula(const QString& Items, const QString& Formula, int Mode);
