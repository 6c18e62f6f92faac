/*
 * Builds the general find dialog, which searches one column of a dataset for a text and makes the
 * first matching row current. Setup must run first: it stores the dataset and the optional shown
 * row order. It also fills the visible column captions, with a hidden list of their field names at
 * the same index. Search walks the rows in shown order when that order covers every record,
 * otherwise in dataset order. It writes the text and column it used to FindText and FindColumn,
 * which ShowFindPublic hands back to its caller.
 */
#include "frame/base/find_public.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/modal_runner.h"

TfrmFindPublic::TfrmFindPublic(QWidget* parent) : TfrmBaseForm(parent)
{
    LogOnClose = false;
    setWindowTitle(QStringLiteral("万能查找"));
    lblName = new QLabel(QStringLiteral("查找内容："), this);
    lblCaption = new QLabel(QStringLiteral("查找字段："), this);
    lblDirection = new QLabel(QStringLiteral("搜索方向："), this);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtCaption = new QComboBox(this);
    edtCaption->setObjectName(QStringLiteral("edtCaption"));
    edtField = new QComboBox(this);
    edtField->setObjectName(QStringLiteral("edtField"));
    // Hidden; its item i is the field name behind caption i of edtCaption.
    edtField->hide();
    edtDirection = new QComboBox(this);
    edtDirection->setObjectName(QStringLiteral("edtDirection"));
    edtDirection->addItems({QStringLiteral("全部数据"), QStringLiteral("当前行向下")});
    ui::bindLabel(lblName, edtName);
    ui::bindLabel(lblCaption, edtCaption);
    ui::bindLabel(lblDirection, edtDirection);
    checkAll = new QCheckBox(QStringLiteral("全字匹配"), this);
    checkAll->setObjectName(QStringLiteral("checkAll"));
    bbFind = dialogButton(this, QStringLiteral("查  找(&F)"), "bbFind");
    bbFindDown = dialogButton(this, QStringLiteral("下一个(&D)"), "bbFindDown");
    bbNo = dialogButton(this, QStringLiteral("取  消(&F)"), "bbNo");

    auto* grid = new QGridLayout;
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(edtName, 0, 1);
    grid->addWidget(lblCaption, 1, 0);
    grid->addWidget(edtCaption, 1, 1);
    grid->addWidget(lblDirection, 2, 0);
    grid->addWidget(edtDirection, 2, 1);
    grid->addWidget(checkAll, 3, 1);
    // Enter presses 查找.
    bbFind->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({bbFind, bbFindDown, bbNo}));

    connect(bbFind, &QPushButton::clicked, this, &TfrmFindPublic::bbFindClick);
    connect(bbFindDown, &QPushButton::clicked, this, &TfrmFindPublic::bbFindDownClick);
    connect(bbNo, &QPushButton::clicked, this, &TfrmFindPublic::bbNoClick);
}

void TfrmFindPublic::Setup(const ui::GridColumns& columns, db::DataSet* dataSet, const QString& text,
                           int columnIndex, const ui::DataSetModel* shownOrder)
{
    m_dataSet = dataSet;
    m_shownOrder = shownOrder;
    // The caller's text and column come back unchanged if the dialog is closed without a search.
    FindText = text;
    FindColumn = columnIndex;
    edtDirection->setCurrentIndex(0);
    edtName->setText(text);
    edtCaption->clear();
    edtField->clear();
    for (const ui::GridColumn* column : columns.visibleColumns()) {
        edtCaption->addItem(column->caption());
        edtField->addItem(column->fieldName());
    }
    if (edtCaption->count() > 0) {
        edtCaption->setCurrentIndex(0);
        // An out-of-range column index keeps the first column chosen.
        if (columnIndex >= 0 && columnIndex < edtCaption->count())
            edtCaption->setCurrentIndex(columnIndex);
    }
}

bool TfrmFindPublic::Search(bool fromNext)
{
    const int column = edtCaption->currentIndex();
    const QString text = edtName->text();
    // Stored before the checks below, so the caller gets what was typed even when nothing is found
    // or the dataset is closed.
    FindColumn = column;
    FindText = text;
    // A missing or closed dataset returns false without the not-found message.
    if (!m_dataSet || !m_dataSet->isOpen())
        return false;

    // recNo counts from 1 and the loop counts rows from 0, so row r is record r + 1; a start of 0
    // counts as no current record.
    const int start = m_dataSet->recNo();
    const QString field = edtField->itemText(column);
    // With no column chosen, or a field the dataset lacks, bound stays null, so the loop is
    // skipped and the not-found message shows.
    const db::Field* bound = column >= 0 ? m_dataSet->findField(field) : nullptr;
    const bool whole = checkAll->isChecked();
    bool found = false;
    if (bound) {
        // A pending edit is posted (or cancelled) first, as any move does.
        if (start > 0)
            m_dataSet->setRecNo(start);
        // The values are read in place; only the found row becomes current.
        const ui::DataSetModel* shown =
            m_shownOrder && m_shownOrder->rowCount() == m_dataSet->recordCount() ? m_shownOrder.data() : nullptr;
        auto rowAt = [&](int position) { return shown ? shown->sourceRow(position) : position; };
        const int n = m_dataSet->recordCount();
        const int index = bound->index();
        // A stored text is its own shown text (but for Booleans) and is matched
        // in the UTF-8 bytes the data set keeps, without a QString of each row;
        // a replacement character typed is only found in the shown texts.
        const QByteArray utf8 = text.toUtf8();
        const std::string_view wanted(utf8.constData(), size_t(utf8.size()));
        const bool inBytes = bound->kind() != db::FieldKind::Boolean && !text.contains(QChar::ReplacementCharacter);
        // Searching from the next row starts one shown position past the current record. For
        // example, with no shown order and record 5 current, start - 1 = 4, so position 5, which
        // is record 6, is checked first. Otherwise the search starts at the top.
        int position = fromNext ? (start > 0 ? (shown ? shown->modelRow(start - 1) : start - 1) + 1 : 0) : 0;
        for (; position < n; ++position) {
            const int row = rowAt(position);
            db::StoredCell cell;
            // An empty text is contained nowhere, so searching for it finds no row.
            if (inBytes && m_dataSet->storedCellAt(row, index, &cell) && cell.type == db::StoredCell::Text) {
                const std::string_view value = m_dataSet->textPool().utf8(cell.textId());
                // 全字匹配 tests equality, so an empty search text can match an empty value; otherwise
                // the test is a case-sensitive containment.
                found = whole ? value == wanted : (!wanted.empty() && value.find(wanted) != std::string_view::npos);
            } else {
                const QString value = m_dataSet->textAt(row, index);
                found = whole ? value == text : (!text.isEmpty() && value.contains(text, Qt::CaseSensitive));
            }
            if (found) {
                // The current record moves only on a match; a failed search leaves it where the
                // re-set at the start put it.
                m_dataSet->setRecNo(row + 1);
                break;
            }
        }
    }
    if (!found)
        ShowInfo(QStringLiteral("数据没找到，请重新输入条件!"));
    return found;
}

void TfrmFindPublic::bbFindClick()
{
    // Direction 当前行向下 (index 1) searches after the current row, and 全部数据 searches from the top;
    // the dialog closes only on a match.
    if (Search(edtDirection->currentIndex() == 1))
        accept();
}

// Searches on from the current row and keeps the dialog open, so repeated clicks step through the
// matches.
void TfrmFindPublic::bbFindDownClick() { Search(true); }

void TfrmFindPublic::bbNoClick() { reject(); }

bool ShowFindPublic(const ui::GridColumns& columns, db::DataSet* dataSet, QString& text, int& columnIndex,
                    const ui::DataSetModel* shownOrder)
{
    TfrmFindPublic form;
    form.Setup(columns, dataSet, text, columnIndex, shownOrder);
    ui::runModal(&form);
    text = form.FindText;
    columnIndex = form.FindColumn;
    // False in every case; the outcome reaches the caller through text and columnIndex.
    return false;
}

bool ShowFindPublic(QAbstractItemView* grid, QString& text, int& columnIndex)
{
    const ui::GridColumns* columns = GridColumnsOf(grid);
    auto* source = qobject_cast<ui::DataSetSource*>(GridSourceOf(grid));
    // A source without a dataset still opens the dialog; Search then returns false at once.
    if (!columns || !source)
        return false;
    auto* dataGrid = qobject_cast<ui::DataGrid*>(grid);
    // The shown row order is passed only for a DataGrid; other views are searched in dataset
    // order.
    return ShowFindPublic(*columns, source->dataSet(), text, columnIndex, dataGrid ? dataGrid->dataModel() : nullptr);
}
