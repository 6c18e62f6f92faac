#pragma once

#include <QString>
#include <exception>

namespace ui {

// The refusal of a typed text that is no number: "'abc' 不是有效的数值".
QString notANumberText(const QString& typed);

// The text an error shows the user: its what() taken as UTF-8, but a value
// that does not fit its field's kind (db::FieldValueError) is told without the
// field's internal name ("'abc' 不是有效的数值").
QString errorText(const std::exception& error);

}  // namespace ui
