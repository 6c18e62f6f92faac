/*
 * Builds the account set and login database that every report test runs against, and lets the
 * tests open a report and read its rows as text. In SetUp, ReportFixture opens both databases from
 * a new program folder, then has ReportData fill them. Master rows and the asset, wage and log
 * rows are inserted by SQL. Bills go through the posting service, so stock and balances move as
 * the bill editors make them move. The enums name the row IDs that the SQL and the bills share,
 * and FixtureParams gives the range and period those rows fall in. rows() and centsOf() turn a
 * data set into strings or cents for comparison.
 */
#pragma once

// An account set with goods, warehouses, partners, staff, posted bills of
// every kind the reports read, orders, a draft, opening stock, assets, wages
// and an operation log: the data every report code is run against.
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "reports/core/report_catalogue.h"
#include "support/program_folder.h"
#include "trading/core/bill_kinds.h"
#include "trading/core/bill_posting.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// constPrice goes into the line's ConstPrice column, which report 305 shows as the cost of a stock
// change, distinct from the line price.
struct FixtureLine {
    int ware;
    double number;
    double price;
    double constPrice = 0;
};

// IDs of the fixture rows.
enum { Category = 1, Apple = 2, Pear = 3, Peach = 4 };
enum { MainDepot = 1, SideDepot = 2, EmptyDepot = 3 };
enum { CustomerA = 1, CustomerB = 2, CustomerC = 3, Supplier = 4 };
enum { Admin = 1, Zhang = 2, Li = 3, Wang = 4 };

// Fills an account set and the login database with the fixture rows.
class ReportData {
public:
    ReportData(db::Connection& account, db::Connection& login) : account(account), login(login) {}

    // Master rows go first, because the bills refer to their goods, partners, staff and
    // warehouses.
    void fill()
    {
        fillMasterData();
        fillBills();
        fillAssetsWagesLog();
    }

    // Statements run in the SQLite dialect on the account set. The log rows go to login directly.
    void sql(const QString& text) { account.exec(text, db::Dialect::Sqlite); }

    // A bill saved through the posting service in the given state (2 posts
    // its stock and balance movements), as the bill editors save it.
    qint64 bill(int mode, int type, const QString& date, int unit, int employe, const std::vector<FixtureLine>& lines,
                double total = 0, int depot = 1, bool assembly = true, int headerWare = 0, double headerNumber = 0,
                double headerPrice = 0, const QString& changeType = {})
    {
        const BillKind* kind = FindBillKind(mode);
        EXPECT_NE(kind, nullptr) << mode;
        db::DataSet header(account);
        // The header set is opened on ID = 0 only to get the table's columns, so that one new
        // header can be appended.
        header.open(QStringLiteral("SELECT * FROM %1 WHERE ID = 0").arg(QLatin1String(kind->headerTable)));
        header.append();
        // The serial counts bill() calls, so bill codes follow the call order. CustomerA's bills
        // are the 3rd, 4th and 6th calls, which is why report 347 lists NO-3, NO-4 and NO-6.
        header.fieldByName("UserCode").setValue(QStringLiteral("NO-%1").arg(++m_serial));
        header.fieldByName("BillDate").setValue(QDate::fromString(date, Qt::ISODate));
        header.fieldByName("UnitID").setValue(unit);
        header.fieldByName("EmployeID").setValue(employe);
        header.fieldByName("DepotID").setValue(depot);
        header.fieldByName("Total").setValue(total);
        // ChangeType is set only for mode 133. The same text is also passed to posting as the
        // direction.
        if (mode == 133)
            header.fieldByName("ChangeType").setValue(changeType);
        // A header ware puts a goods, its quantity and its price on the header itself, as the two
        // 132 bills do.
        if (headerWare) {
            header.fieldByName("WareID").setValue(headerWare);
            header.fieldByName("Number").setValue(headerNumber);
            header.fieldByName("Price").setValue(headerPrice);
        }
        db::DataSet rows(account);
        rows.setLockType(db::LockType::Batch);
        rows.open(QStringLiteral("SELECT * FROM %1 WHERE IndexID = 0").arg(QLatin1String(kind->lineTable)));
        for (const FixtureLine& l : lines) {
            rows.append();
            rows.fieldByName("WareID").setValue(l.ware);
            rows.fieldByName("Number").setValue(l.number);
            rows.fieldByName("Price").setValue(l.price);
            rows.fieldByName("ConstPrice").setValue(l.constPrice);
            // Total is always derived rather than passed, so 10 apples at 5 give 50.
            rows.fieldByName("Total").setValue(l.number * l.price);
            rows.post();
        }
        // The hook sees the lines after they are built and before they are posted, so a test can
        // alter them first.
        if (beforePosting)
            beforePosting(rows);
        // Every bill posts with the same login: period 3, as in FixtureParams, the bill's employee
        // as operator, and the fixture's costing.
        LoginContext login;
        login.date = QDate(2006, 7, 10);
        login.period = 3;
        login.operatorId = employe;
        login.costing = costing;
        BillPostOptions options;
        options.assembly = assembly;
        options.changeDirection = changeType;
        // The returned ID lets a test find the bill later, as purchaseBill and salesBill do.
        return PostBillData(header, rows, mode, type, login, options).billId;
    }

    db::Connection& account;
    db::Connection& login;

    // These hold the IDs of the first purchase and sales bills, kept for tests that go back to
    // them.
    qint64 purchaseBill = 0, salesBill = 0;
    // What bill() does to a bill's lines before it posts them (the till's discount).
    std::function<void(db::DataSet& lines)> beforePosting;
    int costing = 0;  // the stock costing bill() posts with ("OutOrder")


    void fillMasterData()
    {
        // Ware 1 is the category (TreeParent 0, SeedCount 3), and 2 to 4 are its goods. That is
        // why the tree display lists four rows and report 304 one per goods.
        sql(QStringLiteral(
            "INSERT INTO Ware (ID, TreeParent, UserCode, Name, ShortName, Unit, Unit2, Scale, Sort, SeedCount) VALUES"
            " (1, 0, 'W', '水果', '水果', '', '', 0, '', 3),"
            " (2, 1, 'W001', '苹果', '苹', '箱', '个', 12, '水果', 0),"
            " (3, 1, 'W002', '梨', '梨', '箱', '个', 10, '水果', 0),"
            " (4, 1, 'W003', '桃', '桃', '箱', '个', 6, '水果', 0)"));
        // 空仓 never receives stock, so report 302 has no pivot column for it.
        sql(QStringLiteral("INSERT INTO Depot (ID, UserCode, Name) VALUES (1,'D1','总仓'),(2,'D2','分仓'),(3,'D3','空仓')"));
        sql(QStringLiteral(
            "INSERT INTO Unit (ID, Mode, UserCode, Name, AreaName, Receive, Payable) VALUES"
            " (1, 41, 'C1', '客户甲', '北区', 100, 0), (2, 41, 'C2', '客户乙', '南区', 50, 0),"
            " (3, 41, 'C3', '客户丙', '南区', 7, 0), (4, 42, 'S1', '供应商甲', '东区', 0, 200)"));
        // Two of the staff are in 销售部, with wages 1000 and 1200, which report 358 sums to 2200.
        sql(QStringLiteral(
            "INSERT INTO Employe (ID, UserCode, Name, Admin, Learning, Dept, Wage) VALUES"
            " (1, 'admin', '管理员', 1, '本科', '办公室', 0), (2, 'E1', '张三', 0, '本科', '销售部', 1000),"
            " (3, 'E2', '李四', 0, '本科', '销售部', 1200), (4, 'E3', '王五', 0, '大专', '仓库', 900)"));
    }

    void fillBills()
    {
        // the bills leave stock below 0 on purpose (pears in the side warehouse)
        sql(QStringLiteral("DELETE FROM SystemIni WHERE sName = 'CanMinusWare';"
                           " INSERT INTO SystemIni (sName, sValue) VALUES ('CanMinusWare', '-1')"));
        purchaseBill = bill(102, 2, "2006-07-03", Supplier, Zhang, {{Apple, 10, 5, 5}, {Pear, 4, 3, 3}});
        bill(104, 2, "2006-07-04", Supplier, Zhang, {{Apple, 5, 2, 2}});
        // Two identical lines: two movements.
        salesBill = bill(112, 2, "2006-07-05", CustomerA, Li, {{Apple, 1, 10, 5}, {Apple, 1, 10, 5}});
        bill(115, 2, "2006-07-06", CustomerA, Li, {{Apple, 1, 10, 5}});
        bill(114, 2, "2006-07-07", CustomerB, Li, {{Pear, 2, 8, 3}});
        // Bills with no lines carry only a total (20 and 30), and report 347 and 348 show them as
        // paid amounts.
        bill(113, 2, "2006-07-08", CustomerA, Li, {}, 20);
        bill(103, 2, "2006-07-08", Supplier, Zhang, {}, 30);
        // Two apple lines at 5 and 6 give report 311 two price rows.
        bill(101, 1, "2006-07-02", Supplier, Zhang, {{Apple, 2, 5}, {Apple, 2, 6}});
        bill(111, 1, "2006-07-02", CustomerA, Li, {{Pear, 1, 8}});
        bill(121, 2, "2006-07-09", 0, Zhang, {{Apple, 2, 5, 5}});
        // The header puts Pear, 1 at 9 on both 132 bills. assembly true and false give report 305
        // its four 132 rows.
        bill(132, 2, "2006-07-10", 0, Zhang, {{Apple, 1, 5}}, 0, 1, true, Pear, 1, 9);   // assembly
        bill(132, 2, "2006-07-11", 0, Zhang, {{Apple, 2, 4}}, 0, 1, false, Pear, 1, 9);  // disassembly
        // The side warehouse: an apple row back to 0, pears below 0.
        bill(124, 2, "2006-07-12", 0, Zhang, {{Apple, 1, 5, 5}}, 0, 2);
        bill(123, 2, "2006-07-12", 0, Zhang, {{Apple, 1, 5, 5}, {Pear, 2, 3, 3}}, 0, 2);
        bill(102, 3, "2006-07-12", Supplier, Zhang, {{Apple, 100, 1, 1}});  // draft
        bill(112, 2, "2006-06-01", CustomerA, Li, {{Apple, 1, 10, 5}});     // before the range
        // The opening stock goes only into WareStock0, so report 305's opening row is not part of
        // the stock the movements add up to.
        sql(QStringLiteral("INSERT INTO WareStock0 (WareID, DepotID, Number, Price, Total, Initial) VALUES (2, 1, 3, 4, 12, 1)"));
        sql(QStringLiteral("DELETE FROM SystemIni WHERE sName = 'CanMinusWare'"));
    }

    void fillAssetsWagesLog()
    {
        // Delete = 1 marks F2 and F4. F2 is the only asset entered before the fixture range, so
        // report 351 lists F1, F3 and F4.
        sql(QStringLiteral(
            "INSERT INTO FixedAssets (ID, UserCode, Name, Dept, InDate, BornValue, AllAbate, NetValue, UseMonth,"
            " CountMonth, \"Delete\") VALUES"
            " (1, 'F1', '货车', '销售部', '2006-07-03', 1000, 100, 900, 60, 2, 0),"
            " (2, 'F2', '旧车', '销售部', '2006-01-01', 500, 50, 450, 60, 2, 1),"
            " (3, 'F3', '电脑', '办公室', '2006-07-20', 300, 5, 295, 36, 0, 0),"
            " (4, 'F4', '打印机', '办公室', '2006-07-10', 80, 0, 80, 36, 0, 1)"));
        // These are asset 1's depreciation rows. Period 3's row gives report 352 its current
        // values, 1.2 and 12.
        sql(QStringLiteral("INSERT INTO FixedDepreciate (FixID, Period, MAbateMod, MAbateValue) VALUES"
                           " (1, 1, 1, 10), (1, 2, 1, 10), (1, 3, 1.2, 12)"));
        sql(QStringLiteral("INSERT INTO FixedWork (FixID, Work) VALUES (1, 8)"));
        // Order ranks the items in use into A0, A1 and A2. 停用项 is out of use and gets no column,
        // and 应发 is the one item with an expression.
        sql(QStringLiteral(
            "INSERT INTO WageItem (Name, state, CanExp, Expression, \"Order\") VALUES"
            " ('基本', '使用', '', '', 0), ('奖金', '使用', '', '', 1), ('应发', '使用', '使用', '基本*2+奖金', 2),"
            " ('停用项', '停用', '', '', 3)"));
        // Only Zhang has a stored wage row, in period 3, which is what the wage edit test starts
        // from.
        sql(QStringLiteral("INSERT INTO WageTable (EmployeID, Period, A0, A1, A2) VALUES (2, 3, 100, 50, 250)"));
        // The second log entry lies outside the range, so report 361 shows one row.
        login.exec(QStringLiteral("INSERT INTO OperateLog (Date, PCName, Employee, Operate) VALUES"
                                  " ('2006-07-15', 'PC1', '张三', '商品库存查询'),"
                                  " ('2006-09-01', 'PC1', '张三', '商品销售汇总表')"),
                   db::Dialect::Sqlite);
    }

    int m_serial = 0;
};

// An amount in whole cents, as the reports and the bills show it.
inline qint64 cents(double amount) { return std::llround(amount * 100.0); }

// The field's value in cents on each row whose key field holds value (every
// row for no key), in row order.
inline std::vector<qint64> centsOf(db::DataSet& set, const QString& field, const QString& key = {}, qint64 value = 0)
{
    // The scan runs from first to eof, so it moves the set's current row.
    std::vector<qint64> out;
    for (set.first(); !set.eof(); set.next())
        if (key.isEmpty() || set.fieldByName(key).asInteger() == value)
            out.push_back(cents(set.fieldByName(field).asFloat()));
    return out;
}

// The argument is taken by value, so the caller's vector keeps its order.
inline std::vector<qint64> sorted(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

// The fixture period and date range.
inline TReportParams FixtureParams()
{
    // Period 3 matches the login period that bill() posts with and the period of the wage rows.
    TReportParams p;
    p.startDate = QDate(2006, 7, 1);
    p.endDate = QDate(2006, 7, 31);
    p.period = 3;
    return p;
}

class ReportFixture : public ::testing::Test {
public:
    // Both databases must be open before fill(), which writes masters and bills to account and the
    // log to login.
    void SetUp() override
    {
        account.open(folder.newAccountSet());
        login.open(folder.file(QStringLiteral("LoginDB.mdb")));
        data.fill();
    }

    TReportParams params() const { return FixtureParams(); }
    void sql(const QString& text) { data.sql(text); }

    // The report's query opened on its connection; null when it has none.
    std::unique_ptr<db::DataSet> open(int code, const TReportParams& p)
    {
        const TReportEntry* entry = FindReportEntry(code);
        if (!entry || !entry->query)
            return nullptr;
        const TReportQuery q = entry->query(p);
        // loginDatabase picks the connection, as it must for report 361's log, which lives in
        // login.
        auto set = std::make_unique<db::DataSet>(q.loginDatabase ? login : account);
        set->open(q.sql, q.dialect);
        return set;
    }

    // Values of the rows whose field `key` equals `value`: each row's listed
    // fields joined by "|" (null as "null", numbers in their shortest form).
    static QStringList rows(db::DataSet& set, const QString& fields, const QString& key = {},
                            const QVariant& value = {})
    {
        QStringList out;
        for (set.first(); !set.eof(); set.next()) {
            // The key is compared as text, so an integer value matches however the field stores
            // it. An empty key keeps every row.
            if (!key.isEmpty() && set.fieldByName(key).asString() != value.toString())
                continue;
            QStringList cols;
            for (const QString& f : fields.split(QLatin1Char(','))) {
                const db::Field& field = set.fieldByName(f);
                // Doubles are rounded to 2 decimals and printed with up to 12 significant digits,
                // so 11.5 prints as 11.5 and 66.6667 as 66.67. Other types print through asString.
                if (field.isNull())
                    cols << QStringLiteral("null");
                else if (field.value().typeId() == QMetaType::Double)
                    cols << QString::number(std::round(field.asFloat() * 100) / 100, 'g', 12);
                else
                    cols << field.asString();
            }
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    testsupport::ProgramFolder folder;
    db::Connection account;
    db::Connection login;
    // data holds references to account and login, which are declared before it and so are built
    // first.
    ReportData data{account, login};
};
