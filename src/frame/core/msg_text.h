#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A message as its caller builds it: the message's own words, in which "%1" to
// "%9" stand for arguments shown exactly as they are: a file path, a name a
// user typed or stored, an error text from elsewhere. The message service
// converts the words to the interface's characters, never the arguments.
struct TMsgText {
    QString Words;
    QStringList Args;

    TMsgText() = default;
    // A message without arguments.
    TMsgText(const QString& words) : Words(words) {}
    TMsgText(const char* words) : Words(QString::fromUtf8(words)) {}
    TMsgText(const QString& words, const QStringList& args) : Words(words), Args(args) {}

    bool isEmpty() const { return Words.isEmpty(); }
    // The words with the arguments in their places; convertWords, when given,
    // is applied to the words first. A "%" that names no argument stays.
    QString Text(const std::function<QString(const QString&)>& convertWords = {}) const;
};

namespace db {
class DbError;
}

// The message of an error of the database layer: its words, with the file it
// names (a busy or damaged set) as an argument shown as it is.
TMsgText DbErrorText(const db::DbError& error);

// Compares the message as shown without conversion.
inline bool operator==(const TMsgText& message, const QString& text) { return message.Text() == text; }
