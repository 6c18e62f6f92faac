#pragma once

#include <QByteArray>
#include <QColor>
#include <QPalette>
#include <QString>

// Skins: a skin file (".xskn") is a zlib-compressed Qt style sheet in UTF-8
// whose leading comment holds the palette:
//
//   /* palette
//   Window #ece9d8
//   Button #d6d3ce
//   */
//   QPushButton { ... }
//
// The skin engine holds the skin in force and its hue shift; the style
// controller holds the border style and colour of the edit controls. Both go to
// the application as one style sheet and one palette, so every window follows
// at once. No skin is the platform's own style ("普通界面").

// A skin read from its file.
struct TSkinData {
    QString sheet;
    QPalette palette;
};

// Reads a skin file; false when it cannot be read or is not a skin.
bool ReadSkinFile(const QString& Path, TSkinData& Skin);
// The text of a skin file packed as the file holds it, and back; an empty
// QByteArray / false for data that is not zlib data.
QByteArray PackSkinText(const QString& Text);
bool UnpackSkinText(const QByteArray& Data, QString& Text);

// The colour turned round the colour wheel by Degrees (saturation, value and
// alpha kept); every "#rrggbb" colour of Text turned the same way.
QColor ShiftHue(const QColor& Color, int Degrees);
QString ShiftSheetHue(const QString& Text, int Degrees);

class TSkinEngine {
public:
    // The full path of the skin in force, empty for none.
    QString SkinFile() const { return m_file; }
    // Loads the skin at Path; an empty path removes the skin. False (nothing
    // changes) when the file cannot be read as a skin.
    bool SetSkinFile(const QString& Path);
    // Hue shift, 0-250 (degrees round the colour wheel).
    int Hue() const { return m_hue; }
    void SetHue(int Hue);

    // The sheet and palette in force (hue applied); empty sheet without skin.
    QString Sheet() const;
    QPalette Palette() const;

private:
    QString m_file;
    TSkinData m_skin;
    int m_hue = 0;
};

// The border of every edit control: style 1 flat with a shadow, 2 3D without
// shadow, 3 a single line; the border colour as a Delphi colour.
class TStyleController {
public:
    int Style() const { return m_style; }
    qint32 BorderColor() const { return m_color; }
    void Set(int Style, qint32 BorderColor);
    QString Sheet() const;

private:
    int m_style = 3;
    qint32 m_color = 0x808000;
};

// The one skin engine and edit style controller of the program.
TSkinEngine& SkinEngine();
TStyleController& StyleController();

// Gives the application the skin's palette and the sheet of the skin and of
// the edit controls. Without a QApplication it does nothing.
void ApplyApplicationStyle();

// A Delphi colour as a QColor; system colours from the application palette
// (clWindow the base colour, clBtnFace the button colour, ...).
QColor ColorOf(qint32 Color);

// Gives a window's grids and tree lists whose tag is 0 the common look
// (DefLookAndFeel) and colours (DefBandColor, DefHeaderColor, DefGridColor);
// a grid with another tag keeps its own. The skin itself reaches every control
// through the application's style sheet and palette.
void SkinForm(QWidget* Form);
