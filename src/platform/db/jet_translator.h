#pragma once

#include <QString>
#include <memory>

namespace db {

class Connection;

// Translates statements of the Jet (Access) dialect into SQLite SQL for one
// connection, looking table columns up in that connection's schema.
// The translator and the connection include each other by choice: the
// connection owns its translator, and the translator runs the queries a
// translation needs (a crosstab's pivot values) on that connection, as the
// benchmarks and the fuzz driver that make translators of their own expect.
//
// What the translation does beyond spelling:
// - #yyyy/mm/dd# and #yyyy-mm-dd# dates become 'YYYY-MM-DD' (' HH:MM:SS' only
//   with a time); a text that reads as a date is taken as one against, or when
//   written into, a date column. True/False are 1/0.
// - "+" adds numbers and joins texts, decided by the column types (jet_add at
//   run time when a side is unknown); "/" divides as reals; "&", "\", Mod and
//   "^" as Jet does. Texts compare and sort without case.
// - An alias of the select list used later in the same list stands for its
//   expression; [SELECT ...]. AS x is a derived table; RIGHT JOIN becomes a
//   LEFT JOIN with the sides swapped; TOP n becomes LIMIT n; DISTINCTROW over
//   several tables becomes DISTINCT. TOP n [PERCENT] with ORDER BY keeps the
//   rows tied with the last one.
// - TRANSFORM ... PIVOT asks the database for the pivot values first: one
//   column per value, so such a translation is never cached. A cell without
//   rows is Null.
// - Like takes ADO's % _ [list] [!list], [x] for x itself; * ? # are plain
//   characters; without case.
// - Names print as "name", so any character works in them. Parameters print
//   numbered by their place in the Jet text.
// - Money and decimal columns get values rounded to 4 decimals, from VALUES,
//   SET and INSERT ... SELECT. Unnamed expressions in a select list are named
//   Expr1000, Expr1001, ... as Jet names them.
// - ALTER TABLE ... ALTER COLUMN to the column's own type changes nothing;
//   to another type the table is rebuilt with its rows, indexes and
//   AutoNumber counter. CREATE TABLE uses the column type convention of the
//   account set.
// Translations are kept by text (most recently used, a few hundred), so a
// repeated text costs a hash lookup; schemaChanged() forgets them.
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
