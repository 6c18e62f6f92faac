#!/usr/bin/env python3
"""Generates src/charset/gb_big5_tables.cpp: the GB2312 -> Big5 and Big5 -> GB2312 code tables.

Sources (Debian 12; generator-only, the build never runs this script):
  - code charts: glibc iconv "GB2312", "GBK", "BIG5-HKSCS" and "BIG5";
  - simplified/traditional pairs: OpenCC character tables STCharacters and TSCharacters, with
    OpenCC's Taiwan forms (TWVariants, TWVariantsRev) so that 为 gives 為 rather than 爲
    (package opencc, dumped with opencc_dict); after them the Unihan fields kTraditionalVariant /
    kSimplifiedVariant (package unicode-data).

Rules:
  GB2312 -> Big5: for an assigned GB2312 code, the traditional forms in preference order
    (OpenCC's order, each preceded by its Taiwan form, which gives 台 -> 臺 and 后 -> 後; then
    Unihan's), then the character itself;
    the first that Big5 holds gives the entry.
  Big5 -> GB2312: the character itself when GB2312 holds it (後 stays 後), else its simplified
    forms in preference order; the first that GB2312 holds gives the entry.
  No counterpart, unassigned codes and the ideographic space give 0x2020 (two ASCII spaces).
  The Big5 chart is standard Big5 (lead bytes 0xA1-0xF9) with these ETEN extensions: the kana
  block 0xC6E7-0xC7F2 and the block 0xF9D6-0xF9FE (seven ideographs and box drawing). The rest
  of the ETEN block 0xC6A1-0xC8FE (numbered marks, radicals, Cyrillic) and the user-defined area
  (lead bytes 0xFA-0xFE) stay without counterpart.

Usage: tools/gen_gb_big5_tables.py > src/charset/gb_big5_tables.cpp
"""
import bz2
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import iconv_chart  # noqa: E402

UNIHAN_VARIANTS = "/usr/share/unicode/Unihan_Variants.txt.bz2"
OPENCC_DIR = "/usr/share/opencc"
SPACES = 0x2020
IDEOGRAPHIC_SPACE = "\u3000"

GB_LEADS = range(0xA1, 0xF8)
GB_TRAILS = range(0xA1, 0xFF)
BIG5_LEADS = range(0xA1, 0xFF)
BIG5_TRAILS = list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))


def opencc_table(name):
    """{char: [candidates in preference order]} of one OpenCC character table."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, name + ".txt")
        subprocess.run(["opencc_dict", "-i", os.path.join(OPENCC_DIR, name + ".ocd2"), "-o", out,
                        "-f", "ocd2", "-t", "text"], check=True)
        table = {}
        with open(out, encoding="utf-8") as f:
            for line in f:
                key, _, values = line.rstrip("\n").partition("\t")
                if len(key) == 1:
                    table[key] = values.split()
        return table


def unihan_variants(field):
    table = {}
    with bz2.open(UNIHAN_VARIANTS, "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] == field:
                table[chr(int(parts[0][2:], 16))] = [chr(int(v[2:].split("<")[0], 16)) for v in parts[2].split()]
    return table


def in_big5_chart(code):
    lead = code >> 8
    if lead > 0xF9:
        return False
    if 0xC6A1 <= code <= 0xC8FE:
        return 0xC6E7 <= code <= 0xC7F2
    return True


def reverse(chart):
    """{char: lowest code} of a chart."""
    result = {}
    for code in sorted(chart):
        result.setdefault(chart[code], code)
    return result


def build():
    gb2312 = iconv_chart.chart("GB2312", GB_LEADS, GB_TRAILS)
    gbk = iconv_chart.chart("GBK", GB_LEADS, GB_TRAILS)
    big5hk = {c: t for c, t in iconv_chart.chart("BIG5-HKSCS", BIG5_LEADS, BIG5_TRAILS).items() if in_big5_chart(c)}
    big5 = {c: t for c, t in iconv_chart.chart("BIG5", BIG5_LEADS, BIG5_TRAILS).items() if in_big5_chart(c)}

    # A code's characters: as this program's codec reads it first, then as the older chart does.
    gb_chars = {c: [gbk[c], gb2312[c]] for c in gb2312}
    big5_chars = {c: [t] + ([big5[c]] if c in big5 else []) for c, t in big5hk.items()}
    for c, t in big5.items():
        big5_chars.setdefault(c, [t])
    gb_code = reverse(gb2312)
    gb_code.update({k: v for k, v in reverse(gbk).items() if v in gb2312 and k not in gb_code})
    big5_code = reverse(big5hk)
    big5_code.update({k: v for k, v in reverse(big5).items() if k not in big5_code})

    to_trad = opencc_table("STCharacters")
    to_simp = opencc_table("TSCharacters")
    to_taiwan = opencc_table("TWVariants")
    from_taiwan = opencc_table("TWVariantsRev")
    unihan_trad = unihan_variants("kTraditionalVariant")
    unihan_simp = unihan_variants("kSimplifiedVariant")

    gb_table = []
    for lead in GB_LEADS:
        for trail in GB_TRAILS:
            code = (lead << 8) | trail
            entry = SPACES
            for ch in gb_chars.get(code, []):
                if ch == IDEOGRAPHIC_SPACE:
                    break
                candidates = []
                for t in to_trad.get(ch, []):
                    candidates += to_taiwan.get(t, []) + [t]
                candidates += unihan_trad.get(ch, []) + [ch]
                hit = next((big5_code[t] for t in candidates if t in big5_code), None)
                if hit is not None:
                    entry = hit
                    break
            gb_table.append(entry)

    big5_table = []
    for lead in BIG5_LEADS:
        for trail in BIG5_TRAILS:
            code = (lead << 8) | trail
            entry = SPACES
            for ch in big5_chars.get(code, []):
                if ch == IDEOGRAPHIC_SPACE:
                    break
                candidates = [ch] + to_simp.get(ch, [])
                for t in from_taiwan.get(ch, []):
                    candidates += to_simp.get(t, [t])
                candidates += unihan_simp.get(ch, [])
                hit = next((gb_code[s] for s in candidates if s in gb_code), None)
                if hit is not None:
                    entry = hit
                    break
            big5_table.append(entry)

    gb_assigned = [((lead << 8) | trail) in gb2312 for lead in GB_LEADS for trail in GB_TRAILS]
    big5_assigned = [((lead << 8) | trail) in big5_chars for lead in BIG5_LEADS for trail in BIG5_TRAILS]
    return gb_table, big5_table, gb_assigned, big5_assigned


def words(name, values):
    lines = ["extern const quint16 %s[%d] = {" % (name, len(values))]
    for i in range(0, len(values), 12):
        lines.append("    " + ", ".join("0x%04X" % v for v in values[i:i + 12]) + ",")
    lines.append("};")
    return "\n".join(lines)


def bits(name, flags):
    packed = [sum(1 << b for b in range(8) if i + b < len(flags) and flags[i + b]) for i in range(0, len(flags), 8)]
    lines = ["extern const quint8 %s[%d] = {" % (name, len(packed))]
    for i in range(0, len(packed), 16):
        lines.append("    " + ", ".join("0x%02X" % v for v in packed[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    gb_table, big5_table, gb_assigned, big5_assigned = build()
    gb_spaces = gb_table.count(SPACES)
    big5_spaces = big5_table.count(SPACES)
    print("GB2312 -> Big5: %d entries, %d of 0x2020; Big5 -> GB2312: %d entries, %d of 0x2020"
          % (len(gb_table), gb_spaces, len(big5_table), big5_spaces), file=sys.stderr)
    out = [
        "// Generated by tools/gen_gb_big5_tables.py from the glibc iconv charts GB2312, GBK, BIG5-HKSCS",
        "// and BIG5, the OpenCC character tables and the Unihan variants; do not edit.",
        "// GB2312 -> Big5: %d entries, %d of 0x2020. Big5 -> GB2312: %d entries, %d of 0x2020."
        % (len(gb_table), gb_spaces, len(big5_table), big5_spaces),
        '#include "charset/gb_big5.h"',
        '#include "charset/code_charts.h"',
        "",
        words("GBToBig5Table", gb_table),
        "",
        words("Big5ToGBTable", big5_table),
        "",
        "// One bit per table cell (bit i %% 8 of byte i / 8): the code holds a character of its chart.",
        bits("GB2312Assigned", gb_assigned),
        "",
        bits("Big5Assigned", big5_assigned),
        "",
    ]
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
