#pragma once

// An account set open on its own connection, with helpers that fill a bill's
// header and line data sets the way the editors do and post them.
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "support/program_folder.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_posting.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct TestLine {
    int ware = 1;
    double number = 0;
    double price = 0;
    double constPrice = 0;
    double price1 = 0;
    double total = 0;
    int batch = 0;  // PeiCi of sales lines
};

struct TestHeader {
    int unit = 0;
    int depot = 1;
    int depot2 = 0;
    double total = 0;
    int ware = 0;  // 132: the assembled ware, its quantity and price
    double number = 0;
    double price = 0;
};

class PostingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection.open(folder.newAccountSet());
        login.date = QDate(2006, 7, 5);
        login.period = 3;
        // most cases issue what no purchase brought in; the stock check has cases of its own
        allowNegativeStock(true);
        // the rows the bills name: units 1-8, warehouses 1-4, wares 1-9
        sqlite("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9)"
               " INSERT INTO Ware (ID, UserCode, Name) SELECT i, 'W' || i, 'W' || i FROM n;"
               " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8)"
               " INSERT INTO Unit (ID, Name) SELECT i, 'U' || i FROM n;"
               " INSERT INTO Depot (ID, Name) VALUES (1, 'D1'), (2, 'D2'), (3, 'D3'), (4, 'D4')");
    }

    // The account option "CanMinusWare" that the posting's stock check reads.
    void allowNegativeStock(bool allowed)
    {
        sqlite("DELETE FROM SystemIni WHERE sName = 'CanMinusWare'");
        sqlite(QStringLiteral("INSERT INTO SystemIni (sName, sValue) VALUES ('CanMinusWare', '%1')")
                   .arg(allowed ? QStringLiteral("-1") : QStringLiteral("0")));
    }

    // The header and line data sets of a new bill of the mode, filled.
    void newBill(int mode, const TestHeader& h, const std::vector<TestLine>& lines)
    {
        const BillKind* kind = FindBillKind(mode);
        ASSERT_NE(kind, nullptr);
        header = std::make_unique<db::DataSet>(connection);
        header->open(QStringLiteral("SELECT * FROM ") + kind->headerTable + QStringLiteral(" WHERE ID = 0"));
        header->append();
        header->fieldByName("UnitID").setValue(h.unit);
        header->fieldByName("DepotID").setValue(h.depot);
        header->fieldByName("DepotID2").setValue(h.depot2);
        header->fieldByName("Total").setValue(h.total);
        header->fieldByName("BillDate").setValue(QDate(2006, 7, 6));
        if (QString(kind->headerTable) == "ExistIndex") {
            header->fieldByName("WareID").setValue(h.ware);
            header->fieldByName("Number").setValue(h.number);
            header->fieldByName("Price").setValue(h.price);
        }
        openLines(mode, 0);
        for (const TestLine& l : lines)
            addLine(l);
    }

    // The stored bill in edit state with its stored lines, as the editor loads it.
    void loadBill(int mode, qint64 id)
    {
        const BillKind* kind = FindBillKind(mode);
        header = std::make_unique<db::DataSet>(connection);
        header->open(QStringLiteral("SELECT * FROM ") + kind->headerTable + QStringLiteral(" WHERE ID = ") +
                     QString::number(id));
        header->edit();
        openLines(mode, id);
    }

    void addLine(const TestLine& l)
    {
        lines->append();
        lines->fieldByName("WareID").setValue(l.ware);
        lines->fieldByName("Number").setValue(l.number);
        lines->fieldByName("Price").setValue(l.price);
        lines->fieldByName("ConstPrice").setValue(l.constPrice);
        lines->fieldByName("Total").setValue(l.total ? l.total : l.number * l.price);
        if (db::Field* f = lines->findField("Price1"))
            f->setValue(l.price1);
        if (db::Field* f = lines->findField("PeiCi"))
            f->setValue(l.batch);
        lines->post();
    }

    BillPostResult post(int mode, int type, const BillPostOptions& options = {})
    {
        return PostBillData(*header, *lines, mode, type, login, options);
    }

    qint64 postNew(int mode, int type, const TestHeader& h, const std::vector<TestLine>& l,
                   const BillPostOptions& options = {})
    {
        newBill(mode, h, l);
        return post(mode, type, options).billId;
    }

    // Rows of a plain SQLite query, columns joined by "|".
    QStringList rows(const QString& sql)
    {
        db::Statement s = connection.prepare(sql, db::Dialect::Sqlite);
        QStringList out;
        while (s.step()) {
            QStringList cols;
            for (int i = 0; i < s.columnCount(); ++i)
                cols << (s.value(i).isValid() ? s.value(i).toString() : QStringLiteral("null"));
            out << cols.join('|');
        }
        return out;
    }

    void sqlite(const QString& sql) { connection.exec(sql, db::Dialect::Sqlite); }

    testsupport::ProgramFolder folder;
    db::Connection connection;
    LoginContext login;
    std::unique_ptr<db::DataSet> header;
    std::unique_ptr<db::DataSet> lines;

private:
    void openLines(int mode, qint64 id)
    {
        lines = std::make_unique<db::DataSet>(connection);
        lines->setLockType(db::LockType::Batch);
        lines->open(QStringLiteral("SELECT * FROM ") + FindBillKind(mode)->lineTable +
                    QStringLiteral(" WHERE IndexID = ") + QString::number(id) + QStringLiteral(" ORDER BY ID"));
    }
};
