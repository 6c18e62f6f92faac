/*
 * Keeps a window's menu and toolbar model: items addressed by position, bars holding ordered
 * links, and sub-menu link lists keyed by the sub-menu item's position. Attached QMenuBar and
 * QToolBar widgets are cleared and rebuilt from the model on each change. Mutating calls go
 * through itemChanged, which holds back the rebuild and the changed signal while an update is open
 * and then runs them once at endUpdate. Each action carries its item position and calls click,
 * which runs the handler only for an enabled item. saveLayout writes the model as INI text.
 */
#include "platform/ui/bar_manager.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QTextStream>
#include <QToolBar>

namespace ui {

BarManager::BarManager(QObject* parent) : QObject(parent) {}

int BarManager::addItem(const BarItem& item)
{
    m_items.append(item);
    itemChanged();
    // The new item's position is its index in m_items; links and handlers refer to it by that
    // position.
    return int(m_items.size()) - 1;
}

int BarManager::indexOf(const QString& name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].name == name)
            return i;
    return -1;
}

// position must be a valid item position; there is no bounds check. An unchanged state returns
// without rebuilding the widgets.
void BarManager::setVisible(int position, bool visible)
{
    if (m_items[position].visible == visible)
        return;
    m_items[position].visible = visible;
    itemChanged();
}

void BarManager::setEnabled(int position, bool enabled)
{
    if (m_items[position].enabled == enabled)
        return;
    m_items[position].enabled = enabled;
    itemChanged();
}

// A tag change neither rebuilds the widgets nor emits changed.
void BarManager::setTag(int position, int tag) { m_items[position].tag = tag; }

void BarManager::convertCaptions(const std::function<QString(const QString&)>& convert)
{
    for (BarItem& item : m_items)
        item.caption = convert(item.caption);
    for (Bar& bar : m_bars)
        for (BarLink& link : bar.links)
            if (!link.caption.isEmpty())
                link.caption = convert(link.caption);
    for (QVector<BarLink>& links : m_subMenuLinks)
        for (BarLink& link : links)
            if (!link.caption.isEmpty())
                link.caption = convert(link.caption);
    itemChanged();
}

void BarManager::setOnClick(int position, std::function<void()> handler)
{
    // Actions call click(position) when triggered, so a new handler takes effect without a
    // rebuild.
    m_items[position].onClick = std::move(handler);
}

void BarManager::click(int position) const
{
    const BarItem& it = m_items.at(position);
    // A disabled item ignores clicks, including calls made from code.
    if (it.onClick && it.enabled)
        it.onClick();
}

int BarManager::addBar(const QString& name)
{
    m_bars.append(Bar{name, {}, nullptr, nullptr});
    return int(m_bars.size()) - 1;
}

int BarManager::barIndex(const QString& name) const
{
    for (int i = 0; i < m_bars.size(); ++i)
        if (m_bars[i].name == name)
            return i;
    return -1;
}

void BarManager::addBarLink(int bar, const BarLink& link)
{
    m_bars[bar].links.append(link);
    itemChanged();
}

void BarManager::addSubMenuLink(int subMenu, const BarLink& link)
{
    // operator[] creates the list for subMenu on first use. The key is the sub-menu item's
    // position.
    m_subMenuLinks[subMenu].append(link);
    itemChanged();
}

const QVector<BarLink>& BarManager::subMenuLinks(int subMenu) const
{
    // The function-static empty vector lets a reference be returned for items that have no links.
    static const QVector<BarLink> none;
    auto it = m_subMenuLinks.constFind(subMenu);
    return it == m_subMenuLinks.constEnd() ? none : *it;
}

void BarManager::setLinkVisible(int subMenu, int item, bool visible)
{
    // Every link to item in that sub-menu is set. A missing list is created, and the widgets are
    // rebuilt even when nothing matched.
    for (BarLink& link : m_subMenuLinks[subMenu])
        if (link.item == item)
            link.visible = visible;
    itemChanged();
}

void BarManager::beginUpdate() { ++m_updateDepth; }

void BarManager::endUpdate()
{
    // Updates nest. An endUpdate at depth zero is ignored. Only the outermost endUpdate rebuilds,
    // and only when a change came in meanwhile.
    if (m_updateDepth > 0 && --m_updateDepth == 0 && m_dirty)
        itemChanged();
}

void BarManager::itemChanged()
{
    if (m_updateDepth > 0) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    // The widgets are rebuilt before changed is emitted, so listeners already see the new menus.
    refreshWidgets();
    emit changed();
}

QString BarManager::linkCaption(const BarLink& link) const
{
    return link.caption.isEmpty() ? m_items.at(link.item).caption : link.caption;
}

QAction* BarManager::makeAction(const BarLink& link, QObject* parent)
{
    const BarItem& it = m_items.at(link.item);
    auto* action = new QAction(linkCaption(link), parent);
    action->setObjectName(it.name);
    action->setEnabled(it.enabled);
    const int position = link.item;
    // The lambda captures the position, not a reference, so it stays valid if m_items reallocates.
    connect(action, &QAction::triggered, this, [this, position] { click(position); });
    return action;
}

void BarManager::fillMenu(QMenu* menu, const QVector<BarLink>& links, int depth)
{
    // A beginGroup on a hidden link carries over to the next visible one, and a separator is never
    // placed first in a menu. For links A, B (hidden, beginGroup), C, one separator goes between A
    // and C.
    bool pendingSeparator = false;
    for (const BarLink& link : links) {
        const BarItem& it = m_items.at(link.item);
        pendingSeparator = pendingSeparator || link.beginGroup;
        if (!link.visible || !it.visible)
            continue;
        if (pendingSeparator && !menu->isEmpty())
            menu->addSeparator();
        pendingSeparator = false;
        if (it.subMenu) {
            QMenu* sub = menu->addMenu(linkCaption(link));
            sub->setObjectName(it.name);
            sub->setEnabled(it.enabled);
            // Below depth 8 sub-menus are left empty. This stops a sub-menu that links to itself
            // from recursing without end.
            if (depth < 8)
                fillMenu(sub, subMenuLinks(link.item), depth + 1);
        } else {
            menu->addAction(makeAction(link, menu));
        }
    }
}

void BarManager::refreshWidgets()
{
    for (Bar& bar : m_bars) {
        if (bar.menuBar) {
            bar.menuBar->clear();
            // The menu bar's own links ignore beginGroup: no separators are added at the top
            // level.
            for (const BarLink& link : bar.links) {
                const BarItem& it = m_items.at(link.item);
                if (!link.visible || !it.visible)
                    continue;
                if (it.subMenu) {
                    QMenu* menu = bar.menuBar->addMenu(linkCaption(link));
                    menu->setObjectName(it.name);
                    menu->setEnabled(it.enabled);
                    // Top-level menus start at depth 1, so seven more levels can nest below them.
                    fillMenu(menu, subMenuLinks(link.item), 1);
                } else {
                    bar.menuBar->addAction(makeAction(link, bar.menuBar));
                }
            }
        }
        if (bar.toolBar) {
            bar.toolBar->clear();
            bool pendingSeparator = false;
            for (const BarLink& link : bar.links) {
                const BarItem& it = m_items.at(link.item);
                pendingSeparator = pendingSeparator || link.beginGroup;
                if (!link.visible || !it.visible)
                    continue;
                if (pendingSeparator && !bar.toolBar->actions().isEmpty())
                    bar.toolBar->addSeparator();
                pendingSeparator = false;
                // The toolbar shows every visible link as a plain action, sub-menu items included.
                QAction* action = makeAction(link, bar.toolBar);
                // Toolbar buttons show the caption without its accelerator.
                QString text = linkCaption(link);
                // "保存(&S)" becomes "保存", and "&Save" becomes "Save". paren > 0 keeps a caption
                // that starts with "(" whole.
                const int paren = text.indexOf(QLatin1Char('('));
                if (paren > 0)
                    text = text.left(paren);
                action->setText(text.remove(QLatin1Char('&')).trimmed());
                bar.toolBar->addAction(action);
            }
        }
    }
}

void BarManager::attachMenuBar(int bar, QMenuBar* menuBar)
{
    m_bars[bar].menuBar = menuBar;
    // Attaching fills the widget at once, even inside an open update.
    refreshWidgets();
}

void BarManager::attachToolBar(int bar, QToolBar* toolBar)
{
    m_bars[bar].toolBar = toolBar;
    refreshWidgets();
}

bool BarManager::saveLayout(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "[BarManager]\nBars=" << m_bars.size() << "\nItems=" << m_items.size() << "\n";
    auto writeLinks = [&](const QVector<BarLink>& links) {
        out << "ItemLinks=" << links.size() << "\n";
        for (int i = 0; i < links.size(); ++i) {
            const BarLink& l = links[i];
            // Each link becomes "ItemN=name,beginGroup,visible,caption", e.g.
            // "Item0=dxBarButton1,1,1," for a link that uses its item's caption.
            out << "Item" << i << "=" << m_items.at(l.item).name << "," << (l.beginGroup ? 1 : 0) << ","
                << (l.visible ? 1 : 0) << "," << l.caption << "\n";
        }
    };
    for (int b = 0; b < m_bars.size(); ++b) {
        out << "\n[Bar" << b << "]\nName=" << m_bars[b].name << "\n";
        writeLinks(m_bars[b].links);
    }
    for (int i = 0; i < m_items.size(); ++i) {
        const BarItem& it = m_items[i];
        out << "\n[" << it.name << "]\nCaption=" << it.caption << "\nCategory=" << it.category
            << "\nTag=" << it.tag << "\nVisible=" << (it.visible ? 1 : 0) << "\nEnabled=" << (it.enabled ? 1 : 0)
            << "\n";
        // Sub-menu items add their own link list to their item section.
        if (it.subMenu)
            writeLinks(subMenuLinks(i));
    }
    out.flush();
    // QSaveFile replaces the target only when commit succeeds; otherwise it returns false and the
    // old file stays.
    return file.commit();
}

}  // namespace ui
