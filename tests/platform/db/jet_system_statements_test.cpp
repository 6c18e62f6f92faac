/*
 * Runs the Jet SQL statements the system issues, exactly as written, through db::Connection, so
 * that each one is translated and executed against a real database: the login database file in the
 * program folder and a fresh account set. runAll prepares every statement and steps it to the end.
 * A DbError becomes a non-fatal failure traced with the statement text, so one bad statement does
 * not hide the rest. The only result these tests inspect is the ExistList schema, compared before
 * and after the account set's ALTER COLUMN statements; everything else must merely run.
 */
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

using db::Dialect;

namespace {

// Runs every statement to its end; a statement that cannot be translated or run fails the test.
void runAll(db::Connection& c, const std::vector<const char*>& statements)
{
    // Statements run in list order on one connection, so a statement may depend on rows an earlier
    // one inserted or deleted. For example, the SystemIni insert follows the delete of the same
    // key.
    for (const char* sql : statements) {
        // The SQL text is attached to any failure recorded during this iteration, including the
        // ADD_FAILURE below.
        SCOPED_TRACE(sql);
        try {
            // Either prepare or step may throw DbError; both are caught below.
            db::Statement st = c.prepare(QString::fromUtf8(sql));
            // Stepping until false drains the rows of a SELECT and makes a data-changing statement
            // run. The rows themselves are not checked.
            while (st.step()) {
            }
        } catch (const db::DbError& e) {
            // ADD_FAILURE is non-fatal, so the loop moves on and one run reports every failing
            // statement at once.
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace

// The statements the system runs, translated and run on the real
// login database and account-set template.
TEST(JetSystemStatements, RunOnTheLoginDatabase)
{
    // A test folder of its own; file() resolves the login database inside it.
    testsupport::ProgramFolder folder;
    db::Connection c;
    // The file keeps its .mdb name but is opened by the same Connection class as account sets. The
    // statements below use Jet-only forms such as #date# literals and bracketed reserved names
    // like [Top] and [Date].
    c.open(folder.file("LoginDB.mdb"));
    // Order matters in this list. The Vision row is deleted and then inserted again, the SaveForm
    // row exists before the two UPDATEs that touch it, and the OperateLog row exists before the
    // date-range SELECT and the final DELETE.
    runAll(c, {
        "select * from SystemIni where sName='Vision'",
        "select * from Login",
        "Delete from SystemIni where sName='Vision'",
        "insert into SystemIni(sName,sValue) Values('Vision','2006.04.25')",
        " SELECT * FROM SaveForm WHERE Caption='窗口'",
        "INSERT INTO SaveForm (Caption,[Top],[Left],[Width],[Height],State,GridVBand)VALUES('窗口',1,2,3,4,'wsNormal',0)",
        " UPDATE SaveForm Set GridVBand=1,State='wsMaximized' Where Caption='窗口'",
        " UPDATE SaveForm Set [Top]=1,[Left]=2,[Width]=3,[Height]=4,GridVBand=0,State='wsNormal' Where Caption='窗口'",
        "INSERT INTO OperateLog ([Date],[PCName],[Employee],[Operate]) VALUES(#2006/04/25#,'pc','张三','窗口')",
        " SELECT * FROM OperateLog  WHERE (date >= #2006/01/01# AND date <=#2006/12/31#)",
        "SELECT * FROM Login l WHERE ID=1",
        "DELETE FROM OperateLog",
    });
}

TEST(JetSystemStatements, RunOnTheAccountSet)
{
    testsupport::ProgramFolder folder;
    db::Connection c;
    // A fresh account set from the template, so the ALTER COLUMN statements meet the template's
    // own ExistList table.
    c.open(folder.newAccountSet());
    // Returns the CREATE statement SQLite stored for ExistList, or an empty text when no such
    // table exists.
    const auto existListSql = [&] {
        // Run in the SQLite dialect because sqlite_master is SQLite's catalogue table, not a name
        // of the Jet schema.
        db::Statement st = c.prepare("SELECT sql FROM sqlite_master WHERE name='ExistList'", Dialect::Sqlite);
        // Only the first row is read; a false step means there is no such table.
        return st.step() ? st.value(0).toString() : QString();
    };
    // Taken before the upgrade statements so the check after runAll can tell whether they rebuilt
    // the table.
    const QString before = existListSql();
    // The three ALTER COLUMN upgrades come first, followed by the queries and updates of the
    // system's screens. These include right joins, a TRANSFORM ... PIVOT crosstab, IIf with
    // IsNull, a bracketed derived table closed by '].', reserved words such as Order, Delete and
    // Type used as column names, and '--5', which must read as minus minus five rather than as a
    // comment. The deletes come late in the list, after the queries that read those tables.
    runAll(c, {
        " alter table ExistList alter column [Number] MONEY ",
        " alter table ExistList alter column ToNumber Money ",
        " alter table ExistList alter column UnNumber Money ",
        "SELECT E.ID, E.Name, E.Password, U.LimitStr FROM UserLimit AS U RIGHT JOIN Employe AS E ON U.UserID = E.ID"
        " WHERE (U.LimitStr<>'' or E.Admin=1) AND (E.Quit<>True) ",
        "SELECT ID,Password FROM Employe WHERE Quit<>true and ID=1",
        "SELECT ID,TreeParent,Name FROM Employe where Admin<>1",
        " SELECT * FROM UserLimit where UserID=1",
        "INSERT INTO UserLimit (UserID,LimitStr)VALUES(1,'abc')",
        " update UserLimit Set LimitStr='abc' Where UserID=1",
        " SELECT Ws.ID,0 as TreeParent, W.UserCode, W.Name, WS.Number, WS.Price, Sum(WS.Number*WS.Price) AS SumTotal,"
        " WS.Order FROM Ware AS W INNER JOIN WareStock AS WS ON W.ID = WS.WareID WHERE W.ID=1 GROUP BY Ws.ID,W.UserCode,"
        " W.Name, WS.Number, WS.Price, WS.Order",
        " SELECT Ws.ID,WS.WareID,WS.Number, WS.Price,Ws.Total,WS.Order FROM WareStock AS WS WHERE WS.WareID=1",
        "SELECT * FROM FixedAssets WHERE [Delete]=FALSE",
        " SELECT U.*,(U.Receive+UM.ARTotal-UM.DoARTotal)as OverARTotal FROM Unit AS U LEFT JOIN UnitMoney AS UM"
        " ON U.ID = UM.UnitID WHERE  U.Mode = 41",
        " SELECT ID FROM BillStock WHERE WareID=1 UNION SELECT ID FROM BillSale WHERE WareID=1",
        "Update BillIndex set [Type]=5,[Name]=[Name]+'(完成)' where ID=1",
        " SELECT * FROM WareStock WS WHERE WS.Price=12.5 and WS.WareID=1",
        " SELECT * FROM UnitMoney M WHERE M.UnitID=1 And m.Period=0",
        "SELECT SumNumber FROM (SELECT Sum(Number)AS SumNumber FROM WareStock WHERE  WareID=1) WHERE (SumNumber--5)>=0",
        "SELECT * FROM BillSetup WHERE MODE=101 ORDER BY UserID",
        " SELECT * FROM BillSetup WHERE Nodisplay<>true and MODE=101 ORDER BY UserID",
        "SELECT Price as TempPrice FROM  WareStock WS WHERE WS.WareID=1",
        "SELECT Sum(Total)/iif(Sum(Number)=0,1,Sum(Number)) as TempPrice FROM  WareStock WS WHERE WS.WareID=1",
        "SELECT Price as ConstPrice FROM  WareStock WS WHERE WS.WareID=1 and Ws.Order=2",
        "SELECT bs.ConstPrice FROM BillSale bs INNER JOIN Ware w on bs.WareID=w.ID WHERE  bs.wareid=1 and"
        " bs.indexid=(select max(indexid) from billsale where wareid=1)",
        " SELECT * FROM BillIndex B where b.mode=101 order by b.ID",
        " SELECT bs.ID,bs.Mode,w.UserCode as WareCode,w.Name as WareName,w.Unit as WareUnit,w.Unit2,w.Scale,w.Model,"
        "w.Spec,w.Area,bs.WareID,bs.Number, bs.Price,bs.ConstPrice, bs.Total,bs.TaxPrice,bs.TaxTotal, bs.ToNumber,"
        "bs.UnNumBer,bs.otherID,bs.Memo, bs.IndexID, bs.Date, bs.BillName, bs.Sum,bs.PeiCi,bs.Type FROM BillSale bs"
        " INNER JOIN Ware w on bs.WareID=w.ID WHERE  bs.IndexID =1",
        " SELECT bs.ID, bs.Mode, bs.WareID, bs.Number, bs.Price, bs.Total, bs.ToNumber, bs.UnNumber, bs.OtherID, bs.Memo,"
        " bs.IndexID, bs.Date, bs.BillName, bs.Sum,bs.Finish,bi.UserCode, bi.Name, bi.BillDate,bs.Type FROM BillStock"
        " AS bs, BillIndex AS bi  WHERE bi.Type<> 4 and bi.Type <> 5 and (bs.OtherID=bi.[ID]) and  bs.IndexID =1",
        " SELECT bs.ID,bs.Mode,w.UserCode as WareCode,w.Name as WareName,w.Unit as WareUnit,w.Unit2,w.Scale,w.Model,"
        "w.Spec,w.Area,bs.WareID,bs.Number, bs.Price,bs.Price1,bs.ConstPrice, bs.Total, bs.ToNumber,bs.UnNumBer,"
        "bs.otherID,bs.Memo, bs.IndexID, bs.Date, bs.BillName, bs.Sum,bs.Type FROM ExistList bs,Ware w WHERE"
        " w.ID=bs.WareID and bs.IndexID =1",
        " SELECT BM.ID, BM.IndexID, BM.Date, BM.BillDate, BM.Mode, BM.BillName, BM.WareID, BM.Number, BM.ToNumber,"
        " BM.UnNumber, BM.ConstPrice, BM.Price, BM.Total, BM.Sum, BM.OtherID, BM.Memo, BM.Finish, BM.Type,"
        " A.UserCode as AUserCode, A.Name as AName FROM BillMoney AS BM INNER JOIN Subject AS A ON BM.WareID = A.ID"
        " where bm.IndexID=1",
        " SELECT * FROM ExistIndex e where e.mode=121",
        " SELECT T1.ID, T1.UserCode, T1.Name, T1.BillDate, T1.AllTotal,iif(isnull(T2.YFTotal),0,T2.YFTotal) as YFTotal,"
        " (T1.AllTotal-YFTotal) AS WFTotal FROM (SELECT I.ID,I.UserCode, I.Name, I.BillDate,Sum(S.Total)as AllTotal"
        " FROM BillIndex as I,BillStock as S WHERE S.[Type]<>4 and S.[Type] <> 5 and I.ID=S.IndexID And I.UnitID=1"
        " And I.Mode=101 GROUP BY I.ID,I.UserCode, I.Name, I.BillDate) T1 LEFT JOIN (SELECT S.OtherID,Sum(S.Total)as"
        " YFTotal FROM BillStock as S  where S.[Type]<>4 and S.[Type] <> 5 GROUP BY S.OtherID) T2 on"
        " T1.ID=T2.OtherID  WHERE not (T1.AllTotal<>0 and T1.AllTotal-iif(isnull(T2.YFTotal),0,T2.YFTotal)=0)",
        "Update BillIndex Set Type=4,Name=Name+'(被红冲)' WHERE ID=1",
        "Update BillStock Set Type=4 WHERE IndexID=1",
        " SELECT bi.ID,bi.BillDate,bi.UserCode,bi.Name,bi.Mode,e.Name as EName,u.Name as UName,bi.Memo,bi.type FROM"
        " BillIndex bi,Employe e,Unit u WHERE bi.EmployeID = e.ID and bi.UnitID = u.ID and bi.ID>0",
        "SELECT bi.ID,bi.BillDate,bi.UserCode,bi.Name,bi.Mode,e.Name as EName, bi.Memo,bi.type FROM ExistIndex bi,"
        "Employe e  WHERE bi.EmployeID = e.ID and bi.ID>0",
        "SELECT I.*,E.Name as EName FROM Employe AS E RIGHT JOIN ExistIndex AS I ON E.ID = I.EmployeID",
        "DELETE FROM ExistIndex WHERE ID=1",
        "DELETE FROM BillMoney WHERE IndexID=1",
        "Select * from ColSetup Where Caption='窗口' ORDER BY ColOrder",
        " Update ColSetup Set Width=80 Where Caption='窗口' and FieldName='Name'",
        "Delete from ColSetup Where Caption='窗口'",
        " SELECT * FROM ChartSetup WHERE BillMode=301",
        "INSERT INTO ChartSetup ([BillMode],[ChartType],[ChartField1],[ChartField2])VALUES(301,1,'Name','Number')",
        " UPDATE ChartSetup Set [ChartType]=2,[ChartField1]='Name',[ChartField2]='Total' WHERE BillMode=301",
        "SELECT [ID],[Name] FROM WageItem",
        "SELECT * FROM WageItem WHERE state='使用'",
        "SELECT A.ID, A.UserCode, A.Date, A.Accessory, A.Memo, E1.Name AS EName1 FROM AccountIndex AS A LEFT JOIN"
        " Employe AS E1 ON A.EmployeID1 = E1.ID WHERE (A.EmployeID1=E1.[ID]) AND (A.[Date] BETWEEN #2006/01/01# AND"
        " #2006/12/31#)",
        "Select * from AccountTable Where IndexID=1",
        "Select ID From FixedAssets WHERE [Delete]=FALSE and Usercode='F1' and not ID like '5'",
        " Update FixedAssets Set [Delete]=TRUE Where ID=1",
        "select * from FixedAssetsPlus where FixedID=0",
        " SELECT F.ID, F.AbateMode, F.BornValue, F.AllAbate, F.NetValue, F.BornValue, F.FutuPvalue, F.FutuValue,"
        " F.UseMonth, F.CountMonth, iif(isnull(Sum(D.MAbateValue)),0,Sum(D.MAbateValue)) AS SumDep  FROM FixedAssets"
        " AS F LEFT JOIN (SELECT * FROM FixedDepreciate WHERE Period<3) AS D ON F.ID = D.FixID  WHERE (F.Delete=False)"
        " GROUP BY F.ID, F.AbateMode, F.BornValue, F.AllAbate, F.NetValue, F.FutuPvalue, F.FutuValue, F.UseMonth,"
        " F.CountMonth",
        " SELECT D.Name AS DName, 90 AS Width FROM Depot AS D ",
        " TRANSFORM Sum(K.Number) SELECT W.ID,W.UserCode,W.Name,W.Sort,W.Unit FROM WareStock AS K,Ware AS W,Depot AS D"
        " WHERE K.WareID=W.ID and K.DepotID=D.ID GROUP BY W.ID,W.UserCode,W.Name,W.Sort,W.Unit PIVOT D.Name",
        " SELECT W.ID, W.TreeParent, W.UserCode, W.Name, W.Sort, WS.Number,  W.Pos_Purch, WS.Total/WS.Number as Price,"
        " W.Pos_Price, W.Price1, W.Price2, W.Price3, W.Price4 FROM Ware AS W LEFT JOIN WareStock AS WS ON W.ID ="
        " WS.WareID",
        " SELECT u.ID, u.TreeParent, u.UserCode, u.Name,u.AreaName, u.Receive, iif(isNull(m.DoARTotal),0,m.DoARTotal)as"
        " DoARTotal ,iif(isNull(m.ARTotal),0,m.ARTotal) as ARTotal , iif(isnull(u.Receive+m.ARTotal-m.DoARTotal),"
        "u.Receive,u.Receive+m.ARTotal-m.DoARTotal)as OverARTotal FROM Unit AS u Left JOIN UnitMoney AS m ON u.ID ="
        " m.UnitID WHERE u.Mode=41",
        "SELECT f.ID, f.UserCode, f.Name, f.UseMonth, f.CountMonth,w.ID as WID,f.ID as FixID, w.Work FROM FixedAssets"
        " AS f LEFT JOIN FixedWork AS w ON f.ID = w.FixID",
        " SELECT 0 as ID,E.Learning, Count(E.ID) AS [count], [Count]/AC.AllCount*100 as [Percent] FROM Employe E ,"
        "[Select Count(ID)as AllCount,admin From Employe GROUP BY admin]. AS AC WHERE E.Admin<>1 and ac.Admin<>1"
        " GROUP BY E.Learning, AC.AllCount",
        "SELECT * FROM SQLExecute WHERE ID=1",
        "INSERT INTO SQLExecute(Name,TopField,SumField,SQLText) VALUES('a','b','c','SELECT * FROM Ware')",
        " DELETE FROM SQLExecute WHERE Name= 'a'",
        "DELETE FROM SysDef WHERE Mode=101",
        " SELECT * FROM SysDef where Mode=101",
        "Select ID From Ware WHERE Usercode='W1' and ID<>1",
        "DELETE FROM BillSetup ",
        "DELETE FROM BaseInfo WHERE Mode=11",
    });
    // the template's quantities are money already: the upgrade changed nothing
    EXPECT_EQ(existListSql(), before);
}
