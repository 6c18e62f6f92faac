// Look and feel: the stored settings applied at start, the first-run defaults,
// skins and their files, the grid look and the traditional-character interface.

#include "frame/base/base_form.h"
#include "frame/core/convert_error.h"
#include "frame/base/convert_form_text.h"
#include "frame/main_window/frame_wiring.h"
#include "frame/base/messages.h"
#include "frame/look/look_fixture.h"
#include "frame/look/sys_style.h"
#include "frame/base/system_services.h"
#include "platform/ui/bar_manager.h"
#include "platform/ui/control_marks.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/modal_runner.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <climits>

using SysStyle = LookFixture;

TEST_F(SysStyle, FirstRunWritesTheDefaultsOnce)
{
    // The first start writes Whistler as the skin (index 1), InitSetup "1" and both full-grid
    // flags as "-1".
    LoadSysStyle();
    EXPECT_EQ(loginIni("SkinFile"), "Whistler.xskn");
    EXPECT_EQ(loginIni("SkinFileIndex"), "1");
    EXPECT_EQ(loginIni("InitSetup"), "1");
    EXPECT_EQ(loginIni("DrawFullGrid"), "-1");
    EXPECT_EQ(loginIni("QDrawFullGrid"), "-1");

    // A later choice is not overwritten at the next start.
    setLoginIni("SkinFile", "");
    setLoginIni("DrawFullGrid", "0");
    LoadSysStyle();
    EXPECT_EQ(loginIni("SkinFile"), "");
    EXPECT_EQ(loginIni("DrawFullGrid"), "0");
}

// When Debug.ini exists in the program folder, LoadSysStyle writes none of the first-run rows and
// applies no skin.
TEST_F(SysStyle, DebugModeWritesNoDefaults)
{
    touch("Debug.ini");
    LoadSysStyle();
    for (const char* key : {"SkinFile", "SkinFileIndex", "InitSetup", "DrawFullGrid", "QDrawFullGrid"})
        EXPECT_EQ(loginValue(QStringLiteral("SELECT COUNT(*) FROM SystemIni WHERE sName='%1'").arg(key)).toInt(), 0)
            << key;
    EXPECT_TRUE(SkinEngine().SkinFile().isEmpty());
}

// StrToLookAndFeel matches the three names only when case and spacing are exact; every other
// tested text, the empty one included, gives 1. LookAndFeelToStr maps every value but 0 and 2 to
// lfFlat, for example 7.
TEST_F(SysStyle, LookAndFeelNames)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"lfStandard", 0}, {"lfFlat", 1},     {"lfUltraFlat", 2}, {"LFFLAT", 1},
                 {"lfstandard", 1}, {"LFULTRAFLAT", 1}, {"", 1},           {" lfStandard", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(StrToLookAndFeel(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(LookAndFeelToStr(0), "lfStandard");
    EXPECT_EQ(LookAndFeelToStr(2), "lfUltraFlat");
    EXPECT_EQ(LookAndFeelToStr(1), "lfFlat");
    EXPECT_EQ(LookAndFeelToStr(7), "lfFlat");
}

TEST_F(SysStyle, StoredGridLookColoursAndInterface)
{
    setLoginIni("InitSetup", "1");
    setLoginIni("GridLookAndFeel", "lfUltraFlat");
    setLoginIni("GridBandColor", "clRed");
    setLoginIni("GridColor", "$00F0FBFF");
    setLoginIni("GB23_BIG5", "BIG5");
    // DefLookAndFeel is set to 0 first, so the 2 read afterwards can only come from the stored
    // lfUltraFlat.
    DefLookAndFeel = 0;
    LoadSysStyle();
    EXPECT_EQ(DefLookAndFeel, 2);
    EXPECT_EQ(DefBandColor, 0x0000FF);
    EXPECT_EQ(DefHeaderColor, 0xD3D2BA);  // not stored: the default
    EXPECT_EQ(DefGridColor, 0xF0FBFF);
    EXPECT_EQ(Big5Mode, 1);
}

// "x" cannot be read as a style and throws. " 2 " is accepted, and the style is applied before the
// unknown colour name "beige" throws, so a bad colour leaves earlier settings in force.
TEST_F(SysStyle, UnreadableStyleOrColourRaises)
{
    setLoginIni("ControlStyle", "x");
    EXPECT_THROW(LoadSysStyle(), EConvertError);
    setLoginIni("ControlStyle", " 2 ");
    setLoginIni("GridHeaderColor", "beige");
    EXPECT_THROW(LoadSysStyle(), EConvertError);
    EXPECT_EQ(StyleController().Style(), 2);  // applied before the bad colour
}

TEST_F(SysStyle, EditStyleGoesToEveryEditThroughTheApplicationSheet)
{
    // The call returns the style it applied; 0x0000FF in $00BBGGRR order appears in the sheet as
    // #ff0000.
    EXPECT_EQ(SetControlStyle(2, 0x0000FF), 2);
    EXPECT_TRUE(qApp->styleSheet().contains("border: 2px inset #ff0000")) << qApp->styleSheet().toStdString();
    SetControlStyle(1, text::clTeal);
    EXPECT_TRUE(qApp->styleSheet().contains("1px solid #008080"));
    const QString before = qApp->styleSheet();
    // Style 4 is still returned, but the application sheet is left as it was.
    EXPECT_EQ(SetControlStyle(4, 0x0000FF), 4);  // not a style: nothing changes
    EXPECT_EQ(qApp->styleSheet(), before);
}

TEST_F(SysStyle, SkinsAreLaidDownLoadedAndClearedAtExit)
{
    // shipSkins puts copies in the folder's Skins, and LoadSysStyle lays them out under
    // GetSysDir() + "WinSkins" and loads from there.
    shipSkins();
    const QString skins = GetSysDir() + "WinSkins";
    EXPECT_FALSE(QFileInfo::exists(skins));
    LoadSysStyle();  // first run: Whistler
    EXPECT_EQ(SkinEngine().SkinFile(), skins + "/Whistler.xskn");
    EXPECT_TRUE(qApp->styleSheet().contains("QPushButton"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#ece9d8"));

    // Every skin of the list is shipped and reads as a skin.
    for (int i = 1; i < kSkinCount; ++i)
        EXPECT_TRUE(LoadSkin(SkinFileName(i))) << SkinFileName(i).toStdString();

    // A missing file changes nothing; the empty name removes the skin.
    EXPECT_FALSE(LoadSkin("nothere.xskn"));
    // The skin is still taxi.xskn, the last one loaded by the loop, because the failed load
    // changed nothing.
    EXPECT_EQ(SkinEngine().SkinFile(), skins + "/taxi.xskn");
    EXPECT_TRUE(LoadSkin(""));
    EXPECT_TRUE(SkinEngine().SkinFile().isEmpty());
    EXPECT_FALSE(qApp->styleSheet().contains("QPushButton"));

    // WinWWW is created so ClearSkinFolders can be seen removing it along with WinSkins.
    QDir().mkpath(GetSysDir() + "WinWWW");
    ClearSkinFolders();
    EXPECT_FALSE(QFileInfo::exists(skins));
    EXPECT_FALSE(QFileInfo::exists(GetSysDir() + "WinWWW"));
    EXPECT_TRUE(QFileInfo::exists(folder.file("Skins/Whistler.xskn")));  // the shipped copies stay
    LoadSysStyle();  // the next start lays them down again
    EXPECT_EQ(SkinEngine().SkinFile(), skins + "/Whistler.xskn");
}

TEST_F(SysStyle, HueShiftTurnsTheSkinColours)
{
    // Turning by 120 degrees takes red to green.
    EXPECT_EQ(ShiftHue(QColor("#ff0000"), 120), QColor("#00ff00"));
    EXPECT_EQ(ShiftHue(QColor("#808080"), 90), QColor("#808080"));  // grey has no hue
    // A stored shift of any size turns by its remainder round the wheel.
    for (const int degrees : {INT_MAX, -240, 480})
        EXPECT_EQ(ShiftHue(QColor("#00ff00"), degrees), ShiftHue(QColor("#00ff00"), ((degrees % 360) + 360) % 360))
            << degrees;
    // ShiftSheetHue turns every colour in the sheet: red becomes green and blue becomes red.
    EXPECT_EQ(ShiftSheetHue("a { color: #ff0000; border: 1px solid #0000ff }", 120),
              "a { color: #00ff00; border: 1px solid #ff0000 }");

    shipSkins();
    setLoginIni("SkinDeltaHue", "120");
    LoadSysStyle();
    EXPECT_EQ(SkinEngine().Hue(), 120);
    // The stored hue of 120 reaches both the engine and the palette, whose highlight is Whistler's
    // #316ac5 turned by 120.
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), ShiftHue(QColor("#316ac5"), 120));
}

// A skin file is a zlib-packed style sheet whose leading comment lists palette roles and colours.
// Unpacking fails on unpacked data and on a pack cut in half, and ReadSkinFile rejects an unknown
// role.
TEST_F(SysStyle, SkinFilesAreZlibSheets)
{
    const QString sheet = "/* palette\nWindow #102030\nButton #405060\n*/\nQPushButton { color: #ffffff; }\n";
    const QByteArray packed = PackSkinText(sheet);
    QString back;
    ASSERT_TRUE(UnpackSkinText(packed, back));
    EXPECT_EQ(back, sheet);
    EXPECT_FALSE(UnpackSkinText("not zlib data", back));
    EXPECT_FALSE(UnpackSkinText(packed.left(packed.size() / 2), back));

    QFile bad(folder.file("bad.xskn"));
    bad.open(QIODevice::WriteOnly);
    bad.write(PackSkinText("/* palette\nNoSuchRole #102030\n*/\n"));
    bad.close();
    TSkinData skin;
    EXPECT_FALSE(ReadSkinFile(bad.fileName(), skin));
    QFile good(folder.file("good.xskn"));
    good.open(QIODevice::WriteOnly);
    good.write(packed);
    good.close();
    ASSERT_TRUE(ReadSkinFile(good.fileName(), skin));
    EXPECT_EQ(skin.palette.color(QPalette::Button), QColor("#405060"));
}

// SkinForm gives grids with tag 0, and tree lists, DefLookAndFeel and the Def colours. A grid with
// a non-zero tag keeps its own look and band colour.
TEST_F(SysStyle, GridsWithTagZeroTakeTheCommonLook)
{
    DefLookAndFeel = 2;
    DefBandColor = 0x0000FF;
    DefHeaderColor = 0x00FF00;
    DefGridColor = text::clWindow;
    QWidget form;
    auto* common = new ui::DataGrid(&form);
    auto* own = new ui::DataGrid(&form);
    // Tag 3 keeps this grid out of the common look.
    ui::setTag(own, 3);
    auto* tree = new ui::DataTreeList(&form);
    SkinForm(&form);
    EXPECT_EQ(common->look(), ui::HeaderLook::UltraFlat);
    EXPECT_EQ(common->bandHeader()->bandColor(), QColor(Qt::red));
    EXPECT_EQ(common->bandHeader()->headerColor(), QColor(Qt::green));
    // DefGridColor clWindow leaves the grid's base colour as the application's.
    EXPECT_EQ(common->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(tree->bandHeader()->look(), ui::HeaderLook::UltraFlat);
    EXPECT_EQ(tree->bandHeader()->headerColor(), QColor(Qt::green));
    EXPECT_EQ(own->look(), ui::HeaderLook::Standard);
    EXPECT_NE(own->bandHeader()->bandColor(), QColor(Qt::red));
}

// With Big5Mode 1, ConvertFormText converts buttons, skin labels, group titles, check boxes, tabs,
// grid columns and bands, bar items and menu bar actions. Window titles, plain QLabels and edit
// text stay simplified.
TEST_F(SysStyle, TraditionalInterfaceConvertsCaptionsNotTitlesOrData)
{
    QWidget form;
    form.setWindowTitle("界面风格设置");
    auto* ok = new QPushButton("确 定(&Y)", &form);
    auto* skinLabel = ui::newSkinLabel("设置常用控件", &form);
    auto* plainLabel = new QLabel("设置常用控件", &form);
    auto* edit = new QLineEdit("设置", &form);
    auto* group = new QGroupBox("设置表格样式", &form);
    auto* check = new QCheckBox("单据表格满网格显示", &form);
    auto* tabs = new QTabWidget(&form);
    tabs->addTab(new QWidget, "界面颜色");
    auto* grid = new ui::DataGrid(&form);
    grid->columns()->add("Name")->setCaption("商品名称");
    grid->columns()->setBands({{"商品价格", 100}});
    auto* bars = new ui::BarManager(&form);
    auto* menuBar = new QMenuBar(&form);
    const int menu = bars->addItem({"MainSubItem1", "设置(&S)", 0, 0, true, true, true, {}});
    const int item = bars->addItem({"dxBarButton71", "设置界面(&B)", 11, 0, true, true, false, {}});
    const int bar = bars->addBar("菜单");
    bars->addBarLink(bar, {menu, {}, false, true});
    bars->addSubMenuLink(menu, {item, {}, false, true});
    // The menu bar is built from the BarManager's links, so the check sees the conversion reach
    // both the item caption and the QMenuBar actions made from it.
    bars->attachMenuBar(bar, menuBar);

    ConvertFormText(&form);  // simplified interface: nothing changes
    EXPECT_EQ(ok->text(), "确 定(&Y)");

    Big5Mode = 1;
    // In traditional mode the call returns 1.
    EXPECT_EQ(ConvertFormText(&form), 1);
    EXPECT_EQ(ok->text(), "確 定(&Y)");
    EXPECT_EQ(form.windowTitle(), "界面风格设置");
    EXPECT_EQ(skinLabel->text(), "設置常用控件");
    EXPECT_EQ(plainLabel->text(), "设置常用控件");
    EXPECT_EQ(edit->text(), "设置");
    EXPECT_EQ(group->title(), "設置表格樣式");
    EXPECT_EQ(check->text(), "單據表格滿網格顯示");
    EXPECT_EQ(tabs->tabText(0), "界面顏色");
    EXPECT_EQ(grid->columns()->at(0)->caption(), "商品名稱");
    EXPECT_EQ(grid->columns()->bands().at(0).caption, "商品價格");
    EXPECT_EQ(bars->item(item).caption, "設置界面(&B)");
    ASSERT_EQ(menuBar->actions().size(), 1);
    EXPECT_EQ(menuBar->actions().at(0)->text(), "設置(&S)");
    EXPECT_EQ(menuBar->actions().at(0)->menu()->actions().at(0)->text(), "設置界面(&B)");
}

TEST_F(SysStyle, ConvertBothWays)
{
    QString result;
    // Mode 1 converts simplified to traditional, and mode 2 converts back.
    ConvertGBBig5("确定", 1, result);
    EXPECT_EQ(result, "確定");
    ConvertGBBig5("確定", 2, result);
    EXPECT_EQ(result, "确定");
}

// Once the hook has set Big5Mode 1, a TfrmBaseForm shows converted captions by the time it runs
// modally, while its title stays simplified.
TEST_F(SysStyle, BaseWindowsShowTraditionalCaptionsUnderTheirSimplifiedTitle)
{
    InstallFrameHooks();
    setLoginIni("GB23_BIG5", "BIG5");
    // The setting is loaded through TfrmData's hook installed by InstallFrameHooks, not by calling
    // LoadSysStyle directly.
    TfrmData::hooks().loadSysStyle();
    ASSERT_EQ(Big5Mode, 1);

    TfrmBaseForm form;
    form.setWindowTitle("界面风格设置");
    auto* ok = new QPushButton("确 定(&Y)", &form);
    ui::ModalDriver driver([&](QDialog& d) {
        EXPECT_EQ(ok->text(), "確 定(&Y)");
        EXPECT_EQ(d.windowTitle(), "界面风格设置");
        d.accept();
    });
    ui::runModal(&form);
    ASSERT_EQ(driver.shown().size(), 1u);
}
