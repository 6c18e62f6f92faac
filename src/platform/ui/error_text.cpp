/*
 * Builds the texts errors show the user: a field value error gives its own wording, any other
 * exception its what() read as UTF-8.
 */
#include "platform/ui/error_text.h"

#include "platform/db/field_value.h"

namespace ui {

QString notANumberText(const QString& typed) { return QStringLiteral("'%1' 不是有效的数值").arg(typed); }

QString errorText(const std::exception& error)
{
    if (const auto* value = dynamic_cast<const db::FieldValueError*>(&error)) return value->valueWords();
    return QString::fromUtf8(error.what());
}

}  // namespace ui
