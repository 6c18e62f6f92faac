// What a user sees under every skin, checked on rendered widgets: disabled
// commands are greyed, and the start-up balloon keeps the tooltip colours.

#include "frame/login/account_info_form.h"
#include "frame/look/agent_dialog.h"
#include "frame/core/user_limit.h"
#include "frame/look/look_fixture.h"
#include "frame/look/sys_style.h"
#include "platform/ui/modal_runner.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <cmath>

namespace {

double distance(QRgb a, QRgb b)
{
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

// The contrast of the text drawn in a rectangle: how far its farthest pixel is
// from the rectangle's commonest colour (its background).
double inkContrast(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    double farthest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        farthest = std::max(farthest, distance(it.key(), background));
    return farthest;
}

// The rendered contrast of an enabled and a disabled command with the same caption.
struct Pair {
    double enabled;
    double disabled;
};

// Renders a widget holding an enabled (first) and a disabled (second) command
// with the same caption; where: the place of a command in the widget.
template <typename Widget, typename Place>
Pair render(Widget& widget, QAction* on, QAction* off, Place where, QSize least = {})
{
    off->setEnabled(false);
    widget.ensurePolished();
    widget.resize(widget.sizeHint().expandedTo(least));
    const QImage image = widget.grab().toImage();
    return {inkContrast(image, where(on)), inkContrast(image, where(off))};
}

Pair menuItems()
{
    QMenu menu;
    QAction* on = menu.addAction(QStringLiteral("商品库存报警"));
    QAction* off = menu.addAction(QStringLiteral("商品库存报警"));
    return render(menu, on, off, [&](QAction* a) { return menu.actionGeometry(a); });
}

Pair menuBarItems()
{
    QMenuBar bar;
    QAction* on = bar.addMenu(QStringLiteral("固定资产(&F)"))->menuAction();
    QAction* off = bar.addMenu(QStringLiteral("固定资产(&F)"))->menuAction();
    return render(bar, on, off, [&](QAction* a) { return bar.actionGeometry(a); }, QSize(400, 10));
}

Pair toolButtons()
{
    QToolBar bar;
    bar.setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* on = bar.addAction(QStringLiteral("导入数据库"));
    QAction* off = bar.addAction(QStringLiteral("导入数据库"));
    return render(bar, on, off, [&](QAction* a) { return bar.widgetForAction(a)->geometry(); });
}

// A tool button as the list windows and bill editors show 打印 and 图形.
class ToolButton : public QToolButton {
public:
    explicit ToolButton(QAction* action, bool dropDown)
    {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setDefaultAction(action);
        if (dropDown)
            setPopupMode(QToolButton::MenuButtonPopup);
        ensurePolished();
        resize(sizeHint());
    }
    // The drop-down arrow's part of the button.
    QRect arrowPart() const
    {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
    }
};

using SkinLook = LookFixture;

TEST_F(SkinLook, DisabledCommandsAreGreyedUnderEverySkin)
{
    shipSkins();
    const struct {
        const char* what;
        Pair (*render)();
    } controls[] = {{"menu item", menuItems}, {"menu bar item", menuBarItems}, {"tool button", toolButtons}};
    for (int skin = 0; skin < kSkinCount; ++skin) {
        ASSERT_TRUE(LoadSkin(SkinFileName(skin))) << SkinName(skin).toStdString();
        for (const auto& control : controls) {
            const Pair seen = control.render();
            const std::string label = SkinName(skin).toStdString() + ", " + control.what;
            ASSERT_GT(seen.enabled, 100) << label << ": the enabled caption is drawn";
            EXPECT_LT(seen.disabled, seen.enabled * 0.75)
                << label << ": enabled " << seen.enabled << ", disabled " << seen.disabled;
        }
    }
}

TEST_F(SkinLook, DropDownToolButtonsKeepTheirWholeCaptionUnderEverySkin)
{
    shipSkins();
    for (int skin = 0; skin < kSkinCount; ++skin) {
        ASSERT_TRUE(LoadSkin(SkinFileName(skin)));
        for (const char* caption : {"打印", "图形"}) {
            QAction plainAction(QString::fromUtf8(caption));
            QAction dropAction(QString::fromUtf8(caption));
            QMenu menu;
            menu.addAction(QStringLiteral("打印预览(&V)"));
            dropAction.setMenu(&menu);
            const ToolButton plain(&plainAction, false);
            const ToolButton drop(&dropAction, true);
            // The arrow takes room of its own beside a caption as wide as on a plain button.
            ASSERT_GT(drop.arrowPart().width(), 0);
            EXPECT_GE(drop.width(), plain.width() + drop.arrowPart().width())
                << SkinName(skin).toStdString() << ", " << caption;
        }
    }
}

TEST_F(SkinLook, BalloonKeepsTheTooltipColoursUnderEverySkin)
{
    shipSkins();
    for (int skin = 0; skin < kSkinCount; ++skin) {
        ASSERT_TRUE(LoadSkin(SkinFileName(skin)));
        QImage image;
        QRect text;
        ui::ModalDriver driver([&](QDialog& d) {
            auto& balloon = static_cast<TfrmAgentDialog&>(d);
            image = balloon.grab().toImage();
            text = balloon.lblMsg->geometry();
            d.reject();
        });
        ShowAgentDialog(QStringLiteral("账套备份已完成"), 0);
        const std::string label = SkinName(skin).toStdString();
        ASSERT_FALSE(image.isNull()) << label;
        EXPECT_EQ(QColor(image.pixel(image.width() / 2, 12)), QColor(0xFF, 0xFF, 0xE1)) << label;
        // The message is dark on the light background.
        int darkest = 255 * 3;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                darkest = std::min(darkest, qRed(p) + qGreen(p) + qBlue(p));
            }
        EXPECT_LT(darkest, 160) << label;
    }
}

}  // namespace

namespace {

class SkinLookWindows : public SkinLook {
protected:
    void SetUp() override
    {
        SkinLook::SetUp();
        CurMenuState() = TMenuState::FromItemTable();
        ApplyLimitStr(CurMenuState(), QString(1000, QLatin1Char('1')));
    }
    void TearDown() override
    {
        CurMenuState() = TMenuState();
        SkinLook::TearDown();
    }
};

TEST_F(SkinLookWindows, AccountSetOptionsShowEveryTabWholeUnderEverySkin)
{
    shipSkins();
    // Each skin as it comes, and with the wider tabs of a desktop whose fonts
    // are larger than these.
    for (const bool wide : {false, true})
        for (int skin = 0; skin < kSkinCount; ++skin) {
            ASSERT_TRUE(LoadSkin(SkinFileName(skin)));
            if (wide)
                qApp->setStyleSheet(qApp->styleSheet() + QStringLiteral("\nQTabBar::tab { padding: 4px 40px; }"));
            const std::string label = SkinName(skin).toStdString() + (wide ? ", wide tabs" : "");
            ui::ModalDriver driver([&](QDialog& d) {
                auto& form = static_cast<TfrmAccountInfo&>(d);
                const QTabBar* tabs = form.PageControl->tabBar();
                const QPoint at = tabs->mapTo(&form, QPoint(0, 0));
                const QRect inSight = QRect(at, tabs->size()).intersected(form.rect());
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i)) {
                        EXPECT_TRUE(inSight.contains(tabs->tabRect(i).translated(at)))
                            << label << ": " << tabs->tabText(i).toStdString();
                    }
                d.reject();
            });
            ShowAccountInfo();
            ASSERT_EQ(driver.shown().size(), 1u) << label;
        }
}

}  // namespace
