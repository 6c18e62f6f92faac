#include "platform/db/jet_translator.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace db {

struct JetTranslator::Impl {
    explicit Impl(Connection& c) : connection(c) {}
    Connection& connection;
};

JetTranslator::JetTranslator(Connection& connection) : d(std::make_unique<Impl>(connection)) {}

JetTranslator::~JetTranslator() = default;

QString JetTranslator::translate(const QString& jetSql)
{
    throw DbError(QStringLiteral("Jet SQL translation is not available in this build: %1").arg(jetSql));
}

void JetTranslator::schemaChanged() {}

}  // namespace db
