/*
 * Installs at most one Qt translator for the Chinese standard texts and keeps it in a
 * function-local static pointer, so installing again first removes and deletes the previous one.
 * The translator is parented to the application object.
 */
#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {
QTranslator*& installed()
{
    static QTranslator* translator = nullptr;
    return translator;
}
}  // namespace

bool installQtTranslations(bool traditional)
{
    removeQtTranslations();
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt_" loads the catalogues of every Qt module installed (qtbase_ and the others).
    const QString name = traditional ? QStringLiteral("qt_zh_TW") : QStringLiteral("qt_zh_CN");
    // A failed load leaves no Qt translation in place, because the earlier one was already removed
    // above.
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed() = translator;
    return true;
}

void removeQtTranslations()
{
    if (!installed())
        return;
    QCoreApplication::removeTranslator(installed());
    delete installed();
    installed() = nullptr;
}

}  // namespace ui
