/*
 * A dialog that copies the visible, editable columns of the focused row of a data grid or tree
 * list into editors and writes the edited values back to the grid's data source. Setup must run
 * first. It records the grid and the field order in m_fields and chooses one layout: the fixed
 * label and editor rows for up to kFormFields fields, or the three-column tree list for more.
 * bbOkClick reads the values back from the layout Setup chose, in the same order, converts fields
 * whose type name is Int to numbers and writes them. ShowGridRowEdit joins the two in one modal
 * run.
 */
#include "frame/base/grid_row_edit.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frame/core/comma_list.h"
#include "frame/core/convert_error.h"
#include "frame/base/grid_services.h"
#include "frame/core/text_convert.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

TfrmGridRowEdit::TfrmGridRowEdit(QWidget* parent) : TfrmEditForm(parent)
{
    LogOnClose = false;
    setWindowTitle(QStringLiteral("表格行编辑"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();
    auto* form = new QGridLayout(Panel1);
    for (int n = 0; n < kFormFields; ++n) {
        const QString number = QString::number(n + 1);
        lbl[n] = new QLabel(Panel1);
        lbl[n]->setObjectName(QStringLiteral("lbl") + number);
        edt[n] = new QLineEdit(Panel1);
        edt[n]->setObjectName(QStringLiteral("edt") + number);
        // edtType is never added to the layout, so it stays hidden; it only carries the field's
        // type name on to bbOkClick.
        edtType[n] = new QLineEdit(Panel1);
        edtType[n]->setObjectName(QStringLiteral("edtType") + number);
        lbl[n]->hide();
        edt[n]->hide();
        edtType[n]->hide();
        form->addWidget(lbl[n], n, 0);
        form->addWidget(edt[n], n, 1);
    }

    MainGrid = new QTreeWidget(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // Column 0 shows the caption, column 1 the editable value, and the hidden column 2 the type
    // name that bbOkClick reads back.
    MainGrid->setColumnCount(3);
    MainGrid->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("值"), QString()});
    MainGrid->setHeaderHidden(true);
    MainGrid->setColumnHidden(2, true);
    MainGrid->setRootIsDecorated(false);
    MainGrid->setUniformRowHeights(true);
    MainGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    MainGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MainGrid->setAccessibleName(QStringLiteral("表格行编辑"));
    MainGrid->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; border: 1px solid #C0C0C0; }"));
    MainGrid->hide();

    bbOk = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbOk");
    bbNo = dialogButton(this, QStringLiteral("取 消(&N)"), "bbNo");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(MainGrid, 1);
    layout->addLayout(buttonRow({bbOk, bbNo}));

    connect(bbOk, &QPushButton::clicked, this, &TfrmGridRowEdit::bbOkClick);
    connect(bbNo, &QPushButton::clicked, this, &TfrmGridRowEdit::bbNoClick);
}

bool TfrmGridRowEdit::Setup(QAbstractItemView* grid)
{
    // Reset first so that a Setup which returns early still reports false.
    Result = false;
    m_grid = grid;
    m_fields.clear();
    const ui::GridColumns* columns = GridColumnsOf(grid);
    const ui::DataSource* source = GridSourceOf(grid);
    if (!columns || !source)
        return false;
    QStringList fields;
    for (const ui::GridColumn* column : columns->all())
        if (column->isVisible() && !column->isReadOnly())
            fields << column->fieldName();
    // The field names are joined into a comma list and read back item by item from 1, so
    // EditFields and m_fields keep the same column order.
    EditFields = TrimList(fields.join(QLatin1Char(',')));
    const int count = GetItemCount(EditFields);
    if (count == 0)
        return false;
    // Every field is read from this one focused row.
    const int row = source->currentRow();
    for (int k = 1; k <= count; ++k) {
        const QString field = TrimBlanks(GetListItem(EditFields, k));
        const ui::GridColumn* column = columns->byField(field);
        m_fields << field;
        const QString caption = column ? column->caption() : field;
        // A field with no column by that name gets its own name as caption and an empty value.
        const QString text = column ? GetNodeText(grid, column->index(), row) : QString();
        const QString kind = GridFieldTypeName(grid, field);
        // Example: with 4 editable columns, items 1 to 4 fill lbl[0] to lbl[3] and their editors,
        // and the other two rows stay hidden; with 7, every field becomes a tree row instead.
        if (count <= kFormFields) {
            const int n = k - 1;
            lbl[n]->setText(caption);
            lbl[n]->show();
            edt[n]->setText(text);
            edt[n]->show();
            edtType[n]->setText(kind);
            ui::bindLabel(lbl[n], edt[n]);
        } else {
            auto* node = new QTreeWidgetItem(MainGrid, {caption, text, kind});
            node->setFlags(node->flags() | Qt::ItemIsEditable);
            // The caption column gets the button colour to set it apart from the value column.
            node->setBackground(0, palette().button());
        }
    }
    // Only one of the two layouts is shown, matching the branch every field took above.
    Panel1->setVisible(count <= kFormFields);
    MainGrid->setVisible(count > kFormFields);
    return true;
}

void TfrmGridRowEdit::bbOkClick()
{
    ui::DataSource* source = GridSourceOf(m_grid);
    if (!source)
        return;
    // Every value is read before any field is written, so a rejected number
    // leaves the row as it was.
    QVariantList values;
    for (int n = 0; n < m_fields.size(); ++n) {
        QString text, kind;
        // The same count test as in Setup picks the layout the values were placed in, so index n
        // matches m_fields[n].
        if (m_fields.size() <= kFormFields) {
            text = edt[n]->text();
            kind = edtType[n]->text();
        } else {
            QTreeWidgetItem* node = MainGrid->topLevelItem(n);
            text = node->text(1);
            kind = node->text(2);
        }
        // Only the type name Int is converted. TextToFloat throws EConvertError on text it cannot
        // read, which ends the click with the error shown and the dialog still open.
        if (kind.trimmed() == QLatin1String("Int")) {
            try {
                values << TextToFloat(text);
            } catch (const EConvertError& error) {
                ui::showErrorBox(error);
                return;
            }
        } else {
            values << text;
        }
    }
    // A write that throws shows its error and leaves the dialog open with Result false.
    try {
        for (int n = 0; n < m_fields.size(); ++n)
            source->setFieldValue(m_fields[n], values[n]);
    } catch (const std::exception& error) {
        ui::showErrorBox(error);
        return;
    }
    Result = true;
    accept();
}

void TfrmGridRowEdit::bbNoClick() { reject(); }

bool ShowGridRowEdit(QAbstractItemView* grid)
{
    // The form lives on the stack for one modal run. If Setup finds no grid columns, no data
    // source or no editable column, false is returned without showing the dialog.
    TfrmGridRowEdit form;
    if (!form.Setup(grid))
        return false;
    ui::runModal(&form);
    return form.Result;
}
