#include "trading/base_bill_edit.h"

#include "frame/core/comma_list.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/login_context.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "frame/base/dispatch.h"
#include "frame/base/edit_services.h"
#include "frame/base/forwarders.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"
#include "platform/text/delphi_format.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/message_service.h"
#include "platform/ui/pending_edits.h"
#include "platform/ui/widget_colors.h"
#include "trading/core/bill_entry.h"
#include "trading/batch_choice.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_numbering.h"
#include "trading/core/bill_posting.h"
#include "trading/core/stock_check.h"
#include "trading/core/stock_posting.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <QRegularExpression>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

const QColor kPanelColor(0xBA, 0xD2, 0xD3);     // $D3D2BA
const QColor kLockedColor(0xFC, 0xFC, 0xE9);    // $E9FCFC

QStringList items(const QString& list)
{
    QStringList out;
    for (const QString& item : list.split(u','))
        if (!item.trimmed().isEmpty())
            out << item.trimmed();
    return out;
}

// The place in the tab stops of the stop that is or holds w; -1 for none.
int stopHolding(const QList<QWidget*>& stops, const QWidget* w)
{
    for (int i = 0; w && i < stops.size(); ++i)
        if (stops[i] == w || stops[i]->isAncestorOf(w))
            return i;
    return -1;
}

QAction* toolAction(QWidget* owner, const QString& caption, const char* name)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

}  // namespace

TfrmBaseBillEdit::TfrmBaseBillEdit(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmBaseBillEdit"));
    setWindowTitle(QStringLiteral("单据编辑"));
    FullGrid = frmData && TextToBool(GetSysIni(frmData->ADOConnetLogin, QStringLiteral("DrawFullGrid")));

    dxBarManager1 = new QToolBar(QStringLiteral("工具栏"), this);
    dxBarManager1->setObjectName(QStringLiteral("dxBarManager1"));
    dxBarManager1->setAccessibleName(QStringLiteral("工具栏"));
    dxBarManager1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bbPrev = toolAction(this, QStringLiteral("前单"), "bbPrev");
    bbNext = toolAction(this, QStringLiteral("后单"), "bbNext");
    bbIns = toolAction(this, QStringLiteral("增加"), "bbIns");
    bbIns->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    bbDel = toolAction(this, QStringLiteral("删除"), "bbDel");
    bbDel->setToolTip(QStringLiteral("删除(Ctrl+Del)"));
    bbDel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    bbEdit = toolAction(this, QStringLiteral("修改"), "bbEdit");
    bbSetup = toolAction(this, QStringLiteral("配置"), "bbSetup");
    bbSetup->setShortcut(QKeySequence(Qt::Key_F11));
    bbPrint = toolAction(this, QStringLiteral("打印"), "bbPrint");
    PopupMenu1 = new QMenu(this);
    pbbPrint = PopupMenu1->addAction(QStringLiteral("报 表 打 印(&P)"));
    pbbPrintView = PopupMenu1->addAction(QStringLiteral("打 印 预 览(&V)"));
    pbbPrintCustom = PopupMenu1->addAction(QStringLiteral("自定义打印(&C)"));
    pbbPrintInit = PopupMenu1->addAction(QStringLiteral("初始化报表(&I)"));
    bbPrint->setMenu(PopupMenu1);
    for (QAction* action : {bbPrev, bbNext, bbIns, bbDel, bbSetup, bbPrint})
        addAction(action);  // the shortcuts work wherever the focus is
    dxBarManager1->addAction(bbPrev);
    dxBarManager1->addAction(bbNext);
    dxBarManager1->addSeparator();
    dxBarManager1->addAction(bbIns);
    dxBarManager1->addAction(bbDel);
    dxBarManager1->addAction(bbSetup);
    dxBarManager1->addSeparator();
    dxBarManager1->addAction(bbPrint);
    if (auto* button = qobject_cast<QToolButton*>(dxBarManager1->widgetForAction(bbPrint)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    GridPopMenu = new QMenu(this);
    GridPopMenu->addAction(bbIns);
    GridPopMenu->addAction(bbDel);
    GridPopMenu->addSeparator();
    GridPopMenu->addAction(bbSetup);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, kPanelColor);
    Panel1->setPalette(panelPalette);
    lblCaption = new QLabel(Panel1);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    QFont captionFont(QStringLiteral("楷体_GB2312"));
    captionFont.setPixelSize(24);
    captionFont.setBold(true);
    lblCaption->setFont(captionFont);
    ui::setWidgetColor(lblCaption, QPalette::WindowText, QColor(0x80, 0, 0));  // maroon
    pnlBillTop = new QWidget(Panel1);
    pnlBillTop->setObjectName(QStringLiteral("pnlBillTop"));
    topLayout = new QGridLayout(pnlBillTop);
    topLayout->setContentsMargins(4, 2, 4, 2);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    panelLayout->addWidget(lblCaption);
    panelLayout->addWidget(pnlBillTop);

    gridMain = new ui::DataGrid(this);
    gridMain->setObjectName(QStringLiteral("gridMain"));
    gridMain->setAccessibleName(QStringLiteral("单据明细"));
    gridMain->setFooterVisible(true);
    gridMain->setHeaderColor(kPanelColor);
    gridMain->setRuledEmptyRows(FullGrid);
    // Lines alternate their colours; a read-only column keeps its own.
    gridMain->setCellStyleHook([](int row, const ui::GridColumn& column, ui::CellStyle& style) {
        if (!column.color().isValid())
            style.background = GetRowColor(row);
    });
    gridMain->setEditTriggers(QAbstractItemView::AllEditTriggers);
    gridMain->setContextMenuPolicy(Qt::CustomContextMenu);
    gridMain->installEventFilter(this);
    gridMain->viewport()->installEventFilter(this);
    // Tab in a cell editor walks the lines as Tab in the grid does
    connect(gridMain, &ui::DataGrid::editorOpened, this, [this] {
        if (QWidget* editor = gridMain->indexWidget(gridMain->currentIndex())) {
            editor->installEventFilter(this);
            for (QWidget* part : editor->findChildren<QWidget*>())
                part->installEventFilter(this);
        }
    });

    pnlBelowGrid = new QWidget(this);
    pnlBelowGrid->setObjectName(QStringLiteral("pnlBelowGrid"));
    belowLayout = new QVBoxLayout(pnlBelowGrid);
    belowLayout->setContentsMargins(0, 0, 0, 0);

    pnlButtons = new QWidget(this);
    bbOk = dialogButton(pnlButtons, QStringLiteral("确 定(&Y)"), "bbOk");
    bbExit = dialogButton(pnlButtons, QStringLiteral("退 出(&N)"), "bbExit");
    auto* buttons = buttonRow({bbOk, bbExit});
    buttons->setContentsMargins(0, 0, 0, 0);
    pnlButtons->setLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(dxBarManager1);
    layout->addWidget(Panel1);
    layout->addWidget(gridMain, 1);
    layout->addWidget(pnlBelowGrid);
    layout->addWidget(pnlButtons);
    resize(640, 411);

    ADOSetMaster = std::make_unique<db::DataSet>(frmData->ADOConnet);
    ADOSetList = std::make_unique<db::DataSet>(frmData->ADOConnet);
    dsMaster = new ui::DataSetSource(ADOSetMaster.get(), this);
    dsList = new ui::DataSetSource(ADOSetList.get(), this);
    gridMain->setSource(dsList);
    // a line is valued whenever it is posted: on leaving it and on a column
    // change; its goods cells then name its ware, whatever was typed over them
    ADOSetList->beforePost = [this](db::DataSet&) {
        keepLineGoods();
        calcCurrentLine();
    };

    connect(bbPrev, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::bbPrevClick));
    connect(bbNext, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::bbNextClick));
    connect(bbIns, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::bbInsClick));
    connect(bbDel, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::bbDelClick));
    connect(bbEdit, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::bbEditClick));
    connect(bbSetup, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::bbSetupClick));
    connect(bbPrint, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::pbbPrintViewClick));
    connect(pbbPrint, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::pbbPrintClick));
    connect(pbbPrintView, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::pbbPrintViewClick));
    connect(pbbPrintCustom, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::pbbPrintCustomClick));
    connect(pbbPrintInit, &QAction::triggered, this, ui::guardedSlot(this, &TfrmBaseBillEdit::pbbPrintInitClick));
    connect(bbOk, &QPushButton::clicked, this, ui::guardedSlot(this, &TfrmBaseBillEdit::bbOkClick));
    connect(bbExit, &QPushButton::clicked, this, &TfrmBaseBillEdit::bbExitClick);
    connect(gridMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GridPopMenu->popup(gridMain->viewport()->mapToGlobal(at)); });
}

TfrmBaseBillEdit::~TfrmBaseBillEdit()
{
    ADOSetList->beforePost = nullptr;
    gridMain->setSource(nullptr);
}

void TfrmBaseBillEdit::placeField(QLabel* label, QWidget* edit, int row, int column, int span)
{
    topLayout->addWidget(label, row, column * 2);
    topLayout->addWidget(edit, row, column * 2 + 1, 1, span * 2 - 1);
    label->setBuddy(edit);
    edit->setAccessibleName(label->text().remove(QRegularExpression(QStringLiteral("[\\s:：]+$"))).trimmed());
    // a button editor is typed into through its inner line edit; Enter moves on
    if (auto* button = qobject_cast<ui::ButtonEdit*>(edit)) {
        button->lineEdit()->setAccessibleName(edit->accessibleName());
        button->setEnterClicksButton(false);
    }
}

void TfrmBaseBillEdit::addHeaderPick(ui::ButtonEdit* edit, const char* idField, const char* table)
{
    headerPicks.push_back({edit, idField, table});
    // a cleared name clears its ID; a typed name without the picker changes none
    connect(edit, &ui::ButtonEdit::textEdited, this, [this, idField](const QString& text) {
        if (text.isEmpty() && ADOSetMaster->isOpen() && ADOSetMaster->state() != db::DataSetState::Browse)
            ADOSetMaster->fieldByName(QLatin1String(idField)).setValue(0);
    });
}

bool TfrmBaseBillEdit::headerPicked(const HeaderPick& pick) const
{
    const QString text = pick.edit->text().trimmed();
    db::Field* id = ADOSetMaster->isOpen() ? ADOSetMaster->findField(QLatin1String(pick.idField)) : nullptr;
    if (text.isEmpty() || !id)
        return true;
    return id->asInteger() > 0 &&
           GetNameByID(QLatin1String(pick.table), QString::number(id->asInteger()), QStringLiteral("Name")).trimmed() ==
               text;
}

bool TfrmBaseBillEdit::checkHeaderPicks() const
{
    for (const HeaderPick& pick : headerPicks)
        if (pick.edit->isVisibleTo(this) && pick.edit->isEnabled() && !headerPicked(pick)) {
            ShowInfo(pick.edit->accessibleName() + QStringLiteral("须从列表中选择！"));
            return false;
        }
    return true;
}

bool TfrmBaseBillEdit::isLockedType(int type)
{
    return type == kBillPosted || type == kBillReversed || type == kBillReversing;
}

void TfrmBaseBillEdit::ReadBillSetup(QString& Fields, QString& Captions, QString& ReadOnlyFields,
                                     QString& HiddenFields, QString& Widths)
{
    Fields.clear();
    Captions.clear();
    ReadOnlyFields.clear();
    HiddenFields.clear();
    Widths.clear();
    db::Statement s = frmData->ADOConnet.prepare(
        QStringLiteral("SELECT Field, CustomName, TopName, Width, \"Display\", \"Read\" FROM BillSetup"
                       " WHERE \"Mode\" = ?1 ORDER BY UserID"),
        db::Dialect::Sqlite);
    s.bind(1, CurMode);
    while (s.step()) {
        const QString field = s.value(0).toString();
        const QString custom = s.value(1).toString();
        Fields += field + u',';
        Captions += (custom.trimmed().isEmpty() ? s.value(2).toString() : custom) + u',';
        Widths += QString::number(s.value(3).toInt()) + u',';
        if (!s.value(4).toBool())
            HiddenFields += field + u',';
        if (s.value(5).toBool())
            ReadOnlyFields += field + u',';
    }
}

ui::GridColumn* TfrmBaseBillEdit::layoutColumn(const QString& field) const
{
    // column 0 is the key column the grid builds in front of the layout's
    const QList<ui::GridColumn*>& all = gridMain->columns()->all();
    for (int i = 1; i < all.size(); ++i)
        if (all[i]->fieldName() == field)
            return all[i];
    return nullptr;
}

void TfrmBaseBillEdit::HideGridColumns(const QString& HiddenFields)
{
    for (const QString& field : items(HiddenFields))
        if (ui::GridColumn* column = layoutColumn(field))
            column->setVisible(false);
}

void TfrmBaseBillEdit::LockGridColumns(const QString& ReadOnlyFields)
{
    for (const QString& field : items(ReadOnlyFields))
        if (ui::GridColumn* column = layoutColumn(field)) {
            column->setReadOnly(true);
            column->setColor(kLockedColor);
        }
}

void TfrmBaseBillEdit::BuildGridFromLayout()
{
    QString fields, captions, readOnly, hidden, widths;
    ReadBillSetup(fields, captions, readOnly, hidden, widths);
    // the layout names the columns; the grid's key column ID stays hidden in
    // front, and a layout row of the field ID (单据ID) is a column of its own
    SetGridColumns(gridMain, QStringLiteral("ID,") + fields, QStringLiteral("ID,") + captions,
                   QStringLiteral("0,") + widths);
    gridMain->columns()->at(0)->setVisible(false);
    HideGridColumns(hidden);
    LockGridColumns(readOnly);
}

void TfrmBaseBillEdit::showMoneyColumns(bool allocation)
{
    const QString money = QStringLiteral("0.####");
    for (const char* field : {"Price", "Price1", "ConstPrice", "TaxPrice"})
        if (ui::GridColumn* column = layoutColumn(QLatin1String(field)))
            column->setDisplayFormat(money);
    if (allocation) {
        // the amounts of the bills paid, in cents as every bill's amount
        for (const char* field : {"Number", "ToNumber", "UnNumber", "Total"})
            if (ui::GridColumn* column = layoutColumn(QLatin1String(field)))
                column->setDisplayFormat(QStringLiteral("0.##"));
        return;
    }
    // a line's amount in cents, as a money column shows it; typed, it takes
    // what is typed (and refuses letters as the other cells do)
    for (const char* field : {"Total", "TaxTotal"})
        if (ui::GridColumn* column = layoutColumn(QLatin1String(field));
            column && column->editorKind() != ui::EditorKind::Money) {
            column->setDisplayFormat(QStringLiteral("0.00"));
            column->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
}

void TfrmBaseBillEdit::makeButtonColumn(const char* field, std::function<void()> pick)
{
    ui::GridColumns* columns = gridMain->columns();
    ui::GridColumn* column = columns->byField(QLatin1String(field));
    if (!column)
        return;
    column = ChangeColumnClass(columns, column, ui::EditorKind::Button);
    column->setEnterClicksButton(false);
    connect(column, &ui::GridColumn::buttonClicked, this, [pick](int) { ui::runGuarded(pick); });
}

void TfrmBaseBillEdit::SaveBillColumnWidths()
{
    if (!frmData)
        return;
    // The widths are a convenience: they never hold the user up, and while
    // another program writes the stored ones stay.
    try {
        db::Transaction transaction(frmData->ADOConnet, db::Transaction::NoWait);
        db::Statement s = frmData->ADOConnet.prepare(
            QStringLiteral("SELECT ID, Field FROM BillSetup WHERE \"Mode\" = ?1 ORDER BY UserID"), db::Dialect::Sqlite);
        s.bind(1, CurMode);
        std::vector<std::pair<qint64, int>> widths;
        while (s.step()) {
            const ui::GridColumn* column = layoutColumn(s.value(1).toString());
            if (column)
                widths.push_back({s.value(0).toLongLong(), column->width()});
        }
        for (const auto& [id, width] : widths)
            frmData->ADOConnet.exec(QStringLiteral("UPDATE BillSetup SET Width = ?1 WHERE ID = ?2"), db::Dialect::Sqlite,
                                    {width, id});
        transaction.commit();
    } catch (const std::exception&) {
    }
}

void TfrmBaseBillEdit::HookFooterTexts(ui::DataGrid* Grid)
{
    for (ui::GridColumn* column : Grid->columns()->all())
        if (column->summaryType() == ui::SummaryType::Sum)
            column->setFooterTextHook([Grid](const ui::GridColumn& c) { return GetFooterValue(Grid, &c); });
}

void TfrmBaseBillEdit::fitOpeningSize()
{
    // The designed size may cut the lines' columns off or leave room for one
    // line only, where the header has many rows (组装与拆卸): the window opens
    // larger then, as the screen allows. A stored position applies after.
    layout()->activate();
    QWidget* view = gridMain->viewport();
    const int scrollBar = gridMain->verticalScrollBar()->isVisible()
                              ? 0
                              : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, gridMain);
    const int wantWidth = gridMain->horizontalHeader()->length() + scrollBar;
    const int wantHeight = kOpeningLines * gridMain->verticalHeader()->defaultSectionSize();
    const QSize grown(width() + qMax(0, wantWidth - view->width()), height() + qMax(0, wantHeight - view->height()));
    const QScreen* shown = screen();
    if (grown == size() || !shown)
        return;
    // it grows about its centre and stays on the screen, frame and all
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect area = shown->availableGeometry().marginsRemoved(frame);
    QRect placed(QPoint(), grown.boundedTo(area.size()).expandedTo(size()));
    placed.moveCenter(geometry().center());
    placed.moveLeft(qBound(area.left(), placed.left(), area.right() + 1 - placed.width()));
    placed.moveTop(qBound(area.top(), placed.top(), area.bottom() + 1 - placed.height()));
    setGeometry(placed);
}

void TfrmBaseBillEdit::FormShow()
{
    fitOpeningSize();
    TfrmBaseForm::FormShow();
    arrangeTabOrder();
    QString name;
    FocusFirstControl(this, pnlBillTop, name);
}

void TfrmBaseBillEdit::showNewBill()
{
    reloadBill();
    // the new bill is typed from its first field, as in a window just opened;
    // a cell of the lines left open would take the first Esc and Enter
    ui::discardCellEditor(gridMain);
    QString name;
    FocusFirstControl(this, pnlBillTop, name);
    FocusFirstField(this);
}

void TfrmBaseBillEdit::arrangeTabOrder()
{
    QWidget* previous = nullptr;
    for (QWidget* w : tabStops(false)) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

QList<QWidget*> TfrmBaseBillEdit::tabStops(bool takingFocusNow) const
{
    auto stop = [&](QWidget* w) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            return false;
        if (!takingFocusNow)
            return true;
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->autoExclusive() && !radio->isChecked())
            return false;
        return w->isEnabled() && w->isVisibleTo(this);
    };
    auto controls = [&](QWidget* part) {
        QList<QWidget*> found;
        for (QWidget* w : part->findChildren<QWidget*>())
            if (stop(w))
                found << w;
        return found;
    };
    // the header fields in reading order: row by row, left to right
    QList<QWidget*> stops = controls(pnlBillTop);
    std::stable_sort(stops.begin(), stops.end(),
                     [this](QWidget* a, QWidget* b) { return headerPlace(a) < headerPlace(b); });
    // the lines (an open cell editor is the grid's own), what is typed after
    // them, the buttons as they stand
    if (stop(gridMain))
        stops << gridMain;
    stops << controls(pnlBelowGrid);
    QList<QWidget*> buttons = controls(pnlButtons);
    std::stable_sort(buttons.begin(), buttons.end(), [this](QWidget* a, QWidget* b) {
        return pnlButtons->layout()->indexOf(a) < pnlButtons->layout()->indexOf(b);
    });
    return stops << buttons;
}

bool TfrmBaseBillEdit::focusNextPrevChild(bool next)
{
    tabFrom(focusWidget(), next);
    return true;
}

void TfrmBaseBillEdit::tabFrom(QWidget* from, bool forward)
{
    if (from && !takeField(from))
        return;
    const QList<QWidget*> stops = tabStops();
    if (stops.isEmpty())
        return;
    const int at = stopHolding(stops, from);
    const int count = int(stops.size());
    focusStop(at < 0 ? stops[forward ? 0 : count - 1] : stops[(at + (forward ? 1 : count - 1)) % count], forward);
}

void TfrmBaseBillEdit::focusStop(QWidget* to, bool forward)
{
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (to != gridMain)
        return;
    // into the lines at their first cell, going back at their last
    const QList<ui::GridColumn*> visible = gridMain->columns()->visibleColumns();
    const int rows = gridMain->model()->rowCount();
    if (!visible.isEmpty() && rows > 0)
        gridMain->setCurrentIndex(forward ? gridMain->model()->index(0, visible.first()->index())
                                          : gridMain->model()->index(rows - 1, visible.last()->index()));
}

void TfrmBaseBillEdit::gridTab(bool forward)
{
    // the typed value goes into the line first; a refused one keeps its cell open
    if (!ui::commitCellEditor(gridMain))
        return;
    const QList<ui::GridColumn*> visible = gridMain->columns()->visibleColumns();
    const QModelIndex current = gridMain->currentIndex();
    int position = current.isValid() ? int(visible.indexOf(gridMain->columns()->at(current.column()))) : -1;
    int row = current.isValid() ? current.row() : 0;
    if (position < 0)
        position = forward ? -1 : int(visible.size());
    position += forward ? 1 : -1;
    if (position >= visible.size()) {
        position = 0;
        ++row;
    } else if (position < 0) {
        position = int(visible.size()) - 1;
        --row;
    }
    if (visible.isEmpty() || row < 0 || row >= gridMain->model()->rowCount()) {
        tabFrom(gridMain, forward);  // out of the lines
        return;
    }
    if (row != current.row()) {
        leaveLine();  // an untouched new line at the end goes
        row = qMin(row, gridMain->model()->rowCount() - 1);
    } else if (ADOSetList->state() == db::DataSetState::Edit ||
               (ADOSetList->state() == db::DataSetState::Insert && ADOSetList->isModified())) {
        ADOSetList->post();  // the column change values the line
    }
    // the cell's editor opens as the cell becomes current
    gridMain->setCurrentIndex(gridMain->model()->index(row, visible.at(position)->index()));
}

std::pair<int, int> TfrmBaseBillEdit::headerPlace(QWidget* w) const
{
    // a button editor's inner line edit stands where its editor stands
    for (QWidget* p = w; p && p != pnlBillTop; p = p->parentWidget())
        if (const int index = topLayout->indexOf(p); index >= 0) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            topLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return {row, column};
        }
    return {std::numeric_limits<int>::max(), 0};
}

bool TfrmBaseBillEdit::isEnterStop(QWidget* w) const
{
    if (!w->isEnabled() || !w->isVisibleTo(this) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() ||
        qobject_cast<QAbstractButton*>(w) || dxBarManager1->isAncestorOf(w))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return !edit->isReadOnly();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    return true;
}

bool TfrmBaseBillEdit::takeField(QWidget* field)
{
    // a button editor is typed into through its inner line edit
    for (QWidget* w : {field, field->parentWidget()}) {
        QString error;
        if (w && !ui::commitTypedText(w, &error)) {
            ShowInfo(error);
            field->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void TfrmBaseBillEdit::enterNext(QWidget* from)
{
    const QList<QWidget*> stops = tabStops();
    const int at = stopHolding(stops, from);
    for (int step = 1; step <= stops.size(); ++step) {
        QWidget* w = stops[(at + step) % stops.size()];
        if (w == gridMain || isEnterStop(w)) {
            focusStop(w, true);
            return;
        }
    }
}

void TfrmBaseBillEdit::FormClose()
{
    TfrmBaseForm::FormClose();
    SaveBillColumnWidths();
}

bool TfrmBaseBillEdit::holdsUnsavedWork() const
{
    if (!ADOSetList->isOpen())
        return false;
    // an untouched new line is no data
    const bool untouchedLine = ADOSetList->state() == db::DataSetState::Insert && !ADOSetList->isModified();
    if (CurBillID == 0)
        return !ADOSetList->isEmpty() && !(ADOSetList->recordCount() == 1 && untouchedLine);
    if (!bbOk->isEnabled())
        return false;  // shown read-only (posted, reversed): nothing to save
    // a stored bill that can be edited (a draft, an order): changed since it
    // was read or saved, at the precision its values are kept and shown with
    for (int row = 0; row < ADOSetList->recordCount(); ++row)
        if (BillRowDiffers(*ADOSetList, row, CurMode, true) && !(untouchedLine && row == ADOSetList->recNo() - 1))
            return true;
    if (ADOSetList->findField(QStringLiteral("ID")) && !ADOSetList->heldDeletions(QStringLiteral("ID")).isEmpty())
        return true;
    return ADOSetMaster->isOpen() && !ADOSetMaster->isEmpty() &&
           BillRowDiffers(*ADOSetMaster, ADOSetMaster->recNo() - 1, CurMode, false);
}

void TfrmBaseBillEdit::done(int result)
{
    // A new bill on screen is not stored, also after a save that was refused,
    // nor are the changes typed into a stored draft: closing asks before they
    // are lost. A saved bill is followed by a blank one.
    if (holdsUnsavedWork() &&
        ShowMsg(QStringLiteral("你没有保存数据，确定要退出吗？"), QStringLiteral("提示"), ui::msg::OkCancel) != ui::msg::IdOk)
        return;
    TfrmBaseForm::done(result);
}

void TfrmBaseBillEdit::bbExitClick() { reject(); }

int TfrmBaseBillEdit::stepSaveType() const
{
    // an order stays an order, a stored draft a draft
    if (FindBillKind(CurMode)->savedAsOrder)
        return kBillOrder;
    return CurBillID == 0 ? kBillPosted : kBillDraft;
}

bool TfrmBaseBillEdit::leaveShownBill()
{
    int answer = ui::msg::IdNo;  // nothing to keep: what is left is dropped
    if (holdsUnsavedWork())
        answer = ShowMsg(QStringLiteral("你没有保存数据，确定保存？"), QStringLiteral("提示"), ui::msg::YesNoCancel);
    if (answer == ui::msg::IdCancel)
        return false;
    if (answer == ui::msg::IdYes) {
        if (!checkShownBill())
            return false;
        const qint64 saved = saveShownBill(stepSaveType());
        if (saved <= 0)
            return false;  // refused: the bill stays as typed, with its message
        // the step goes on from the bill saved
        ADOSetMaster->open(headersSql());
        if (ADOSetMaster->locate(QStringLiteral("ID"), saved))
            CurBillID = saved;
        return true;
    }
    ADOSetList->cancelUpdates();
    if (ADOSetMaster->state() != db::DataSetState::Browse)
        ADOSetMaster->cancel();
    return true;
}

void TfrmBaseBillEdit::stepBill(bool forward)
{
    if (!leaveShownBill())
        return;
    if (CurBillID == 0) {
        // a new bill comes after the last stored one
        if (!forward)
            ADOSetMaster->last();
    } else if (forward) {
        ADOSetMaster->next();
    } else {
        ADOSetMaster->prior();
    }
    if (CurBillID != 0 || !forward)
        CurBillID = ADOSetMaster->isEmpty() ? 0 : ADOSetMaster->fieldByName(QStringLiteral("ID")).asInteger();
    reloadBill();
}

void TfrmBaseBillEdit::bbPrevClick() { stepBill(false); }
void TfrmBaseBillEdit::bbNextClick() { stepBill(true); }

void TfrmBaseBillEdit::bbSetupClick()
{
    if (OpenBillSetup(CurMode))
        ShowInfo(QStringLiteral("改动的单据格式将会在退出这张单据时生效！"));
}

qint64 TfrmBaseBillEdit::saveBill(int type, bool assembly, const QString& changeDirection, const QString& orderId)
{
    qint64 saved = 0;
    const QVariantList typed = db::rowValues(*ADOSetMaster);
    try {
        BillPostOptions options;
        options.assembly = assembly;
        options.changeDirection = changeDirection;
        options.orderId = orderId;
        saved = PostBillData(*ADOSetMaster, *ADOSetList, CurMode, type, CurrentLoginContext(frmData->ADOConnet), options)
                    .billId;
    } catch (const std::exception& error) {
        // the rollback took the header row away: the bill stays as typed
        restoreHeader(typed);
        // another program changed the bill or took the stock since the checks:
        // refused in the program's words, as 前单, 后单 and the stock check refuse
        if (dynamic_cast<const BillStateChangedError*>(&error) || dynamic_cast<const StockShortageError*>(&error))
            ShowInfo(static_cast<const PostingError&>(error).message());
        else
            ui::showErrorBox(error);
        return 0;
    }
    CurBillID = 0;  // a new blank bill follows
    return saved;
}

void TfrmBaseBillEdit::restoreHeader(const QVariantList& typed)
{
    const db::ControlsDisabled quiet(*ADOSetMaster);
    if (ADOSetMaster->state() != db::DataSetState::Browse) {
        // Refused before the header was written: the row still holds what was
        // read of the stored bill, against which the next save is checked, so
        // a bill another program changed is refused again, never saved over.
        db::putRowValues(*ADOSetMaster, typed);
        return;
    }
    // The header was written and rolled back: the row is read again.
    ADOSetMaster->open(headersSql());
    if (CurBillID > 0 && ADOSetMaster->locate(QStringLiteral("ID"), CurBillID))
        ADOSetMaster->edit();
    else
        ADOSetMaster->append();
    db::putRowValues(*ADOSetMaster, typed);
}

QLabel* TfrmBaseBillEdit::fieldLabel(const char* name, const QString& text)
{
    auto* label = new QLabel(text, pnlBillTop);
    label->setObjectName(QLatin1String(name));
    return label;
}

void TfrmBaseBillEdit::openBill()
{
    // the edits and the grid follow once, when the bill is all there
    const db::ControlsDisabled quietHeader(*ADOSetMaster);
    const db::ControlsDisabled quietLines(*ADOSetList);
    ADOSetMaster->open(headersSql());
    if (CurBillID > 0 && !ADOSetMaster->locate(QStringLiteral("ID"), CurBillID))
        CurBillID = 0;
    LoadedType = 0;
    if (CurBillID != 0)
        LoadedType = int(ADOSetMaster->fieldByName(QStringLiteral("Type")).asInteger());
    else
        ADOSetMaster->append();
    openLines(linesSql(&LineTable), LineTable);
    if (CurBillID != 0) {
        ADOSetMaster->edit();
        showStoredBill();
        return;
    }
    ADOSetMaster->fieldByName(QStringLiteral("BillDate")).setValue(LoginDate);
    ADOSetMaster->fieldByName(QStringLiteral("UserCode"))
        .setValue(GetBillNumber(frmData->ADOConnet, LoginDate, CurMode, 0));
    ADOSetMaster->fieldByName(QStringLiteral("Name")).setValue(QString::fromUtf8(FindBillKind(CurMode)->caption));
    ADOSetMaster->fieldByName(QStringLiteral("Finish")).setValue(false);
    fillNewBill();
    appendLine();
}

void TfrmBaseBillEdit::appendLine()
{
    if (!ADOSetList->isOpen() || !gridMain->isEnabled())
        return;
    if (!ui::commitCellEditor(gridMain))
        return;
    // the view follows once the new line is there, so it does not move the
    // cursor back (opening an editor there) and drop the still untouched line
    const db::ControlsDisabled quiet(*ADOSetList);
    leaveLine();
    ADOSetList->append();
}

void TfrmBaseBillEdit::leaveLine()
{
    if (ADOSetList->state() == db::DataSetState::Insert && !ADOSetList->isModified())
        ADOSetList->cancel();
    else if (ADOSetList->state() != db::DataSetState::Browse)
        ADOSetList->post();
}

void TfrmBaseBillEdit::bbInsClick() { appendLine(); }

void TfrmBaseBillEdit::bbDelClick()
{
    if (!ADOSetList->isOpen() || ADOSetList->isEmpty())
        return;
    if (ADOSetList->state() == db::DataSetState::Insert) {
        ADOSetList->cancel();
        return;
    }
    ADOSetList->deleteRecord();
}

void TfrmBaseBillEdit::bbEditClick()
{
    if (ADOSetList->isOpen() && !ADOSetList->isEmpty() && ADOSetList->state() == db::DataSetState::Browse)
        ADOSetList->edit();
}

void TfrmBaseBillEdit::printBill(int action)
{
    if (mayPrint())
        DoPrintForm(this, 1, action, FormCaption, QString());
}
void TfrmBaseBillEdit::pbbPrintClick() { printBill(2); }
void TfrmBaseBillEdit::pbbPrintViewClick() { printBill(1); }
void TfrmBaseBillEdit::pbbPrintCustomClick() { printBill(3); }
void TfrmBaseBillEdit::pbbPrintInitClick() { printBill(4); }

void TfrmBaseBillEdit::gridEnter()
{
    const QList<ui::GridColumn*> visible = gridMain->columns()->visibleColumns();
    if (visible.isEmpty())
        return;
    // the typed value goes into the line first; a refused one keeps its cell open
    if (!ui::commitCellEditor(gridMain))
        return;
    const QModelIndex current = gridMain->currentIndex();
    const int position = visible.indexOf(gridMain->columns()->at(current.column()));
    if (current.isValid() && position >= 0 && position < visible.size() - 1) {
        // the column change values the line (it is posted); a new line nobody
        // touched stays new, so leaving it still drops it
        if (ADOSetList->state() == db::DataSetState::Edit ||
            (ADOSetList->state() == db::DataSetState::Insert && ADOSetList->isModified()))
            ADOSetList->post();
        gridMain->setCurrentIndex(gridMain->model()->index(current.row(), visible.at(position + 1)->index()));
        return;
    }
    leaveLine();
    const int row = current.isValid() ? qMin(current.row(), ADOSetList->recordCount() - 1) : 0;
    if (row >= ADOSetList->recordCount() - 1)
        appendLine();
    else
        ADOSetList->setRecNo(row + 2);
    const QModelIndex first = gridMain->model()->index(ADOSetList->recNo() - 1, visible.first()->index());
    gridMain->setCurrentIndex(first);
    if (!gridMain->indexWidget(first) && (gridMain->model()->flags(first) & Qt::ItemIsEditable))
        gridMain->edit(first);
}

bool TfrmBaseBillEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == gridMain || gridMain->viewport()->isAncestorOf(
                                                                          qobject_cast<QWidget*>(watched)))) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            ui::runGuarded([this, forward] { gridTab(forward); });
            return true;
        }
    }
    if (watched == gridMain && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex current = gridMain->currentIndex();
            ui::GridColumn* column = current.isValid() ? gridMain->columns()->at(current.column()) : nullptr;
            const bool goodsCell =
                column && column->editorKind() == ui::EditorKind::Button && gridMain->isEnabled() &&
                (column->fieldName() == QLatin1String("WareCode") || column->fieldName() == QLatin1String("WareName")) &&
                !ADOSetList->isEmpty();
            const bool hadWare = goodsCell && ADOSetList->fieldByName(QStringLiteral("WareID")).asInteger() > 0;
            if (goodsCell && (!hadWare || typedOver(current))) {
                // Enter in an unpicked goods cell, or in one typed over, runs the
                // goods pick; at the till a pick cancelled on the new line after
                // the goods ends the lines: the payment is typed next. A ware
                // picked there moves on to a new line, whose goods cell takes the
                // next ware.
                const int line = ADOSetList->recNo();
                emit column->buttonClicked(current.row());
                if (hadWare && gridMain->indexWidget(current) && typedOver(current)) {
                    // nothing picked: the cell shows the line's ware again
                    ui::discardCellEditor(gridMain);
                    gridMain->edit(current);
                    return true;
                }
                const bool picked =
                    ADOSetList->recNo() != line || ADOSetList->fieldByName(QStringLiteral("WareID")).asInteger() > 0;
                if (IsPOS && !picked && ADOSetList->recordCount() > 1 && line == ADOSetList->recordCount())
                    enterNext(gridMain);
                return true;
            }
            ui::runGuarded([this] { gridEnter(); });
            return true;
        }
    }
    if (watched == gridMain->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !gridMain->indexAt(mouse->pos()).isValid() && gridMain->isEnabled()) {
            ui::runGuarded([this] { bbInsClick(); });
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool TfrmBaseBillEdit::typedOver(const QModelIndex& cell) const
{
    const auto* editor = qobject_cast<ui::ButtonEdit*>(gridMain->indexWidget(cell));
    return editor && editor->text() != cell.data(Qt::EditRole).toString();
}

void TfrmBaseBillEdit::keepLineGoods()
{
    db::Field* ware = ADOSetList->findField(QStringLiteral("WareID"));
    if (!ware || ware->asInteger() <= 0)
        return;
    const QString id = QString::number(ware->asInteger());
    const QString table = QLatin1String(lineGoodsTable());
    for (const auto& [field, source] : {std::pair{"WareCode", "UserCode"}, std::pair{"WareName", "Name"}})
        if (db::Field* f = ADOSetList->findField(QLatin1String(field))) {
            const QString stored = GetNameByID(table, id, QLatin1String(source));
            if (f->asString() != stored)
                f->setValue(stored.isEmpty() ? QVariant() : QVariant(stored));
        }
}

void TfrmBaseBillEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (focus && focus != gridMain && !qobject_cast<QPushButton*>(focus)) {
            if (!takeField(focus))
                return;
            // a typed name not yet picked opens its list; Enter moves on once
            // it is picked, and a cancelled pick keeps the field to correct it
            for (const HeaderPick& pick : headerPicks)
                if (pick.edit->lineEdit() == focus && !headerPicked(pick) && !pick.edit->lineEdit()->isReadOnly()) {
                    emit pick.edit->buttonClicked();
                    if (!headerPicked(pick))
                        return;
                }
            enterNext(focus);
            return;
        }
    }
    TfrmBaseForm::keyPressEvent(event);
}

void TfrmBaseBillEdit::setLineText(const char* field, const QString& value)
{
    if (db::Field* f = ADOSetList->findField(QLatin1String(field)))
        f->setValue(value.isEmpty() ? QVariant() : QVariant(value));
}

void TfrmBaseBillEdit::openLines(const QString& sql, const QString& table)
{
    ADOSetList->close();
    ADOSetList->setLockType(db::LockType::Batch);
    ADOSetList->setUpdateTable(table);
    ADOSetList->open(sql);
}

void TfrmBaseBillEdit::PickWareIntoLine()
{
    if (!ADOSetList->isOpen() || !gridMain->isEnabled())
        return;
    const int depot = ADOSetMaster->isOpen() ? int(ADOSetMaster->fieldByName(QStringLiteral("DepotID")).asInteger()) : 0;
    const bool byDepot = CurMode == 112 && depot > 0;
    // the list of all goods knows no warehouse: the batch of a bill that has
    // one is chosen here, among that warehouse's batches
    const bool batchOfDepot = UseBatch && !byDepot && depot > 0;
    QString result;
    OpenBaseInfo(byDepot ? 112 : 44, 1, byDepot ? QString::number(depot) : QString(), UseBatch && !batchOfDepot ? 1 : 0,
                 IsPOS ? 1 : 0, QString(), result);
    const QString ware = GetListItem(result, 1);
    QString batch = GetListItem(result, 2);
    const int wareId = TextToInt(ware);
    if (wareId > 0 && batchOfDepot) {
        const BatchChoice choice = ChooseWareBatch(frmData->ADOConnet, wareId, depot);
        if (choice.cancelled) {
            gridMain->viewport()->update();
            return;
        }
        batch = GetListItem(choice.result, 2);
    }
    if (wareId == 0) {
        gridMain->viewport()->update();
        return;
    }
    ui::discardCellEditor(gridMain);  // the pick fills the line, not what was typed in the cell
    if (ADOSetList->isEmpty())
        appendLine();
    else if (ADOSetList->state() == db::DataSetState::Browse)
        ADOSetList->edit();
    ADOSetList->fieldByName(QStringLiteral("WareID")).setValue(wareId);
    setLineText("WareCode", GetNameByID(QStringLiteral("Ware"), ware, QStringLiteral("UserCode")));
    setLineText("WareName", GetNameByID(QStringLiteral("Ware"), ware, QStringLiteral("Name")));
    setLineText("WareUnit", GetNameByID(QStringLiteral("Ware"), ware, QStringLiteral("Unit")));
    for (const char* field : {"Model", "Spec", "Area"})
        setLineText(field, GetNameByID(QStringLiteral("Ware"), ware, QLatin1String(field)));
    if (ui::GridColumn* unit = gridMain->columns()->byField(QStringLiteral("WareUnit"))) {
        if (TwoUnitMode) {
            unit->setEditorKind(ui::EditorKind::PickList);
            unit->setPickItems({GetNameByID(QStringLiteral("Ware"), ware, QStringLiteral("Unit")),
                                GetNameByID(QStringLiteral("Ware"), ware, QStringLiteral("Unit2"))});
        } else {
            unit->setReadOnly(true);
        }
    }
    fillPickedPrices(wareId, TextToInt(batch));

    if (!IsPOS) {
        const QList<ui::GridColumn*> visible = gridMain->columns()->visibleColumns();
        const QModelIndex current = gridMain->currentIndex();
        const int position = current.isValid() ? visible.indexOf(gridMain->columns()->at(current.column())) : -1;
        // the line being filled stays current, wherever the view's cursor was
        if (position >= 0 && position < visible.size() - 1)
            gridMain->setCurrentIndex(
                gridMain->model()->index(ADOSetList->recNo() - 1, visible.at(position + 1)->index()));
        return;
    }
    // point of sale: one unit per scanned ware, each on its own line; the
    // next line's goods cell waits for the next ware
    const QModelIndex goodsCell = gridMain->currentIndex();
    ADOSetList->fieldByName(QStringLiteral("Number")).setValue(1);
    ADOSetList->post();
    if (ADOSetList->recNo() >= ADOSetList->recordCount())
        appendLine();
    else
        ADOSetList->next();
    if (goodsCell.isValid())
        gridMain->setCurrentIndex(gridMain->model()->index(ADOSetList->recNo() - 1, goodsCell.column()));
}

void TfrmBaseBillEdit::fillPickedPrices(int wareId, int batch)
{
    const LoginContext login = CurrentLoginContext(frmData->ADOConnet);
    const QString ware = QString::number(wareId);
    const int depot = int(ADOSetMaster->fieldByName(QStringLiteral("DepotID")).asInteger());
    const PickedCost picked =
        PickedLineCost(frmData->ADOConnet, CurMode, wareId, depot, login.costing, UseBatch ? batch : 0);
    setLineCost(picked);
    auto wareValue = [&](const char* field) { return GetNameByID(QStringLiteral("Ware"), ware, QLatin1String(field)); };
    switch (CurMode) {
    case 101:
    case 102:
    case 104:
        setLineText("Price", wareValue("Pos_Purch"));
        break;
    case 121:
    case 122:
    case 127:
    case 129:
    case 132:
        ADOSetList->fieldByName(QStringLiteral("Price")).setValue(picked.cost);
        break;
    case 128:
        setLineText("Number", GetFieldByKey(QStringLiteral("WareStock"), ware, QStringLiteral("WareID"),
                                            QStringLiteral("Number")));
        break;
    default:
        setLineText("Price", wareValue("Pos_Price"));
        break;
    }
}

void TfrmBaseBillEdit::setLineCost(const PickedCost& picked)
{
    ADOSetList->fieldByName(QStringLiteral("ConstPrice")).setValue(picked.cost);
    // a batch chosen for the ware the line held before is no choice for this one
    if (db::Field* peiCi = ADOSetList->findField(QStringLiteral("PeiCi")))
        peiCi->setValue(picked.batch > 0 ? QVariant(picked.batch) : QVariant());
}

void TfrmBaseBillEdit::PickPresetPrice()
{
    if (!ADOSetList->isOpen() || ADOSetList->isEmpty() || !gridMain->isEnabled())
        return;
    const qint64 wareId = ADOSetList->fieldByName(QStringLiteral("WareID")).asInteger();
    if (wareId <= 0)
        return;
    QStringList values(5);
    db::Statement s = frmData->ADOConnet.prepare(
        QStringLiteral("SELECT Pos_Price, Price1, Price2, Price3, Price4 FROM Ware WHERE ID = ?1"), db::Dialect::Sqlite);
    s.bind(1, wareId);
    if (s.step())
        for (int i = 0; i < 5; ++i)
            values[i] = s.value(i).isNull() ? QString() : text::FloatToStr(s.value(i).toDouble()).trimmed();
    const QStringList captions = {QStringLiteral("参考售价 ："), QStringLiteral("预设售价1："),
                                  QStringLiteral("预设售价2："), QStringLiteral("预设售价3："),
                                  QStringLiteral("预设售价4：")};
    QString list;
    for (int i = 0; i < 5; ++i)
        list += captions[i] + values[i] + u'\n';
    const int chosen = SelectListItem(QStringLiteral("选择商品预设售价"), list, 0, QStringLiteral("LISTBOX"));
    if (chosen < 0 || chosen > 4) {
        gridMain->viewport()->update();
        return;
    }
    if (ADOSetList->state() == db::DataSetState::Browse)
        ADOSetList->edit();
    setLineText("Price", values[chosen]);
}

int TfrmBaseBillEdit::pickHeader(ui::ButtonEdit* edit, int code, const char* idField, const char* table)
{
    if (edit->lineEdit()->isReadOnly() || !edit->isEnabled())
        return 0;
    QString result;
    OpenBaseInfo(code, 1, edit->text(), 0, 0, QString(), result);
    const int id = TextToInt(result);
    if (id <= 0)
        return 0;
    ADOSetMaster->fieldByName(QLatin1String(idField)).setValue(id);
    edit->setText(GetNameByID(QLatin1String(table), QString::number(id), QStringLiteral("Name")));
    return id;
}

int TfrmBaseBillEdit::AskPostOrDraft()
{
    const int answer = ShowMsg(QStringLiteral("你可以将单据保存为过账单据，也可保存为草稿！\r是：过账单据。  否：草稿单据。"),
                               QStringLiteral("提示"), ui::msg::YesNoCancel);
    return answer == ui::msg::IdYes ? 2 : answer == ui::msg::IdNo ? 3 : 0;
}

QString TfrmBaseBillEdit::headerName(const char* table, const char* idField) const
{
    const qint64 id = ADOSetMaster->fieldByName(QLatin1String(idField)).asInteger();
    return id > 0 ? GetNameByID(QLatin1String(table), QString::number(id), QStringLiteral("Name")) : QString();
}
