#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

namespace db {
class DataSet;
}
enum class MovePrice;

// A bill's lines as the posting and the editors' stock check read them from
// the line data set: each line's values, and those of the line table's
// columns the data set reads, which a save stores.

// The line columns of the prices, by MovePrice.
inline constexpr const char* kPriceColumns[3] = {"Price", "ConstPrice", "Price1"};

struct PostedLine {
    qint64 id = 0;
    int wareId = 0;
    double number = 0;
    double total = 0;
    double price[3] = {0, 0, 0};  // by MovePrice
    int batch = 0;                // PeiCi: the batch a sales line issues from
    qint64 stockRow = 0;          // the stock row a piece was taken from (0: moved by price)
    int stockDepot = 0;           // the warehouse the piece left
    qint64 moved[2] = {0, 0};     // the WareStock rows its first and second move moved (0: none)
    QVariantList stored;          // values of the copied columns
    QVariantList read;            // the same as they were read (a stored line)
};

// A column of the line table that the line data set reads, and its field.
struct CopiedColumn {
    QString column;
    int field;
};

// The line table's columns that the line data set reads from it, except the
// key and the stamped ones (ID, IndexID, Mode, Type and the stock rows kept);
// joined names (the ware's code and name) stay out.
std::vector<CopiedColumn> CopiedColumns(const QString& table, const db::DataSet& lines);

// The lines' values, read without moving through the data set.
std::vector<PostedLine> ReadPostedLines(const db::DataSet& lines, const std::vector<CopiedColumn>& columns);

// Where a line's values sit among the copied columns (-1 = not copied), to
// change a stored value with the line's own.
struct LineColumns {
    explicit LineColumns(const std::vector<CopiedColumn>& columns);
    static void store(PostedLine& line, int column, const QVariant& value);
    void setPrice(PostedLine& line, MovePrice which, double value) const;
    void setTotal(PostedLine& line, double value) const;

    int price[3];
    int number, batch, total, taxTotal;
};
