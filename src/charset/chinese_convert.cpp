#include "charset/chinese_convert.h"

#include "charset/code_charts.h"
#include "charset/gb_big5.h"
#include "platform/text/gbk_codec.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

// What becomes of each UTF-16 unit: the unit it becomes (itself when it is
// unchanged), or 0 when it becomes two spaces or more than one unit, or is
// U+0000 itself: then `longer` holds what it becomes.
struct CharMap {
    std::vector<char16_t> units = identity();
    QHash<char16_t, QString> longer = {{u'\0', QString(QChar(u'\0'))}};

    static std::vector<char16_t> identity()
    {
        std::vector<char16_t> units(0x10000);
        for (int i = 0; i < 0x10000; ++i)
            units[i] = char16_t(i);
        return units;
    }

    void set(const QString& from, quint16 entry, QString (*decodeTarget)(QByteArrayView))
    {
        if (from.size() != 1 || from[0].isNull() || done_.contains(from[0].unicode()))
            return;  // a character outside the BMP (none in the charts), or already set
        const char16_t key = from[0].unicode();
        done_.insert(key);
        const QString to = entry == 0x2020 ? QStringLiteral("  ") : decodeTarget(WordToStr(entry));
        if (to.size() == 1 && !to[0].isNull()) {
            units[key] = to[0].unicode();
        } else {
            units[key] = 0;
            longer.insert(key, to);
        }
    }

private:
    QSet<char16_t> done_;
};

// Built once from the byte tables: each assigned cell's character maps to the
// character of its entry.
const CharMap& traditionalMap()
{
    static const CharMap map = [] {
        CharMap m;
        for (int i = 0; i < GBTableSize; ++i) {
            if (!IsAssignedCell(GB2312Assigned, i))
                continue;
            const quint16 code = quint16(((0xA1 + i / 94) << 8) | (0xA1 + i % 94));
            m.set(text::fromGbk(WordToStr(code)), GBToBig5Table[i], text::fromBig5);
        }
        return m;
    }();
    return map;
}

const CharMap& simplifiedMap()
{
    static const CharMap map = [] {
        CharMap m;
        for (int i = 0; i < Big5TableSize; ++i) {
            if (!IsAssignedCell(Big5Assigned, i))
                continue;
            const int column = i % 157;
            const int trail = column < 63 ? 0x40 + column : 0xA1 + column - 63;
            const quint16 code = quint16(((0xA1 + i / 157) << 8) | trail);
            m.set(text::fromBig5(WordToStr(code)), Big5ToGBTable[i], text::fromGbk);
        }
        return m;
    }();
    return map;
}

QString convert(const CharMap& map, const QString& text)
{
    const qsizetype n = text.size();
    const auto* src = reinterpret_cast<const char16_t*>(text.utf16());
    QString out(n, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        const char16_t m = map.units[c];
        if (m != 0) [[likely]] {
            dst[o++] = m;
            continue;
        }
        const QString extra = map.longer.value(c);
        const qsizetype needed = o + extra.size() + (n - i - 1);
        if (needed > out.size()) {
            out.resize(qMax(needed, out.size() + out.size() / 2));
            dst = reinterpret_cast<char16_t*>(out.data());
        }
        for (QChar e : extra)
            dst[o++] = e.unicode();
    }
    out.truncate(o);
    return out;
}

}  // namespace

QString ToTraditional(const QString& text)
{
    return convert(traditionalMap(), text);
}

QString ToSimplified(const QString& text)
{
    return convert(simplifiedMap(), text);
}
