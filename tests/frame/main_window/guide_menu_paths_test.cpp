// The user's guide names menu commands as the menu bar shows them: every path
// it writes (<b class="menu">文件 → 打开账套</b>) can be followed in the main
// menu, through menus the bar shows and items that can be used.
#include "frame/main_window/main_menu_bars.h"
#include "platform/ui/bar_manager.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kArrow = QStringLiteral("→");

// A caption as the guide writes it: without the accelerator mark ("打开账套(&B)",
// "库存单据查询(S)") or the trailing dots of "关于(&A)...".
QString plainCaption(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&?[A-Za-z]\\)")));
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    return caption.trimmed();
}

// Follows a path from the menu bar "菜单" through the sub-menus' links. Empty
// when every step is a link shown in its menu, to an item that is shown and
// enabled; else what stops the user.
QString followMenuPath(const ui::BarManager& bars, const QStringList& path)
{
    const QVector<ui::BarLink>* links = &bars.barLinks(bars.barIndex(QStringLiteral("菜单")));
    QString where = QStringLiteral("菜单栏");
    for (int step = 0; step < path.size(); ++step) {
        const ui::BarLink* found = nullptr;
        for (const ui::BarLink& link : *links)
            if (plainCaption(link.caption.isEmpty() ? bars.item(link.item).caption : link.caption) == path[step]) {
                found = &link;
                break;
            }
        if (!found)
            return QStringLiteral("%1 has no %2").arg(where, path[step]);
        const ui::BarItem& item = bars.item(found->item);
        if (!found->visible || !item.visible)
            return QStringLiteral("%1 is not shown").arg(path[step]);
        if (!item.enabled)
            return QStringLiteral("%1 is disabled").arg(path[step]);
        if (step + 1 < path.size()) {
            if (!item.subMenu)
                return QStringLiteral("%1 is no menu").arg(path[step]);
            links = &bars.subMenuLinks(found->item);
            where = path[step];
        }
    }
    return {};
}

QStringList splitPath(const QString& text)
{
    QStringList path = text.split(kArrow);
    for (QString& step : path)
        step = step.trimmed();
    return path;
}

TEST(GuideMenuPaths, EveryPathTheGuideNamesIsInTheMenuBar)
{
    ui::BarManager bars;
    BuildMainMenu(bars);

    // The check itself: it follows what the bar shows and refuses the rest.
    const struct {
        const char* path;
        bool follows;
    } cases[] = {
        {"文件 → 打开账套", true},                    // the link's caption
        {"文件 → 更换账套", false},                   // the item's own caption, not shown there
        {"库存 → 仓库调拨", true},
        {"库存 → 库存单据查询", true},                // "(S)" without "&"
        {"销售 → 零售单[POS]", true},
        {"报表 → 销售报表 → 商品销售统计", true},
        {"报表 → 商品销售统计", false},               // one level too high
        {"账务 → 输入凭证", false},                   // a menu the bar never shows
        {"固定资产 → 计提折旧", false},               // shown, never usable
        {"报表 → 库存报表 → 商品库存报警", false},   // disabled item
        {"文件 → 打开账套 → 新建账套", false},        // a command is no menu
        {"帮助 → 关于", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(followMenuPath(bars, splitPath(QString::fromUtf8(c.path))).isEmpty(), c.follows);
    }

    // The guide.
    QFile file(QDir(testsupport::ProgramFolder::buildProgramDir()).filePath(QStringLiteral("Tolvamar.htm")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(file.readAll());
    const QRegularExpression marked(QStringLiteral("<b class=\"menu\">([^<]*)</b>"));
    int paths = 0;
    int arrowsInPaths = 0;
    for (auto it = marked.globalMatch(guide); it.hasNext();) {
        const QString text = it.next().captured(1);
        SCOPED_TRACE(text.toStdString());
        const QStringList path = splitPath(text);
        EXPECT_GE(path.size(), 2);
        EXPECT_EQ(followMenuPath(bars, path).toStdString(), "");
        arrowsInPaths += text.count(kArrow);
        ++paths;
    }
    EXPECT_GT(paths, 0);
    // an arrow outside the marked paths would be a path nobody checks
    EXPECT_EQ(guide.count(kArrow), arrowsInPaths);
}

}  // namespace
