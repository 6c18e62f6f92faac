#pragma once

#include <QString>

// Simplified/traditional conversion of Unicode texts through the two code
// tables of gb_big5.h. ToTraditional converts each character that GB2312 holds
// as GBToBig5Table says (a character without counterpart becomes two spaces);
// ToSimplified does the same for the characters of Big5 with Big5ToGBTable.
// Every other character passes unchanged. One array look-up per character.
QString ToTraditional(const QString& text);
QString ToSimplified(const QString& text);
