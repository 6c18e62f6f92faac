/*
 * Turns a text into an upper-case input code. It encodes the text as GBK and walks the bytes,
 * keeping single-byte letters and digits and coding each two-byte character with pairCode.
 * pairCode serves the symbol rows through the number, full-width and Greek tables. It maps every
 * other pair through PinyinIndexTable, whose syllable numbers select entries of
 * PinyinSyllableTable. The flags choose initials or whole syllables, a "?" for pairs without a
 * reading, and whether other single-byte characters and full-width symbols are kept.
 */
#include "frame/core/im_code.h"

#include "platform/text/gbk_codec.h"


// Indexed by the syllable numbers of PinyinIndexTable. The empty entries make pairCode return the
// unknown code instead of a syllable.
const char* const PinyinSyllableTable[PinyinSyllableCount + 1] = {
    "",
    "a", "ai", "an", "ang", "ao", "ba", "bai", "ban", "bang", "bao", "bei", "ben", "beng", "bi", "bian",
    "biao", "bie", "bin", "bing", "bo", "bu", "ca", "cai", "can", "cang", "cao", "ce", "ceng", "cha", "chai",
    "chan", "chang", "chao", "che", "chen", "cheng", "chi", "chong", "chou", "chu", "chuai", "chuan",
    "chuang", "chui", "chun", "chuo", "ci", "cong", "cou", "cu", "cuan", "cui", "cun", "cuo", "da", "dai",
    "dan", "dang", "dao", "de", "deng", "di", "dian", "diao", "die", "ding", "diu", "dong", "dou", "du",
    "duan", "dui", "dun", "duo", "e", "en", "er", "fa", "fan", "fang", "fei", "fen", "feng", "fu", "fou",
    "ga", "gai", "gan", "gang", "gao", "ge", "ji", "gen", "geng", "gong", "gou", "gu", "gua", "guai", "guan",
    "guang", "gui", "gun", "guo", "ha", "hai", "han", "hang", "hao", "he", "hei", "hen", "heng", "hong",
    "hou", "hu", "hua", "huai", "huan", "huang", "hui", "hun", "huo", "jia", "jian", "jiang", "qiao", "jiao",
    "jie", "jin", "jing", "jiong", "jiu", "ju", "juan", "jue", "jun", "ka", "kai", "kan", "kang", "kao", "ke",
    "ken", "keng", "kong", "kou", "ku", "kua", "kuai", "kuan", "kuang", "kui", "kun", "kuo", "la", "lai",
    "lan", "lang", "lao", "le", "lei", "leng", "li", "lia", "lian", "liang", "liao", "lie", "lin", "ling",
    "liu", "long", "lou", "lu", "luan", "lue", "lun", "luo", "ma", "mai", "man", "mang", "mao", "me", "mei",
    "men", "meng", "mi", "mian", "miao", "mie", "min", "ming", "miu", "mo", "mou", "mu", "na", "nai", "nan",
    "nang", "nao", "ne", "nei", "nen", "neng", "ni", "nian", "niang", "niao", "nie", "nin", "ning", "niu",
    "nong", "nu", "nuan", "nue", "yao", "nuo", "o", "ou", "pa", "pai", "pan", "pang", "pao", "pei", "pen",
    "peng", "pi", "pian", "piao", "pie", "pin", "ping", "po", "pou", "pu", "qi", "qia", "qian", "qiang",
    "qie", "qin", "qing", "qiong", "qiu", "qu", "quan", "que", "qun", "ran", "rang", "rao", "re", "ren",
    "reng", "ri", "rong", "rou", "ru", "ruan", "rui", "run", "ruo", "sa", "sai", "san", "sang", "sao", "se",
    "sen", "seng", "sha", "shai", "shan", "shang", "shao", "she", "shen", "sheng", "shi", "shou", "shu",
    "shua", "shuai", "shuan", "shuang", "shui", "shun", "shuo", "si", "song", "sou", "su", "suan", "sui",
    "sun", "suo", "ta", "tai", "tan", "tang", "tao", "te", "teng", "ti", "tian", "tiao", "tie", "ting",
    "tong", "tou", "tu", "tuan", "tui", "tun", "tuo", "wa", "wai", "wan", "wang", "wei", "wen", "weng", "wo",
    "wu", "xi", "xia", "xian", "xiang", "xiao", "xie", "xin", "xing", "xiong", "xiu", "xu", "xuan", "xue",
    "xun", "ya", "yan", "yang", "ye", "yi", "yin", "ying", "yo", "yong", "you", "yu", "yuan", "yue", "yun",
    "za", "zai", "zan", "zang", "zao", "ze", "zei", "zen", "zeng", "zha", "zhai", "zhan", "zhang", "zhao",
    "zhe", "zhen", "zheng", "zhi", "zhong", "zhou", "zhu", "zhua", "zhuai", "zhuan", "zhuang", "zhui",
    "zhun", "zhuo", "zi", "zong", "zou", "zu", "zuan", "zui", "zun", "zuo",
    "",
    "ei", "m", "n", "dia", "cen", "nou", "jv", "qv", "xv", "lv", "nv",
};

// Indexed by trail - 0xA1 for lead 0xA2. pairCode returns an entry as it stands, so an empty entry
// gives an empty code rather than the "?" mark.
const char* const NumberSymbolTable[94] = {
    // 0xA1-0xAA: small Roman numerals; 0xAB-0xB0 unused
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "", "", "", "", "", "",
    // 0xB1-0xC4: numbers with a full stop
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
    // 0xC5-0xD8: numbers in parentheses
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
    // 0xD9-0xE2: circled numbers; 0xE3-0xE4 unused
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "", "",
    // 0xE5-0xEE: parenthesised ideographic numbers; 0xEF-0xF0 unused
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "", "",
    // 0xF1-0xFC: Roman numerals; 0xFD-0xFE unused
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "", "",
};

// pairCode uses this table for both runs of 24 trail bytes in row 0xA6, so both runs give the same
// upper-cased Latin text.
const char* const GreekLetterTable[24] = {
    "a", "b", "g", "d", "e", "z", "e", "th", "i", "k", "l", "m",
    "n", "x", "o", "p", "r", "s", "t", "u", "ph", "kh", "ps", "o",
};

namespace {

bool isAsciiLetterOrDigit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

QString upper(const char* ascii)
{
    return QString::fromLatin1(ascii).toUpper();
}

// The code of one two-byte GBK character; empty when it has none.
QString pairCode(uchar lead, uchar trail, int flags)
{
    // With IMMarkUnknown a pair without a code yields "?"; without it, an empty text, so the pair
    // adds nothing to the code.
    const QString unknown = (flags & IMMarkUnknown) ? QStringLiteral("?") : QString();
    if (lead == 0xA2)
        return trail >= 0xA1 ? QString::fromLatin1(NumberSymbolTable[trail - 0xA1]) : unknown;
    if (lead == 0xA3) {
        // Full-width ASCII; the trails below 0xA1 are user-defined and have no code.
        if (trail < 0xA1)
            return unknown;
        // Subtracting 0x80 maps the full-width trail onto ASCII; for example, trail 0xC1 becomes
        // 0x41, 'A'. Full-width characters other than letters and digits are kept only with
        // IMKeepSymbols.
        const char c = char(trail - 0x80);
        return isAsciiLetterOrDigit(c) || (flags & IMKeepSymbols) ? QString(QLatin1Char(c)) : QString();
    }
    if (lead == 0xA6 && trail >= 0xA1 && trail <= 0xB8)
        return upper(GreekLetterTable[trail - 0xA1]);
    if (lead == 0xA6 && trail >= 0xC1 && trail <= 0xD8)
        return upper(GreekLetterTable[trail - 0xC1]);
    // Worked bounds: lead 0x81 with trail 0x40 gives index 0, and lead 0xFE with trail 0xFE gives
    // 125 * 191 + 190 = 24065, the last entry. Any index outside the table reads as 0, meaning no
    // reading.
    const int index = (lead - 0x81) * 191 + (trail - 0x40);
    const int number = index >= 0 && index < PinyinIndexSize ? PinyinIndexTable[index] : 0;
    const char* syllable = number > 0 && number <= PinyinSyllableCount ? PinyinSyllableTable[number] : "";
    if (*syllable == '\0')
        return unknown;
    // Initials mode keeps only the first letter, so the table's "zhong" gives "Z", or "ZHONG" with
    // IMFullSyllables.
    return (flags & IMFullSyllables) ? upper(syllable) : QString(QLatin1Char(syllable[0])).toUpper();
}

}  // namespace

QString MakeIMCode(const QString& text, int flags, int maxLen)
{
    // Negative flags or a maxLen of zero or less give an empty code without encoding anything.
    if (flags < 0 || maxLen <= 0)
        return {};
    const QByteArray gbk = text::toGbk(text);
    const auto* bytes = reinterpret_cast<const uchar*>(gbk.constData());
    const qsizetype n = gbk.size();
    QString code;
    qsizetype i = 0;
    // The loop stops once maxLen characters exist, but a whole syllable can overshoot, so the
    // final left() trims. Example: maxLen 3 and "ZHONG" give "ZHO".
    while (i < n && code.size() < maxLen) {
        const uchar c = bytes[i];
        const uchar next = i + 1 < n ? bytes[i + 1] : 0;
        // A byte below 0x81 is taken as one character, and so is a lead byte whose next byte is
        // below 0x40 or past the end (read as 0); the scan then moves on by one byte.
        if (c < 0x81 || next < 0x40) {
            if (isAsciiLetterOrDigit(c))
                code += QChar(QLatin1Char(char(c))).toUpper();
            else if (flags & IMKeepSymbols)
                code += text::fromGbk(QByteArrayView(bytes + i, 1));  // 0x80 is the euro sign
            ++i;
            continue;
        }
        code += pairCode(c, next, flags);
        i += 2;
    }
    return code.left(maxLen);
}
