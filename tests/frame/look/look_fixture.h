/*
 * Adds a teardown to WindowFixture that clears the skin file and hue, resets the control style and
 * style sheet, and restores the style's standard palette before the base teardown runs. It also
 * adds helpers that read and write SystemIni rows in the login database and create files in the
 * program folder.
 */
#pragma once

// The window fixture with the look and feel put back after each test: no skin,
// the platform palette, simplified characters and the grid defaults.

#include "frame/look/skins.h"
#include "frame/base/window_fixture.h"
#include "platform/text/delphi_color.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>

class LookFixture : public WindowFixture {
protected:
    void TearDown() override
    {
        SkinEngine().SetSkinFile(QString());
        SkinEngine().SetHue(0);
        StyleController().Set(3, text::clTeal);
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QApplication::style()->standardPalette());
        WindowFixture::TearDown();
    }

    QString loginIni(const QString& name)
    {
        return loginValue(QStringLiteral("SELECT sValue FROM SystemIni WHERE sName='%1'").arg(name)).toString();
    }
    void setLoginIni(const QString& name, const QString& value)
    {
        // The delete runs before the insert so that each name keeps a single row, whether or not
        // it was stored before.
        data->ADOConnetLogin.exec(QStringLiteral("DELETE FROM SystemIni WHERE sName=?"), db::Dialect::Sqlite, {name});
        data->ADOConnetLogin.exec(QStringLiteral("INSERT INTO SystemIni(sName,sValue) VALUES(?,?)"),
                                  db::Dialect::Sqlite, {name, value});
    }
    void shipSkins() { folder.shipSkins(); }
    void touch(const QString& name)
    {
        // Opening for writing creates an empty file; only its presence matters, as with Debug.ini.
        QFile file(folder.file(name));
        file.open(QIODevice::WriteOnly);
    }
};
