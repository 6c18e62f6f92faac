#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace os {

enum class OpenResult {
    Opened,        // handed to the desktop's handler
    FileNotFound,  // the file does not exist, its folder does
    PathNotFound,  // the folder of the file does not exist
    Failed,        // no handler, or the handler could not be started
};

// Opens a file, folder or link (a text starting with a scheme such as
// "http:" or "mailto:") with the desktop's handler for it.
OpenResult openDocument(const QString& target);

// The calculators looked for on PATH, in this order.
QStringList calculatorPrograms();

// Starts the first calculator of calculatorPrograms() found on PATH. When one
// started here is still running, none is started again (the desktop keeps its
// window). A calculator started here outlives the program. False when none
// could be started.
bool runCalculator();

// Starts exePath again, detached, with the arguments this program was started
// with and in the current folder. False when it could not be started.
bool restartProgram(const QString& exePath = QCoreApplication::applicationFilePath());

}  // namespace os
