#include "frame/look/skins.h"

#include "frame/core/interface_state.h"
#include "platform/text/delphi_color.h"
#include "platform/ui/control_marks.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/widget_colors.h"

#include <QApplication>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStyle>
#include <zlib.h>

namespace {

constexpr auto kPaletteStart = "/* palette";

// The palette roles the desktop colours of Delphi stand for, by their index.
constexpr QPalette::ColorRole kSystemRoles[31] = {
    QPalette::Button,           // 0 scroll bar
    QPalette::Window,           // 1 background
    QPalette::Highlight,        // 2 active caption
    QPalette::Mid,              // 3 inactive caption
    QPalette::Window,           // 4 menu
    QPalette::Base,             // 5 window
    QPalette::Shadow,           // 6 window frame
    QPalette::WindowText,       // 7 menu text
    QPalette::Text,             // 8 window text
    QPalette::HighlightedText,  // 9 caption text
    QPalette::Window,           // 10 active border
    QPalette::Window,           // 11 inactive border
    QPalette::Dark,             // 12 application work space
    QPalette::Highlight,        // 13 highlight
    QPalette::HighlightedText,  // 14 highlight text
    QPalette::Button,           // 15 button face
    QPalette::Dark,             // 16 button shadow
    QPalette::PlaceholderText,  // 17 grey text
    QPalette::ButtonText,       // 18 button text
    QPalette::WindowText,       // 19 inactive caption text
    QPalette::Light,            // 20 button highlight
    QPalette::Shadow,           // 21 3D dark shadow
    QPalette::Midlight,         // 22 3D light
    QPalette::ToolTipText,      // 23 info text
    QPalette::ToolTipBase,      // 24 info background
    QPalette::Window,           // 25 (unused)
    QPalette::Link,             // 26 hot light
    QPalette::Highlight,        // 27 gradient active caption
    QPalette::Mid,              // 28 gradient inactive caption
    QPalette::Highlight,        // 29 menu highlight
    QPalette::Window,           // 30 menu bar
};

QPalette platformPalette()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app->style()->standardPalette();
    return QPalette();
}

// A skin names one colour a role for every state; disabled texts are greyed
// towards their background, as the platform palette greys them.
QColor greyed(const QColor& text, const QColor& background)
{
    return QColor::fromRgbF(float(text.redF() * 0.45 + background.redF() * 0.55),
                            float(text.greenF() * 0.45 + background.greenF() * 0.55),
                            float(text.blueF() * 0.45 + background.blueF() * 0.55));
}

void greyDisabledText(QPalette& palette)
{
    const struct {
        QPalette::ColorRole text, background;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},
                 {QPalette::Text, QPalette::Base},
                 {QPalette::ButtonText, QPalette::Button}};
    for (const auto& p : pairs)
        palette.setColor(QPalette::Disabled, p.text,
                         greyed(palette.color(QPalette::Active, p.text), palette.color(QPalette::Active, p.background)));
}

// What every skin needs beneath its own sheet:
// - The skin sheets colour the texts of menus, tool buttons, check boxes and
//   radio buttons outright, which the palette's disabled colours cannot reach:
//   their disabled state gets the palette's grey here, before the skin's own
//   sheet, so a skin that greys a control itself keeps its grey.
// - A styled tool button with a drop-down arrow beside it leaves the arrow no
//   room of its own and cuts its caption ("打印", "图形"): the arrow gets its
//   width and the caption keeps its own.
QString skinBaseSheet(const QPalette& palette)
{
    const QString window = palette.color(QPalette::Disabled, QPalette::WindowText).name();
    const QString button = palette.color(QPalette::Disabled, QPalette::ButtonText).name();
    return QStringLiteral("QMenuBar::item:disabled, QMenu::item:disabled, QCheckBox:disabled, "
                          "QRadioButton:disabled, QLabel:disabled, QGroupBox:disabled { color: %1; }\n"
                          "QToolButton:disabled, QPushButton:disabled, QTabBar::tab:disabled { color: %2; }\n"
                          "QToolButton[popupMode=\"1\"] { padding-right: 16px; }\n"
                          "QToolButton::menu-button { width: 14px; }\n")
        .arg(window, button);
}

// The palette block at the start of a skin's text over the platform palette;
// false when a line of it names no role or no colour.
bool parsePalette(const QString& text, QPalette& palette)
{
    palette = platformPalette();
    if (!text.startsWith(QLatin1String(kPaletteStart)))
        return true;
    const int end = int(text.indexOf(QLatin1String("*/")));
    if (end < 0)
        return false;
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    const QStringList lines = text.mid(int(qstrlen(kPaletteStart)), end - int(qstrlen(kPaletteStart)))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& raw : lines) {
        const QStringList parts = raw.simplified().split(QLatin1Char(' '));
        if (parts.size() == 1 && parts[0].isEmpty())
            continue;
        bool ok = false;
        const int role = roles.keyToValue(parts.value(0).toLatin1().constData(), &ok);
        const QColor color = QColor::fromString(parts.value(1));
        if (!ok || parts.size() != 2 || !color.isValid())
            return false;
        palette.setColor(QPalette::ColorRole(role), color);
    }
    greyDisabledText(palette);
    return true;
}

QPalette shiftPalette(const QPalette& palette, int degrees)
{
    if (degrees == 0)
        return palette;
    QPalette shifted = palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            shifted.setColor(g, r, ShiftHue(palette.color(g, r), degrees));
        }
    return shifted;
}

}  // namespace

QByteArray PackSkinText(const QString& Text)
{
    const QByteArray raw = Text.toUtf8();
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(int(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                  uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(int(size));
    return packed;
}

bool UnpackSkinText(const QByteArray& Data, QString& Text)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
    stream.avail_in = uInt(Data.size());
    QByteArray out;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, int(sizeof buffer - stream.avail_out));
        // A skin is a few kilobytes; anything huge is not one.
        if (out.size() > (8 << 20))
            status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return false;
    Text = QString::fromUtf8(out);
    return true;
}

bool ReadSkinFile(const QString& Path, TSkinData& Skin)
{
    QFile file(Path);
    // A skin file is a few kilobytes; a large file is no skin and is not read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
        return false;
    QString text;
    if (!UnpackSkinText(file.readAll(), text))
        return false;
    QPalette palette;
    if (!parsePalette(text, palette))
        return false;
    Skin.sheet = text;
    Skin.palette = palette;
    return true;
}

QColor ShiftHue(const QColor& Color, int Degrees)
{
    const QColor hsv = Color.toHsv();
    if (hsv.hsvHue() < 0)  // grey: no hue to turn
        return Color;
    // Any stored shift turns the wheel, the largest integer and negatives too.
    const int turn = (Degrees % 360 + 360) % 360;
    QColor shifted = QColor::fromHsv((hsv.hsvHue() + turn) % 360, hsv.hsvSaturation(), hsv.value(), hsv.alpha());
    return shifted.toRgb();
}

QString ShiftSheetHue(const QString& Text, int Degrees)
{
    if (Degrees % 360 == 0)
        return Text;
    static const QRegularExpression colour(QStringLiteral("#[0-9A-Fa-f]{6}\\b"));
    QString out;
    qsizetype last = 0;
    for (auto it = colour.globalMatch(Text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += Text.mid(last, m.capturedStart() - last);
        out += ShiftHue(QColor::fromString(m.captured()), Degrees).name();
        last = m.capturedEnd();
    }
    out += Text.mid(last);
    return out;
}

bool TSkinEngine::SetSkinFile(const QString& Path)
{
    if (Path.isEmpty()) {
        m_file.clear();
        m_skin = TSkinData();
        return true;
    }
    TSkinData skin;
    if (!ReadSkinFile(Path, skin))
        return false;
    m_file = Path;
    m_skin = skin;
    return true;
}

void TSkinEngine::SetHue(int Hue) { m_hue = Hue; }

QString TSkinEngine::Sheet() const
{
    return m_file.isEmpty() ? QString() : skinBaseSheet(Palette()) + ShiftSheetHue(m_skin.sheet, m_hue);
}

QPalette TSkinEngine::Palette() const
{
    return m_file.isEmpty() ? platformPalette() : shiftPalette(m_skin.palette, m_hue);
}

void TStyleController::Set(int Style, qint32 BorderColor)
{
    m_style = Style;
    m_color = BorderColor;
}

QString TStyleController::Sheet() const
{
    const QString color = ColorOf(m_color).name();
    QString border;
    switch (m_style) {
    case 1:  // flat, with a shadow on the right and at the bottom
        border = QStringLiteral("border: 1px solid %1; border-right: 2px solid palette(dark); "
                                "border-bottom: 2px solid palette(dark);")
                     .arg(color);
        break;
    case 2:  // 3D, sunken
        border = QStringLiteral("border: 2px inset %1;").arg(color);
        break;
    default:  // a single line
        border = QStringLiteral("border: 1px solid %1;").arg(color);
        break;
    }
    return QStringLiteral("QLineEdit, QAbstractSpinBox, QTextEdit, QPlainTextEdit { %1 }\n").arg(border);
}

TSkinEngine& SkinEngine()
{
    static TSkinEngine engine;
    return engine;
}

TStyleController& StyleController()
{
    static TStyleController controller;
    return controller;
}

void ApplyApplicationStyle()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    QApplication::setPalette(SkinEngine().Palette());
    const QString sheet = SkinEngine().Sheet() + QLatin1Char('\n') + StyleController().Sheet();
    if (app->styleSheet() != sheet)
        app->setStyleSheet(sheet);
}

QColor ColorOf(qint32 Color)
{
    if (Color == text::clNone || Color == text::clDefault)
        return {};
    const int index = text::SystemColorIndex(Color);
    if (index >= 0)
        return QApplication::palette().color(QPalette::Active, kSystemRoles[index]);
    if ((quint32(Color) & 0xFF000000u) != 0)
        return {};
    return QColor::fromRgb(QRgb(0xFF000000u | text::ColorToRgb(Color)));
}

namespace {

ui::HeaderLook headerLook(int lookAndFeel)
{
    switch (lookAndFeel) {
    case 0:
        return ui::HeaderLook::Standard;
    case 2:
        return ui::HeaderLook::UltraFlat;
    default:
        return ui::HeaderLook::Flat;
    }
}

void setCellColor(QAbstractItemView* view, const QColor& color)
{
    if (!color.isValid())
        return;
    ui::setWidgetColor(view, QPalette::Base, color);
}

}  // namespace

void SkinForm(QWidget* Form)
{
    if (!Form)
        return;
    const ui::HeaderLook look = headerLook(DefLookAndFeel);
    for (ui::DataGrid* grid : Form->findChildren<ui::DataGrid*>()) {
        if (ui::tagOf(grid) != 0)
            continue;
        grid->setLook(look);
        grid->setBandColor(ColorOf(DefBandColor));
        grid->setHeaderColor(ColorOf(DefHeaderColor));
        setCellColor(grid, ColorOf(DefGridColor));
    }
    for (ui::DataTreeList* tree : Form->findChildren<ui::DataTreeList*>()) {
        if (ui::tagOf(tree) != 0)
            continue;
        tree->setLook(look);
        tree->bandHeader()->setBandColor(ColorOf(DefBandColor));
        tree->bandHeader()->setHeaderColor(ColorOf(DefHeaderColor));
        setCellColor(tree, ColorOf(DefGridColor));
    }
}
