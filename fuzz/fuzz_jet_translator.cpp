// Jet SQL texts through the translator: every input either translates or
// throws DbError, in bounded time and memory.
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/jet_translator.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Holds the account set copied into a temporary folder, the connection opened on it and the
// translator built on that connection; account() fills the members in that order.
struct Account {
    QTemporaryDir folder;
    db::Connection connection;
    std::unique_ptr<db::JetTranslator> translator;
};

Account& account()
{
    // Made on the first call only and never freed, so every input reuses one copy, one connection
    // and one translator; a failed copy of the template stops the whole run through qFatal.
    static Account* a = [] {
        auto* made = new Account;
        const QString path = made->folder.filePath(QStringLiteral("fuzz.RDB"));
        if (!QFile::copy(QStringLiteral(QV_ACCOUNT_TEMPLATE), path))
            qFatal("cannot copy the account-set template %s", QV_ACCOUNT_TEMPLATE);
        made->connection.open(path);
        made->translator = std::make_unique<db::JetTranslator>(made->connection);
        return made;
    }();
    return *a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Only DbError is caught, so any other exception leaves the function and ends the run, which
    // is how the rule of translating or throwing DbError is checked.
    try {
        account().translator->translate(text);
    } catch (const db::DbError&) {
    }
    return 0;
}
