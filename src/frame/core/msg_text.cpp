/*
 * Builds the shown text of a message by scanning its words once and putting each argument in place
 * of its marker, and turns a database-layer error into such a message with the file it names as
 * the argument.
 */
#include "frame/core/msg_text.h"

#include "platform/db/db_error.h"

QString TMsgText::Text(const std::function<QString(const QString&)>& convertWords) const
{
    const QString words = convertWords ? convertWords(Words) : Words;
    QString text;
    text.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QChar c = words.at(i);
        // Only one digit is read, so "%12" is argument 1 followed by "2"; "%0" and a number beyond
        // Args stay as written.
        const int n = c == QLatin1Char('%') && i + 1 < words.size() ? words.at(i + 1).digitValue() : -1;
        if (n >= 1 && n <= Args.size()) {
            // Inserted once: an argument is never searched for placeholders.
            text += Args.at(n - 1);
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

TMsgText DbErrorText(const db::DbError& error)
{
    if (error.file().isEmpty())
        return TMsgText(error.message());
    return {error.words(), {error.file()}};
}
