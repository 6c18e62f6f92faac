#pragma once

#include "platform/text/delphi_color.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The settings of the login database (its SystemIni rows), shared by every
// run on this computer: the look and feel, the desktop, the first-run marks.
// Without a data module a setting reads empty and a write does nothing.
QString GetLoginIni(const QString& Name);
void SetLoginIni(const QString& Name, const QString& Value);

// Grid looks: 0 "lfStandard", 1 "lfFlat", 2 "lfUltraFlat". Unknown values read
// flat; texts are compared exactly ("LFFLAT" is flat, so is "lfstandard").
QString LookAndFeelToStr(int Value);
int StrToLookAndFeel(const QString& Text);

// A colour text as the settings hold it ("clTeal", "$00D3D2BA"); raises
// EConvertError for any other text.
qint32 StringToColor(const QString& Text);

// The colour of a login setting, trimmed; Default when the setting is empty.
// A text that is no colour also gives Default, and its error text is added to
// Errors when given: a bad value never stops the program at start.
qint32 ReadLoginColor(const QString& Name, qint32 Default, QStringList* Errors = nullptr);

// The common look of grids and tree lists, kept in the login settings
// "GridLookAndFeel", "GridBandColor", "GridHeaderColor" and "GridColor".
struct TGridLook {
    static constexpr qint32 kDefaultHeaderColor = 0xD3D2BA;
    int lookAndFeel = 1;
    qint32 bandColor = kDefaultHeaderColor;
    qint32 headerColor = kDefaultHeaderColor;
    qint32 gridColor = text::clWindow;
};

// The stored look; a missing or empty setting keeps the default, and so does a
// colour text that is not one (its error text goes to Errors when given).
TGridLook ReadGridLook(QStringList* Errors = nullptr);
void WriteGridLook(const TGridLook& Look);
