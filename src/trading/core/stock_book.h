#pragma once

#include "trading/core/issue_cost.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The stock rows one bill moves, as the bill sees them: each ware's rows of a
// warehouse are read once (every warehouse's at once when the bill needs
// them together), with whether the ware exists, and every move is made on
// them in memory; write() stores what changed. A posting
// plans its moves here and writes them; the editors' check makes the same
// moves and writes nothing, so that the two cannot disagree.
//
// The rules of a move are those of the stock table: a row per ware and
// warehouse under moving average (costing 0), per ware, warehouse and batch
// price (four decimals) under batches; no batch changes its price.
class StockBook {
public:
    // costing is the setting "OutOrder"; negativeStock whether "CanMinusWare"
    // lets a line take a chosen batch below zero. table is WareStock,
    // CheckWareStock or WareStock0 (PostingError for another). depot is the
    // warehouse the bill moves in, whose rows a ware's first read brings.
    StockBook(db::Connection& connection, int costing, bool negativeStock, int depot,
              const QString& table = QStringLiteral("WareStock"));

    bool batches() const { return m_costing != 0; }
    // Whether the ware has a Ware row; its rows are read with it.
    bool wareExists(int wareId);

    // Adds qty units at price to the ware's row found by price, as a receipt
    // does: the first row of the warehouse (any warehouse when depot is 0)
    // under moving average, the first of that batch price under batches; a
    // new row when none is, after the last batch of its warehouse. Into
    // WareStock without a warehouse goods land in the receiving warehouse,
    // and no row is made outside one. Under moving average recomputeAverage
    // prices the row Total / Number. Returns the row's ID (a new row's is
    // below 0 until write(): storedId). PostingError for a ware ID <= 0.
    qint64 receive(int wareId, int depot, double qty, double price, bool recomputeAverage = false);
    // Adds qty units to the row: under batches at the batch's own price (so
    // no batch changes its price), under moving average at price, with
    // recomputeAverage pricing it Total / Number. PostingError when the ware
    // has no such row.
    void moveRow(int wareId, qint64 rowId, double qty, double price, bool recomputeAverage = false);

    // The pieces a costed issue (row from 1, 0 for a header ware) of number
    // units leaves the warehouse depot (every warehouse when 0) in, without
    // moving them: under manual choice the batch chosen (refused with
    // ChosenBatchMessage when it holds less, unless negative stock is
    // allowed), else the rows that hold stock in the costing order; what they
    // do not hold is missing and overdraws the last piece, or when none holds
    // stock the next row's, or a new row (row 0) costed as the ware is
    // elsewhere.
    Outflow take(int row, int wareId, double number, int chosenBatch, int depot);
    // The rows an outflow that is not a costed issue (a purchase return, a
    // receipt's negative line, a revaluation's old price, a reversal) takes
    // number units of the ware from, in the warehouse depot (every warehouse
    // when 0), without moving them: first the preferred rows as far as they
    // hold (the row firstRow, else under batches the rows of batchPrice),
    // then, unless preferredOnly, the others that hold stock in the costing
    // order. No row is taken below zero; what none holds is missing.
    Outflow takeOutflow(int wareId, double number, int depot, qint64 firstRow, double batchPrice, bool preferredOnly);

    // The warehouse goods of the ware put into WareStock without one land in:
    // that of its first row in a warehouse of the set, else the set's first
    // warehouse that holds no other; 0 when the set has none.
    int receivingDepot(int wareId);

    // The ware's row rowId as it stands, nullopt when the ware has none such.
    std::optional<StockRow> row(int wareId, qint64 rowId);
    // The first row of the ware with the batch number and batch price, in the
    // warehouse depot (any warehouse when 0); 0 when none.
    qint64 batchRow(int wareId, int batch, double price, int depot);

    // Stores every row the moves changed and makes the new ones, in the order
    // they were made; then storedId gives their IDs.
    void write();
    // A row's ID in the table: a new row's once written, any other as it is.
    qint64 storedId(qint64 rowId) const;

private:
    struct Ware {
        bool exists = false;
        std::vector<StockRow> rows;  // those read, in ID order, new rows last in the order made
        bool every = false;          // every warehouse's rows are read
        std::vector<int> depots;     // the warehouses whose rows are read
    };
    // The ware with its rows of the warehouse depot read (every warehouse's
    // when 0). PostingError for a ware ID <= 0.
    Ware& ware(int wareId, int depot);
    void read(int wareId, Ware& ware, int depot);
    StockRow* find(int wareId, qint64 rowId);
    // the ware's rows in the warehouse depot (every warehouse's when 0)
    std::vector<StockRow*> rowsIn(int wareId, int depot);
    void updateRow(StockRow& row, double qty, double price, bool recomputeAverage);
    // The order rows are issued in: batch order under first in (1; manual
    // choice takes what no chosen batch gives as first in) and last in (2),
    // row order under moving average (0).
    int issueOrderSetting() const { return m_costing == 0 ? 0 : m_costing == 2 ? 2 : 1; }
    struct Depots {
        std::vector<int> all;  // the set's warehouses
        int firstLeaf = 0;     // its first one that holds no other
    };
    const Depots& depots();

    db::Connection& m_connection;
    int m_costing;
    bool m_negativeStock;
    int m_depot;
    QString m_table;
    bool m_wareStock;
    std::map<int, Ware> m_wares;
    std::vector<std::pair<int, qint64>> m_made;  // (ware, ID below 0) of the new rows, in the order made
    std::map<qint64, qint64> m_storedIds;        // a new row's ID: its stored one
    std::optional<Depots> m_depots;
};
