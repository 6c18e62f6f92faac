/*
 * A separate help window: a QTextBrowser shows an HTML guide, and a tree beside it lists the
 * guide's level-2 and level-3 headings. open() loads a file and rebuilds the tree, unless the same
 * file is already shown. Activating a heading either follows its anchor, which enters history, or
 * scrolls to its block. Toolbar actions with window-wide shortcuts drive back, forward, home, find
 * and close. showHelpWindow keeps a single window in a QPointer and reuses it until it closes.
 */
#include "platform/ui/help_window.h"

#include "platform/ui/accessibility.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

namespace {

// Item data roles that hold a heading's block number and anchor name; showHeading reads them back.
constexpr int kBlockRole = Qt::UserRole;
constexpr int kAnchorRole = Qt::UserRole + 1;

QString blockAnchor(const QTextBlock& block)
{
    // Returns the first anchor name among the block's fragments, or an empty string when the
    // heading has none.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QStringList names = it.fragment().charFormat().anchorNames();
        if (!names.isEmpty())
            return names.front();
    }
    return {};
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    // Closing destroys the window; the QPointer in showHelpWindow then becomes null and the next
    // call builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(960, 680);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("HelpBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    contents = new QTreeWidget(this);
    contents->setObjectName(QStringLiteral("tvContents"));
    contents->setHeaderHidden(true);
    contents->setAccessibleName(QStringLiteral("目录"));
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("tbGuide"));
    browser->setAccessibleName(QStringLiteral("帮助内容"));
    browser->setOpenExternalLinks(true);  // the guide's own anchors stay here, web links go to the desktop

    // Creates a toolbar action whose shortcuts work anywhere in this window and whose trigger runs
    // slot.
    auto add = [&](const QString& text, const QList<QKeySequence>& keys, auto slot) {
        QAction* a = bar->addAction(text);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QAction* back = add(QStringLiteral("后退"), QKeySequence::keyBindings(QKeySequence::Back),
                        [this] { browser->backward(); });
    QAction* forward = add(QStringLiteral("前进"), QKeySequence::keyBindings(QKeySequence::Forward),
                           [this] { browser->forward(); });
    back->setObjectName(QStringLiteral("bbBack"));
    forward->setObjectName(QStringLiteral("bbForward"));
    // Disabled until the browser reports history; the two connections below keep them in step.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    add(QStringLiteral("首页"), {QKeySequence(Qt::ALT | Qt::Key_Home)}, [this] { browser->home(); })
        ->setObjectName(QStringLiteral("bbHome"));
    bar->addSeparator();
    auto* lblFind = new QLabel(QStringLiteral("查找："), this);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setMaximumWidth(200);
    bindLabel(lblFind, edtFind);
    bar->addWidget(lblFind);
    bar->addWidget(edtFind);
    auto findNext = [this] { find(edtFind->text()); };
    add(QStringLiteral("查找下一个"), {QKeySequence::FindNext}, findNext)->setObjectName(QStringLiteral("bbFindNext"));
    add(QStringLiteral("查找上一个"), {QKeySequence::FindPrevious}, [this] { find(edtFind->text(), true); })
        ->setObjectName(QStringLiteral("bbFindPrevious"));
    add(QStringLiteral("查找"), {QKeySequence::Find}, [this] {
        edtFind->setFocus();
        edtFind->selectAll();
    })->setVisible(false);
    // Enter in the find field does the same as Find Next.
    connect(edtFind, &QLineEdit::returnPressed, this, findNext);
    lblFound = new QLabel(this);
    lblFound->setObjectName(QStringLiteral("lblFound"));
    bar->addWidget(lblFound);
    add(QStringLiteral("关闭"), {QKeySequence(Qt::Key_Escape)}, [this] { close(); })
        ->setObjectName(QStringLiteral("bbClose"));

    auto* split = new QSplitter(this);
    split->addWidget(contents);
    split->addWidget(browser);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 720});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);

    connect(contents, &QTreeWidget::itemActivated, this, &HelpWindow::showHeading);
    connect(contents, &QTreeWidget::itemClicked, this, &HelpWindow::showHeading);
    // A message from an earlier search no longer applies after navigating.
    connect(browser, &QTextBrowser::sourceChanged, this, [this] { lblFound->clear(); });
    setTabOrder(contents, browser);
    setTabOrder(browser, edtFind);
}

void HelpWindow::open(const QString& file)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    // The same file, ignoring any fragment, only scrolls back to the top: no reload and no rebuild
    // of the tree. A different file is loaded and its headings are read again.
    if (browser->source().adjusted(QUrl::RemoveFragment) == url) {
        browser->verticalScrollBar()->setValue(0);
    } else {
        browser->setSource(url);
        fillContents();
    }
    const QString title = browser->documentTitle();
    // Falls back to the file name when the document has no title.
    setWindowTitle(title.isEmpty() ? QFileInfo(file).fileName() : title);
}

void HelpWindow::fillContents()
{
    contents->clear();
    QTreeWidgetItem* chapter = nullptr;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        // Only non-empty level-2 and level-3 headings are listed.
        if (level < 2 || level > 3 || block.text().trimmed().isEmpty())
            continue;
        // A level-3 heading nests under the latest level-2 heading, or sits at the top when none
        // came before. Example: h3, h2, h3 gives two top-level items, the second with one child.
        QTreeWidgetItem* item = level == 3 && chapter ? new QTreeWidgetItem(chapter) : new QTreeWidgetItem(contents);
        if (level == 2)
            chapter = item;
        item->setText(0, block.text().trimmed());
        // Block numbers refer to the current document; a new file rebuilds the tree, so they stay
        // in step.
        item->setData(0, kBlockRole, block.blockNumber());
        item->setData(0, kAnchorRole, blockAnchor(block));
    }
    contents->expandAll();
}

void HelpWindow::showHeading(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString anchor = item->data(0, kAnchorRole).toString();
    const QTextBlock block = browser->document()->findBlockByNumber(item->data(0, kBlockRole).toInt());
    if (!anchor.isEmpty()) {
        // through the source, so that 后退 comes back
        QUrl url = browser->source();
        url.setFragment(anchor);
        browser->setSource(url);
    } else if (block.isValid()) {
        // With no anchor, scrolls the block's top to the top of the view; this does not enter
        // history.
        browser->verticalScrollBar()->setValue(
            int(browser->document()->documentLayout()->blockBoundingRect(block).top()));
    }
    // find goes on from the heading shown
    if (block.isValid()) {
        // Placing the text cursor may scroll the view, so the scroll position is saved and
        // restored around it.
        const int top = browser->verticalScrollBar()->value();
        browser->setTextCursor(QTextCursor(block));
        browser->verticalScrollBar()->setValue(top);
    }
}

bool HelpWindow::find(const QString& text, bool backward)
{
    if (text.isEmpty())
        return false;
    // An empty set of flags searches forward.
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = browser->find(text, flags);
    if (!found) {
        // once round the document from the other end
        QTextCursor cursor(browser->document());
        // The retry starts from the top when searching forward and from the end when searching
        // backward.
        if (backward)
            cursor.movePosition(QTextCursor::End);
        browser->setTextCursor(cursor);
        found = browser->find(text, flags);
    }
    // Cleared on success, so the label only ever shows the latest miss.
    lblFound->setText(found ? QString() : QStringLiteral("没有找到“%1”").arg(text));
    return found;
}

HelpWindow* showHelpWindow(const QString& file, QWidget* parent)
{
    // Static, so every call shares one window; it becomes null once the window deletes itself on
    // close.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow(parent ? parent->window() : nullptr);
    window->open(file);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace ui
