#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A fresh temporary program folder for one test: "LoginDB.mdb", "MainDB.mdb"
// and "Data/MainDB.mdb" copied from the build's templates, and QARVELO_HOME
// pointing at it for as long as the object lives.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();

    // The folder with a trailing "/".
    QString path() const;
    QString file(const QString& name) const { return path() + name; }
    // A copy of the account-set template at the given name inside the folder.
    QString newAccountSet(const QString& name = QStringLiteral("Data/Test.RDB")) const;
    // The skins the build made, copied into "Skins" of the folder, as an
    // installed program ships them.
    void shipSkins() const;

    static QString templateDir();
    static QString sourceDir();
    // The build's own program folder (build/bin/), holding the executable.
    static QString buildProgramDir();

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
};

}  // namespace testsupport
