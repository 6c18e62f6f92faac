#!/usr/bin/env python3
"""Generates src/frame/pinyin_tables.cpp: PinyinIndexTable, the syllable number of every GBK pair.

Sources (Debian 12; generator-only, the build never runs this script):
  - code chart: glibc iconv "GBK";
  - readings: Unihan_Readings (package unicode-data): the first value of kMandarin, else of
    kTGHZ2013, kXHC1983, kHanyuPinlu, kHanyuPinyin.

Index: (lead - 0x81) * 191 + (trail - 0x40), lead 0x81-0xFE, trail 0x40-0xFE; 0 = no reading.
The symbol rows 0xA1-0xA9 stay 0. A reading is written without tone marks, ü as "v" (or "u"
where only that is listed: lüe -> lue). A reading missing from the syllable list takes its
longest listed start that keeps the initial (gei -> ge, shei -> she), else the first listed
syllable with the same initial (hm -> ha).

Usage: tools/gen_pinyin_table.py > src/frame/pinyin_tables.cpp
"""
import bz2
import os
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import iconv_chart  # noqa: E402

UNIHAN_READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"
FIELDS = ["kMandarin", "kTGHZ2013", "kXHC1983", "kHanyuPinlu", "kHanyuPinyin"]

# PinyinSyllableTable, numbers 1-405 (394 is empty), as im_code.cpp holds it.
SYLLABLES = (
    "a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang cao "
    "ce ceng cha chai chan chang chao che chen cheng chi chong chou chu chuai chuan chuang chui chun chuo "
    "ci cong cou cu cuan cui cun cuo da dai dan dang dao de deng di dian diao die ding diu dong dou du "
    "duan dui dun duo e en er fa fan fang fei fen feng fu fou ga gai gan gang gao ge ji gen geng gong gou "
    "gu gua guai guan guang gui gun guo ha hai han hang hao he hei hen heng hong hou hu hua huai huan "
    "huang hui hun huo jia jian jiang qiao jiao jie jin jing jiong jiu ju juan jue jun ka kai kan kang kao "
    "ke ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai lan lang lao le lei leng li lia lian "
    "liang liao lie lin ling liu long lou lu luan lue lun luo ma mai man mang mao me mei men meng mi mian "
    "miao mie min ming miu mo mou mu na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning "
    "niu nong nu nuan nue yao nuo o ou pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou "
    "pu qi qia qian qiang qie qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri rong rou ru "
    "ruan rui run ruo sa sai san sang sao se sen seng sha shai shan shang shao she shen sheng shi shou shu "
    "shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo ta tai tan tang tao te teng ti "
    "tian tiao tie ting tong tou tu tuan tui tun tuo wa wai wan wang wei wen weng wo wu xi xia xian xiang "
    "xiao xie xin xing xiong xiu xu xuan xue xun ya yan yang ye yi yin ying yo yong you yu yuan yue yun za "
    "zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhen zheng zhi zhong zhou zhu zhua "
    "zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo").split() + \
    [""] + "ei m n dia cen nou jv qv xv lv nv".split()
NUMBER = {s: i + 1 for i, s in enumerate(SYLLABLES) if s}
assert len(SYLLABLES) == 405 and NUMBER["zuo"] == 393 and NUMBER["nv"] == 405


def plain(reading):
    """A reading without tone marks, ü as "v"."""
    out = []
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308":
            out[-1] = "v"
        elif not unicodedata.combining(ch):
            out.append(ch)
    return "".join(out)


def initial(syllable):
    return syllable[:2] if syllable[:2] in ("zh", "ch", "sh") else syllable[:1]


def syllable_number(reading):
    s = plain(reading)
    for form in (s, s.replace("v", "u")):
        if form in NUMBER:
            return NUMBER[form]
    start = initial(s)
    for end in range(len(s) - 1, len(start) - 1, -1):
        if s[:end] in NUMBER:
            return NUMBER[s[:end]]
    return next(n for syl, n in NUMBER.items() if initial(syl) == start)


def first_reading(field, value):
    value = value.split()[0]
    if field == "kHanyuPinlu":
        return value.split("(")[0]
    if ":" in value:
        return value.split(":")[1].split(",")[0]
    return value


def readings():
    fields = {}
    with bz2.open(UNIHAN_READINGS, "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] in FIELDS:
                fields.setdefault(chr(int(parts[0][2:], 16)), {})[parts[1]] = parts[2]
    result = {}
    for ch, values in fields.items():
        field = next(f for f in FIELDS if f in values)
        result[ch] = first_reading(field, values[field])
    return result


def build():
    gbk = iconv_chart.chart("GBK", range(0x81, 0xFF), range(0x40, 0xFF))
    reading = readings()
    table = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            ch = gbk.get((lead << 8) | trail)
            symbol_row = 0xA1 <= lead <= 0xA9
            table.append(0 if symbol_row or ch is None or ch not in reading else syllable_number(reading[ch]))
    return table


def main():
    table = build()
    index = lambda code: ((code >> 8) - 0x81) * 191 + (code & 0xFF) - 0x40  # noqa: E731
    for code, syllable in ((0xB0A1, "a"), (0xBDF8, "jin"), (0xB4E6, "cun"), (0xCFFA, "xiao"), (0xD7F9, "zuo")):
        assert table[index(code)] == NUMBER[syllable], (hex(code), table[index(code)])
    filled = sum(1 for n in table if n)
    print("PinyinIndexTable: %d cells, %d with a reading" % (len(table), filled), file=sys.stderr)
    out = [
        "// Generated by tools/gen_pinyin_table.py from the glibc iconv GBK chart and the Unihan",
        "// Mandarin readings; do not edit. %d cells, %d with a reading." % (len(table), filled),
        '#include "frame/core/im_code.h"',
        "",
        "extern const quint16 PinyinIndexTable[%d] = {" % len(table),
    ]
    for i in range(0, len(table), 191):
        row = table[i:i + 191]
        out.append("    // lead 0x%02X" % (0x81 + i // 191))
        for j in range(0, len(row), 20):
            out.append("    " + ", ".join(str(n) for n in row[j:j + 20]) + ",")
    out.append("};")
    out.append("")
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
