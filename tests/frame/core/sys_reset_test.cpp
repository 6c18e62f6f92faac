// The system rebuild's boxes and the deletions behind them.
#include "account_set_fixture.h"
#include "frame/core/sys_reset.h"
#include "platform/db/db_error.h"
#include <map>

namespace {

class SysReset : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // Only BaseInfo modes 11, 12 and 16 are seeded, and counts() counts only those modes, so a
        // box that clears one of them shows up as a drop from 3.
        sqlite("INSERT INTO BaseInfo (Mode, Name1) VALUES (11, '华东'), (12, '销售部'), (16, '水果')");
        sqlite("INSERT INTO Unit (Mode, Name) VALUES (41, '客户甲'), (42, '供应商乙')");
        sqlite("INSERT INTO Employe (UserCode, Name, Admin) VALUES ('系统管理员', '系统管理员', 1), ('01', '张三', 0)");
        sqlite("INSERT INTO Ware (Name) VALUES ('苹果')");
        sqlite("INSERT INTO Depot (Name) VALUES ('总仓')");
        // Each bill and stock table gets exactly one row, so every digit in the expected strings
        // is 1 before the reset and 0 after its box runs.
        for (const char* table : {"BillIndex", "BillSale", "BillStock", "ExistIndex", "ExistList", "WareStock"})
            sqlite(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(table)));
    }
    // Joins the counts into "BaseInfo,Unit,Employe,Ware,Depot,Bill*,Exist*,WareStock". BillIndex,
    // BillSale and BillStock are concatenated with no separator, and so are ExistIndex and
    // ExistList, which is why the seeded state reads "3,2,2,1,1,111,11,1".
    QString counts()
    {
        return rows("SELECT (SELECT count(*) FROM BaseInfo WHERE Mode IN (11,12,16)) || ',' || "
                    "(SELECT count(*) FROM Unit) || ',' || (SELECT count(*) FROM Employe) || ',' || "
                    "(SELECT count(*) FROM Ware) || ',' || (SELECT count(*) FROM Depot) || ',' || "
                    "(SELECT count(*) FROM BillIndex) || (SELECT count(*) FROM BillSale) || "
                    "(SELECT count(*) FROM BillStock) || ',' || (SELECT count(*) FROM ExistIndex) || "
                    "(SELECT count(*) FROM ExistList) || ',' || (SELECT count(*) FROM WareStock)")
            .value(0);
    }
};

TEST_F(SysReset, EachBoxEmptiesOnlyItsTables)
{
    // Boxes are numbered from 1 when passed to RunSysReset, so entry [13] (员工) is box 14, and case
    // {14} takes Employe from 2 to 0.
    EXPECT_EQ(SysResetBoxes().size(), 19u);
    EXPECT_EQ(SysResetBoxes()[13].caption, "员工");
    const struct {
        std::vector<int> boxes;
        const char* after;
    } cases[] = {
        {{}, "3,2,2,1,1,111,11,1"},
        {{14}, "3,2,0,1,1,111,11,1"},
        {{1, 2}, "1,2,2,1,1,111,11,1"},
        {{12, 13, 15, 16}, "3,0,2,0,0,111,11,1"},
        {{17}, "3,2,2,1,1,000,11,1"},
        {{18}, "3,2,2,1,1,111,00,1"},
        {{19}, "3,2,2,1,1,111,11,0"},
    };
    // Each case runs on a fresh copy of the seeded file so one case's deletions cannot leak into
    // the next; the original is reopened after each case.
    const QString file = data->ADOConnet.path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        const QString copy = folder.file("Data/Case.RDB");
        // QFile::copy does not overwrite an existing file, so the previous case's copy must be
        // removed first.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(file, copy));
        data->ADOConnet.open(copy);
        RunSysReset(data->ADOConnet, c.boxes);
        EXPECT_EQ(counts(), c.after);
        data->ADOConnet.open(file);
    }
}

TEST_F(SysReset, AFailedDeletionKeepsEverything)
{
    // With ExistList gone, the deletion behind box 18 fails; the expected counts require that the
    // Employe (box 14), bill (box 17) and WareStock (box 19) rows all survive the throw.
    sqlite("DROP TABLE ExistList");
    EXPECT_THROW(RunSysReset(data->ADOConnet, {14, 17, 18, 19}), db::DbError);
    EXPECT_EQ(rows("SELECT count(*) FROM WareStock"), QStringList{"1"});
    EXPECT_EQ(rows("SELECT count(*) FROM Employe"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT count(*) FROM BillIndex"), QStringList{"1"});
}

}  // namespace

namespace {

// Every line table (a table with IndexID) and the header table its IndexID points into.
const std::map<QString, QString>& lineTables()
{
    // Maps each line table to the header table whose ID its IndexID refers to.
    static const std::map<QString, QString> tables = {
        {"BillSale", "BillIndex"}, {"BillStock", "BillIndex"},  {"BillMoney", "BillIndex"},
        {"ExistList", "ExistIndex"}, {"AccountTable", "AccountIndex"},
    };
    return tables;
}

TEST_F(SysReset, NoBoxLeavesLinesWithoutTheirHeader)
{
    // the map above names every line table of the schema
    const QStringList withIndexId = rows("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) c "
                                         "WHERE m.type='table' AND c.name='IndexID' ORDER BY m.name");
    for (const QString& table : withIndexId)
        EXPECT_TRUE(lineTables().count(table)) << "line table without a header entry: " << table.toStdString();

    for (const auto& [line, header] : lineTables()) {
        // last_insert_rowid() links the new line row to the header row inserted just before it.
        sqlite(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(header));
        sqlite(QStringLiteral("INSERT INTO %1 (IndexID) VALUES (last_insert_rowid())").arg(line));
    }
    std::vector<int> every;
    // Selects every box from 1 to the box count, so all deletions run together.
    for (int box = 1; box <= int(SysResetBoxes().size()); ++box)
        every.push_back(box);
    RunSysReset(data->ADOConnet, every);
    for (const auto& [line, header] : lineTables()) {
        SCOPED_TRACE(line.toStdString());
        // Counts line rows whose IndexID matches no header ID; any box that empties a header
        // without its lines makes this non-zero.
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM %1 l WHERE NOT EXISTS (SELECT 1 FROM %2 h WHERE h.ID = "
                                      "l.IndexID)")
                           .arg(line, header)),
                  QStringList{"0"});
    }
}

}  // namespace
