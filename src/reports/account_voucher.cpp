/*
 * Builds the voucher window: a toolbar frame with print and grid menus, header editors bound to a
 * master data set, and a line grid bound to a list data set. The two money columns are painted as
 * digit cells and typed into through one floating currency editor. LoadVoucher opens the master
 * row by VoucherID and its lines, then starts a blank line. SaveVoucher posts that line, gathers
 * header and lines, derives the deleted line IDs from those openLines remembered, writes
 * everything through ::SaveVoucher and reopens the stored voucher. eventFilter drives Enter
 * through summary, subject, debit and credit, picking master data and appending lines at the end.
 */
#include "reports/account_voucher.h"

#include "frame/base/forwarders.h"
#include "frame/base/convert_form_text.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/login_state.h"
#include "frame/core/text_convert.h"
#include "frame/base/dispatch.h"
#include "frame/base/edit_services.h"
#include "frame/base/grid_services.h"
#include "frame/base/messages.h"
#include "frame/base/system_services.h"
#include "platform/db/data_set.h"
#include "platform/db/db_error.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/modal_runner.h"
#include "reports/core/voucher_store.h"
#include "reports/currency_label.h"
#include "reports/db_currency_edit.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Field names shared by the column setup, the save loop and the Enter navigation; kDebit and
// kCredit are the two money fields, read-only in the grid and painted as digit cells.
const QString kSummary = QStringLiteral("Summary");
const QString kSubjectName = QStringLiteral("SubjectName");
const QString kDebit = QStringLiteral("DebitTotal");
const QString kCredit = QStringLiteral("LenderTotal");

// The main Return key and the keypad Enter are treated alike by every handler below.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Replays a key as a synthetic press: from the currency editor back to the grid, from the grid
// into the editor, and F4 into the date editor.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, mods, text);
    // sendEvent delivers synchronously, so an event on the stack stays valid for the whole
    // delivery.
    QApplication::sendEvent(target, &event);
}

}  // namespace

TfrmBaseAccountVoucher::TfrmBaseAccountVoucher(QWidget* parent) : TfrmBaseForm(parent)
{
    dxBarManager1 = new QToolBar(QStringLiteral("工具栏"), this);
    dxBarManager1->setObjectName(QStringLiteral("dxBarManager1"));
    dxBarManager1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // addItem both places the action on the toolbar and gives it an object name, so each button
    // can be looked up by name.
    bbPrior = addItem(QStringLiteral("前一张"), "bbPrior");
    bbNext = addItem(QStringLiteral("后一张"), "bbNext");
    dxBarManager1->addSeparator();
    bbAdd = addItem(QStringLiteral("增加"), "bbAdd");
    bbEdit = addItem(QStringLiteral("修改"), "bbEdit");
    bbDel = addItem(QStringLiteral("删除"), "bbDel");
    dxBarManager1->addSeparator();
    bbIns = addItem(QStringLiteral("插入行"), "bbIns");
    bbDelRow = addItem(QStringLiteral("删除行"), "bbDelRow");
    dxBarManager1->addSeparator();
    bbBalance = addItem(QStringLiteral("找平"), "bbBalance");
    bbCalc = addItem(QStringLiteral("计算器"), "bbCalc");
    dxBarManager1->addSeparator();
    bbPrint = addItem(QStringLiteral("打印"), "bbPrint");
    bbSave = addItem(QStringLiteral("保存"), "bbSave");
    bbExit = addItem(QStringLiteral("退出"), "bbExit");

    PrintMenu = new QMenu(this);
    pbbPrint = PrintMenu->addAction(QStringLiteral("打      印(&P)"));
    pbbPrintView = PrintMenu->addAction(QStringLiteral("打印 预 览(&V)"));
    pbbPrintCustom = PrintMenu->addAction(QStringLiteral("自定义打印(&C)"));
    pbbPrintInit = PrintMenu->addAction(QStringLiteral("初始化报表(&I)"));
    bbPrint->setMenu(PrintMenu);
    // With MenuButtonPopup a click on the button body triggers bbPrint, while its arrow opens
    // PrintMenu.
    if (auto* button = qobject_cast<QToolButton*>(dxBarManager1->widgetForAction(bbPrint)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    // The grid's context menu reuses the toolbar actions, so their triggered connections run from
    // either place.
    GridPopMenu = new QMenu(this);
    GridPopMenu->setObjectName(QStringLiteral("GridPopMenu"));
    GridPopMenu->addAction(bbIns);
    GridPopMenu->addAction(bbDelRow);
    GridPopMenu->addSeparator();
    GridPopMenu->addAction(bbBalance);
}

QAction* TfrmBaseAccountVoucher::addItem(const QString& caption, const char* name)
{
    QAction* action = dxBarManager1->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// A function-local static, built on the first call and shared by every voucher window; assigning
// through the returned reference replaces it for all of them. The default passes code and text on
// to OpenBaseInfo and returns whatever it writes into result, which stays empty when nothing is
// written.
std::function<QString(int, const QString&)>& TfrmAccountVoucher::PickHook()
{
    static std::function<QString(int, const QString&)> hook = [](int code, const QString& text) {
        QString result;
        OpenBaseInfo(code, 1, text, 0, 0, QString(), result);
        return result;
    };
    return hook;
}

TfrmAccountVoucher::TfrmAccountVoucher(QWidget* parent) : TfrmBaseAccountVoucher(parent)
{
    setObjectName(QStringLiteral("frmAccountVoucher"));
    resize(700, 460);
    // Read once from the system settings and handed to setRuledEmptyRows below.
    DrawFullGrid = TextToBool(GetSysIni(frmData->ADOConnetLogin, QStringLiteral("DrawFullGrid")));

    // Both data sets use batch locking; SaveVoucher reads their rows itself and writes through
    // ::SaveVoucher rather than updating the data sets.
    ADOSetMaster = new db::DataSet(frmData->ADOConnet, this);
    ADOSetMaster->setLockType(db::LockType::Batch);
    ADOSetList = new db::DataSet(frmData->ADOConnet, this);
    ADOSetList->setLockType(db::LockType::Batch);
    m_masterSource = new ui::DataSetSource(ADOSetMaster, this);
    m_listSource = new ui::DataSetSource(ADOSetList, this);

    auto* title = new QLabel(QStringLiteral("记帐凭证"), this);
    QFont titleFont(QStringLiteral("宋体"));
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblBillDate = label(QStringLiteral("日期："), "lblBillDate");
    lblUserCode = label(QStringLiteral("凭证编号："), "lblUserCode");
    lblAccessory = label(QStringLiteral("附件："), "lblAccessory");
    lblMemo = label(QStringLiteral("备注："), "lblMemo");
    edtDate = new ui::DbDateEdit(this);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtUserCode = new ui::DbLineEdit(this);
    edtUserCode->setObjectName(QStringLiteral("edtUserCode"));
    edtAccessory = new ui::DbLineEdit(this);
    edtAccessory->setObjectName(QStringLiteral("edtAccessory"));
    edtMemo = new ui::DbLineEdit(this);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    // Each label becomes its editor's buddy, so the label's mnemonic focuses the editor, and its
    // text becomes the editor's accessible name.
    const std::pair<QLabel*, QWidget*> pairs[] = {
        {lblBillDate, edtDate}, {lblUserCode, edtUserCode}, {lblAccessory, edtAccessory}, {lblMemo, edtMemo}};
    for (const auto& [l, e] : pairs) {
        l->setBuddy(e);
        e->setAccessibleName(l->text());
    }
    edtDate->bind(m_masterSource, QStringLiteral("Date"));
    edtUserCode->bind(m_masterSource, QStringLiteral("UserCode"));
    edtAccessory->bind(m_masterSource, QStringLiteral("Accessory"));
    edtMemo->bind(m_masterSource, QStringLiteral("Memo"));

    gridMain = new ui::DataGrid(this);
    gridMain->setObjectName(QStringLiteral("gridMain"));
    gridMain->setAccessibleName(QStringLiteral("记帐凭证"));
    gridMain->setSource(m_listSource);
    // The ID column has width 0 and is hidden next, leaving four visible columns.
    SetGridColumns(gridMain, QStringLiteral("ID,Summary,SubjectName,DebitTotal,LenderTotal"),
                   QStringLiteral("ID,摘要,会计科目,借方金额,贷方金额"), QStringLiteral("0,191,175,128,114"));
    ui::GridColumns* columns = gridMain->columns();
    columns->at(0)->setVisible(false);
    // Each visible column gets a band of its own: column i (1 to 4) goes to band i − 1, so Summary
    // sits in band 0 and LenderTotal in band 3, and the hidden ID shares band 0.
    SetGridBands(gridMain, QStringLiteral("　,摘要,会计科目,借方金额,贷方金额"), QStringLiteral("1,1,1,1,1"));
    QList<ui::GridBand> bands;
    for (const QString& caption : {QStringLiteral("摘要"), QStringLiteral("会计科目"), QStringLiteral("借方金额"),
                                   QStringLiteral("贷方金额")})
        bands.append({caption, 0});
    for (int i = 1; i <= 4; ++i)
        columns->at(i)->setBandIndex(i - 1);
    columns->at(0)->setBandIndex(0);
    columns->setBands(bands);
    // The bands carry the captions; the column row under the money bands holds
    // the digit-place labels.
    for (int i = 1; i <= 4; ++i)
        columns->at(i)->setCaption(QString());
    gridMain->setHeaderColor(QColor(155, 227, 255));
    gridMain->setBandColor(QColor(155, 227, 255));
    gridMain->setLook(ui::HeaderLook::Flat);
    gridMain->setIndicatorVisible(false);
    gridMain->setFooterVisible(true);
    gridMain->setRuledEmptyRows(DrawFullGrid);
    // Rows are 29 px high; the currency editor is sized to a cell rect, so it takes this height
    // too.
    gridMain->verticalHeader()->setDefaultSectionSize(29);
    gridMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The button editors raise buttonClicked, which is connected to PickSummary and PickSubject
    // below.
    columns->byField(kSummary)->setEditorKind(ui::EditorKind::Button);
    columns->byField(kSubjectName)->setEditorKind(ui::EditorKind::Button);
    // The footer under the summary shows the row count with the 合计： format.
    columns->byField(kSummary)->setSummaryType(ui::SummaryType::Count);
    columns->byField(kSummary)->setSummaryFormat(QStringLiteral("合计："));
    for (const QString& field : {kDebit, kCredit}) {
        ui::GridColumn* money = columns->byField(field);
        money->setReadOnly(true);  // edited with the amount editor only
        money->setSummaryType(ui::SummaryType::Sum);
        // The hook captures the column pointer, so each money footer asks GetFooterValue for its
        // own column.
        money->setFooterTextHook([this, money](const ui::GridColumn&) { return GetFooterValue(gridMain, money); });
    }
    connect(columns->byField(kSummary), &ui::GridColumn::buttonClicked, this, &TfrmAccountVoucher::PickSummary);
    connect(columns->byField(kSubjectName), &ui::GridColumn::buttonClicked, this, &TfrmAccountVoucher::PickSubject);
    // Any change to a column's width or order moves the digit labels along with it.
    connect(columns, &ui::GridColumns::columnChanged, this, [this] { AlignCurrencyLabels(); });

    // The editor is a child of the viewport, so the rects from visualRect and from the paint
    // hook's option.rect can be used as its geometry directly.
    CurrencyEdit = new TsncDBCurrencyEdit(gridMain->viewport());
    CurrencyEdit->setObjectName(QStringLiteral("CurrencyEdit"));
    CurrencyEdit->setBorderStyle(TsncCustomCurrencyEdit::TBorderStyle::None);
    CurrencyEdit->setCurrencySymbol(QStringLiteral("￥"));
    CurrencyEdit->setFocusedColor(QColor(255, 255, 202));
    CurrencyEdit->setMoveOutAllowed(true);
    CurrencyEdit->setDataSource(m_listSource);
    CurrencyEdit->hide();
    // When the editor lets a key move out, focus returns to the grid and the same key and
    // modifiers are replayed there, so cell navigation carries on in the grid.
    CurrencyEdit->OnMoveOut = [this](TsncCustomCurrencyEdit*, int& key, Qt::KeyboardModifiers mods) {
        gridMain->setFocus();
        sendKey(gridMain, key, mods);
    };
    // Filtered here so that Enter and Esc in the editor reach eventFilter first.
    CurrencyEdit->installEventFilter(this);

    // The digit places over the money bands.
    for (TsncCurrencyLabel** l : {&CurrencyLabel1, &CurrencyLabel2}) {
        *l = new TsncCurrencyLabel(gridMain);
        (*l)->setColor(QColor(240, 251, 255));
        (*l)->setCtl3D(false);
        (*l)->hide();
    }
    CurrencyLabel1->setObjectName(QStringLiteral("CurrencyLabel1"));
    CurrencyLabel2->setObjectName(QStringLiteral("CurrencyLabel2"));

    // Returns true when it painted the cell itself and false to fall back to normal painting.
    // Non-money cells are left alone. The money cell under the visible editor is not drawn; the
    // editor is moved onto its rect instead, so it follows scrolling. Every other money cell has
    // its stored text parsed (an empty string counts as 0) and drawn as digit cells on the row's
    // color.
    gridMain->setCellPaintHook([this](QPainter* painter, const QStyleOptionViewItem& option, int row,
                                      const ui::GridColumn& column) {
        if (!IsMoneyField(column.fieldName()))
            return false;
        const bool focusedCell = row == m_listSource->currentRow()
                                 && gridMain->focusedColumn() == &column && CurrencyEdit->isVisible();
        if (focusedCell) {
            CurrencyEdit->setGeometry(option.rect);
            return false;
        }
        const QString text = m_listSource->value(row, column.fieldName()).toString();
        DrawCurrencyCells(*painter, option.rect, *CurrencyEdit,
                          text.isEmpty() ? 0 : std::strtold(text.toLatin1().constData(), nullptr), GetRowColor(row),
                          gridMain->palette().color(QPalette::Text));
        return true;
    });
    // Takes the same GetRowColor as the paint hook, so the digit cells match the rest of their
    // row.
    gridMain->setRowStyleHook([](int row, ui::CellStyle& style) { style.background = GetRowColor(row); });
    // The grid itself is filtered for keys and its viewport for mouse presses.
    gridMain->installEventFilter(this);
    gridMain->viewport()->installEventFilter(this);

    // Read-only footer fields; LoadVoucher writes the current user name into edtE1 for a new
    // voucher.
    edtE1 = new QLineEdit(this);
    edtE1->setObjectName(QStringLiteral("edtE1"));
    dxEdit1 = new QLineEdit(this);
    dxEdit1->setObjectName(QStringLiteral("dxEdit1"));
    dxEdit2 = new QLineEdit(this);
    dxEdit2->setObjectName(QStringLiteral("dxEdit2"));
    auto* footer = new QHBoxLayout;
    for (const auto& [text, edit] : {std::pair{QStringLiteral("制单："), edtE1},
                                     std::pair{QStringLiteral("审核："), dxEdit1},
                                     std::pair{QStringLiteral("登帐："), dxEdit2}}) {
        edit->setReadOnly(true);
        edit->setAccessibleName(text);
        auto* l = new QLabel(text, this);
        l->setBuddy(edit);
        footer->addWidget(l);
        footer->addWidget(edit);
    }

    auto* header = new QGridLayout;
    header->addWidget(lblBillDate, 0, 0);
    header->addWidget(edtDate, 0, 1);
    header->addWidget(lblUserCode, 0, 2);
    header->addWidget(edtUserCode, 0, 3);
    header->addWidget(lblAccessory, 0, 4);
    header->addWidget(edtAccessory, 0, 5);
    header->addWidget(new QLabel(QStringLiteral("张"), this), 0, 6);
    header->addWidget(lblMemo, 1, 0);
    // The memo editor spans the six columns to the right of its label.
    header->addWidget(edtMemo, 1, 1, 1, 6);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(dxBarManager1);
    layout->addWidget(title);
    layout->addLayout(header);
    layout->addWidget(gridMain, 1);
    layout->addLayout(footer);
    // Enter in these four editors moves on to the next widget through eventFilter, so it follows
    // this tab order and ends in the grid.
    setTabOrder(edtDate, edtUserCode);
    setTabOrder(edtUserCode, edtAccessory);
    setTabOrder(edtAccessory, edtMemo);
    setTabOrder(edtMemo, gridMain);
    for (QWidget* w : std::initializer_list<QWidget*>{edtDate, edtUserCode, edtAccessory, edtMemo})
        w->installEventFilter(this);

    connect(bbSave, &QAction::triggered, this, &TfrmAccountVoucher::bbSaveClick);
    connect(bbIns, &QAction::triggered, this, &TfrmAccountVoucher::bbInsClick);
    connect(bbDelRow, &QAction::triggered, this, &TfrmAccountVoucher::bbDelRowClick);
    connect(bbCalc, &QAction::triggered, this, &TfrmAccountVoucher::bbCalcClick);
    connect(bbExit, &QAction::triggered, this, &TfrmAccountVoucher::bbExitClick);
    // The toolbar button and the preview item both pass 1 to DoPrintForm; the other items pass 2,
    // 3 and 4.
    connect(bbPrint, &QAction::triggered, this, [this] { printAction(1); });
    connect(pbbPrint, &QAction::triggered, this, [this] { printAction(2); });
    connect(pbbPrintView, &QAction::triggered, this, [this] { printAction(1); });
    connect(pbbPrintCustom, &QAction::triggered, this, [this] { printAction(3); });
    connect(pbbPrintInit, &QAction::triggered, this, [this] { printAction(4); });
    // On each change of the current cell the currency editor is moved onto a money cell, or
    // hidden.
    connect(gridMain->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { PlaceCurrencyEdit(); });

    setWindowTitle(QStringLiteral("记财凭证"));
}

TfrmAccountVoucher::~TfrmAccountVoucher() = default;

void TfrmAccountVoucher::LoadVoucher()
{
    // With VoucherID 0 the master comes back empty, so masterID is 0 and the lines of header 0 are
    // opened.
    ADOSetMaster->open(VoucherSQL(u'M', VoucherID));
    const int masterID = ADOSetMaster->isEmpty() ? 0 : int(ADOSetMaster->fieldByName(QStringLiteral("ID")).asInteger());
    openLines(masterID);
    if (masterID != 0) {
        // An existing voucher goes straight into edit mode; a new one is appended and gets the
        // login date and the current user as its maker.
        ADOSetMaster->edit();
    } else {
        // A new voucher is dated the working date.
        ADOSetMaster->append();
        ADOSetMaster->fieldByName(QStringLiteral("Date")).setValue(LoginDate);
        edtE1->setText(CurUserName);
    }
    // m_headerID is set before the blank line is inserted, so that line and every line added later
    // carry this header ID as IndexID.
    m_headerID = masterID;
    ADOSetList->insert();
    ADOSetList->fieldByName(QStringLiteral("IndexID")).setValue(m_headerID);
}

bool TfrmAccountVoucher::SaveVoucher()
{
    // A line still being inserted or edited is posted first, so recordCount and valueAt include
    // it.
    if (ADOSetList->state() != db::DataSetState::Browse && ADOSetList->state() != db::DataSetState::Inactive)
        ADOSetList->post();
    VoucherHeader header;
    header.id = m_headerID;
    // The header counts as changed whenever the master is in any state other than Browse.
    header.changed = ADOSetMaster->state() != db::DataSetState::Browse;
    header.mode = Mode;
    const QDate date = ADOSetMaster->fieldByName(QStringLiteral("Date")).asDate();
    // An empty or invalid date is sent as a null value rather than as an invalid QDate.
    header.date = date.isValid() ? QVariant(date) : QVariant();
    header.userCode = ADOSetMaster->fieldByName(QStringLiteral("UserCode")).asString();
    header.accessory = ADOSetMaster->fieldByName(QStringLiteral("Accessory")).asString();
    header.memo = ADOSetMaster->fieldByName(QStringLiteral("Memo")).asString();
    header.makerId = CurUserID;

    std::vector<VoucherLine> lines;
    QList<int> kept;
    auto value = [this](int row, const QString& field) {
        return ADOSetList->valueAt(row, ADOSetList->fieldByName(field).index());
    };
    for (int row = 0; row < ADOSetList->recordCount(); ++row) {
        VoucherLine line;
        line.id = value(row, QStringLiteral("ID")).toInt();
        line.summary = value(row, kSummary).toString();
        line.subjectName = value(row, kSubjectName).toString();
        line.subjectId = value(row, QStringLiteral("SubjectID")).toInt();
        line.debit = value(row, kDebit).toDouble();
        line.credit = value(row, kCredit).toDouble();
        // Rows whose ID reads as 0 go out as new lines; every other ID is kept.
        if (line.id != 0)
            kept << line.id;
        lines.push_back(line);
    }
    // Deleted lines are the loaded IDs that no row carries any more: loaded {5, 6, 7} with rows 5,
    // 7 and a new row gives kept {5, 7} and deleted {6}.
    QList<int> deleted;
    for (int id : m_loadedLines)
        if (!kept.contains(id))
            deleted << id;
    try {
        // ::SaveVoucher returns the stored voucher's ID; if it throws, the assignment never
        // happens, so VoucherID and both data sets keep their state and the message is shown.
        VoucherID = ::SaveVoucher(frmData->ADOConnet, header, lines, deleted);
    } catch (const db::DbError& error) {
        ShowMsg(QStringLiteral("凭证保存失败，没有保存任何数据：") + error.message(), QStringLiteral("提示"), 0);
        return false;
    }
    // Show the voucher as stored.
    CurrencyEdit->hide();
    ADOSetMaster->open(VoucherSQL(u'M', VoucherID));
    // Reopening the lines also resets m_loadedLines, so the next save compares against what was
    // stored.
    openLines(VoucherID);
    m_headerID = VoucherID;
    return true;
}

void TfrmAccountVoucher::openLines(int headerID)
{
    // m_loadedLines is rebuilt from the rows just opened; it is the baseline SaveVoucher uses to
    // find deleted lines.
    ADOSetList->open(VoucherSQL(u'L', headerID));
    m_loadedLines.clear();
    const int idField = ADOSetList->fieldByName(QStringLiteral("ID")).index();
    for (int row = 0; row < ADOSetList->recordCount(); ++row)
        m_loadedLines << ADOSetList->valueAt(row, idField).toInt();
}

void TfrmAccountVoucher::bbSaveClick()
{
    // The date and code labels are checked against their editors; a failed check stops the save
    // before anything is posted.
    if (!CheckEditFields(1, this, {QStringLiteral("lblBillDate"), QStringLiteral("lblUserCode")},
                         {QStringLiteral("edtDate"), QStringLiteral("edtUserCode")}))
        return;
    SaveVoucher();
}

void TfrmAccountVoucher::bbInsClick()
{
    // A new line gets the current header ID, which is 0 until a new voucher has been saved once.
    ADOSetList->append();
    ADOSetList->fieldByName(QStringLiteral("IndexID")).setValue(m_headerID);
}

void TfrmAccountVoucher::bbDelRowClick()
{
    // An empty line set only has a line to delete while a row is being inserted.
    if (ADOSetList->isEmpty() && ADOSetList->state() != db::DataSetState::Insert)
        return;  // no line to delete
    // The editor is hidden first so it is not left over a row that no longer exists.
    CurrencyEdit->hide();
    ADOSetList->deleteRecord();
}

void TfrmAccountVoucher::bbCalcClick() { RunCalculator(); }

void TfrmAccountVoucher::bbExitClick() { close(); }

void TfrmAccountVoucher::printAction(int action)
{
    DoPrintForm(this, 1, action, FormCaption, QString());
}

QString TfrmAccountVoucher::focusedField() const
{
    const ui::GridColumn* column = gridMain->focusedColumn();
    // An empty name means that no column has focus.
    return column ? column->fieldName() : QString();
}

void TfrmAccountVoucher::focusColumn(const QString& field)
{
    ui::GridColumn* column = gridMain->columns()->byField(field);
    // With no current row (−1) the first row is used.
    const int row = std::max(m_listSource->currentRow(), 0);
    gridMain->setCurrentIndex(gridMain->model()->index(row, gridMain->columns()->indexOf(column)));
    // Money columns are not focused here: the currentChanged connection runs PlaceCurrencyEdit,
    // which shows the editor and gives it focus.
    if (!IsMoneyField(field))
        gridMain->setFocus();
}

void TfrmAccountVoucher::PlaceCurrencyEdit()
{
    const QString field = focusedField();
    // Only a money column on an existing row shows the editor; every other cell hides it.
    if (!IsMoneyField(field) || m_listSource->currentRow() < 0) {
        CurrencyEdit->hide();
        return;
    }
    CurrencyEdit->setDataField(field);
    // Entering the amount starts on the units cell.
    CurrencyEdit->setCaretCell(CurrencyEdit->DigitalNumber() - CurrencyEdit->DecimalNumber() - 1);
    const QModelIndex index = gridMain->currentIndex();
    CurrencyEdit->setGeometry(gridMain->visualRect(index));
    CurrencyEdit->show();
    CurrencyEdit->setFocus();
}

void TfrmAccountVoucher::PickSummary()
{
    // The line is put into edit mode before the picker opens, so the picked text can be written.
    if (ADOSetList->state() == db::DataSetState::Browse)
        ADOSetList->edit();
    const QString text = ADOSetList->fieldByName(kSummary).asString();
    const QString result = PickHook()(22, text);
    // An empty result means nothing was picked: the cell is only repainted and focus stays on the
    // summary.
    if (result.isEmpty()) {
        gridMain->viewport()->update();
        return;
    }
    m_listSource->setFieldValue(kSummary, result);
    focusColumn(kSubjectName);
}

void TfrmAccountVoucher::PickSubject()
{
    // With no lines and no line being inserted there is no subject to search from, so the search
    // text is empty.
    const QString text = ADOSetList->isEmpty() && ADOSetList->state() == db::DataSetState::Browse
                             ? QString()
                             : ADOSetList->fieldByName(kSubjectName).asString();
    const QString result = PickHook()(46, text);
    // An empty result or "0" cancels the pick, and nothing is edited.
    if (result.isEmpty() || result == QLatin1String("0")) {
        gridMain->viewport()->update();
        return;
    }
    if (ADOSetList->state() == db::DataSetState::Browse)
        ADOSetList->edit();
    // The result is a subject ID as text; it is stored as SubjectID, and the matching Name from
    // Subject fills the visible column.
    m_listSource->setFieldValue(QStringLiteral("SubjectID"), TextToInt(result));
    m_listSource->setFieldValue(kSubjectName, GetNameByID(QStringLiteral("Subject"), result, QStringLiteral("Name")));
    focusColumn(kDebit);
}

void TfrmAccountVoucher::gridEnter()
{
    const QString field = focusedField();
    // Enter goes from debit to credit. From credit it moves to the next line, or appends one on
    // the last line: with 3 rows, row 2 gives 2 ≥ 2 and appends, while row 0 moves to row 1. From
    // summary and subject it opens the picker, which moves on after a pick.
    if (field == kDebit) {
        focusColumn(kCredit);
    } else if (field == kCredit) {
        CurrencyEdit->hide();
        const bool atEnd = ADOSetList->isEmpty() || m_listSource->currentRow() >= ADOSetList->recordCount() - 1;
        if (atEnd)
            bbInsClick();
        else
            ADOSetList->next();
        focusColumn(kSummary);
    } else if (field == kSummary) {
        PickSummary();
    } else if (field == kSubjectName) {
        PickSubject();
    }
}

void TfrmAccountVoucher::AlignCurrencyLabels()
{
    const QList<ui::GridColumn*> visible = gridMain->columns()->visibleColumns();
    // With ID hidden, the visible columns are summary, subject, debit and credit, so fewer than
    // four means the layout is incomplete.
    if (visible.size() < 4)
        return;
    const int w0 = visible[0]->width(), w1 = visible[1]->width(), w2 = visible[2]->width(),
              w3 = visible[3]->width();
    // The labels sit under the band row and cover the column header row of the money bands.
    const int top = gridMain->bandHeader()->rowHeight() + gridMain->frameWidth();
    const int height = gridMain->bandHeader()->rowHeight();
    const int left = gridMain->frameWidth();
    // Each label starts one pixel left of its column and is one pixel wider, so it covers the grid
    // line. With a frame of 1 and widths 191, 175, 128 and 114, label 1 is at x 366 with width 129
    // and label 2 is at x 494 with width 115.
    CurrencyLabel1->setGeometry(left + w0 + w1 - 1, top, w2 + 1, height);
    CurrencyLabel2->setGeometry(left + w0 + w1 + w2 - 1, top, w3 + 1, height);
    CurrencyLabel1->show();
    CurrencyLabel2->show();
    CurrencyLabel1->raise();
    CurrencyLabel2->raise();
}

void TfrmAccountVoucher::FormShow()
{
    TfrmBaseAccountVoucher::FormShow();
    // Runs after the base show, when the column widths are final.
    AlignCurrencyLabels();
}

bool TfrmAccountVoucher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == CurrencyEdit) {
            // Enter in the editor hands focus back to the grid before gridEnter, so focusColumn
            // and PlaceCurrencyEdit act from the grid.
            if (isEnter(key->key())) {
                gridMain->setFocus();
                gridEnter();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                gridMain->setFocus();
                // Esc is still passed on to the editor after focus has moved to the grid.
                return false;  // the editor restores its field on Esc
            }
            return false;
        }
        if (watched == gridMain) {
            if (isEnter(key->key())) {
                gridEnter();
                return true;
            }
            const QString text = key->text();
            // A printable character typed on a money cell opens the editor and is replayed into
            // it, so typing starts the amount at once; Tab is kept for navigation.
            if (IsMoneyField(focusedField()) && !text.isEmpty() && key->key() != Qt::Key_Tab
                && text[0].isPrint()) {
                PlaceCurrencyEdit();
                sendKey(CurrencyEdit, key->key(), key->modifiers(), text);
                return true;
            }
            return false;
        }
        // Down in the date editor is turned into F4.
        if (watched == edtDate && key->key() == Qt::Key_Down) {
            sendKey(edtDate, Qt::Key_F4);
            return true;
        }
        // Enter in a header editor moves to the next widget in tab order.
        if (isEnter(key->key()) && (watched == edtDate || watched == edtUserCode || watched == edtAccessory
                                    || watched == edtMemo)) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == gridMain->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A right-click anywhere in the viewport opens the grid menu instead of changing the
        // current cell.
        if (mouse->button() == Qt::RightButton) {
            GridPopMenu->popup(mouse->globalPosition().toPoint());
            return true;
        }
        // A left-click below the last row, where no cell exists, appends a new line.
        if (mouse->button() == Qt::LeftButton && !gridMain->indexAt(mouse->position().toPoint()).isValid()) {
            bbInsClick();
            return true;
        }
    }
    return TfrmBaseAccountVoucher::eventFilter(watched, event);
}

void TfrmAccountVoucher::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the window without saving.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmBaseAccountVoucher::keyPressEvent(event);
}

bool ShowAccountVoucher(int Mode, int VoucherID, int Flag)
{
    TfrmAccountVoucher form;
    form.Mode = Mode;
    form.VoucherID = VoucherID;
    form.Flag = Flag;
    // Column settings are restored and saved under the window title, before the voucher loads and
    // after the modal run ends.
    OpenColSetup(form.windowTitle(), form.gridMain, 1);
    form.LoadVoucher();
    ui::runModal(&form);
    SaveGridColWidths(form.windowTitle(), form.gridMain);
    return form.Result;
}
