/*
 * Checks the Jet-to-SQLite translation behind db::Connection against the small tables of
 * jettest::Fixture. Most tests give runCases a list of Case rows. Each Jet statement is run
 * through Fixture::rows and its flattened result compared with the expected text; a mismatch
 * prints the translated SQL, and a DbError becomes a non-fatal failure so later cases still run.
 * Other tests drive the connection directly to check data changes, ALTER COLUMN rebuilds, crosstab
 * columns, money rounding, LIKE escaping, refused statements and limits on nesting and copied
 * text. Each test builds its own Fixture, so changes made in one never show in another.
 */
#include "jet_test_fixture.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"

#include <gtest/gtest.h>

using db::DbError;
using db::Dialect;
using jettest::Fixture;

namespace {

// A case is a label for the failure trace, the statement as the system writes it, and the expected
// result in Fixture::rows form.
struct Case {
    const char* what;
    const char* jet;
    const char* rows;
};

void runCases(Fixture& f, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // gtest streams the translated SQL only when the comparison fails. It shows the text
            // SQLite was given, and a throwing translate lands in the catch below.
            EXPECT_EQ(f.rows(QString::fromUtf8(c.jet)), QString::fromUtf8(c.rows))
                << f.connection().translate(QString::fromUtf8(c.jet)).toStdString();
        } catch (const DbError& e) {
            // Non-fatal, so a case that throws does not stop the cases after it.
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace

TEST(JetTranslator, PlainStatementsOfTheSystem)
{
    Fixture f;
    // Each expected text is traced from the fixture's rows. The SumTotal case gives ware 1's two
    // stock rows 10*3=30 and 5*3=15. Quit<>True counts the three employees with Quit 0. The left
    // join shows Nut, which has no stock, with NULL. The real division of stock row 2's Number 5
    // by 3 gives 1.66666666666667, and 7/2 gives 3.5 rather than 3.
    runCases(f, {
        {"NOCASE text comparison", "SELECT Name FROM Ware WHERE UserCode='w01'", "苹果"},
        {"double-quoted string", "SELECT Name FROM Ware WHERE Name=\"PEAR\"", "Pear"},
        {"bracketed names, lower-case keywords", "select [Name] from [Ware] where [ID]=3", "Nut"},
        {"reserved word after a dot, alias without AS",
         " SELECT Ws.ID,0 as TreeParent, W.UserCode, W.Name, WS.Number, WS.Price, Sum(WS.Number*WS.Price) AS SumTotal,"
         " WS.Order FROM Ware AS W INNER JOIN WareStock AS WS ON W.ID = WS.WareID WHERE W.ID=1"
         " GROUP BY Ws.ID,W.UserCode, W.Name, WS.Number, WS.Price, WS.Order",
         "1|0|W01|苹果|10|3|30|1;2|0|W01|苹果|5|3|15|2"},
        {"True and <>", "SELECT Count(*) FROM Employe WHERE Quit<>True", "3"},
        {"bracketed reserved column and FALSE", "SELECT UserCode FROM FixedAssets WHERE [Delete]=FALSE", "F1"},
        {"reserved word Delete after a dot", "SELECT F.UserCode FROM FixedAssets AS F WHERE (F.Delete=False)", "F1"},
        {"computed texts sort without case", "SELECT UCase(Left(Name,1)) & LCase(Mid(Name,2)) AS N FROM Ware WHERE ID>1"
         " UNION ALL SELECT 'nz' FROM Ware WHERE ID=1 ORDER BY N",
         "Nut;nz;Pear"},
        {"comma join with aliases without AS",
         "SELECT bi.UserCode, e.Name FROM BillIndex bi, Employe e WHERE bi.UnitID = e.ID ORDER BY bi.ID",
         "B1|张三;B2|张三"},
        {"left join, order by desc",
         "SELECT W.Name, WS.Number FROM Ware AS W LEFT JOIN WareStock AS WS ON W.ID = WS.WareID ORDER BY W.ID DESC, WS.Number",
         "Nut|NULL;Pear|4;苹果|5;苹果|10"},
        {"parenthesised joins",
         "SELECT W.Name, D.Name FROM (WareStock AS K INNER JOIN Ware AS W ON K.WareID=W.ID) INNER JOIN Depot AS D"
         " ON K.DepotID=D.ID WHERE K.Number>4 ORDER BY K.ID",
         "苹果|东库;苹果|西库"},
        {"dates with slashes and dashes",
         "SELECT UserCode FROM BillIndex WHERE BillDate >= #2006/04/25# AND BillDate < #2006-5-1# ORDER BY ID", "B1"},
        {"date literal with a time", "SELECT #2006/4/5 10:30#, #2006/04/05 00:00:00#, #4/5/2006#",
         "2006-04-05 10:30:00|2006-04-05|2006-04-05"},
        {"a date written as text against a date column",
         "SELECT UserCode FROM BillIndex WHERE BillDate = '2006/4/25' OR BillDate In ('2006-5-1 9:30')", "B1;B2"},
        {"texts compare without case also when they are not columns",
         "SELECT Count(*) FROM Ware WHERE Trim(Name) = 'PEAR' AND 'abc' = 'ABC' AND UCase(Name) In ('pear')"
         " AND LCase(Name) Between 'PE' And 'PF'",
         "1"},
        {"Between on dates", "SELECT UserCode FROM BillIndex WHERE BillDate Between #2006/5/1# And #2006/5/2#", "B2"},
        {"+ on texts concatenates", "SELECT Name+'(完成)' FROM BillIndex WHERE ID=1", "单据一(完成)"},
        {"+ on numbers adds", "SELECT Price1+1, Price1+Price1 FROM Ware WHERE ID=2", "3|4"},
        {"+ of a numeric text and a number", "SELECT '12'+1, 1+'2.5'", "13|3.5"},
        {"+ with Null", "SELECT Name+Null FROM Ware WHERE ID=1", "NULL"},
        {"real division", "SELECT 2/3*100, 7/2, Number/3 FROM WareStock WHERE ID=2", "66.6666666666667|3.5|1.66666666666667"},
        {"minus of a negative number is no comment",
         "SELECT SumNumber FROM (SELECT Sum(Number)AS SumNumber FROM WareStock WHERE  WareID=1) WHERE (SumNumber--5)>=0",
         "15"},
        {"minus minus", "SELECT 3--5, 3 - -5", "8|8"},
        {"IIf and IsNull",
         " SELECT W.Name, iif(isNull(S.Number),0,S.Number) as N FROM Ware AS W Left JOIN WareStock AS S ON W.ID = S.WareID"
         " AND S.DepotID=2 ORDER BY W.ID",
         "苹果|5;Pear|0;Nut|0"},
        {"Is Null and Is Not Null", "SELECT Count(*) FROM OperateLog WHERE PCName Is Null or PCName Is Not Null", "0"},
        {"In and Not In", "SELECT Name FROM Ware WHERE ID In (1,3) AND NOT ID In (3)", "苹果"},
        {"In a subquery", "SELECT Name FROM Ware WHERE ID In (SELECT WareID FROM WareStock WHERE DepotID=1) ORDER BY ID",
         "苹果;Pear"},
        {"Not with precedence", "SELECT Count(*) FROM Ware WHERE Not Price1 > 3 AND UserCode <> 'x'", "1"},
        {"Not as an operand", "SELECT Count(*) FROM Ware WHERE (Price1 > 3) = Not (ID = 2) AND ID <> Not 1", "3"},
        {"TOP", "SELECT TOP 2 Name FROM Ware ORDER BY ID DESC", "Nut;Pear"},
        {"DISTINCT and DISTINCTROW", "SELECT DISTINCT Sort FROM Ware ORDER BY Sort", "干货;水果"},
        {"DISTINCTROW over a join",
         "SELECT DISTINCTROW W.* FROM Ware AS W INNER JOIN WareStock AS K ON K.WareID=W.ID ORDER BY W.ID",
         "1|W01|苹果|水果|斤|3.5|0;2|w02|Pear|水果|斤|2|0"},
        {"UNION", " SELECT ID FROM BillStock WHERE IndexID=2 UNION SELECT ID FROM WareStock WHERE WareID=1", "1;2;3"},
        {"UNION ALL with order", "SELECT Name FROM Ware WHERE ID=1 UNION ALL SELECT Name FROM Depot ORDER BY Name",
         "东库;空库;苹果;西库"},
        {"scalar subquery and Exists",
         "SELECT bs.Total FROM BillStock bs WHERE bs.indexid=(select max(indexid) from billstock where OtherID=1)"
         " AND Exists (SELECT * FROM Ware WHERE ID=1)",
         "30;99"},
        {"HAVING", "SELECT WareID, Sum(Number) AS N FROM WareStock GROUP BY WareID HAVING Sum(Number)>5", "1|15"},
        {"moving average cost",
         "SELECT Sum(Total)/iif(Sum(Number)=0,1,Sum(Number)) as TempPrice FROM  WareStock WS WHERE WS.WareID=1", "3"},
        {"bang as qualifier", "SELECT W!Name FROM Ware W WHERE W!ID=2", "Pear"},
        {"trailing semicolon", "SELECT Name FROM Ware WHERE ID=3;", "Nut"},
    });
}

TEST(JetTranslator, ReportQueries)
{
    Fixture f;
    // In the first case, bill 1 has stock rows 60 and 40 (AllTotal 100), and the row with OtherID
    // 1 adds 30 as YFTotal, so WFTotal is 70. Bill 2 totals 50 with no payment, so YFTotal falls
    // back to 0 through IIf and WFTotal is 50. In the second case, AC counts the three non-admin
    // employees; one of them has the first Learning value and two the other, giving 1/3*100 and
    // 2/3*100.
    runCases(f, {
        {"alias reused later in the select list wins over the column",
         " SELECT T1.ID, T1.UserCode, T1.AllTotal,iif(isnull(T2.YFTotal),0,T2.YFTotal) as YFTotal,"
         " (T1.AllTotal-YFTotal) AS WFTotal FROM (SELECT I.ID,I.UserCode, Sum(S.Total)as AllTotal FROM BillIndex as I,"
         "BillStock as S WHERE S.[Type]<>4 and S.[Type] <> 5 and I.ID=S.IndexID And I.UnitID=1 And I.Mode=101"
         " GROUP BY I.ID,I.UserCode) T1 LEFT JOIN (SELECT S.OtherID,Sum(S.Total)as YFTotal FROM BillStock as S "
         " where S.[Type]<>4 and S.[Type] <> 5 GROUP BY S.OtherID) T2 on T1.ID=T2.OtherID "
         " WHERE not (T1.AllTotal<>0 and T1.AllTotal-iif(isnull(T2.YFTotal),0,T2.YFTotal)=0) ORDER BY T1.ID",
         "1|B1|100|30|70;2|B2|50|0|50"},
        {"bracketed derived table and real division of a count",
         " SELECT 0 as ID,E.Learning, Count(E.ID) AS [count], [Count]/AC.AllCount*100 as [Percent] FROM Employe E ,"
         "[Select Count(ID)as AllCount,admin From Employe GROUP BY admin]. AS AC WHERE E.Admin<>1 and ac.Admin<>1"
         " GROUP BY E.Learning, AC.AllCount ORDER BY E.Learning",
         "0|大专|1|33.3333333333333;0|本科|2|66.6666666666667"},
        {"right join swapped into a left join",
         "SELECT E.ID, E.Name, U.LimitStr FROM UserLimit AS U RIGHT JOIN Employe AS E ON U.UserID = E.ID"
         " WHERE (U.LimitStr<>'' or E.Admin=1) AND (E.Quit<>True) ",
         "1|张三|NULL;2|李四|abc"},
        {"right join keeps every row of the right side",
         "SELECT I.UserCode,E.Name as EName FROM Employe AS E RIGHT JOIN BillIndex AS I ON E.ID = I.UnitID + 1"
         " ORDER BY I.ID",
         "B1|李四;B2|李四"},
        {"date range of the operation log", " SELECT * FROM OperateLog  WHERE (date >= #2006/01/01# AND date <=#2006/12/31#)",
         ""},
    });
    // SELECT * over a right join keeps the written order of the tables
    EXPECT_EQ(f.columnNames("SELECT * FROM UserLimit AS U RIGHT JOIN Employe AS E ON U.UserID = E.ID").first(), "ID");
    // The second column being UserID shows UserLimit's columns, written first, come before
    // Employe's even over a right join.
    EXPECT_EQ(f.columnNames("SELECT * FROM UserLimit AS U RIGHT JOIN Employe AS E ON U.UserID = E.ID").at(1), "UserID");
    // An unnamed expression column gets the Jet-style name Expr1000, while a plain column keeps
    // its own name.
    EXPECT_EQ(f.columnNames("SELECT Count(*), Name FROM Ware GROUP BY Name"), QStringList({"Expr1000", "Name"}));
}

TEST(JetTranslator, CrosstabHasOneColumnPerPivotValue)
{
    Fixture f;
    const QString sql = " TRANSFORM Sum(K.Number) SELECT W.ID,W.UserCode,W.Name FROM WareStock AS K,Ware AS W,Depot AS D"
                        " WHERE K.WareID=W.ID and K.DepotID=D.ID GROUP BY W.ID,W.UserCode,W.Name PIVOT D.Name";
    // The pivot columns are the D.Name values that have matching stock, in sorted order. The third
    // warehouse holds nothing yet, so it has no column.
    EXPECT_EQ(f.columnNames(sql), QStringList({"ID", "UserCode", "Name", "东库", "西库"}));
    // Pear has no stock in the second warehouse, so its cell is NULL, not 0.
    EXPECT_EQ(f.rows(sql), "1|W01|苹果|10|5;2|w02|Pear|4|NULL");
    // the columns follow the data: a warehouse gets its column once it holds stock
    f.connection().exec("INSERT INTO WareStock (WareID, DepotID, Number) VALUES (3, 3, 7)", Dialect::Sqlite);
    // The row inserted for ware 3 in depot 3 brings that warehouse's column into the result,
    // placed by sort order between the other two.
    EXPECT_EQ(f.columnNames(sql), QStringList({"ID", "UserCode", "Name", "东库", "空库", "西库"}));
    EXPECT_EQ(f.rows(sql), "1|W01|苹果|10|NULL|5;2|w02|Pear|4|NULL|NULL;3|W03|Nut|NULL|7|NULL");
    // the columns cannot wait for parameters
    EXPECT_THROW(f.connection().prepare("TRANSFORM Sum(K.Number) SELECT K.WareID FROM WareStock K WHERE K.Number > ?"
                                        " GROUP BY K.WareID PIVOT K.DepotID", Dialect::Jet, {1}),
                 DbError);
    // fixed column list and Count
    // a cell without rows is empty, for Count too
    EXPECT_EQ(f.rows("TRANSFORM Count(*) SELECT K.WareID FROM WareStock K GROUP BY K.WareID PIVOT K.DepotID In (1, 2)"),
              "1|1|1;2|1|NULL;3|NULL|NULL");
    // The pivot now covers depots 1, 2 and 3. Ware 1 has one row each in depots 1 and 2, ware 2
    // one in depot 1, and ware 3 one in depot 3, so cells with no rows stay NULL instead of
    // counting 0.
    EXPECT_EQ(f.rows("TRANSFORM Count(K.Number) SELECT K.WareID FROM WareStock K GROUP BY K.WareID PIVOT K.DepotID"),
              "1|1|1|NULL;2|1|NULL|NULL;3|NULL|NULL|1");
}

TEST(JetTranslator, DataChanges)
{
    Fixture f;
    db::Connection& c = f.connection();
    // The #date# literal reads back as a plain year-month-day text.
    c.exec("INSERT INTO OperateLog ([Date],[PCName],[Employee],[Operate]) VALUES(#2006/04/25#,'pc','张三','窗口')");
    EXPECT_EQ(f.rows("SELECT [Date], PCName FROM OperateLog"), "2006-04-25|pc");
    // A double-quoted Jet string may hold a single quote, and a date given as slashed text is
    // stored in the same dashed form, as the next check reads back.
    c.exec("insert into OperateLog(PCName,Operate,[Date]) Values(\"it's\",'x','2006/4/5')");
    EXPECT_EQ(f.rows("SELECT [Date] FROM OperateLog WHERE Operate='X'"), "2006-04-05");
    // 'IT''S' is Jet's escaped quote, and the comparison ignores case, so it matches the "it's"
    // inserted above.
    EXPECT_EQ(f.rows("SELECT Count(*) FROM OperateLog WHERE PCName='IT''S'"), "1");

    // exec returns the number of changed rows: one here.
    EXPECT_EQ(c.exec("Update BillIndex Set Type=4,Name=Name+'(被红冲)' WHERE ID=1"), 1);
    EXPECT_EQ(f.rows("SELECT Type, Name FROM BillIndex WHERE ID=1"), "4|单据一(被红冲)");
    c.exec("UPDATE BillIndex SET BillDate='2006/5/2' WHERE ID=1");
    EXPECT_EQ(f.rows("SELECT BillDate FROM BillIndex WHERE ID=1"), "2006-05-02");
    c.exec(" Update FixedAssets Set [Delete]=TRUE Where ID=1");
    // F1 was 0 and F2 was 1, so both now read 1, and TRUE is stored as 1.
    EXPECT_EQ(f.rows("SELECT [Delete] FROM FixedAssets ORDER BY ID"), "1;1");
    // Yes/No is written as 0 or 1 whatever Jet code writes: -1 for True, Null, a comparison
    c.exec("UPDATE Employe SET Quit=-1 WHERE ID=1");
    c.exec("UPDATE Employe SET Quit=Null WHERE ID=4");
    c.exec("UPDATE Employe SET Quit=(Admin=0) WHERE ID IN (2, 3)");
    c.exec("INSERT INTO Employe (Name, Quit) VALUES ('x', -1)");
    // Employee 1 got -1, which reads 1. Employees 2 and 3 have Admin 0, so (Admin=0) is true and
    // reads 1. Employee 4 was set to Null and reads 0. The new fifth row inserted with -1 reads 1.
    EXPECT_EQ(f.rows("SELECT Quit FROM Employe ORDER BY ID"), "1;1;1;0;1");
    // True matches the four rows holding 1.
    EXPECT_EQ(f.rows("SELECT Count(*) FROM Employe WHERE Quit=True"), "4");
    // Only stock rows in depot 2 feed the join, so ware 1 takes price 3 from its row there. Wares
    // 2 and 3 have no stock in depot 2 and keep 2 and 10.
    c.exec("UPDATE Ware AS W INNER JOIN WareStock AS K ON K.WareID = W.ID SET W.Price1 = K.Price WHERE K.DepotID = 2");
    EXPECT_EQ(f.rows("SELECT Price1 FROM Ware ORDER BY ID"), "3;2;10");
    c.exec("INSERT INTO Depot (Name) SELECT Name FROM Ware WHERE ID=3");
    // Depot had IDs 1 to 3, so the copied row gets ID 4.
    EXPECT_EQ(f.rows("SELECT Name FROM Depot WHERE ID=4"), "Nut");

    // Ware 1 had two stock rows, in depots 1 and 2.
    EXPECT_EQ(c.exec("DELETE FROM WareStock WHERE WareID=1"), 2);
    // DELETE * is Jet syntax. Of the totals 60, 40, 50, 30 and 99, the 60 and 99 rows exceed 50.
    EXPECT_EQ(c.exec("DELETE * FROM BillStock WHERE Total>50"), 2);
    // Only ware 2's stock row is left.
    EXPECT_EQ(f.rows("SELECT Count(*) FROM WareStock"), "1");

    // AutoNumbers are never handed out again, not even after the highest was deleted
    c.exec("INSERT INTO Ware (UserCode, Name) VALUES ('W04', 'Fig')");
    const qint64 fig = c.lastInsertId();
    // Ware had IDs 1 to 3, so the first new row gets 4.
    EXPECT_EQ(fig, 4);
    c.exec("DELETE FROM Ware WHERE ID=" + QString::number(fig));
    c.exec("INSERT INTO Ware (UserCode, Name) VALUES ('W05', 'Kiwi')");
    // Greater rather than equal to 5: the check only rules out a reused 4.
    EXPECT_GT(c.lastInsertId(), fig);
}

// In the conversions case, CInt and CLng round halves to even (2.5 to 2, 3.5 to 4, -2.5 to -2),
// Int floors (-2.5 to -3), Fix truncates (-2.5 to -2) and Round(2.5) gives 2. Val reads the
// leading digits and skips spaces, so ' 12 3abc' gives 123 and 'x' gives 0.
TEST(JetTranslator, ConsoleOperatorsAndFunctions)
{
    // In the date arithmetic case, adding a month to the 31st of January clamps to the last day of
    // February. DateDiff in months counts boundaries crossed, so one day across a month end is 1.
    // DateSerial with month 13 rolls into January of the next year.
    Fixture f;
    // 2+3*4^2\5 Mod 4 follows Jet precedence: 4^2=16, 3*16=48, 48\5=9, 9 Mod 4=1, 2+1=3. -2^2 is
    // -4 because ^ binds tighter than negation. 5.5\2 rounds 5.5 to 6 before dividing, giving 3.
    // In 1+2 & 3, the + runs first and & then joins 3 and 3 into '33'.
    runCases(f, {
        {"integer division, Mod, power, Jet precedence",
         "SELECT 7\\2, 7 Mod 3, 2^3, -2^2, 2+3*4^2\\5 Mod 4, 10/4, -7 Mod 3, 5.5\\2", "3|1|8|-4|3|2.5|-1|3"},
        {"& treats Null as empty and writes numbers as Jet does", "SELECT 'a' & 1 & Null & 2.5, Null & Null", "a12.5|NULL"},
        {"& binds looser than +", "SELECT 1+2 & 3", "33"},
        {"Like with ADO's wildcards, without case",
         "SELECT Count(*) FROM Ware WHERE UserCode Like 'w0%'", "3"},
        {"Like with _ and lists", "SELECT Name FROM Ware WHERE UserCode Like '_0[0-9]' AND UserCode Like 'W0[!3]'"
         " ORDER BY ID", "苹果;Pear"},
        {"Not Like", "SELECT Name FROM Ware WHERE Name Not Like '%e%' ORDER BY ID", "苹果;Nut"},
        {"Like pattern from a column", "SELECT Count(*) FROM Ware W WHERE 'xx' & W.UserCode Like '%' & W.UserCode",
         "3"},
        {"text functions",
         "SELECT Mid('abcdef',2,3), Left$('abc',2), Right('abc',2), InStr('abc','C'), InStr(3,'abcabc','a'),"
         " Len('中文'), Trim('  a  '), UCase('ab'), LCase('AB'), Space(2) & '|', Replace('aXbX','X','-')",
         "bcd|ab|bc|3|4|2|a|AB|ab|  ||a-b-"},
        {"conversions", "SELECT Val(' 12 3abc'), Val('x'), CStr(2.50), CDbl('1.5'), CInt(2.5), CInt(3.5), CLng(-2.5),"
         " Int(-2.5), Fix(-2.5), Round(2.345, 2), Round(2.5), Nz(Null, 5), Nz(3, 5), Sgn(-3), Abs(-2)",
         "123|0|2.5|1.5|2|4|-2|-3|-2|2.34|2|5|3|-1|2"},
        {"Format", "SELECT Format(1234.5,'#,##0.00'), Format(0.5,'0%'), Format(#2006/4/5 13:07:09#,'yyyy年mm月dd日 hh:nn:ss'),"
         " Format(3,'000'), Format(#2006/4/5#,'yyyy-mm-dd'), Format(2.5, '0')",
         "1,234.50|50%|2006年04月05日 13:07:09|003|2006-04-05|3"},
        {"date parts", "SELECT Year(BillDate), Month(BillDate), Day(BillDate), Hour(BillDate), Minute(BillDate),"
         " Weekday(BillDate) FROM BillIndex WHERE ID=2",
         "2006|5|1|9|30|2"},
        {"date arithmetic",
         "SELECT DateAdd('m',1,#2006/1/31#), DateAdd('d',-1,#2006/3/1#), DateDiff('d',#2006/1/1#,#2006/3/1#),"
         " DateDiff('m',#2006/1/31#,#2006/2/1#), DatePart('q',#2006/5/1#), DateSerial(2006,13,1), DateValue('2006/4/5'),"
         " #2006/1/31# + 1, #2006/3/1# - #2006/1/1#",
         "2006-02-28|2006-02-28|59|1|2|2007-01-01|2006-04-05|2006-02-01|59"},
        {"Now, Date and Time are current", "SELECT Len(Now()) , Date() = Format(Now(), 'yyyy-mm-dd'), Len(Time())",
         "19|1|8"},
        {"aggregates First, Last, StDev, Var",
         "SELECT First(Number), Last(Number), Var(Number), StDev(Number) FROM (SELECT Number FROM WareStock ORDER BY ID)",
         "10|4|10.3333333333333|3.21455025366432"},
    });
}

TEST(JetTranslator, ReportsWhatItCannotTranslate)
{
    Fixture f;
    // Every entry must be refused by translate alone and again by exec; an empty statement and
    // VACUUM are refused like the malformed ones.
    const char* const bad[] = {
        "SELECT Foo(1) FROM Ware",            // unknown function
        "SELECT Name FROM Ware WHERE Name='abc",  // unterminated text
        "SELECT #2006/13/45#",                // no such date
        "SELECT FROM Ware",                   // no select list
        "SELECT Name Price1 FROM Ware",       // alias without AS in the select list
        "SELECT TOP 150 PERCENT Name FROM Ware",
        "SELECT Switch(1=1) FROM Ware",       // a condition without its value
        "SELECT #13:61#",                     // no such time
        "SELECT Name FROM Ware; DELETE FROM Ware",  // one statement only
        "SELECT Mid('abc') FROM Ware",        // wrong number of arguments
        "SELECT [Name FROM Ware",
        "VACUUM",
        "",
    };
    for (const char* sql : bad) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(f.connection().translate(QString::fromUtf8(sql)), DbError);
        EXPECT_THROW(f.connection().exec(QString::fromUtf8(sql)), DbError);
    }
    // deep nesting is refused, not a crash
    const QString deep = "SELECT " + QString(100000, u'(') + "1" + QString(100000, u')');
    // Each deep shape reaches 100000 levels by a different path: parentheses, NOT chains, unary
    // minus, nested FROM sources, and a parenthesised statement.
    EXPECT_THROW(f.connection().translate(deep), DbError);
    const QString deepNot = "SELECT 1 FROM Ware WHERE " + QString("NOT ").repeated(100000) + "1";
    EXPECT_THROW(f.connection().translate(deepNot), DbError);
    EXPECT_THROW(f.connection().translate("SELECT " + QString("-").repeated(100000) + "1"), DbError);
    EXPECT_THROW(f.connection().translate("SELECT * FROM " + QString(100000, u'(') + "Ware" + QString(100000, u')')),
                 DbError);
    EXPECT_THROW(f.connection().translate(QString(100000, u'(') + "SELECT 1" + QString(100000, u')')), DbError);
    // Twenty levels stay inside the limit and still run.
    EXPECT_EQ(f.rows("SELECT " + QString(20, u'(') + "1" + QString(20, u')')), "1");
    // 100000 additions are refused. The accepted chain below sums 1+599-100=500, and only its
    // first 12 characters are compared: 500, then 1 from the product, then the start of 'a'
    // followed by 500 copies of 'b'.
    EXPECT_THROW(f.connection().translate("SELECT 1" + QString("+1").repeated(100000)), DbError);
    // long chains print flat: SQLite refuses deeply nested parentheses
    EXPECT_EQ(f.rows("SELECT 1" + QString("+1").repeated(599) + QString("-1").repeated(100) + ", 1" +
                     QString("*1").repeated(500) + ", 'a'" + QString("&'b'").repeated(500) + ", Name" +
                     QString("+Name").repeated(300) + " FROM Ware WHERE ID=3 AND ID<>0" +
                     QString(" AND ID<>0").repeated(400) + " OR ID=1" + QString(" OR ID=1").repeated(400))
                  .left(12),
              "500|1|abbbbb");
    // Grouping is kept when chains print flat: 10-2-3 is 5, not 11; 2*3-4*5 is -14; 1-(2-3) keeps
    // its parentheses and gives 2; & drops both Nulls to give 'ab'.
    EXPECT_EQ(f.rows("SELECT 10-2-3, 2*3-4*5, (1+2)*(3+4), 1-(2-3), 'a' & ('b' & Null) & Null"), "5|-14|21|2|ab");
    // The connection still answers after all the refused statements.
    EXPECT_EQ(f.rows("SELECT Count(*) FROM Ware"), "3");
    // a translated statement that SQLite refuses is an error too, never passed on half-translated
    EXPECT_THROW(f.rows("SELECT NoSuchColumn FROM Ware"), DbError);
    // a run-time type error of a Jet operator
    EXPECT_THROW(f.rows("SELECT 'abc' + 1"), DbError);
    // Integer division by zero is a DbError, not a NULL result.
    EXPECT_THROW(f.rows("SELECT 1 \\ 0"), DbError);
    // out-of-range arguments are errors, never a trap
    EXPECT_THROW(f.rows("SELECT 9223372036854775807 Mod -1"), DbError);
    EXPECT_THROW(f.rows("SELECT DateSerial(2006, -9223372036854775807, 1)"), DbError);
    EXPECT_THROW(f.rows("SELECT DateAdd('d', 1e300, #2006/1/1#)"), DbError);
    EXPECT_THROW(f.rows("SELECT #9999/12/31# + 1"), DbError);
    EXPECT_THROW(f.rows("SELECT Round(1.5, 400)"), DbError);
    EXPECT_THROW(f.rows("SELECT Year(1e300)"), DbError);
    // The same operators with ordinary operands still work: 7\-1 is -7 and 7 Mod -1 is 0.
    EXPECT_EQ(f.rows("SELECT 7 \\ -1, 7 Mod -1"), "-7|0");
}

TEST(JetTranslator, AlterColumnKeepsRowsAndIsIdempotent)
{
    Fixture f;
    db::Connection& c = f.connection();
    // An index and a deleted AutoNumber row are set up first, so the rebuild can be checked for
    // keeping both.
    c.exec("CREATE INDEX ExistListIndex ON ExistList (IndexID)", Dialect::Sqlite);
    // This row gets ID 3, after the fixture's two rows.
    c.exec("INSERT INTO ExistList (IndexID, Number) VALUES (2, 9)", Dialect::Sqlite);
    c.exec("DELETE FROM ExistList WHERE ID=3", Dialect::Sqlite);  // the counter stays at 3

    const QStringList upgrade = {" alter table ExistList alter column [Number] MONEY ",
                                 " alter table ExistList alter column ToNumber Money ",
                                 " alter table ExistList alter column UnNumber Money "};
    for (const QString& sql : upgrade)
        c.exec(sql);
    // Number was declared INTEGER DEFAULT 0; after the upgrade its declared type is MONEY REAL.
    EXPECT_EQ(f.rows("SELECT type FROM pragma_table_info('ExistList') WHERE name='Number'", Dialect::Sqlite),
              "MONEY REAL");
    EXPECT_EQ(f.rows("SELECT ID, Number, ToNumber, Memo FROM ExistList ORDER BY ID"), "1|5|2.5|a;2|7|0|b");
    // Stored values are converted too: the 5 in row 1 is now a real.
    EXPECT_EQ(f.rows("SELECT typeof(Number) FROM ExistList WHERE ID=1", Dialect::Sqlite), "real");
    // The index made before the rebuild is still there afterwards.
    EXPECT_EQ(f.rows("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='ExistList'", Dialect::Sqlite),
              "ExistListIndex");
    const QString schemaAfterFirst =
        f.rows("SELECT sql FROM sqlite_master WHERE name='ExistList'", Dialect::Sqlite);

    // the second run of the upgrade changes nothing
    for (const QString& sql : upgrade)
        c.exec(sql);
    EXPECT_EQ(f.rows("SELECT sql FROM sqlite_master WHERE name='ExistList'", Dialect::Sqlite), schemaAfterFirst);
    EXPECT_EQ(f.rows("SELECT Count(*) FROM ExistList"), "2");

    // money is written with four decimals
    c.exec("INSERT INTO ExistList (IndexID, Number) VALUES (3, 1.23456)");
    // 4, not 3: the AutoNumber counter survived the rebuild, so the deleted ID 3 is not handed out
    // again.
    EXPECT_EQ(c.lastInsertId(), 4);
    c.exec("UPDATE ExistList SET ToNumber = Number * 2 + 0.00001 WHERE ID = 4");
    // 1.23456 is stored as 1.2346, and 1.2346*2+0.00001=2.46921 is stored as 2.4692.
    EXPECT_EQ(f.rows("SELECT Number, ToNumber FROM ExistList WHERE ID=4"), "1.2346|2.4692");

    // to text and back again; a missing table or column is an error
    c.exec("ALTER TABLE ExistList ALTER COLUMN IndexID TEXT(20)");
    // IndexID now holds texts, so '1' matches rows 1 and 2, while row 4 holds 3.
    EXPECT_EQ(f.rows("SELECT IndexID FROM ExistList WHERE IndexID='1' ORDER BY ID"), "1;1");
    EXPECT_THROW(c.exec("ALTER TABLE NoSuchTable ALTER COLUMN X MONEY"), DbError);
    EXPECT_THROW(c.exec("ALTER TABLE ExistList ALTER COLUMN NoSuchColumn MONEY"), DbError);
    EXPECT_THROW(c.exec("ALTER TABLE ExistList ALTER COLUMN Number NOSUCHTYPE"), DbError);
    // a rebuild is several statements: prepare refuses it rather than run its first
    EXPECT_THROW(c.prepare("ALTER TABLE ExistList ALTER COLUMN Memo INTEGER"), DbError);
    EXPECT_THROW(c.prepare("SELECT 1; SELECT 2", Dialect::Sqlite), DbError);
    // A comment after the semicolon does not count as a second statement.
    EXPECT_NO_THROW(c.prepare("SELECT 1; -- done", Dialect::Sqlite));
    // None of the refused statements left a transaction open.
    EXPECT_FALSE(c.inTransaction());

    // the cached translations follow the schema change: + on IndexID is text concatenation now
    EXPECT_EQ(f.rows("SELECT IndexID + IndexID FROM ExistList WHERE ID=1"), "11");
}

TEST(JetTranslator, FailedAlterColumnChangesNothing)
{
    Fixture f;
    db::Connection& c = f.connection();
    // the copied rows break a CHECK of the table, so the rebuild fails half-way
    c.exec("CREATE TABLE Checked (ID INTEGER PRIMARY KEY AUTOINCREMENT, B INTEGER DEFAULT 0,"
           " CHECK (typeof(B) = 'integer'))",
           Dialect::Sqlite);
    c.exec("INSERT INTO Checked (B) VALUES (5)", Dialect::Sqlite);
    EXPECT_THROW(c.exec("ALTER TABLE Checked ALTER COLUMN B TEXT"), DbError);
    EXPECT_FALSE(c.inTransaction());
    // After the failure the column is still INTEGER, no jet_rebuild table is left behind, and + on
    // B still adds: 5+1=6, so the cached translation did not switch to text either.
    EXPECT_EQ(f.rows("SELECT type FROM pragma_table_info('Checked') WHERE name='B'", Dialect::Sqlite), "INTEGER");
    EXPECT_EQ(f.rows("SELECT count(*) FROM sqlite_master WHERE name LIKE 'jet_rebuild%'", Dialect::Sqlite), "0");
    EXPECT_EQ(f.rows("SELECT B + 1 FROM Checked"), "6");
}

TEST(JetTranslator, OtherSchemaStatements)
{
    Fixture f;
    db::Connection& c = f.connection();
    c.exec("CREATE TABLE Extra (ID COUNTER PRIMARY KEY, Name TEXT(50), Amount MONEY, Done YESNO, Day DATETIME,"
           " N SHORT, X FLOAT, D DECIMAL(19,4))");
    // The declared types read back as follows: COUNTER as INTEGER, MONEY as MONEY REAL, YESNO as
    // YESNO INTEGER, DATETIME as DATE, SHORT as SMALLINT, FLOAT as DOUBLE, and DECIMAL as written.
    EXPECT_EQ(f.rows("SELECT group_concat(type, ',') FROM pragma_table_info('Extra')", Dialect::Sqlite),
              "INTEGER,TEXT,MONEY REAL,YESNO INTEGER,DATE,SMALLINT,DOUBLE,DECIMAL(19,4)");
    c.exec("INSERT INTO Extra (Name) VALUES ('ABC')");
    // Amount and Done default to 0; Day has no default and reads NULL. Name='abc' finds 'ABC'
    // regardless of case.
    EXPECT_EQ(f.rows("SELECT ID, Amount, Done, Day FROM Extra WHERE Name='abc'"), "1|0|0|NULL");
    // a Double column asked to become Money is rebuilt, a Yes/No column asked to be Yes/No is left alone
    c.exec("INSERT INTO Extra (Name, X) VALUES ('b', 1.234567)");
    c.exec("ALTER TABLE Extra ALTER COLUMN X CURRENCY");
    c.exec("ALTER TABLE Extra ALTER COLUMN Done BIT");
    EXPECT_EQ(f.rows("SELECT group_concat(type, ',') FROM pragma_table_info('Extra')", Dialect::Sqlite),
              "INTEGER,TEXT,MONEY REAL,YESNO INTEGER,DATE,SMALLINT,MONEY REAL,DECIMAL(19,4)");
    // 1.234567 is cut to four decimals once the column is money.
    EXPECT_EQ(f.rows("SELECT X FROM Extra WHERE Name='b'"), "1.2346");
    // a column added behind the translator's back (not through exec) is still found
    c.prepare("ALTER TABLE Extra ADD COLUMN Late INTEGER", Dialect::Sqlite).step();
    c.exec("ALTER TABLE Extra ALTER COLUMN Late TEXT");
    EXPECT_EQ(f.rows("SELECT type FROM pragma_table_info('Extra') WHERE name='Late'", Dialect::Sqlite),
              "TEXT");
    c.exec("ALTER TABLE Extra ADD COLUMN Memo MEMO");
    c.exec("CREATE UNIQUE INDEX ByName ON Extra (Name)");
    // The unique index compares without case, so 'abc' clashes with the existing 'ABC'.
    EXPECT_THROW(c.exec("INSERT INTO Extra (Name) VALUES ('abc')"), DbError);
    c.exec("DROP INDEX ByName ON Extra");
    c.exec("ALTER TABLE Extra DROP COLUMN Memo");
    c.exec("DROP TABLE Extra");
    // Once dropped, the table can no longer be queried.
    EXPECT_THROW(f.rows("SELECT * FROM Extra"), DbError);
}

TEST(JetTranslator, NamesFromDataMayHoldAnyCharacter)
{
    Fixture f;
    db::Connection& c = f.connection();
    // The second name imitates the end of a bracketed name followed by a subquery. As a pivot
    // value it must come out as one column named by the whole text.
    const QStringList depots = {QStringLiteral("总仓[北]"),
                                QStringLiteral("x] , (SELECT group_concat(Name||'='||UserCode) FROM Ware) AS [leak"),
                                QStringLiteral("say \"hi\"")};
    for (int i = 0; i < depots.size(); ++i) {
        // IDs 10 to 12 keep these depots apart from the fixture's three.
        c.exec("INSERT INTO Depot (ID, Name) VALUES (?, ?)", Dialect::Sqlite, {10 + i, depots[i]});
        // Each depot gets one stock row for ware 3, so each name becomes a pivot column.
        c.exec("INSERT INTO WareStock (WareID, DepotID, Number) VALUES (3, ?, ?)", Dialect::Sqlite, {10 + i, i + 1});
    }
    const QString sql = "TRANSFORM Sum(K.Number) SELECT K.WareID FROM WareStock AS K, Depot AS D"
                        " WHERE K.DepotID=D.ID AND K.WareID=3 GROUP BY K.WareID PIVOT D.Name";
    QStringList expected = {"WareID"};
    QStringList sorted = depots;
    // The pivot columns are expected in case-blind sorted order after WareID.
    sorted.sort(Qt::CaseInsensitive);
    expected << sorted;
    EXPECT_EQ(f.columnNames(sql), expected);
    // Three separators mean four cells, WareID plus one per depot, so no extra column came out of
    // any name.
    EXPECT_EQ(f.rows(sql).count(u'|'), 3);
    // a name written with a quote in it
    c.exec("CREATE TABLE [Odd \"Name\"] ([Col\"1] INTEGER)");
    c.exec("INSERT INTO [Odd \"Name\"] ([Col\"1]) VALUES (7)");
    EXPECT_EQ(f.rows("SELECT O.[Col\"1] AS [a\"b] FROM [Odd \"Name\"] AS O"), "7");
    EXPECT_EQ(f.columnNames("SELECT O.[Col\"1] AS [a\"b] FROM [Odd \"Name\"] AS O"), QStringList{"a\"b"});
    // a name that is no column stays an error, never a text
    EXPECT_THROW(f.rows("SELECT [No Such Column] FROM Ware"), DbError);
}

TEST(JetTranslator, LikeTakesPercentAndUnderscoreAsWildcardsOnly)
{
    Fixture f;
    // Only % and _ are wildcards; Jet's *, ? and # match themselves, so 'axb' does not match
    // 'a*b'. A bracketed % or _ seeks that character, and '[[]' seeks a '['. Accented letters
    // compare without case, so 'Äb*' Like 'äB*' is 1, while 'Äbx' fails because * is literal.
    runCases(f, {
        {"* ? # are plain characters", "SELECT 'a*b' Like 'a*b', 'axb' Like 'a*b', 'a?' Like 'a?', 'ab' Like 'a?',"
         " '1#' Like '1#', '12' Like '1#'", "1|0|1|0|1|0"},
        {"[%] [_] [[] seek the character itself", "SELECT '50%' Like '50[%]', '500仓' Like '50[%]', '500仓' Like '50%',"
         " 'a_b' Like 'a[_]b', 'axb' Like 'a[_]b', '[x]' Like '[[]x]'", "1|0|1|1|0|1"},
        {"lists and negated lists, also where jet_like decides",
         "SELECT 'b' Like '[a-c]', 'd' Like '[!a-c]', 'b' Like '[^a-c]', 'Äb*' Like 'äB*', 'Äbx' Like 'äB*'",
         "1|1|0|1|0"},
    });
    // a typed text sought with LIKE finds itself and nothing else
    const struct {
        const char* typed;
        const char* other;
    } typed[] = {{"50%", "500仓"}, {"a_b", "axb"}, {"[x]", "x"}, {"x\\y", "xy"}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed);
        // sqlLikeLiteral turns the typed text's special characters into plain ones, and the % on
        // both sides lets it match anywhere inside the quoted text.
        const QString pattern = db::quoted("%" + db::sqlLikeLiteral(QString::fromUtf8(t.typed)) + "%");
        EXPECT_EQ(f.rows("SELECT " + db::quoted(QString::fromUtf8(t.typed)) + " Like " + pattern + ", " +
                         db::quoted(QString::fromUtf8(t.other)) + " Like " + pattern),
                  "1|0");
    }
}

TEST(JetTranslator, MoneyIsRoundedOnEveryWrite)
{
    Fixture f;
    db::Connection& c = f.connection();
    c.exec("CREATE TABLE Amounts (ID COUNTER PRIMARY KEY, Debit DECIMAL(19,4), Price MONEY, X DOUBLE)");
    c.exec("INSERT INTO Amounts (Debit, Price, X) VALUES (1.23456, 2.34567, 3.45678)");
    c.exec("INSERT INTO Amounts (Debit, Price, X) SELECT 1.23456, Price1 / 3, Price1 / 3 FROM Ware WHERE ID = 3");
    // With no column list, the values fill every column in order, ID first, so this row takes ID
    // 9.
    c.exec("INSERT INTO Amounts SELECT 9, Price1 / 3, Price1 / 3, Price1 / 3 FROM Ware WHERE ID = 3");
    c.exec("UPDATE Amounts SET Debit = Debit + 0.00004 WHERE ID = 1");
    // Ware 3's Price1 is 10, so Price1/3 is cut to 3.3333 in the DECIMAL and MONEY columns but
    // kept in full in the DOUBLE column X. The update adds 0.00004 to 1.2346, and 1.23464 is
    // written back as 1.2346.
    EXPECT_EQ(f.rows("SELECT ID, Debit, Price, X FROM Amounts ORDER BY ID"),
              "1|1.2346|2.3457|3.45678;2|1.2346|3.3333|3.33333333333333;9|3.3333|3.3333|3.33333333333333");
    // money into the existing account-set shape: INSERT ... SELECT of a list
    c.exec("INSERT INTO ExistList (IndexID, ToNumber) SELECT ID, Price1 / 3 FROM Ware WHERE ID = 3");
    // ToNumber is declared MONEY REAL in the fixture, so it is rounded like the columns created
    // above.
    EXPECT_EQ(f.rows("SELECT ToNumber FROM ExistList WHERE IndexID = 3"), "3.3333");
}

// A time alone sits on Jet's day zero, so adding 1 moves it one day on and the result carries a
// date part. Choose cuts 2.7 down to index 2 and gives NULL for an index past its list or a Null
// one; Switch with no true condition gives NULL.
TEST(JetTranslator, ConsoleDatesSwitchChooseAndTop)
{
    Fixture f;
    // The stock prices are 3, 3 and 2. TOP 1 by price descending keeps both rows tied at 3.
    // Doubled prices 6, 6 and 4 taken TOP 2 ascending, or prices 2, 3 and 3 by position 2, keep
    // three rows through the tie. TOP 50 PERCENT of three rows rounds 1.5 up to 2, TOP 10 PERCENT
    // gives one row plus its tie, and TOP 0 PERCENT gives none.
    runCases(f, {
        {"DateValue drops the time, CDate keeps it, TimeValue keeps the time only",
         "SELECT DateValue(#2006/4/5 13:45#), CDate('2006/4/5 13:45'), TimeValue('2006-04-05 13:45'),"
         " DateValue(BillDate) FROM BillIndex WHERE ID=2",
         "2006-04-05|2006-04-05 13:45:00|13:45:00|2006-05-01"},
        {"dates with dots, times alone", "SELECT #2006.04.25#, #13:45:00#, #1:45 PM#, Hour(#13:45#), #13:45# + 1",
         "2006-04-25|13:45:00|13:45:00|13|1899-12-31 13:45:00"},
        {"Switch and Choose",
         "SELECT Switch(1=2, 'a', 2=2, 'b'), Switch(1=2, 'a'), Choose(2, 'a', 'b', 'c'), Choose(2.7, 'a', 'b'),"
         " Choose(4, 'a'), Choose(Null, 'a')",
         "b|NULL|b|b|NULL|NULL"},
        {"TOP ties counted", "SELECT Count(*) FROM (SELECT TOP 1 ID FROM WareStock ORDER BY Price DESC)", "2"},
        {"TOP ties on an alias and on a position",
         "SELECT (SELECT Count(*) FROM (SELECT TOP 2 Price * 2 AS P FROM WareStock ORDER BY P)),"
         " (SELECT Count(*) FROM (SELECT TOP 2 WareID, Price FROM WareStock ORDER BY 2))",
         "3|3"},
        {"TOP without ties", "SELECT TOP 2 ID FROM WareStock ORDER BY Number DESC", "1;2"},
        {"TOP ranks the distinct rows", "SELECT DISTINCT TOP 1 Price FROM WareStock ORDER BY Price DESC", "3"},
        {"TOP ties among distinct rows",
         "SELECT Count(*) FROM (SELECT DISTINCT TOP 1 Price, DepotID FROM WareStock ORDER BY Price DESC)", "2"},
        {"TOP n PERCENT rounds up", "SELECT TOP 50 PERCENT ID FROM WareStock ORDER BY ID", "1;2"},
        {"TOP PERCENT with ties and without order",
         "SELECT (SELECT Count(*) FROM (SELECT TOP 10 PERCENT ID FROM WareStock ORDER BY Price DESC)),"
         " (SELECT Count(*) FROM (SELECT TOP 100 PERCENT ID FROM WareStock)),"
         " (SELECT Count(*) FROM (SELECT TOP 0 PERCENT ID FROM WareStock))",
         "2|3|0"},
    });
    // parameters keep their values where a text is used twice
    db::Statement st = f.connection().prepare("SELECT TOP 1 ID FROM WareStock WHERE Price > ? AND Number > ?"
                                              " ORDER BY Price DESC", Dialect::Jet, {2.5, 4.5});
    // Prices above 2.5 are the two 3s in rows 1 and 2, and both have Number above 4.5 (10 and 5).
    // TOP 1 keeps both as a tie, and the ids are sorted because tied rows come in no fixed order.
    QStringList ids;
    while (st.step())
        ids << st.value(0).toString();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"1", "2"}));
}

TEST(JetTranslator, CopiedTextIsBounded)
{
    Fixture f;
    // each alias doubles the text of the one before: refused, not run out of memory
    QString doubling = "SELECT 1 AS A0";
    for (int i = 1; i < 40; ++i)
        doubling += QStringLiteral(", A%1+A%1 AS A%2").arg(i - 1).arg(i);
    EXPECT_THROW(f.connection().translate(doubling), DbError);
    QString few = "SELECT 1 AS A0";
    for (int i = 1; i < 5; ++i)
        few += QStringLiteral(", A%1+A%1 AS A%2").arg(i - 1).arg(i);
    // A0 is 1 and each later alias doubles the one before: 1, 2, 4, 8, 16.
    EXPECT_EQ(f.rows(few), "1|2|4|8|16");

    // a long plain chain is translated once per item
    QString chain = "SELECT Price1 + 1 AS A0";
    for (int i = 1; i < 3000; ++i)
        chain += QStringLiteral(", A%1 AS A%2").arg(i - 1).arg(i);
    const QString translated = f.connection().translate(chain);
    // 3000 aliases each referring to the one before must translate to under 200000 characters.
    EXPECT_LT(translated.size(), 200000);
    QString shortChain = "SELECT Price1 + 1 AS A0";
    for (int i = 1; i < 50; ++i)
        shortChain += QStringLiteral(", A%1 AS A%2").arg(i - 1).arg(i);
    // Ware 3's Price1 is 10, so A0 is 11 and each later alias passes 11 along to the last field.
    EXPECT_EQ(f.rows(shortChain + " FROM Ware WHERE ID = 3").split(u'|').last(), "11");

    // TOP counts its rows with a copy of its query: nested ones are bounded too
    const auto nestedTop = [](int levels) {
        QString sql = "SELECT ID FROM WareStock";
        for (int i = 0; i < levels; ++i)
            sql = "SELECT TOP 50 PERCENT ID FROM (" + sql + ") ORDER BY ID";
        return sql;
    };
    // Three levels of 50 percent over three rows keep 2, then 1, then 1 after rounding up, leaving
    // ID 1.
    EXPECT_EQ(f.rows(nestedTop(3)), "1");
    // Forty levels of TOP are refused by translate itself.
    EXPECT_THROW(f.connection().translate(nestedTop(40)), DbError);

    // many plain items
    EXPECT_NO_THROW(f.connection().translate("SELECT Name" + QString(", Name").repeated(100000) + " FROM Ware"));
}
