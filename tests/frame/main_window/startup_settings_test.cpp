// Start-up on any stored setting: every key the data module, the main window,
// the first login and the start-up alerts read, with values no dialog writes.
// The program comes up, an unreadable value is reported once and its default
// is used.

#include "frame/core/interface_state.h"
#include "frame/core/login_state.h"
#include "frame/main_window/frame_wiring.h"
#include "frame/main_window/main_window.h"
#include "frame/look/skins.h"
#include "platform/text/delphi_color.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/database_file.h"
#include "support/frame_state.h"
#include "support/program_folder.h"
#include "support/window_steps.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::execOn;

// Chooses the database a setting is written to: Login means LoginDB.mdb in the program folder, and
// AccountSet means the set file created for this start.
enum class Where { Login, AccountSet };

// One SystemIni row, with key as sName and value as sValue. Both are UTF-8 and go in exactly as
// given, including bytes no dialog would write.
struct Setting {
    Where where;
    const char* key;
    const char* value;
};

// One start of the program on a fresh program folder with the given settings:
// the data module, the main window and its first tick (the real login of the
// listed set, then the alerts).
class Start {
public:
    // The steps run in a fixed order: hooks, the login row and the settings come first, then the
    // dialog answers and drivers, and only then the data module, the window and the tick that read
    // them.
    explicit Start(std::initializer_list<Setting> settings)
    {
        InstallFrameHooks();
        const QString set = folder.newAccountSet(QStringLiteral("Data/启动.RDB"));
        execOn(folder.file(QStringLiteral("LoginDB.mdb")),
               QStringLiteral("INSERT INTO Login (Name, CoName, Path) VALUES ('启动', '启动公司', ?)"), {set});
        for (const Setting& s : settings) {
            const QString file = s.where == Where::Login ? folder.file(QStringLiteral("LoginDB.mdb")) : set;
            // Deleting first leaves exactly one row per key, so the test value replaces any
            // default the fresh files already hold.
            execOn(file, QStringLiteral("DELETE FROM SystemIni WHERE sName=?"), {QString::fromUtf8(s.key)});
            execOn(file, QStringLiteral("INSERT INTO SystemIni (sName, sValue) VALUES (?, ?)"),
                   {QString::fromUtf8(s.key), QString::fromUtf8(s.value)});
        }
        // 确 定 in either character set.
        const auto ok = [](QDialog& d) {
            if (!ui::clickButton(&d, QStringLiteral("确 定")))
                ui::clickButton(&d, QStringLiteral("確 定"));
        };
        steps.on(QStringLiteral("TfrmLoginForm"), ok);
        steps.on(QStringLiteral("TfrmLoginFromPass"), ok);
        // Both drivers are locals, so they answer only the dialogs and message boxes raised inside
        // this constructor. The boxes they saw are copied into shown before the drivers go out of
        // scope.
        ui::ModalDriver modal([this](QDialog& d) { steps.play(d); });
        // Every message box is confirmed with OK and recorded, so a report of a bad value cannot
        // stop the start.
        ui::MessageDriver messages([](const ui::ShownMessage&) { return ui::msg::IdOk; });
        data = std::make_unique<TfrmData>();
        window = std::make_unique<TfrmMainWindow>();
        // Called by hand so the login and the alerts run while the drivers above are still in
        // place.
        window->Timer1Timer();
        for (const auto& m : messages.shown())
            shown << m.text;
    }
    // The window is released before the data module, the reverse of their creation. The skin, hue,
    // style, style sheet and palette are then set back to the defaults the predicates check, so
    // each case of the loop starts from the same look.
    ~Start()
    {
        window.reset();
        data.reset();
        SkinEngine().SetSkinFile(QString());
        SkinEngine().SetHue(0);
        StyleController().Set(3, text::clTeal);
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // Declared first, so it is constructed before the folder and the windows and destroyed after
    // them.
    testsupport::FrameStateScope state;
    testsupport::ProgramFolder folder;
    testsupport::WindowSteps steps;
    std::unique_ptr<TfrmData> data;
    std::unique_ptr<TfrmMainWindow> window;
    QStringList shown;  // the message boxes of the start, in order
};

TEST(StartupSettings, EveryKeyReadAtStartTakesAnyValue)
{
    // Each predicate checks the state the start should leave when its setting is refused or has no
    // effect.
    const Where L = Where::Login, A = Where::AccountSet;
    const std::function<bool()> defaultEdits = [] {
        return StyleController().Style() == 3 && StyleController().BorderColor() == text::clTeal;
    };
    const std::function<bool()> defaultGrids = [] {
        return DefLookAndFeel == 1 && DefBandColor == 0xD3D2BA && DefHeaderColor == 0xD3D2BA &&
               DefGridColor == text::clWindow;
    };
    const std::function<bool()> noHue = [] { return SkinEngine().Hue() == 0; };
    const std::function<bool()> anything = [] { return true; };
    const struct {
        Setting setting;
        // When true, exactly one box is expected and it must contain the value. When false, no box
        // may be shown at all.
        bool reported;  // an error box names the value
        std::function<bool()> defaultInForce;
    } cases[] = {
        {{L, "ControlStyle", "abc"}, true, defaultEdits},
        {{L, "ControlStyle", "99999999999"}, true, defaultEdits},
        {{L, "ControlStyle", "1.5"}, true, defaultEdits},
        {{L, "ControlStyle", "-7"}, false, defaultEdits},  // a number, but no style: nothing changes
        {{L, "ControlColor", "notacolor"}, true, defaultEdits},
        {{L, "ControlColor", "$ZZ"}, true, defaultEdits},
        {{L, "ControlColor", "clNoSuchColour"}, true, defaultEdits},
        {{L, "GridColor", "blue?"}, true, defaultGrids},
        {{L, "GridBandColor", "99999999999999"}, true, defaultGrids},
        {{L, "GridHeaderColor", "#ff0000"}, true, defaultGrids},
        {{L, "GridLookAndFeel", "lfNoSuchLook"}, false, defaultGrids},
        {{L, "SkinDeltaHue", "99999999999"}, true, noHue},
        {{L, "SkinDeltaHue", "abc"}, false, noHue},
        {{L, "SkinDeltaHue", "2147483647"}, false, [] { return SkinEngine().Hue() == 2147483647; }},
        {{L, "SkinFile", "../../../../../etc/passwd"}, false, [] { return SkinEngine().SkinFile().isEmpty(); }},
        {{L, "SkinFile", "nothere.xskn"}, false, [] { return SkinEngine().SkinFile().isEmpty(); }},
        {{L, "GB23_BIG5", "big5"}, false, [] { return Big5Mode == 0; }},
        {{L, "InitSetup", "yes"}, false, anything},
        {{L, "Vision", "zzzz"}, false, anything},
        {{L, "Vision", ""}, false, anything},
        {{L, "Desktop", "\x01???"}, false, anything},
        {{L, "DesktopPic", "/no/such/picture.jpg"}, false, anything},
        {{L, "DesktopPic", "LoginDB.mdb"}, false, anything},
        {{L, "UseAgent", "1e99999"}, false, [] { return !AgentFlag; }},
        {{L, "QDrawFullGrid", "1e99999"}, false, anything},
        {{A, "StartAccount", "1e99999"}, false, [] { return !AccountStarted; }},
        {{A, "StartAccount", "abc"}, false, [] { return !AccountStarted; }},
        {{A, "UseTwoUnit", "--1"}, false, [] { return !TwoUnitMode; }},
        {{A, "StockAnnunct", "1e99999"}, false, anything},
        {{A, "ARAnnunct", "-1"}, false, anything},  // true: the balloon shows and is closed
        {{A, "APAnnunct", "\xE6\x98\xAF"}, false, anything},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.setting.key) + " = \"" + c.setting.value + "\"";
        std::unique_ptr<Start> start;
        // If the start throws, the test stops here, so start is never dereferenced while null.
        ASSERT_NO_THROW(start = std::make_unique<Start>(std::initializer_list<Setting>{c.setting})) << label;
        // A nonzero user id shows that the first login completed despite the setting.
        EXPECT_NE(CurUserID, 0) << label << ": the first login ran";
        EXPECT_TRUE(frmMainWindow) << label;
        EXPECT_TRUE(c.defaultInForce()) << label;
        if (c.reported) {
            ASSERT_EQ(start->shown.size(), 1) << label;
            // The error names the value (an overlong number up to where it overflows).
            EXPECT_TRUE(start->shown[0].contains(QString::fromUtf8(c.setting.value).left(8))) << label;
        } else {
            // On failure the unexpected boxes are printed, joined by '|'.
            EXPECT_TRUE(start->shown.isEmpty()) << label << ": " << start->shown.join('|').toStdString();
        }
    }
}

// Three values here cannot be read and the rest are valid, so this checks that the bad ones share
// one box while the good ones still take effect.
TEST(StartupSettings, SeveralBadValuesAreReportedInOneBoxAndTheRestApplies)
{
    Start start({{Where::Login, "InitSetup", "1"},
                 {Where::Login, "ControlStyle", "abc"},
                 {Where::Login, "ControlColor", "notacolor"},
                 {Where::Login, "GridColor", "blue?"},
                 {Where::Login, "GridBandColor", "clRed"},
                 {Where::Login, "GridLookAndFeel", "lfUltraFlat"},
                 {Where::Login, "SkinDeltaHue", "120"},
                 {Where::Login, "GB23_BIG5", "BIG5"}});
    ASSERT_EQ(start.shown.size(), 1);
    for (const char* value : {"abc", "notacolor", "blue?"})
        EXPECT_TRUE(start.shown[0].contains(QString::fromUtf8(value))) << value;
    // The refused ControlStyle, ControlColor and GridColor keep their defaults.
    EXPECT_EQ(StyleController().Style(), 3);
    EXPECT_EQ(StyleController().BorderColor(), text::clTeal);
    EXPECT_EQ(DefGridColor, text::clWindow);
    // GridBandColor "clRed" is read as the colour value 0x0000FF.
    EXPECT_EQ(DefBandColor, 0x0000FF);
    EXPECT_EQ(DefLookAndFeel, 2);
    EXPECT_EQ(SkinEngine().Hue(), 120);
    EXPECT_EQ(Big5Mode, 1);
    EXPECT_NE(CurUserID, 0);
}

}  // namespace
