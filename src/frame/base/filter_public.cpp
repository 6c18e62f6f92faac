/*
 * Builds the general filter dialog, which turns the filled rows into one filter text for a
 * dataset. It has six rows of column, comparison and value, and each row after the first is
 * unlocked only once the row above holds a value. SetColumns fills the visible column drop-downs
 * and the hidden parallel lists; at the same index these lists give the field name, operator and
 * joiner text that FilterExpression joins. The dialog reaches the dataset only through
 * setFilterText and setFiltered, which ShowFilterPublic binds to the grid's dataset before running
 * the dialog modally.
 */
#include "frame/base/filter_public.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/base/grid_services.h"
#include "platform/db/data_set.h"
#include "platform/db/sql_quote.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/modal_runner.h"

namespace {

// The minimum date of every date editor. At the minimum, the editor shows its special value text,
// a single space, so this date reads as no date, and dateChanged turns it into an empty value.
const QDate kNoDate(1752, 9, 14);

QComboBox* dropDown(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

}  // namespace

TfrmFilterPublic::TfrmFilterPublic(QWidget* parent) : TfrmBaseForm(parent)
{
    LogOnClose = false;
    setWindowTitle(QStringLiteral("万能过滤"));

    auto* grid = new QGridLayout;
    auto* lblRow = new QLabel(QStringLiteral("列名"), this);
    auto* lblComp = new QLabel(QStringLiteral("比较关系"), this);
    auto* lblValue = new QLabel(QStringLiteral("比较值"), this);
    grid->addWidget(lblRow, 0, 1);
    grid->addWidget(lblComp, 0, 2);
    grid->addWidget(lblValue, 0, 3);

    const QStringList joins{QStringLiteral("并且"), QStringLiteral("或者")};
    const QStringList comparisons{QStringLiteral("等于"), QStringLiteral("不等于"), QStringLiteral("大于等于"),
                                  QStringLiteral("小于等于"), QStringLiteral("大于"), QStringLiteral("小于")};
    // Row r sits on grid row r + 1, under the header row 0; grid column 0 holds the joiner, which
    // the first row lacks.
    for (int r = 0; r < kRows; ++r) {
        const QString n = QString::number(r + 1);
        if (r > 0) {
            edtAnd[r] = dropDown(this, QStringLiteral("edtAnd") + n, joins);
            edtAnd[r]->setAccessibleName(QStringLiteral("条件%1关系").arg(n));
            grid->addWidget(edtAnd[r], r + 1, 0);
        }
        edtRow[r] = dropDown(this, QStringLiteral("edtRow") + n, {});
        edtComp[r] = dropDown(this, QStringLiteral("edtComp") + n, comparisons);
        edtValue[r] = new QLineEdit(this);
        edtValue[r]->setObjectName(QStringLiteral("edtValue") + n);
        edtDate[r] = new QDateEdit(this);
        edtDate[r]->setObjectName(QStringLiteral("edtDate") + n);
        edtDate[r]->setCalendarPopup(true);
        edtDate[r]->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edtDate[r]->setMinimumDate(kNoDate);
        edtDate[r]->setSpecialValueText(QStringLiteral(" "));
        edtDate[r]->setDate(kNoDate);
        edtDate[r]->hide();
        edtRow[r]->setAccessibleName(lblRow->text() + n);
        edtComp[r]->setAccessibleName(lblComp->text() + n);
        edtValue[r]->setAccessibleName(lblValue->text() + n);
        edtDate[r]->setAccessibleName(lblValue->text() + n);
        grid->addWidget(edtRow[r], r + 1, 1);
        grid->addWidget(edtComp[r], r + 1, 2);
        grid->addWidget(edtValue[r], r + 1, 3);
        // The date and value editors share one cell; rowChanged shows whichever the column's kind
        // needs.
        grid->addWidget(edtDate[r], r + 1, 3);
        connect(edtRow[r], &QComboBox::currentIndexChanged, this, [this, r] { rowChanged(r); });
        connect(edtDate[r], &QDateEdit::dateChanged, this, [this, r] { dateChanged(r); });
        // Every change of a value, including the text that dateChanged writes, reaches
        // valueChanged, which unlocks or locks the next row.
        connect(edtValue[r], &QLineEdit::textChanged, this, [this, r] { valueChanged(r); });
        // Rows after the first start locked. Their date editor takes its enabled state from the
        // value editor when rowChanged shows it.
        if (r > 0) {
            for (QWidget* w : {static_cast<QWidget*>(edtAnd[r]), static_cast<QWidget*>(edtRow[r]),
                               static_cast<QWidget*>(edtComp[r]), static_cast<QWidget*>(edtValue[r])})
                w->setEnabled(false);
        }
    }

    edtFieldValue = dropDown(this, QStringLiteral("edtFieldValue"), {});
    // Index i of these hidden lists is the text for index i of the visible comparison and joiner
    // lists; for example, 大于等于 at index 2 gives ">=", and 等于 at index 0 gives " Like ".
    edtCompValue = dropDown(this, QStringLiteral("edtCompValue"),
                            {QStringLiteral(" Like "), QStringLiteral("<>"), QStringLiteral(">="),
                             QStringLiteral("<="), QStringLiteral(">"), QStringLiteral("<")});
    edtAndValue = dropDown(this, QStringLiteral("edtAndValue"), {QStringLiteral(" and "), QStringLiteral(" or ")});
    edtFieldValue->hide();
    edtCompValue->hide();
    edtAndValue->hide();
    checkCase = new QCheckBox(QStringLiteral("区分大小写"), this);
    checkAll = new QCheckBox(QStringLiteral("全部数据过滤"), this);
    checkCase->hide();
    checkAll->hide();

    bbClear = dialogButton(this, QStringLiteral("清 除(&C)"), "bbClear");
    bbYes = dialogButton(this, QStringLiteral("确 定(&Y)"), "bbYes");
    bbNo = dialogButton(this, QStringLiteral("取 消(&X)"), "bbNo");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({bbClear, bbYes, bbNo}));

    connect(bbClear, &QPushButton::clicked, this, &TfrmFilterPublic::bbClearClick);
    connect(bbYes, &QPushButton::clicked, this, &TfrmFilterPublic::bbYesClick);
    connect(bbNo, &QPushButton::clicked, this, &TfrmFilterPublic::bbNoClick);
}

void TfrmFilterPublic::SetColumns(const QStringList& captions, const QStringList& fields, const QStringList& kinds)
{
    m_kinds = kinds;
    edtFieldValue->clear();
    edtFieldValue->addItems(fields);
    for (QComboBox* row : edtRow) {
        // Signals stay blocked while the list is refilled, so rowChanged does not run on a
        // half-filled list; each row ends with no column chosen.
        const QSignalBlocker block(row);
        row->clear();
        row->addItems(captions);
        row->setCurrentIndex(-1);
    }
    // Choosing column 0 fires rowChanged(0) through the signal. The direct call covers an empty
    // list, where the index stays -1 and no signal comes.
    edtRow[0]->setCurrentIndex(captions.isEmpty() ? -1 : 0);
    edtComp[0]->setCurrentIndex(0);
    rowChanged(0);
}

QString TfrmFilterPublic::kindOfRow(int row) const
{
    // QStringList::value gives an empty kind for index -1 or an index past the kinds list, so such
    // a row is treated as neither Date nor Str.
    return m_kinds.value(edtRow[row]->currentIndex());
}

void TfrmFilterPublic::rowChanged(int row)
{
    {
        // Blocked so that resetting the date does not run dateChanged, which would rewrite the
        // value text.
        const QSignalBlocker block(edtDate[row]);
        edtDate[row]->setDate(kNoDate);
    }
    const QString kind = kindOfRow(row);
    if (kind == QLatin1String("Date")) {
        edtDate[row]->show();
        edtValue[row]->hide();
        // The value mirrors the date editor, which is empty now.
        edtValue[row]->clear();
        // A locked row keeps its date editor locked too.
        edtDate[row]->setEnabled(edtValue[row]->isEnabled());
        // Dates compare with every operator, whatever the row's column was before.
        edtComp[row]->setEnabled(true);
    } else {
        edtValue[row]->show();
        edtDate[row]->hide();
        if (kind == QLatin1String("Str")) {
            // A text condition is always a containment test.
            edtComp[row]->setCurrentIndex(0);
            // Index 0 is 等于, which FilterExpression writes as Like; locking the box keeps it
            // there.
            edtComp[row]->setEnabled(false);
        } else {
            edtComp[row]->setEnabled(true);
        }
    }
}

void TfrmFilterPublic::dateChanged(int row)
{
    const QDate date = edtDate[row]->date();
    edtValue[row]->setText(date == kNoDate ? QString() : edtDate[row]->text());
}

void TfrmFilterPublic::valueChanged(int row)
{
    // Spaces alone do not count as a value.
    const bool filled = !edtValue[row]->text().trimmed().isEmpty();
    if (row == 0)
        bbYes->setEnabled(filled);
    // The last row has no next row to unlock.
    if (row + 1 >= kRows)
        return;
    const int next = row + 1;
    // An empty value locks all of the next row's controls; it does not clear the next row's value.
    for (QWidget* w : {static_cast<QWidget*>(edtAnd[next]), static_cast<QWidget*>(edtRow[next]),
                       static_cast<QWidget*>(edtComp[next]), static_cast<QWidget*>(edtValue[next]),
                       static_cast<QWidget*>(edtDate[next])})
        w->setEnabled(filled);
    if (filled) {
        // An unlocked row starts over with 并且, column 0 and 等于.
        edtAnd[next]->setCurrentIndex(0);
        if (edtRow[next]->count() > 0) {
            // Setting an index the box already has fires no signal, so rowChanged is called
            // directly to reset the date and the editors.
            if (edtRow[next]->currentIndex() == 0)
                rowChanged(next);
            else
                edtRow[next]->setCurrentIndex(0);
        }
        edtComp[next]->setCurrentIndex(0);
    }
}

QString TfrmFilterPublic::FilterExpression() const
{
    QString expression;
    for (int r = 0; r < kRows; ++r) {
        const QString value = edtValue[r]->text().trimmed();
        // A row takes part only when its value editor is unlocked, its text is not empty and a
        // column is chosen.
        if (!edtValue[r]->isEnabled() || edtValue[r]->text().isEmpty() || edtRow[r]->currentIndex() < 0)
            continue;
        // Str values get the wildcard on both sides, which makes the Like a containment test.
        const QString wildcard = kindOfRow(r) == QLatin1String("Str") ? QStringLiteral("*") : QString();
        // Like seeks what was typed: its wildcard characters stand for themselves
        const bool like = edtComp[r]->currentIndex() == 0;
        if (r > 0)
            expression += edtAndValue->itemText(edtAnd[r]->currentIndex());
        // For example, a second row with 或者, field Amount of kind Int, 大于等于 and value 5 adds " or
        // Amount>='5'". Every value is quoted, whatever its kind.
        expression += edtFieldValue->itemText(edtRow[r]->currentIndex())
                      + edtCompValue->itemText(edtComp[r]->currentIndex()) + QLatin1Char('\'') + wildcard
                      + db::escapeQuotes(like ? db::filterLikeLiteral(value) : value) + wildcard + QLatin1Char('\'');
    }
    return expression;
}

void TfrmFilterPublic::bbYesClick()
{
    const QString expression = FilterExpression();
    try {
        // Without a setter the dialog only builds the text and closes.
        if (setFilterText)
            setFilterText(expression);
    } catch (...) {
        return;  // the dataset rejected the text: the dialog stays open
    }
    // An empty filter text is still applied, but the filtered flag is not switched on.
    if (!expression.trimmed().isEmpty() && setFiltered) {
        try {
            setFiltered();
        } catch (...) {
        }
    }
    accept();
}

void TfrmFilterPublic::bbClearClick()
{
    if (setFilterText) {
        try {
            // The dataset loses its filter at once, even if the dialog is then cancelled.
            setFilterText(QString());
        } catch (...) {
        }
    }
    for (int r = 0; r < kRows; ++r) {
        // Blocked so that valueChanged runs once per row here, in row order, rather than from the
        // signal; each call locks the row after it.
        const QSignalBlocker block(edtValue[r]);
        edtValue[r]->clear();
        valueChanged(r);
    }
    // valueChanged(0) has just disabled 确定; it is enabled again so that an empty filter can be
    // accepted.
    bbYes->setEnabled(true);
}

void TfrmFilterPublic::bbNoClick() { reject(); }

bool ShowFilterPublic(QAbstractItemView* grid)
{
    // Both the columns and a dataset source with a dataset are needed; without them no dialog
    // opens.
    const ui::GridColumns* columns = GridColumnsOf(grid);
    auto* source = qobject_cast<ui::DataSetSource*>(GridSourceOf(grid));
    if (!columns || !source || !source->dataSet())
        return false;
    db::DataSet* dataSet = source->dataSet();
    TfrmFilterPublic form;
    QStringList captions, fields, kinds;
    // Only visible columns are offered, and the three lists stay in the same order, index for
    // index.
    for (const ui::GridColumn* column : columns->visibleColumns()) {
        captions << column->caption();
        fields << column->fieldName();
        kinds << GridFieldTypeName(grid, column->fieldName());
    }
    form.SetColumns(captions, fields, kinds);
    // The lambdas capture the dataset pointer; they are used only while the modal dialog runs
    // within this call.
    form.setFilterText = [dataSet](const QString& text) { dataSet->setFilter(text); };
    form.setFiltered = [dataSet] { dataSet->setFiltered(true); };
    ui::runModal(&form);
    // False whatever the dialog did.
    return false;
}
