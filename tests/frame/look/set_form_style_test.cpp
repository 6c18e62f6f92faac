// The look-and-feel dialog: what it reads, what OK stores, previews undone by
// a cancel, and 内码转换.

#include "frame/look/look_fixture.h"
#include "frame/look/set_form_style.h"
#include "frame/look/sys_style.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using SetFormStyle = LookFixture;

// Each round picks one look radio and the same other choices, so the values checked after the loop
// hold for all three rounds. GridLookAndFeel is checked inside the loop.
TEST_F(SetFormStyle, OkStoresWhatTheRadiosAndListsSay)
{
    shipSkins();
    LoadSysStyle();
    // rb1 "标准" is the flat look, rb2 "平坦" ultra-flat, rb3 "立体" standard.
    const struct {
        const char* radio;
        const char* look;
    } looks[] = {{"rb1", "lfFlat"}, {"rb2", "lfUltraFlat"}, {"rb3", "lfStandard"}};
    for (const auto& c : looks) {
        ui::ModalDriver driver([&](QDialog& d) {
            auto& form = static_cast<TfrmSetFormStyle&>(d);
            form.findChild<QRadioButton*>(c.radio)->click();
            form.srbBmp->click();
            form.srbEdit3d->click();
            form.lbxList1->setCurrentRow(0);  // 普通界面
            form.cbxFullGrid->setChecked(false);
            form.edtPic->setText("/tmp/pic.jpg");
            form.bbOk->click();
        });
        QString mode = "WWW";
        // mode goes in as "WWW" and comes back as the stored Desktop choice, "PIC", because srbBmp
        // was picked.
        EXPECT_TRUE(ShowSetFormStyle(mode));
        EXPECT_EQ(mode, "PIC");
        EXPECT_EQ(loginIni("GridLookAndFeel"), c.look);
    }
    EXPECT_EQ(loginIni("Desktop"), "PIC");
    // ControlStyle "2" follows srbEdit3d, and SkinFileIndex "0" is list row 0.
    EXPECT_EQ(loginIni("ControlStyle"), "2");
    EXPECT_EQ(loginIni("ControlColor"), "clTeal");
    EXPECT_EQ(loginIni("SkinFile"), "");
    EXPECT_EQ(loginIni("SkinFileIndex"), "0");
    EXPECT_EQ(loginIni("GridBandColor"), "$00D3D2BA");
    EXPECT_EQ(loginIni("GridColor"), "clWindow");
    EXPECT_EQ(loginIni("DrawFullGrid"), "0");
    EXPECT_EQ(loginIni("QDrawFullGrid"), "-1");
    EXPECT_EQ(loginIni("DesktopPic"), "/tmp/pic.jpg");
    EXPECT_TRUE(SkinEngine().SkinFile().isEmpty());  // 普通界面 removes the skin
    // DefLookAndFeel ends at 0, the lfStandard chosen by rb3 in the last round.
    EXPECT_EQ(DefLookAndFeel, 0);
}

TEST_F(SetFormStyle, ReadsTheStoredSettings)
{
    setLoginIni("ControlStyle", "1");
    setLoginIni("ControlColor", "clRed");
    setLoginIni("SkinFileIndex", "3");
    setLoginIni("SkinDeltaHue", "40");
    setLoginIni("GridLookAndFeel", "lfStandard");
    setLoginIni("GridHeaderColor", "$00FF0000");
    setLoginIni("QDrawFullGrid", "-1");
    ui::ModalDriver driver([](QDialog& d) {
        auto& form = static_cast<TfrmSetFormStyle&>(d);
        EXPECT_TRUE(form.srbBmp->isChecked());
        EXPECT_TRUE(form.srbEditFlat->isChecked());
        // Colours are stored in $00BBGGRR order, so clRed reads as 0x0000FF and $00FF0000 as blue.
        EXPECT_EQ(form.ControlColor(), 0x0000FF);
        EXPECT_EQ(form.lbxList1->currentItem()->text(), "界面3");
        EXPECT_EQ(form.TrackBar->value(), 40);
        EXPECT_TRUE(form.rb3->isChecked());
        EXPECT_EQ(form.PreviewLook(), 0);
        EXPECT_EQ(form.MainTree->bandHeader()->headerColor(), QColor(Qt::blue));
        // An unset DrawFullGrid reads as unticked, while QDrawFullGrid "-1" reads as ticked.
        EXPECT_FALSE(form.cbxFullGrid->isChecked());
        EXPECT_TRUE(form.cbxQFullGrid->isChecked());
        form.bbNo->click();
    });
    QString mode = "PIC";
    // Cancel returns false and leaves mode as it was given.
    EXPECT_FALSE(ShowSetFormStyle(mode));
    EXPECT_EQ(mode, "PIC");
    EXPECT_EQ(loginIni("ControlStyle"), "1");  // nothing stored on cancel
}

TEST_F(SetFormStyle, CancelAfterPreviewRestoresTheStoredSkinAndHue)
{
    shipSkins();
    LoadSysStyle();  // Whistler, hue 0
    const QString stored = SkinEngine().SkinFile();
    ui::ModalDriver driver([](QDialog& d) {
        auto& form = static_cast<TfrmSetFormStyle&>(d);
        form.lbxList1->setCurrentRow(8);
        form.TrackBar->setValue(90);
        // SeSkinButton1 applies the list row's skin and the track bar's hue to the skin engine at
        // once, as a preview.
        form.SeSkinButton1->click();
        EXPECT_TRUE(SkinEngine().SkinFile().endsWith("taxi.xskn"));
        EXPECT_EQ(SkinEngine().Hue(), 90);
        form.bbNo->click();
    });
    QString mode = "WWW";
    EXPECT_FALSE(ShowSetFormStyle(mode));
    EXPECT_EQ(SkinEngine().SkinFile(), stored);
    EXPECT_EQ(SkinEngine().Hue(), 0);
}

TEST_F(SetFormStyle, PreviewedHueIsStoredAndColoursComeFromTheColourDialog)
{
    shipSkins();
    LoadSysStyle();
    ui::ModalDriver driver([](QDialog& d) {
        // The driver sees every modal dialog, so the colour dialog opened by bbGridTop is told
        // apart by its type and answered first.
        if (auto* colors = qobject_cast<QColorDialog*>(&d)) {
            colors->setCurrentColor(QColor("#112233"));
            colors->accept();
            return;
        }
        auto& form = static_cast<TfrmSetFormStyle&>(d);
        form.lbxList1->setCurrentRow(2);
        form.TrackBar->setValue(30);
        form.bbGridTop->click();
        form.bbOk->click();
    });
    QString mode = "WWW";
    EXPECT_TRUE(ShowSetFormStyle(mode));
    // The skin is stored by file name alone, with no folder.
    EXPECT_EQ(loginIni("SkinFile"), "xp_steel.xskn");
    EXPECT_EQ(loginIni("SkinDeltaHue"), "30");
    // #112233 is stored with its bytes reversed, as $00332211, and it reaches both the band and
    // the header colour.
    EXPECT_EQ(loginIni("GridBandColor"), "$00332211");
    EXPECT_EQ(loginIni("GridHeaderColor"), "$00332211");
    EXPECT_EQ(SkinEngine().Hue(), 30);  // applied again from the store
    EXPECT_TRUE(SkinEngine().SkinFile().endsWith("xp_steel.xskn"));
}

// 默认 resets every control and previews Whistler, but cancel stores nothing and brings back the
// stored no-skin state.
TEST_F(SetFormStyle, DefaultsStoreNothingUntilOk)
{
    shipSkins();
    setLoginIni("InitSetup", "1");
    setLoginIni("ControlStyle", "2");
    ui::ModalDriver driver([](QDialog& d) {
        auto& form = static_cast<TfrmSetFormStyle&>(d);
        form.bbDefault->click();
        EXPECT_TRUE(form.srbSetWeb->isChecked());
        EXPECT_TRUE(form.srbEditWeb->isChecked());
        EXPECT_TRUE(form.rb1->isChecked());
        // The default grid colour is white, 0xFFFFFF.
        EXPECT_EQ(form.PreviewGridColor(), 0xFFFFFF);
        EXPECT_EQ(form.lbxList1->currentRow(), 1);
        EXPECT_TRUE(SkinEngine().SkinFile().endsWith("Whistler.xskn"));
        form.bbNo->click();
    });
    QString mode = "PIC";
    ShowSetFormStyle(mode);
    EXPECT_EQ(loginIni("ControlStyle"), "2");
    EXPECT_TRUE(SkinEngine().SkinFile().isEmpty());  // the stored "no skin" again
}

TEST_F(SetFormStyle, SwitchingCharactersAsksAndToggles)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdCancel));
    EXPECT_FALSE(SwitchBig5Mode("/bin/true"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              "简体中文和繁体中文转换需要重启应用程序！\r你确定要进行简体中文和繁体中文转换吗？");
    EXPECT_EQ(messages.shown()[0].buttons, ui::msg::OkCancel);
    // An empty value means no GB23_BIG5 row was written on cancel.
    EXPECT_EQ(loginIni("GB23_BIG5"), "");

    messages.setHandler(ui::MessageDriver::answer(ui::msg::IdOk));
    EXPECT_TRUE(SwitchBig5Mode("/bin/true"));
    EXPECT_EQ(loginIni("GB23_BIG5"), "BIG5");
    Big5Mode = 1;  // the restarted program runs in traditional characters
    // The handler still answers OK, so this switch also goes ahead and stores the opposite of the
    // running mode.
    SwitchBig5Mode("/bin/true");
    EXPECT_EQ(loginIni("GB23_BIG5"), "GB23");
    EXPECT_EQ(messages.shown().back().text.left(4), "簡體中文");  // the question itself in Big5
}
