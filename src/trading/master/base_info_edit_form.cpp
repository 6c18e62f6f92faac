/*
 * Shows a generic row editor for the simple lists. It builds its fields from the list's own tree
 * columns instead of a fixed layout. The ID column is skipped and at most three columns are taken;
 * each becomes a line edit, unless the kind's comma-separated choices turn one of them into a
 * combo box. WriteComputed writes Mode into the row and remembers its TreeParent, and AfterNewRow
 * writes that parent into the next new row.
 */
#include "trading/master/base_info_edit_form.h"

#include "platform/db/data_set.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/grid_column.h"

#include <QLabel>
#include <QToolButton>

TfrmBaseInfoEdit::TfrmBaseInfoEdit(ui::DataTreeList* tree, ui::DataSetSource* source, const QString& choices,
                                   const QString& caption, int code, QWidget* parent)
    : TfrmMasterEditForm(source, code, parent)
{
    setObjectName(QStringLiteral("frmBaseInfoEdit"));
    setWindowTitle(caption + QStringLiteral("编辑"));
    for (QToolButton* button : {sbbFirst, sbbPrior, sbbNext, sbbLast})
        button->show();

    // The list's columns, at most three.
    QStringList fields, captions;
    const ui::GridColumns* columns = tree->columns();
    // Example: columns ID, Name1, Name2 with choices "a,b" give n = 2, with Name1 as a line edit
    // and Name2 as a combo listing a and b. Empty choices make Name2 a line edit too.
    for (int i = 0; i < columns->count() && fields.size() < 3; ++i) {
        if (columns->at(i)->fieldName().compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
            continue;
        fields << columns->at(i)->fieldName();
        captions << columns->at(i)->caption();
    }
    const int n = int(fields.size());
    const QStringList items = choices.split(QLatin1Char(','), Qt::SkipEmptyParts);

    QWidget* page = addPage(QStringLiteral("基本信息"));
    if (n >= 1)
        edt1 = lineEdit(page, 0, 0, "lblName1", captions[0] + QStringLiteral("："), "edt1", fields[0]);
    const bool choiceSecond = n == 2 && !items.isEmpty();
    if (choiceSecond)
        cbx1 = comboBox(page, 1, 0, "lblSelect1", captions[1] + QStringLiteral("："), "cbx1", fields[1], items);
    else if (n >= 2)
        edt2 = lineEdit(page, 1, 0, "lblName2", captions[1] + QStringLiteral("："), "edt2", fields[1]);
    // With three columns, only the third can be the choice list. The second then stays a line
    // edit.
    if (n == 3 && !items.isEmpty())
        cbx1 = comboBox(page, 2, 0, "lblSelect1", captions[2] + QStringLiteral("："), "cbx1", fields[2], items);
    else if (n == 3)
        edt3 = lineEdit(page, 2, 0, "lblSelect1", captions[2] + QStringLiteral("："), "edt3", fields[2]);
    // These labels are null when fewer columns were built.
    lblName1 = findChild<QLabel*>(QStringLiteral("lblName1"));
    lblName2 = findChild<QLabel*>(QStringLiteral("lblName2"));
    lblSelect1 = findChild<QLabel*>(QStringLiteral("lblSelect1"));
    edtName = edt1;
    // Name1's editor is always required. With no non-ID column, edt1 stays null.
    require("lblName1", "edt1");
    DerivePinYin = false;
}

void TfrmBaseInfoEdit::WriteComputed()
{
    setField(QStringLiteral("Mode"), Mode);
    // The parent is saved here so AfterNewRow can place the next new row under the same parent.
    m_savedParent = fieldValue(QStringLiteral("TreeParent"));
}

void TfrmBaseInfoEdit::AfterNewRow() { setField(QStringLiteral("TreeParent"), m_savedParent); }

bool EditBaseInfo(ui::DataTreeList* tree, ui::DataSetSource* source, const QString& choices, const QString& caption,
                  int code)
{
    TfrmBaseInfoEdit form(tree, source, choices, caption, code);
    return RunMasterEdit(form);
}
