#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace report {

// The characters a report drew, face by face (a font's own and those standing
// in for characters it lacks), so that a glyph of the PDF can be read back as
// the character it was drawn for.
class DrawnCharacters {
public:
    void add(const QFont& font, const QString& text);

    // The character drawn with the glyph the font shows for code: code itself
    // when it was drawn, else a drawn character of the same glyph (CJK fonts
    // give an ideograph and its Kangxi radical one glyph: 金 and ⾦), else code.
    char32_t preferred(char32_t code) const;

private:
    struct Face {
        QRawFont raw;
        QHash<quint32, char32_t> byGlyph;  // glyph -> the first character drawn with it
    };
    Face& face(const QRawFont& raw);
    QSet<std::pair<QString, QString>> m_texts;  // font key and text, each laid out once
    QHash<QString, int> m_faceByKey;
    std::vector<Face> m_faces;
    QSet<char32_t> m_drawn;
};

// The PDF's text maps (the ToUnicode maps of its fonts) with every character
// replaced by preferred(character). QPdfWriter maps each glyph back to the
// lowest code point the font shows with it, so a copy of 金额 from its PDF reads
// ⾦额. The maps keep their length (a character of the basic plane for one of
// it), so offsets in the file stay valid; a map QPdfWriter did not write, or an
// entry that cannot be replaced in place, stays as it is.
QByteArray correctTextMaps(const QByteArray& pdf, const std::function<char32_t(char32_t)>& preferred);

}  // namespace report
