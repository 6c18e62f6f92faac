#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class QMenu;
class QMenuBar;
class QToolBar;
class QAction;

namespace ui {

// One entry of a bar manager: a button or a sub-menu. Its position in the
// manager is its identity (stored rights refer to it).
struct BarItem {
    QString name;        // object name, e.g. "dxBarButton1"
    QString caption;     // with "&" accelerator marks
    int category = 0;
    int tag = 0;
    bool visible = true;  // "always" when true, "never" when false
    bool enabled = true;
    bool subMenu = false;
    std::function<void()> onClick;
};

// A place where an item shows: in a bar or a sub-menu, in order.
struct BarLink {
    int item = -1;          // position of the linked item
    QString caption;        // differs from the item's caption when set
    bool beginGroup = false;  // a separator goes before the link
    bool visible = true;    // a hidden link never shows, whatever its item
};

// The menu and toolbar model of a window: items in a fixed order, the links
// of each bar and of each sub-menu, and widgets that mirror them. Changes made
// between beginUpdate() and endUpdate() are shown once, at the end.
class BarManager : public QObject {
    Q_OBJECT
public:
    explicit BarManager(QObject* parent = nullptr);

    int addItem(const BarItem& item);
    int count() const { return int(m_items.size()); }
    const BarItem& item(int position) const { return m_items.at(position); }
    // Position of the item with the object name, -1 when none.
    int indexOf(const QString& name) const;

    void setVisible(int position, bool visible);
    void setEnabled(int position, bool enabled);
    void setTag(int position, int tag);
    // Rewrites every item caption and link caption through convert (the
    // traditional-character interface) and shows the result.
    void convertCaptions(const std::function<QString(const QString&)>& convert);
    void setOnClick(int position, std::function<void()> handler);
    void click(int position) const;

    // Bars ("菜单", "快捷工具条") and sub-menus hold links.
    int addBar(const QString& name);
    int barCount() const { return int(m_bars.size()); }
    QString barName(int bar) const { return m_bars.at(bar).name; }
    int barIndex(const QString& name) const;
    void addBarLink(int bar, const BarLink& link);
    const QVector<BarLink>& barLinks(int bar) const { return m_bars.at(bar).links; }
    void addSubMenuLink(int subMenu, const BarLink& link);
    const QVector<BarLink>& subMenuLinks(int subMenu) const;
    void setLinkVisible(int subMenu, int item, bool visible);

    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }

    // Fills a menu bar / toolbar from a bar's links and keeps them in step
    // with the items' visibility, enabled state and captions.
    void attachMenuBar(int bar, QMenuBar* menuBar);
    void attachToolBar(int bar, QToolBar* toolBar);
    // Rebuilds the attached widgets from the model now.
    void refreshWidgets();

    // Writes the bars and their links as an INI text file.
    bool saveLayout(const QString& fileName) const;

signals:
    void changed();

private:
    struct Bar {
        QString name;
        QVector<BarLink> links;
        QMenuBar* menuBar = nullptr;
        QToolBar* toolBar = nullptr;
    };
    void itemChanged();
    void fillMenu(QMenu* menu, const QVector<BarLink>& links, int depth);
    QAction* makeAction(const BarLink& link, QObject* parent);
    QString linkCaption(const BarLink& link) const;

    QVector<BarItem> m_items;
    QVector<Bar> m_bars;
    QHash<int, QVector<BarLink>> m_subMenuLinks;
    int m_updateDepth = 0;
    bool m_dirty = false;
};

// Holds a bar manager's updates for as long as it lives, whatever way the
// scope is left: the changes show once, at the end.
class BarUpdate {
public:
    explicit BarUpdate(BarManager& bars) : m_bars(bars) { m_bars.beginUpdate(); }
    ~BarUpdate() { m_bars.endUpdate(); }
    BarUpdate(const BarUpdate&) = delete;
    BarUpdate& operator=(const BarUpdate&) = delete;

private:
    BarManager& m_bars;
};

}  // namespace ui
