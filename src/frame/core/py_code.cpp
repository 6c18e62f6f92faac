/*
 * Pinyin initials for the PinYin search column, lower-cased.
 */
#include "frame/core/py_code.h"

#include "frame/core/im_code.h"

QString GetPYCode(const QString& text)
{
    return MakeIMCode(text, 0, 20).toLower();
}
