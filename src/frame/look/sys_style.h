#pragma once

#include "frame/core/login_settings.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// The look of the whole program, stored in the login settings and applied at
// start and whenever the look-and-feel dialog closes: the skin and its hue
// shift, the border of the edit controls, the look and colours of the grids,
// and the traditional-character interface.

// Applies every stored setting; writes the first-run defaults once (not with
// "Debug.ini"). A stored style, colour or hue that cannot be read keeps its
// default; once everything else is applied, EConvertError names them all (one
// error text a line).
void LoadSysStyle();

// Border of all edit controls: 1 flat with shadow, 2 3D, 3 single line; the
// colour is set in all three cases; another style changes nothing. Returns Style.
int SetControlStyle(int Style, qint32 BorderColor);

// Sets the skin file of the skin engine: the empty name removes the skin (true);
// else the file in the skins folder (the shipped skins are laid down there
// when the folder is missing) when it exists and is a skin (true);
// otherwise nothing changes (false).
bool LoadSkin(const QString& FileName);

// The skins folder ("WinSkins" in the system folder), with a trailing "/".
QString SkinFolder();
// The skins shipped in "Skins" of the program folder are laid down in the skins
// folder when it is missing. False when the folder is missing afterwards.
bool InstallSkinFiles();

// At exit: deletes "WinSkins" and "WinWWW" of the system folder with their
// contents (never anything outside the program folder).
void ClearSkinFolders();

// The skin list of the look-and-feel dialog: names shown and files, index 0-8.
inline constexpr int kSkinCount = 9;
QString SkinName(int Index);
QString SkinFileName(int Index);

// 内码转换: asks "简体中文和繁体中文转换需要重启应用程序！..." and on OK stores
// the other interface in "GB23_BIG5" and starts the program again; true then,
// and the caller closes the main window. Cancel changes nothing (false).
bool SwitchBig5Mode(const QString& ExePath = QCoreApplication::applicationFilePath());
