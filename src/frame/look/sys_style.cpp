/*
 * Applies the program's stored look from the login settings: the edit-control border, the skin and
 * its hue, the grid defaults and the traditional-character flag. Skins are copied from the program
 * folder into a skins folder under the system folder when first needed. ClearSkinFolders removes
 * that folder at exit, so the next start copies the skins again. LoadSysStyle runs its steps in a
 * fixed order and collects conversion errors, so one bad value never stops the rest.
 */
#include "frame/look/sys_style.h"

#include "frame/core/app_path.h"
#include "frame/base/messages.h"
#include "platform/ui/message_service.h"
#include "frame/base/convert_form_text.h"
#include "frame/core/convert_error.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"
#include "frame/core/interface_state.h"
#include "frame/look/skins.h"
#include "frame/base/system_services.h"
#include "frame/core/text_convert.h"
#include "platform/text/delphi_color.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct SkinEntry {
    const char* name;
    const char* file;
};

// Index 0 has an empty file name, which LoadSkin takes as removing the skin.
constexpr SkinEntry kSkins[kSkinCount] = {
    {"普通界面", ""},          {"界面1", "Whistler.xskn"}, {"界面2", "xp_steel.xskn"},
    {"界面3", "xp_blue.xskn"}, {"界面4", "xp_stead.xskn"}, {"界面5", "Yield.xskn"},
    {"界面6", "HangOn.xskn"},  {"界面7", "WBManiaIV.xskn"}, {"界面8", "taxi.xskn"},
};

// Delphi's StrToInt: an integer and nothing else.
int strToInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // Throws so that readInt in LoadSysStyle can record the message and fall back to its default.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

}  // namespace

QString SkinName(int Index)
{
    // An index outside 0 to kSkinCount - 1 gives an empty string rather than failing.
    return Index >= 0 && Index < kSkinCount ? QString::fromUtf8(kSkins[Index].name) : QString();
}

QString SkinFileName(int Index)
{
    return Index >= 0 && Index < kSkinCount ? QString::fromUtf8(kSkins[Index].file) : QString();
}

int SetControlStyle(int Style, qint32 BorderColor)
{
    // A style outside 1-3 is ignored entirely, colour included, but is still returned to the
    // caller.
    if (Style >= 1 && Style <= 3) {
        StyleController().Set(Style, BorderColor);
        ApplyApplicationStyle();
    }
    return Style;
}

QString SkinFolder() { return GetSysDir() + QStringLiteral("WinSkins/"); }

bool InstallSkinFiles()
{
    const QString target = SkinFolder();
    // An existing folder counts as installed and nothing is copied, so skins added to the program
    // folder later reach it only after ClearSkinFolders has removed it.
    if (QFileInfo(target).isDir())
        return true;
    const QDir source(GetAppPath() + QStringLiteral("Skins"));
    if (!source.exists() || !QDir().mkpath(target))
        return false;
    // QFile::copy does not overwrite, and its failures are ignored; only the folder's existence
    // decides the result.
    for (const QString& name : source.entryList({QStringLiteral("*.xskn")}, QDir::Files))
        QFile::copy(source.filePath(name), target + name);
    return true;
}

bool LoadSkin(const QString& FileName)
{
    if (FileName.isEmpty()) {
        SkinEngine().SetSkinFile(QString());
        ApplyApplicationStyle();
        return true;
    }
    // The install result is not checked here; the file test that follows decides.
    InstallSkinFiles();
    const QString path = SkinFolder() + FileName;
    if (!QFileInfo(path).isFile() || !SkinEngine().SetSkinFile(path))
        return false;
    ApplyApplicationStyle();
    return true;
}

void LoadSysStyle()
{
    // A value that cannot be read keeps its default and the rest is applied;
    // the errors are raised together at the end, so a bad setting is reported
    // once and never stops the program.
    QStringList errors;
    // Runs convert and turns an EConvertError into a recorded message plus the fallback; for
    // example, a ControlStyle of "abc" gives style 3 and one error line.
    const auto readInt = [&errors](const QString& text, int fallback, int (*convert)(const QString&)) {
        try {
            return convert(text);
        } catch (const EConvertError& error) {
            errors.append(error.message());
        }
        return fallback;
    };
    // 1. The edit controls.
    const QString style = GetLoginIni(QStringLiteral("ControlStyle")).trimmed();
    // An empty setting gives style 3 without an error; only non-empty text that is not an integer
    // is reported.
    SetControlStyle(style.isEmpty() ? 3 : readInt(style, 3, strToInt),
                    ReadLoginColor(QStringLiteral("ControlColor"), text::clTeal, &errors));
    // 2.
    SkinEngine().SetHue(0);
    // 3. The first-run defaults.
    if (!IsDebugMode() && GetLoginIni(QStringLiteral("InitSetup")) != QLatin1String("1")) {
        // The defaults are written before step 4 reads SkinFile, so a first run loads the Whistler
        // skin at once; InitSetup "1" keeps them from being written again.
        SetLoginIni(QStringLiteral("SkinFile"), QStringLiteral("Whistler.xskn"));
        SetLoginIni(QStringLiteral("SkinFileIndex"), QStringLiteral("1"));
        SetLoginIni(QStringLiteral("InitSetup"), QStringLiteral("1"));
        SetLoginIni(QStringLiteral("DrawFullGrid"), QStringLiteral("-1"));
        SetLoginIni(QStringLiteral("QDrawFullGrid"), QStringLiteral("-1"));
    }
    // 4. The skin; none stored removes one a preview may have put on.
    const QString skinFile = GetLoginIni(QStringLiteral("SkinFile"));
    // LoadSkin's result is ignored: a missing or unreadable file leaves the skin engine as it was.
    LoadSkin(skinFile.trimmed().isEmpty() ? QString() : skinFile);
    // 5.
    const QString hue = GetLoginIni(QStringLiteral("SkinDeltaHue"));
    // An empty setting keeps the hue at the 0 set in step 2.
    if (!hue.isEmpty())
        SkinEngine().SetHue(readInt(hue, 0, TextToInt));
    // Applied again because LoadSkin applied the style before the hue was set; this pass makes the
    // sheet and palette carry the shift.
    ApplyApplicationStyle();
    // 6. The grids.
    const TGridLook look = ReadGridLook(&errors);
    DefLookAndFeel = look.lookAndFeel;
    DefBandColor = look.bandColor;
    DefHeaderColor = look.headerColor;
    DefGridColor = look.gridColor;
    // 7.
    if (GetLoginIni(QStringLiteral("GB23_BIG5")) == QLatin1String("BIG5"))
        Big5Mode = 1;
    // Thrown only after every step, so the look is fully applied even when the caller receives the
    // error; the messages are joined one per line.
    if (!errors.isEmpty())
        throw EConvertError(errors.join(QLatin1Char('\n')));
}

void ClearSkinFolders()
{
    const QString system = GetSysDir();
    for (const char* name : {"WinSkins", "WinWWW"}) {
        const QString folder = system + QString::fromLatin1(name);
        // Only folders that exist are deleted; a missing one is skipped.
        if (QFileInfo(folder).isDir())
            DeleteFolder(folder);
    }
}

bool SwitchBig5Mode(const QString& ExePath)
{
    const QString question = QStringLiteral("简体中文和繁体中文转换需要重启应用程序！\r你确定要进行简体中文和繁体中文转换吗？");
    if (ShowMsg(question, QStringLiteral("提示"), ui::msg::OkCancel) != ui::msg::IdOk)
        return false;
    // Stores the opposite of the current interface: with Big5Mode 1 it writes "GB23", otherwise
    // "BIG5". The restarted program reads the new value in step 7 of LoadSysStyle.
    SetLoginIni(QStringLiteral("GB23_BIG5"), Big5Mode == 1 ? QStringLiteral("GB23") : QStringLiteral("BIG5"));
    RestartApp(ExePath);
    return true;
}
