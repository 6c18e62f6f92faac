/*
 * Maps the design font names the windows use to installed families, both by direct lookup and as
 * QFont substitutions. designFont installs the substitutions before it builds a font, so each font
 * made through it gets them.
 */
#include "platform/ui/fonts.h"

#include <QStringList>

namespace ui {

namespace {
struct Mapping {
    const char* design;
    const char* installed;
};
// Several design names share one installed family.
constexpr Mapping kMappings[] = {
    {"宋体", "Noto Sans CJK SC"},
    {"SimSun", "Noto Sans CJK SC"},
    {"新宋体", "Noto Sans CJK SC"},
    {"楷体_GB2312", "Noto Serif CJK SC"},
    {"楷体", "Noto Serif CJK SC"},
    {"KaiTi", "Noto Serif CJK SC"},
    {"KaiTi_GB2312", "Noto Serif CJK SC"},
};
}  // namespace

QString installedFamily(const QString& designFamily)
{
    // Compared case-insensitively and first match wins, so "simsun" finds the "SimSun" entry;
    // unmapped names come back unchanged.
    for (const Mapping& m : kMappings)
        if (designFamily.compare(QString::fromUtf8(m.design), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(m.installed);
    return designFamily;
}

void installFontSubstitutions()
{
    // Repeated designFont calls register the substitutions only once.
    static bool done = false;
    if (done) return;
    done = true;
    for (const Mapping& m : kMappings) {
        const QString design = QString::fromUtf8(m.design);
        const QString installed = QString::fromUtf8(m.installed);
        // The other family as a second choice when one of the two is missing.
        const QString other = installed.contains(QLatin1String("Serif")) ? QStringLiteral("Noto Sans CJK SC")
                                                                         : QStringLiteral("Noto Serif CJK SC");
        QStringList families;
        families << installed << other;
        QFont::insertSubstitutions(design, families);
    }
}

QFont designFont(const QString& family, int pixelSize)
{
    installFontSubstitutions();
    QFont f(installedFamily(family));
    f.setPixelSize(pixelSize);
    return f;
}

}  // namespace ui
