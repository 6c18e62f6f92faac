/*
 * Builds a throwaway program folder for one test and undoes its environment change afterwards. The
 * constructor copies the login and main database templates into a QTemporaryDir and points
 * QARVELO_HOME at that folder. It first saves the variable's old value so the destructor can
 * restore it. The template, source and program folders come from build-time macros;
 * QV_TEMPLATE_DIR overrides only the template folder. newAccountSet and shipSkins add files to the
 * same folder later.
 */
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testsupport {

namespace {

void copyOrThrow(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy refuses to overwrite, so an existing target is removed first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error(("cannot copy " + from + " to " + to).toStdString());
    // Owner write is set so a copy of a read-only template can still be changed.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

}  // namespace

QString ProgramFolder::templateDir()
{
    const QString fromEnv = QString::fromLocal8Bit(qgetenv("QV_TEMPLATE_DIR"));
    return fromEnv.isEmpty() ? QStringLiteral(QV_BUILD_TEMPLATE_DIR) : fromEnv;
}

QString ProgramFolder::sourceDir() { return QStringLiteral(QV_BUILD_SOURCE_DIR); }

QString ProgramFolder::buildProgramDir() { return QStringLiteral(QV_BUILD_PROGRAM_DIR); }

void ProgramFolder::shipSkins() const
{
    const QDir built(buildProgramDir() + QStringLiteral("/Skins"));
    QDir().mkpath(file(QStringLiteral("Skins")));
    for (const QString& name : built.entryList({QStringLiteral("*.xskn")}, QDir::Files))
        QFile::copy(built.filePath(name), file(QStringLiteral("Skins/") + name));
}

ProgramFolder::ProgramFolder() : m_previousHome(qgetenv("QARVELO_HOME"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    const QString templates = templateDir();
    copyOrThrow(templates + "/LoginDB.mdb", file("LoginDB.mdb"));
    copyOrThrow(templates + "/MainDB.mdb", file("MainDB.mdb"));
    copyOrThrow(templates + "/MainDB.mdb", file("Data/MainDB.mdb"));
    qputenv("QARVELO_HOME", m_dir.path().toLocal8Bit());
}

ProgramFolder::~ProgramFolder()
{
    // qgetenv gives a null array when the variable was unset, so unset and set-to-empty are told
    // apart here.
    if (m_previousHome.isNull())
        qunsetenv("QARVELO_HOME");
    else
        qputenv("QARVELO_HOME", m_previousHome);
}

QString ProgramFolder::path() const { return m_dir.path() + "/"; }

QString ProgramFolder::newAccountSet(const QString& name) const
{
    copyOrThrow(templateDir() + "/MainDB.mdb", file(name));
    return file(name);
}

}  // namespace testsupport
