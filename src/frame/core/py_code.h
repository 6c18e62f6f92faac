#pragma once

#include <QString>

// The pinyin initials of a text, lower-cased and at most 20 characters: what
// the master-data editors store in the PinYin column for quick search.
QString GetPYCode(const QString& text);
