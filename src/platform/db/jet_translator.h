#pragma once

#include <QString>
#include <memory>

namespace db {

class Connection;

// Translates statements of the Jet (Access) dialect into SQLite SQL for one
// connection, looking table columns up in that connection's schema.
class JetTranslator {
public:
    explicit JetTranslator(Connection& connection);
    ~JetTranslator();

    // The SQLite text for the Jet statement; may hold several statements
    // separated by ";" where one Jet statement needs several. Throws DbError
    // with the reason when the text cannot be translated.
    QString translate(const QString& jetSql);

    // Forgets cached schema facts, for use after a statement changed the schema.
    void schemaChanged();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace db
