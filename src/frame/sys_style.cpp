/*
 * Loads and applies the program's look from the login database's settings: the edit-control style
 * and border colour, the skin file and hue, the grid defaults and the character mode. Skin files
 * are copied once from the program's Skins folder into WinSkins under the system directory, and
 * they are loaded from there. InstallLookAndFeelHooks hands these functions to the data module,
 * the base forms, the message box and the main window.
 */
#include "frame/sys_style.h"

#include "frame/core/app_path.h"
#include "frame/about_form.h"
#include "frame/agent_dialog.h"
#include "frame/base_form.h"
#include "frame/desktop.h"
#include "frame/main_window.h"
#include "frame/main_window_hooks.h"
#include "frame/messages.h"
#include "frame/set_form_style.h"
#include "frame/startup_alerts.h"
#include "platform/ui/message_service.h"
#include "frame/convert_form_text.h"
#include "frame/core/convert_error.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/interface_state.h"
#include "frame/skins.h"
#include "frame/system_services.h"
#include "frame/core/text_convert.h"
#include "platform/text/delphi_color.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One row of the skin list: the name shown and the file in the skin folder, where an empty file
// means no skin.
struct SkinEntry {
    const char* name;
    const char* file;
};

// The index is the stored SkinFileIndex, so entry 1, Whistler.xskn, matches the first-run defaults
// that LoadSysStyle writes.
constexpr SkinEntry kSkins[kSkinCount] = {
    {"普通界面", ""},          {"界面1", "Whistler.xskn"}, {"界面2", "xp_steel.xskn"},
    {"界面3", "xp_blue.xskn"}, {"界面4", "xp_stead.xskn"}, {"界面5", "Yield.xskn"},
    {"界面6", "HangOn.xskn"},  {"界面7", "WBManiaIV.xskn"}, {"界面8", "taxi.xskn"},
};

QString loginIni(const QString& name)
{
    // Without the data module every setting reads as empty, so callers fall back to their
    // defaults.
    return frmData ? GetSysIni(frmData->ADOConnetLogin, name) : QString();
}

void setLoginIni(const QString& name, const QString& value)
{
    // Without the data module the write is dropped.
    if (frmData)
        SetSysIni(frmData->ADOConnetLogin, name, value);
}

// Delphi's StrToInt: an integer and nothing else.
int strToInt(const QString& text)
{
    bool ok = false;
    // Any text that toInt rejects, for example "3a", throws EConvertError, and the error leaves
    // LoadSysStyle.
    const int value = text.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

}  // namespace

QString SkinName(int Index)
{
    // Negative indexes and those from kSkinCount up give an empty string rather than failing.
    return Index >= 0 && Index < kSkinCount ? QString::fromUtf8(kSkins[Index].name) : QString();
}

QString SkinFileName(int Index)
{
    return Index >= 0 && Index < kSkinCount ? QString::fromUtf8(kSkins[Index].file) : QString();
}

qint32 StringToColor(const QString& Text)
{
    qint32 color = 0;
    // A text that TryStringToColor can't read throws the same integer message as strToInt.
    if (!text::TryStringToColor(Text, color))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return color;
}

int SetControlStyle(int Style, qint32 BorderColor)
{
    // Only styles 1 to 3 are applied; any other value changes nothing and is still returned, so
    // the result doesn't show whether it was applied.
    if (Style >= 1 && Style <= 3) {
        StyleController().Set(Style, BorderColor);
        ApplyApplicationStyle();
    }
    return Style;
}

// The folder name is appended with no separator of its own.
QString SkinFolder() { return GetSysDir() + QStringLiteral("WinSkins/"); }

bool InstallSkinFiles()
{
    const QString target = SkinFolder();
    // Once the folder exists, even if it is empty, no file is copied again.
    if (QFileInfo(target).isDir())
        return true;
    const QDir source(GetAppPath() + QStringLiteral("Skins"));
    // False when there is no Skins folder beside the program or the target can't be made; the
    // result of each copy is ignored, so true only means the folder exists.
    if (!source.exists() || !QDir().mkpath(target))
        return false;
    for (const QString& name : source.entryList({QStringLiteral("*.xskn")}, QDir::Files))
        QFile::copy(source.filePath(name), target + name);
    return true;
}

bool LoadSkin(const QString& FileName)
{
    // An empty name takes off any skin and still counts as success.
    if (FileName.isEmpty()) {
        SkinEngine().SetSkinFile(QString());
        ApplyApplicationStyle();
        return true;
    }
    // Installing first fills WinSkins on the first LoadSkin of a run; its result is ignored,
    // because a missing file fails the check below anyway.
    InstallSkinFiles();
    const QString path = SkinFolder() + FileName;
    if (!QFileInfo(path).isFile() || !SkinEngine().SetSkinFile(path))
        return false;
    ApplyApplicationStyle();
    return true;
}

// Values 0 and 2 map to lfStandard and lfUltraFlat; every other value, 1 included, gives lfFlat.
QString LookAndFeelToStr(int Value)
{
    switch (Value) {
    case 0:
        return QStringLiteral("lfStandard");
    case 2:
        return QStringLiteral("lfUltraFlat");
    default:
        return QStringLiteral("lfFlat");
    }
}

// The inverse of LookAndFeelToStr, compared case-sensitively, so empty text, unknown text or
// "lfstandard" all give 1.
int StrToLookAndFeel(const QString& Text)
{
    if (Text == QLatin1String("lfStandard"))
        return 0;
    if (Text == QLatin1String("lfUltraFlat"))
        return 2;
    return 1;
}

// The order of steps matters: the skin is loaded before its hue is set, and the grid defaults are
// reset before stored values override them, so a missing setting falls back to the built-in value
// on each call.
void LoadSysStyle()
{
    // 1. The edit controls.
    const QString style = loginIni(QStringLiteral("ControlStyle")).trimmed();
    const QString color = loginIni(QStringLiteral("ControlColor")).trimmed();
    // Empty settings mean style 3 and teal, while non-empty but malformed ones throw
    // EConvertError.
    SetControlStyle(style.isEmpty() ? 3 : strToInt(style), color.isEmpty() ? text::clTeal : StringToColor(color));
    // 2.
    SkinEngine().SetHue(0);
    // 3. The first-run defaults.
    if (!IsDebugMode() && loginIni(QStringLiteral("InitSetup")) != QLatin1String("1")) {
        // Written until InitSetup reads "1" and never in debug mode, so later changes by the user
        // are kept; the defaults are skin 1 and both full-grid switches at -1.
        setLoginIni(QStringLiteral("SkinFile"), QStringLiteral("Whistler.xskn"));
        setLoginIni(QStringLiteral("SkinFileIndex"), QStringLiteral("1"));
        setLoginIni(QStringLiteral("InitSetup"), QStringLiteral("1"));
        setLoginIni(QStringLiteral("DrawFullGrid"), QStringLiteral("-1"));
        setLoginIni(QStringLiteral("QDrawFullGrid"), QStringLiteral("-1"));
    }
    // 4. The skin; none stored removes one a preview may have put on.
    const QString skinFile = loginIni(QStringLiteral("SkinFile"));
    // A name made only of spaces counts as none, but a real name is passed untrimmed.
    LoadSkin(skinFile.trimmed().isEmpty() ? QString() : skinFile);
    // 5.
    const QString hue = loginIni(QStringLiteral("SkinDeltaHue"));
    // An empty SkinDeltaHue keeps the hue at the 0 set just before.
    if (!hue.isEmpty())
        SkinEngine().SetHue(TextToInt(hue));
    // Applied again so that the hue change shows, even when LoadSkin has already applied the
    // style.
    ApplyApplicationStyle();
    // 6. The grids.
    DefLookAndFeel = 1;
    // These built-in values stand until a non-empty stored setting replaces them; a malformed
    // stored colour throws EConvertError.
    DefBandColor = 0xD3D2BA;
    DefHeaderColor = 0xD3D2BA;
    DefGridColor = text::clWindow;
    // This overwrites the 1 set just above, and StrToLookAndFeel gives 1 for an empty setting too.
    DefLookAndFeel = StrToLookAndFeel(loginIni(QStringLiteral("GridLookAndFeel")));
    const QString band = loginIni(QStringLiteral("GridBandColor"));
    if (!band.isEmpty())
        DefBandColor = StringToColor(band);
    const QString header = loginIni(QStringLiteral("GridHeaderColor"));
    if (!header.isEmpty())
        DefHeaderColor = StringToColor(header);
    const QString grid = loginIni(QStringLiteral("GridColor"));
    if (!grid.isEmpty())
        DefGridColor = StringToColor(grid);
    // 7.
    if (loginIni(QStringLiteral("GB23_BIG5")) == QLatin1String("BIG5"))
        Big5Mode = 1;
}

// Deletes the installed skin and web folders, so the next LoadSkin copies the skins afresh from
// the program's Skins folder.
void ClearSkinFolders()
{
    const QString system = GetSysDir();
    for (const char* name : {"WinSkins", "WinWWW"}) {
        const QString folder = system + QString::fromLatin1(name);
        if (QFileInfo(folder).isDir())
            DeleteFolder(folder);
    }
}

// Each hook assigned here replaces whatever was there before, so calling this again only sets the
// same functions once more.
void InstallLookAndFeelHooks()
{
    TfrmData::hooks().loadSysStyle = LoadSysStyle;
    TfrmBaseForm::skinFormHook() = SkinForm;
    TfrmBaseForm::convertFormTextHook() = [](QWidget* form) { ConvertFormText(form); };
    // ShowMsg routes through this dialog only while UseAgentMsg is also set.
    ShowAgentDialogHook = ShowAgentDialog;
    TMainWindowHooks& main = MainWindowHooks();
    main.ShowDesktop = [](TfrmMainWindow& window) { ShowDesktop(window); };
    main.ShowSetFormStyle = ShowSetFormStyle;
    main.SwitchBig5Mode = [] { SwitchBig5Mode(); };
    main.ShowAboutForm = [] { ShowAboutForm(); };
    main.ShowStartupAlerts = ShowStartupAlerts;
}

// On OK, stores the other mode (GB23 while Big5Mode is 1, else BIG5), restarts the program and
// closes the main window; Cancel changes nothing. The stored mode takes effect when LoadSysStyle
// reads it at the next start.
void SwitchBig5Mode(const QString& ExePath)
{
    const QString question = QStringLiteral("简体中文和繁体中文转换需要重启应用程序！\r你确定要进行简体中文和繁体中文转换吗？");
    if (ShowMsg(question, QStringLiteral("提示"), ui::msg::OkCancel) != ui::msg::IdOk)
        return;
    setLoginIni(QStringLiteral("GB23_BIG5"), Big5Mode == 1 ? QStringLiteral("GB23") : QStringLiteral("BIG5"));
    RestartApp(ExePath);
    // The restart is launched before the window closes; with no main window, only the restart
    // runs.
    if (frmMainWindow)
        frmMainWindow->close();
}
