/*
 * DrawnCharacters records, for each text once per font, which characters were drawn and, for each
 * face that drew them, which glyph stood for which character; preferred then answers a code point
 * with a drawn character of the same glyph. correctTextMaps walks every CMap of the PDF bytes and
 * hands its bfrange and bfchar sections to MapScanner, which rewrites four-digit hexadecimal
 * destinations in place with what the preferred function gives. Every rewrite puts four digits in
 * place of four, so the PDF's length and offsets stay the same.
 */
#include "platform/report/core/pdf_text_map.h"

#include <QGlyphRun>
#include <QList>
#include <QTextLayout>

#include <tuple>

namespace report {

DrawnCharacters::Face& DrawnCharacters::face(const QRawFont& raw)
{
    // Faces are told apart by family and style name. m_faces holds them by value, so a reference
    // this returns is valid only until a later call adds a face.
    const QString key = raw.familyName() + QLatin1Char('/') + raw.styleName();
    auto it = m_faceByKey.constFind(key);
    if (it != m_faceByKey.constEnd())
        return m_faces[size_t(*it)];
    m_faceByKey.insert(key, int(m_faces.size()));
    m_faces.push_back({raw, {}});
    return m_faces.back();
}

void DrawnCharacters::add(const QFont& font, const QString& text)
{
    // The font key and text pair keeps a repeated text from being laid out again.
    if (text.isEmpty() || m_texts.contains({font.key(), text}))
        return;
    m_texts.insert({font.key(), text});
    const QList<uint> codes = text.toUcs4();
    for (uint code : codes)
        m_drawn.insert(char32_t(code));
    // The faces the text is drawn in, the font's own and those that stand in
    // for characters it lacks, as the painter lays the text out.
    QString line = text;
    line.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(line, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> used = run.glyphIndexes();
        Face& f = face(run.rawFont());
        // The whole text is mapped through this run's face; only a face giving one glyph per
        // character lines glyphs[i] up with codes[i]. Glyph 0 and glyphs the run did not draw are
        // skipped, and the first character claiming a glyph keeps it.
        const QList<quint32> glyphs = f.raw.glyphIndexesForString(text);
        if (glyphs.size() != codes.size())
            continue;  // not one glyph a character
        for (qsizetype i = 0; i < codes.size(); ++i)
            if (glyphs[i] != 0 && used.contains(glyphs[i]) && !f.byGlyph.contains(glyphs[i]))
                f.byGlyph.insert(glyphs[i], char32_t(codes[i]));
    }
}

char32_t DrawnCharacters::preferred(char32_t code) const
{
    // A drawn character answers itself, so it is never traded for another one sharing its glyph.
    if (m_drawn.contains(code))
        return code;
    const char32_t ucs4[] = {code};
    const QString text = QString::fromUcs4(ucs4, 1);
    // Faces are tried in the order they were first met, and the first holding the glyph decides.
    for (const Face& f : m_faces) {
        if (!f.raw.isValid())
            continue;
        const QList<quint32> glyphs = f.raw.glyphIndexesForString(text);
        if (glyphs.size() != 1 || glyphs[0] == 0)
            continue;
        const auto it = f.byGlyph.constFind(glyphs[0]);
        if (it != f.byGlyph.constEnd())
            return *it;
    }
    return code;
}

namespace {

int hexDigit(char c)
{
    // -1 for anything else, which ends a hexadecimal token in hex().
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A lone surrogate value is no character, so it is neither read nor written.
bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Reads the entries of one section of a CMap ("<a> <b>" pairs or "<a> <b> dst"
// triples) and replaces their destinations in place.
class MapScanner {
public:
    MapScanner(QByteArray& pdf, qsizetype begin, qsizetype end,
               const std::function<char32_t(char32_t)>& preferred)
        : m_pdf(pdf), m_pos(begin), m_end(end), m_preferred(preferred)
    {
    }

    // bfchar: <glyph> <destination>
    void charEntries()
    {
        qsizetype at = 0, size = 0;
        // The first token of each pair is the glyph code and is passed over; only the destination
        // is rewritten. Scanning stops at the first thing that is not a <hex> token.
        while (hex(at, size) && hex(at, size))
            replace(at, size);
    }

    // bfrange: <first> <last> <destination> or <first> <last> [<destination> ...]
    void rangeEntries()
    {
        qsizetype firstAt = 0, firstSize = 0, lastAt = 0, lastSize = 0;
        while (hex(firstAt, firstSize) && hex(lastAt, lastSize)) {
            skipSpace();
            // The array form gives one destination per glyph of the range, each rewritten on its
            // own.
            if (m_pos < m_end && m_pdf[m_pos] == '[') {
                ++m_pos;
                qsizetype at = 0, size = 0;
                while (hex(at, size))
                    replace(at, size);
                skipSpace();
                // An array without its closing "]" ends the scan of the section, leaving the rest
                // as it is.
                if (m_pos >= m_end || m_pdf[m_pos] != ']')
                    return;
                ++m_pos;
                continue;
            }
            qsizetype at = 0, size = 0;
            if (!hex(at, size))
                return;
            // A range of more than one glyph maps to consecutive characters:
            // it is left as it is.
            if (value(firstAt, firstSize) == value(lastAt, lastSize))
                replace(at, size);
        }
    }

private:
    void skipSpace()
    {
        while (m_pos < m_end && (m_pdf[m_pos] == ' ' || m_pdf[m_pos] == '\n' || m_pdf[m_pos] == '\r' ||
                                 m_pdf[m_pos] == '\t'))
            ++m_pos;
    }

    bool hex(qsizetype& at, qsizetype& size)
    {
        skipSpace();
        if (m_pos >= m_end || m_pdf[m_pos] != '<')
            return false;
        qsizetype p = m_pos + 1;
        while (p < m_end && hexDigit(m_pdf[p]) >= 0)
            ++p;
        if (p >= m_end || m_pdf[p] != '>')
            return false;
        at = m_pos + 1;
        size = p - at;
        m_pos = p + 1;
        return true;
    }

    quint64 value(qsizetype at, qsizetype size) const
    {
        quint64 v = 0;
        // At most 16 digits are read, so the value fits in 64 bits.
        for (qsizetype i = 0; i < size && i < 16; ++i)
            v = v * 16 + quint64(hexDigit(m_pdf[at + i]));
        return v;
    }

    void replace(qsizetype at, qsizetype size)
    {
        // Only four digits, one character of the basic plane, can be rewritten without changing
        // the length.
        if (size != 4)
            return;  // a pair of surrogates or a text of several characters
        const char32_t code = char32_t(value(at, size));
        if (isSurrogate(code))
            return;
        const char32_t wanted = m_preferred(code);
        // A wanted character above 0xFFFF would need a surrogate pair of eight digits, and a lone
        // surrogate is no character.
        if (wanted == code || wanted > 0xFFFF || isSurrogate(wanted))
            return;
        static const char digits[] = "0123456789ABCDEF";
        // Upper-case digits, most significant first: 0x1234 is written as "1234".
        for (int i = 0; i < 4; ++i)
            m_pdf[at + i] = digits[(wanted >> (12 - 4 * i)) & 0xF];
    }

    QByteArray& m_pdf;
    qsizetype m_pos;
    qsizetype m_end;
    const std::function<char32_t(char32_t)>& m_preferred;
};

}  // namespace

QByteArray correctTextMaps(const QByteArray& pdf, const std::function<char32_t(char32_t)>& preferred)
{
    static const QByteArray mapStart = QByteArrayLiteral("/CIDInit /ProcSet findresource begin");
    // The input is copied; every rewrite goes into the copy.
    QByteArray out = pdf;
    qsizetype from = 0;
    while ((from = out.indexOf(mapStart, from)) >= 0) {
        const qsizetype mapEnd = out.indexOf(QByteArrayLiteral("endcmap"), from);
        if (mapEnd < 0)
            break;
        // Each map is searched once for bfrange sections and once for bfchar sections, each search
        // starting at the map's beginning; the positions found stay valid because rewrites keep
        // the length.
        for (const auto& [open, close, ranges] :
             {std::tuple{QByteArrayLiteral("beginbfrange"), QByteArrayLiteral("endbfrange"), true},
              std::tuple{QByteArrayLiteral("beginbfchar"), QByteArrayLiteral("endbfchar"), false}}) {
            qsizetype section = from;
            // A section found at or after endcmap belongs to a later map and ends this search.
            while ((section = out.indexOf(open, section)) >= 0 && section < mapEnd) {
                const qsizetype begin = section + open.size();
                const qsizetype end = out.indexOf(close, begin);
                // A section with no closing keyword before endcmap ends the search for this kind
                // in this map.
                if (end < 0 || end > mapEnd)
                    break;
                MapScanner scanner(out, begin, end, preferred);
                if (ranges)
                    scanner.rangeEntries();
                else
                    scanner.charEntries();
                section = end + close.size();
            }
        }
        // The next map is looked for from this map's end.
        from = mapEnd;
    }
    return out;
}

}  // namespace report
