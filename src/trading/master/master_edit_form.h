#pragma once

#include "frame/base/edit_form.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
namespace db { class DataSet; }
namespace ui {
class DataSetSource;
class DbButtonEdit;
class DbCheckBox;
class DbComboBox;
class DbDateEdit;
class DbLineEdit;
class DbMemo;
class DbMoneyEdit;
}

// The base of the master-data edit dialogs. The dialog edits the complex
// list's current row in place (the list has put it into insert or edit state
// and posts or cancels it by the result). 确定 validates and writes the
// computed columns; 保存新增 also posts the row and goes on with a new one;
// 取 消 leaves. Leaving the name fills PinYin (and a blank short name).
// A derived dialog adds its fields with the helpers and overrides the hooks.
class TfrmMasterEditForm : public TfrmEditForm {
    Q_OBJECT
public:
    TfrmMasterEditForm(ui::DataSetSource* source, int mode, QWidget* parent = nullptr);

    int Mode = 0;
    // True once 确定 accepted the row.
    bool Result = false;
    ui::DataSetSource* daBase2Info = nullptr;
    db::DataSet* DataSet = nullptr;

    QTabWidget* PageControl = nullptr;
    QPushButton* bbAdd = nullptr;
    QPushButton* bbOk = nullptr;
    QPushButton* bbNo = nullptr;
    // The name editor: required, and the one whose exit derives PinYin.
    QLineEdit* edtName = nullptr;

    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void done(int result) override;

public slots:
    void bbOkClick();
    void bbNoClick();
    void bbAddClick();
    void edtNameExit();

protected:
    // A page of the dialog with a two-column grid of labelled editors.
    QWidget* addPage(const QString& caption);
    // An editor of the first column that takes the whole width of its row.
    void spanRow(QWidget* page, QWidget* editor);
    // Places a labelled editor on a page at (row, column 0 or 1); returns the label.
    QLabel* place(QWidget* page, int row, int column, const char* labelName, const QString& caption,
                  QWidget* editor);
    ui::DbLineEdit* lineEdit(QWidget* page, int row, int column, const char* labelName, const QString& caption,
                             const char* editName, const QString& field);
    ui::DbMoneyEdit* moneyEdit(QWidget* page, int row, int column, const char* labelName, const QString& caption,
                               const char* editName, const QString& field);
    ui::DbDateEdit* dateEdit(QWidget* page, int row, int column, const char* labelName, const QString& caption,
                             const char* editName, const QString& field);
    ui::DbComboBox* comboBox(QWidget* page, int row, int column, const char* labelName, const QString& caption,
                             const char* editName, const QString& field, const QStringList& items);
    ui::DbCheckBox* checkBox(QWidget* page, int row, int column, const char* name, const QString& caption,
                             const QString& field, const QVariant& checked, const QVariant& unchecked);
    ui::DbMemo* memo(QWidget* page, int row, const char* labelName, const QString& caption, const char* editName,
                     const QString& field);
    // A button editor whose button picks a simple master-data name (list code);
    // keys: whether a double click, or Enter and a double click, pick too;
    // nonBlank: a blank pick is not written.
    enum class PickKeys { Button, DoubleClick, EnterAndDoubleClick };
    ui::DbButtonEdit* picker(QWidget* page, int row, int column, const char* labelName, const QString& caption,
                             const char* editName, const QString& field, int listCode, PickKeys keys,
                             bool nonBlank = false);

    // The pairs (label, editor) that must not be blank, in order.
    void require(const char* labelName, const char* editName);
    // Tree table whose parent count 保存新增 updates; empty for none.
    QString TreeTable;
    // Whether leaving the name also fills a blank short name, and its column.
    QString ShortNameField;
    // Whether leaving the name fills PinYin (tables without it say no).
    bool DerivePinYin = true;

    // The editor's own checks after the required fields; false stops.
    virtual bool ValidateExtra() { return true; }
    // Columns the dialog writes into the row on 确定 and 保存新增.
    virtual void WriteComputed() {}
    // Runs after 保存新增 inserted the next row.
    virtual void AfterNewRow() {}

    bool Validate();
    // Sets a field of the current row (edit state as needed).
    void setField(const QString& field, const QVariant& value);
    QVariant fieldValue(const QString& field) const;
    bool inserting() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Names the editor, binds it to the field and places it with its label.
    template <typename Edit>
    Edit* bound(QWidget* page, int row, int column, const char* labelName, const QString& caption,
                const char* editName, const QString& field, Edit* edit)
    {
        edit->setObjectName(QLatin1String(editName));
        edit->bind(daBase2Info, field);
        place(page, row, column, labelName, caption, edit);
        return edit;
    }

    // Editors whose Enter and double click pick, with their pick.
    QHash<QWidget*, std::function<void()>> m_pickers;
    QSet<QWidget*> m_enterPickers;
    // Enter pickers whose text was typed since the row was shown or picked.
    QSet<QWidget*> m_typedPicks;
    // Holds a name shown from the row or picked, not typed and not empty.
    bool holdsPick(QWidget* editor) const;
    QStringList m_requiredLabels;
    QStringList m_requiredEdits;
};

// Runs an editor dialog modally; its result flag.
bool RunMasterEdit(TfrmMasterEditForm& form);
