/*
 * Edits which main-menu functions each non-administrator operator may use. Prepare builds one tab
 * per menu category with a check box for each captioned menu item, opens the operator list and
 * loads the first operator's rights into the boxes. After that, every change of the selected row
 * goes through SelectionChanged, which saves the boxes for the operator shown before loading the
 * new operator's rights. BoxesToLimitStr writes one character per menu position, '1' for a ticked
 * box, and each box's Tag property holds that position. showingRights_ separates box changes made
 * by loading from changes made by the user; only the user's changes enable 保存.
 */
#include "frame/login/user_limit_form.h"

#include "frame/login/change_pass_form.h"
#include "frame/core/data_module.h"
#include "frame/base/grid_services.h"
#include "frame/core/main_menu_items.h"
#include "frame/base/messages.h"
#include "frame/core/user_limit.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/tab_pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabBar>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

namespace {

// Length of the rights string that BoxesToLimitStr writes; boxes of positions above it are left
// out.
constexpr int kLimitLength = 255;
// The boxes of a page: rows of four, each box 120 wide (wider when a caption
// needs it), rows 30 apart.
constexpr int kBoxWidth = 120;
constexpr int kBoxLeft = 20;
constexpr int kBoxTop = 5;
constexpr int kRowHeight = 30;

// Pages of categories whose buttons carry no function code, and the help page.
bool pageHidden(int category)
{
    return category == 0 || (category >= 6 && category <= 9) || category == 12;
}

// "进货单(&B)" -> "进货单"
QString boxCaption(const QString& caption)
{
    // Only the first '(' counts; a caption without one is only trimmed.
    const int paren = caption.indexOf(QLatin1Char('('));
    return (paren >= 0 ? caption.left(paren) : caption).trimmed();
}

// The menu position that BuildPages stored on the box; a missing property gives 0, which is what
// QVariant::toInt returns for an invalid value.
int tagOf(const QCheckBox* box) { return box->property("Tag").toInt(); }

}  // namespace

// DataSet is built on frmData's connection in the initializer, so frmData must exist before this
// form is created.
TfrmUserLimit::TfrmUserLimit(QWidget* parent)
    : TfrmListForm(parent), DataSet(std::make_unique<db::DataSet>(frmData->ADOConnet))
{
    setObjectName(QStringLiteral("frmUserLimit"));
    setWindowTitle(QStringLiteral("用户权限设置"));
    treeMain = new ui::DataTreeList(pnlForm);
    treeMain->setObjectName(QStringLiteral("treeMain"));
    treeMain->setKeyFields(QStringLiteral("ID"), QStringLiteral("TreeParent"), -1);
    treeMain->setReadOnly(true);
    treeMain->setSource(new ui::DataSetSource(DataSet.get(), treeMain));
    PageControl = new QTabWidget(pnlForm);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    treeMain->setAccessibleName(QStringLiteral("员工名称"));
    PageControl->setAccessibleName(QStringLiteral("权限"));
    PageControl->tabBar()->setAccessibleName(QStringLiteral("权限"));
    auto* layout = new QHBoxLayout(pnlForm);
    layout->addWidget(treeMain, 1);
    layout->addWidget(PageControl, 4);

    bbPassword = new QAction(QStringLiteral("密码"), this);
    bbPassword->setObjectName(QStringLiteral("bbPassword"));
    bbPassword->setProperty("category", QStringLiteral("Default"));
    bbDel->setVisible(true);
    for (QAction* item : {bbRefresh, bbSelect, bbDel, bbAllSelect, bbAlldel, bbPassword, bbSave, bbFind, bbFilter,
                          bbExit})
        LinkItem(item);
    // 保存 starts disabled. A box toggled by the user, or focus entering the pages, enables it, and
    // a save disables it again.
    bbSave->setEnabled(false);
    // focusChanged is an application-wide signal, so the slot sees every focus move and itself
    // tests whether focus lands inside PageControl.
    connect(qApp, &QApplication::focusChanged, this, &TfrmUserLimit::focusChanged);

    connect(bbRefresh, &QAction::triggered, this, ui::guardedSlot(this, &TfrmUserLimit::bbRefreshClick));
    connect(bbSelect, &QAction::triggered, this, &TfrmUserLimit::bbSelectClick);
    connect(bbDel, &QAction::triggered, this, &TfrmUserLimit::bbDelClick);
    connect(bbAllSelect, &QAction::triggered, this, &TfrmUserLimit::bbAllSelectClick);
    connect(bbAlldel, &QAction::triggered, this, &TfrmUserLimit::bbAlldelClick);
    connect(bbPassword, &QAction::triggered, this, ui::guardedSlot(this, &TfrmUserLimit::bbPasswordClick));
    connect(bbSave, &QAction::triggered, this, ui::guardedSlot(this, &TfrmUserLimit::bbSaveClick));
}

TfrmUserLimit::~TfrmUserLimit()
{
    // The tree reads the data set until it goes.
    delete treeMain;
    treeMain = nullptr;
}

void TfrmUserLimit::Prepare()
{
    SetTreeColumns(treeMain, QStringLiteral("Name"), QStringLiteral("员工名称"));
    // The pages are built before the data set opens, so the boxes exist when the first operator's
    // rights are loaded.
    BuildPages();
    DataSet->setLockType(db::LockType::ReadOnly);
    // Operators with Admin=1 are not listed, so their rights are not edited here.
    DataSet->open(QStringLiteral("SELECT ID,TreeParent,Name FROM Employe where Admin<>1"));
    ShownUserID = SelectedUserID();
    if (ShownUserID != 0) {
        QString limitStr;
        GetUserLimitStr(ShownUserID, limitStr);
        LimitStrToBoxes(limitStr);
    }
    // With no operators listed, there is nobody to give a password to.
    bbPassword->setEnabled(!DataSet->isEmpty());
    // Large enough for every box of the largest page where the screen allows;
    // on a smaller screen the pages scroll.
    QSize opening = sizeHint();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        opening = opening.boundedTo(screen->availableGeometry().size());
    resize(opening);
    // Hooked last, so opening the data set above does not fire it. Each later row change runs
    // SelectionChanged, which does nothing while the row's ID equals ShownUserID.
    DataSet->afterScroll = [this](db::DataSet&) { ui::runGuarded([this] { SelectionChanged(); }); };
}

void TfrmUserLimit::BuildPages()
{
    const QStringList& categories = MainMenuCategories();
    const auto& items = MainMenuItems();
    QList<QList<QCheckBox*>> pages;
    int width = kBoxWidth;  // the columns widen for a caption longer than a box
    for (int category = 0; category < categories.size(); ++category) {
        // The boxes keep their rows of four on a sheet that scrolls when the
        // window is smaller than the sheet; the window opens large enough for
        // the largest sheet (its size hint), so no right is out of sight.
        auto* scroller = new QScrollArea(PageControl);
        scroller->setObjectName(QStringLiteral("TabSheet%1").arg(category + 1));
        scroller->setFrameShape(QFrame::NoFrame);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Sheet%1").arg(category + 1));
        QList<QCheckBox*> boxes;
        // position is the index into MainMenuItems and becomes the box's Tag and name, so rights
        // positions match menu positions.
        for (int position = 0; position < int(items.size()); ++position) {
            const TMainMenuItem& item = items[position];
            // Sub-menus and items with an empty caption get no box.
            if (item.category != category || item.kind == TMenuItemKind::SubMenu || *item.caption == '\0')
                continue;
            auto* box = new QCheckBox(boxCaption(QString::fromUtf8(item.caption)), page);
            box->setObjectName(QStringLiteral("Chx%1").arg(position));
            box->setProperty("Tag", position);
            // width grows across all pages, so every page uses the widest box found on any page.
            width = std::max(width, box->sizeHint().width());
            // Any change of state counts, whether by mouse, keyboard, an
            // accessibility action or the tick buttons; only showing an
            // operator's stored rights does not.
            connect(box, &QCheckBox::toggled, this, [this] {
                if (!showingRights_)
                    bbSave->setEnabled(true);
            });
            // Boxes collects the boxes of every page in menu order; boxes holds only this page's
            // boxes, for the layout below.
            Boxes.append(box);
            boxes.append(box);
        }
        pages.append(boxes);
        scroller->setWidget(page);
        PageControl->addTab(scroller, boxCaption(categories.at(category)));
        // Hidden categories still get a tab, so each tab index equals its category number, which
        // the tick buttons rely on through currentIndex.
        ui::setTabShown(PageControl, category, !pageHidden(category));
    }
    // The layout runs after all pages are built, once width is final. Example with width 120: the
    // sixth box (placed 5) goes to column 1, row 1, at x 140, y 35. A page of 6 boxes has 2 rows
    // and is 520 by 70.
    for (const QList<QCheckBox*>& boxes : std::as_const(pages)) {
        for (int placed = 0; placed < boxes.size(); ++placed)
            boxes[placed]->setGeometry((placed % 4) * width + kBoxLeft, (placed / 4) * kRowHeight + kBoxTop, width,
                                       21);
        const int rows = int(boxes.size() + 3) / 4;
        // A page without boxes keeps its default size, since there is no box to reach it through.
        if (QWidget* page = boxes.isEmpty() ? nullptr : boxes.first()->parentWidget())
            page->resize(4 * width + 2 * kBoxLeft, rows * kRowHeight + kBoxTop + 5);
    }
    // Opens on the first visible page; if every page is hidden, the tab widget keeps its own
    // current page.
    for (int category = 0; category < PageControl->count(); ++category)
        if (!pageHidden(category)) {
            PageControl->setCurrentIndex(category);
            break;
        }
}

void TfrmUserLimit::LimitStrToBoxes(const QString& LimitStr)
{
    // Set for the whole loop and restored on return, so the toggled handlers from BuildPages leave
    // 保存 as it was.
    const QScopedValueRollback<bool> showing(showingRights_, true);
    for (QCheckBox* box : std::as_const(Boxes))
        box->setChecked(LimitStrGrants(LimitStr.trimmed(), tagOf(box)));
}

QString TfrmUserLimit::BoxesToLimitStr() const
{
    // Starts as 255 '0's and sets index position-1 for each box. Example: if only the box of
    // position 3 is ticked, the result is "001" followed by 252 '0's. Position 0 and positions
    // above 255 have no index and are skipped.
    QString limitStr(kLimitLength, QLatin1Char('0'));
    bool any = false;
    for (const QCheckBox* box : Boxes) {
        const int position = tagOf(box);
        if (position < 1 || position > kLimitLength)
            continue;
        limitStr[position - 1] = box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        any = any || box->isChecked();
    }
    // With no box ticked, the result is an empty string rather than 255 '0's.
    return any ? limitStr : QString();
}

int TfrmUserLimit::SelectedUserID() const
{
    // A recNo of 0 counts as no current row.
    if (!DataSet->isOpen() || DataSet->isEmpty() || DataSet->recNo() == 0)
        return 0;
    return int(DataSet->fieldByName(QStringLiteral("ID")).asInteger());
}

void TfrmUserLimit::SelectionChanged()
{
    const int selected = SelectedUserID();
    // Repeated scroll notifications for the same row are ignored, so the boxes are not saved and
    // reloaded again.
    if (selected == ShownUserID)
        return;
    // The boxes still hold the previous operator's rights here, so they are saved under that ID
    // before being replaced, without waiting for 保存.
    if (ShownUserID != 0)
        SaveUserLimit(ShownUserID, BoxesToLimitStr());
    ShownUserID = selected;
    QString limitStr;
    if (selected != 0)
        GetUserLimitStr(selected, limitStr);
    LimitStrToBoxes(limitStr);
}

void TfrmUserLimit::TickCategory(int category, bool ticked)
{
    const auto& items = MainMenuItems();
    for (QCheckBox* box : std::as_const(Boxes))
        if (category < 0 || items.at(tagOf(box)).category == category)
            box->setChecked(ticked);
}

void TfrmUserLimit::bbRefreshClick()
{
    // Clears any filter so that every operator is listed again.
    DataSet->setFilter(QString());
    DataSet->setFiltered(false);
}

// Ticks or unticks the boxes of the current page; the All variants pass -1 for every page.
void TfrmUserLimit::bbSelectClick() { TickCategory(PageControl->currentIndex(), true); }
void TfrmUserLimit::bbDelClick() { TickCategory(PageControl->currentIndex(), false); }
void TfrmUserLimit::bbAllSelectClick() { TickCategory(-1, true); }
void TfrmUserLimit::bbAlldelClick() { TickCategory(-1, false); }

void TfrmUserLimit::bbPasswordClick()
{
    // Does nothing when no operator is selected.
    if (const int id = SelectedUserID())
        ShowChangePass(id, 1);
}

void TfrmUserLimit::bbSaveClick()
{
    // Saves under the selected operator, which equals ShownUserID once SelectionChanged has run
    // for that row.
    const int id = SelectedUserID();
    if (id == 0)
        return;
    SaveUserLimit(id, BoxesToLimitStr());
    bbSave->setEnabled(false);
}

void TfrmUserLimit::focusChanged(QWidget*, QWidget* now)
{
    // Entering the page control (a tab, a page or a box) enables 保存.
    if (now && (now == PageControl || PageControl->isAncestorOf(now)))
        bbSave->setEnabled(true);
}

void ShowUserLimit()
{
    if (!CheckUserLimit(364)) {
        ShowInfo(QStringLiteral("对不起，你没有权限使用此功能！"));
        return;
    }
    // The form lives on the stack; its destructor deletes the tree before the unique_ptr releases
    // the data set.
    TfrmUserLimit form;
    form.Prepare();
    ui::runModal(&form);
}
