/*
 * Reads and writes the common grid look in the login settings. The look is stored as its name and
 * each colour as colour text, and a setting that cannot be read gives a default instead of a
 * failure.
 */
#include "frame/core/login_settings.h"

#include "frame/core/convert_error.h"
#include "frame/core/data_module.h"
#include "frame/core/db_services.h"

QString GetLoginIni(const QString& Name)
{
    return frmData ? GetSysIni(frmData->ADOConnetLogin, Name) : QString();
}

void SetLoginIni(const QString& Name, const QString& Value)
{
    if (frmData)
        SetSysIni(frmData->ADOConnetLogin, Name, Value);
}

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

int StrToLookAndFeel(const QString& Text)
{
    // Any other text, including an empty one, gives 1, flat.
    if (Text == QLatin1String("lfStandard"))
        return 0;
    if (Text == QLatin1String("lfUltraFlat"))
        return 2;
    return 1;
}

qint32 StringToColor(const QString& Text)
{
    qint32 color = 0;
    // The message names the rejected text; for example, "clTeel" gives 'clTeel' is not a valid
    // integer value.
    if (!text::TryStringToColor(Text, color))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return color;
}

qint32 ReadLoginColor(const QString& Name, qint32 Default, QStringList* Errors)
{
    const QString text = GetLoginIni(Name).trimmed();
    if (text.isEmpty())
        return Default;
    try {
        return StringToColor(text);
    } catch (const EConvertError& error) {
        if (Errors)
            Errors->append(error.message());
    }
    return Default;
}

TGridLook ReadGridLook(QStringList* Errors)
{
    TGridLook look;
    // A missing GridLookAndFeel reads empty and so gives flat, the same as the struct's default.
    look.lookAndFeel = StrToLookAndFeel(GetLoginIni(QStringLiteral("GridLookAndFeel")));
    // Each colour passes the struct's own default, so a bad or empty setting keeps it; the errors,
    // if any, are collected in the order band, header, grid.
    look.bandColor = ReadLoginColor(QStringLiteral("GridBandColor"), look.bandColor, Errors);
    look.headerColor = ReadLoginColor(QStringLiteral("GridHeaderColor"), look.headerColor, Errors);
    look.gridColor = ReadLoginColor(QStringLiteral("GridColor"), look.gridColor, Errors);
    return look;
}

void WriteGridLook(const TGridLook& Look)
{
    // Each value is written as the same text that the read side parses.
    SetLoginIni(QStringLiteral("GridLookAndFeel"), LookAndFeelToStr(Look.lookAndFeel));
    SetLoginIni(QStringLiteral("GridBandColor"), text::ColorToString(Look.bandColor));
    SetLoginIni(QStringLiteral("GridHeaderColor"), text::ColorToString(Look.headerColor));
    SetLoginIni(QStringLiteral("GridColor"), text::ColorToString(Look.gridColor));
}
