// The SQL console: what runs, the grid it fills, and the DIY reports it keeps.
#include "admin_fixture.h"
#include "charset/chinese_convert.h"
#include "frame/core/interface_state.h"
#include "frame/admin/sql_execute_form.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/grid_column.h"
#include "support/other_program.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <sqlite3.h>

namespace {

// Each test starts from the goods rows that addGoods puts in the account set, and console() drives
// the SQL window and any list dialog it opens through the fixture's shared step hook.
class SQLConsole : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // The later checks expect four Ware rows, both in the grid and in the direct count, and
        // that depends on the rows added here.
        addGoods(data->ADOConnet);
    }
    // Runs the console with the script; the list dialog picks listChoice.
    void console(std::function<void(TfrmSQLExecuteForm&)> script)
    {
        // The step lambda holds script by reference, so it may only run while console() is still
        // on the stack. That is during ShowSQLExecuteForm below, which shows the window modally.
        step = [&](QDialog& d) {
            // The one hook sees every dialog. The console window runs the script and returns; any
            // other dialog is treated as the list of saved reports.
            if (auto* form = qobject_cast<TfrmSQLExecuteForm*>(&d)) {
                script(*form);
                return;
            }
            // The list of saved reports (a list box or an icon list): pick the row named listChoice.
            for (const char* name : {"ListBox", "ListView"}) {
                // Both possible list names are tried, and a missing or hidden list is skipped, so
                // only the view the dialog actually shows is read.
                auto* list = d.findChild<QListWidget*>(QLatin1String(name));
                if (!list || !list->isVisible())
                    continue;
                for (int i = 0; i < list->count(); ++i)
                    offered << list->item(i)->text().trimmed();
                const auto found = list->findItems(listChoice, Qt::MatchExactly);
                // When no row matches listChoice exactly, the current item stays as it was and 确
                // 定 is still pressed.
                if (!found.isEmpty())
                    list->setCurrentItem(found.first());
            }
            ui::clickButton(&d, QStringLiteral("确  定"));
        };
        ShowSQLExecuteForm();
    }
    static QStringList captions(TfrmSQLExecuteForm& f)
    {
        QStringList out;
        // Only visible columns are read, in their order, so the result is the captions a user sees
        // in the grid.
        for (const ui::GridColumn* c : f.MainGrid->columns()->visibleColumns())
            out << c->caption();
        return out;
    }
    // Saved DIY reports are rows of SQLExecute in the account set, so this counts them.
    int reports() { return accountValue("SELECT count(*) FROM SQLExecute").toInt(); }

    QString listChoice;
    QStringList offered;
};

TEST_F(SQLConsole, RunsOnlyUpperCaseReadOnlyQueries)
{
    // Passing -1 to sqlite3_limit reads the length limit without changing it. The value is
    // compared again at the end to show the console's bound does not stay on the connection.
    const int lengthLimit = sqlite3_limit(data->ADOConnet.handle(), SQLITE_LIMIT_LENGTH, -1);
    console([&](TfrmSQLExecuteForm& f) {
        EXPECT_EQ(f.windowTitle(), "万能查询-SQL执行器");
        EXPECT_FALSE(f.bbSave->isEnabled());
        EXPECT_FALSE(f.bbBrowse->isEnabled());
        EXPECT_FALSE(f.bbDel->isEnabled());
        const struct {
            const char* sql;
            const char* message;
        } cases[] = {
            {"select * from Ware", "请输入正确的SQL语句，DIY报表只能执行查询SQL语句！"},
            {"DELETE FROM Ware WHERE ID IN (SELECT ID FROM Ware)", "请输入正确的SQL语句，DIY报表只能执行查询SQL语句！"},
            {"SELECT * FROM Ware; DELETE FROM Ware", "请输入正确的SQL语句，DIY报表只能执行查询SQL语句！"},
            {"SELECT * FROM NoSuchTable", "SQL执行出错，请输入正确的SQL语句！"},
            // what one query may build is bounded
            {"SELECT Replace(Space(1000000), ' ', Space(101)) AS Big",
             "SQL执行出错：查询中的一个值超过了 100 MB，请缩小查询的范围！"},
            {"SELECT Replace(Space(1000000), ' ', Space(60)) & Replace(Space(1000000), ' ', Space(60)) AS Long",
             "SQL执行出错：查询中的一个值超过了 100 MB，请缩小查询的范围！"},
        };
        // In the two bound cases, Space(1000000) with each space replaced by Space(101) builds
        // 101,000,000 characters, over 100 MB. In the second, each half builds 60,000,000
        // characters and & joins them into 120,000,000.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.sql);
            // Messages are cleared per case so each case is checked against its own single
            // message.
            texts.clear();
            f.memSQL->setPlainText(QString::fromUtf8(c.sql));
            f.bbExecute->trigger();
            EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.message)});
            EXPECT_FALSE(f.bbSave->isEnabled());
        }
        texts.clear();
        // A valid upper-case query gives no message, column captions equal to the field names,
        // four rows, and enabled 保存 and 浏览.
        f.memSQL->setPlainText("SELECT UserCode, Name FROM Ware ORDER BY UserCode");
        f.bbExecute->trigger();
        EXPECT_TRUE(texts.isEmpty());
        EXPECT_EQ(captions(f), (QStringList{"UserCode", "Name"}));
        EXPECT_EQ(f.dSetQuery->recordCount(), 4);
        EXPECT_TRUE(f.bbSave->isEnabled());
        EXPECT_TRUE(f.bbBrowse->isEnabled());

        // The comma-separated names in edtFieldS replace the field names as captions, in order, on
        // the next run.
        f.edtFieldS->setText("编号,名称");
        f.bbExecute->trigger();
        EXPECT_EQ(captions(f), (QStringList{"编号", "名称"}));

        // bbBrowse toggles. In browse mode its text becomes 编辑, execution is disabled and printing
        // enabled, and a second trigger turns execution back on.
        f.bbBrowse->trigger();
        EXPECT_EQ(f.bbBrowse->text(), "编辑");
        EXPECT_FALSE(f.bbExecute->isEnabled());
        EXPECT_TRUE(f.bbPrint->isEnabled());
        f.bbBrowse->trigger();
        EXPECT_TRUE(f.bbExecute->isEnabled());

        // Editing the text asks for a new run before saving.
        f.memSQL->appendPlainText(" ");
        EXPECT_FALSE(f.bbSave->isEnabled());
    });
    // Ware still has four rows after every case, so none of the refused DELETE statements ran.
    EXPECT_EQ(accountValue("SELECT count(*) FROM Ware").toInt(), 4);
    // The bound is the console's: the account set's other work keeps SQLite's own.
    EXPECT_EQ(sqlite3_limit(data->ADOConnet.handle(), SQLITE_LIMIT_LENGTH, -1), lengthLimit);
}

TEST_F(SQLConsole, SavesOverwritesSelectsAndDeletesReportsWithQuotes)
{
    // The title holds both quote kinds and the SQL an escaped quote ('it''s'), so saving, listing,
    // selecting and deleting must all carry them as data.
    const QString title = "O'Neil \"月报\"";
    const QString sql = "SELECT Name FROM Ware WHERE Name<>'it''s'";
    console([&](TfrmSQLExecuteForm& f) {
        f.memSQL->setPlainText(sql);
        f.bbExecute->trigger();
        // Saving before a caption is entered is refused with a prompt for the window title.
        f.bbSave->trigger();
        EXPECT_EQ(texts, QStringList{"请输入窗口标题"});
        f.edtCaption->setText("月/日\\报");
        EXPECT_EQ(f.windowTitle(), "月/日\\报");
        EXPECT_EQ(f.FormCaption, "月_日_报");
        f.edtCaption->setText(title);
        EXPECT_EQ(f.windowTitle(), title);
        f.edtFieldS->setText("名称");
        f.edtSumField->setText("Name");
        texts.clear();
        f.bbSave->trigger();
        EXPECT_EQ(texts, QStringList{"已成功保存DIY报表，下次你可以通过窗口标题真接选择此报表！"});
        EXPECT_TRUE(f.bbDel->isEnabled());

        // Overwriting asks; Cancel keeps the old report.
        f.memSQL->setPlainText("SELECT UserCode FROM Ware");
        f.bbExecute->trigger();
        // answer decides how the next message box is answered; IdCancel declines the overwrite.
        answer = ui::msg::IdCancel;
        texts.clear();
        f.bbSave->trigger();
        EXPECT_EQ(texts, QStringList{"已存在相同名称的DIY报表，是否覆盖？"});
    });
    // With the overwrite cancelled, the one stored row keeps the first SQL text.
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(accountValue("SELECT SQLText FROM SQLExecute").toString(), sql);

    // The second run answers OK to the delete confirmation and has the list dialog pick the report
    // by its quoted title.
    answer = ui::msg::IdOk;
    listChoice = title;
    console([&](TfrmSQLExecuteForm& f) {
        // bbSelect opens the list dialog handled in console(). The chosen report fills the
        // caption, sum field and SQL, and runs the query with the stored captions.
        f.bbSelect->trigger();
        EXPECT_EQ(f.edtCaption->text(), title);
        EXPECT_EQ(f.edtSumField->text(), "Name");
        EXPECT_EQ(f.memSQL->toPlainText(), sql);
        EXPECT_EQ(captions(f), QStringList{"名称"});
        EXPECT_EQ(f.dSetQuery->recordCount(), 4);
        EXPECT_TRUE(f.bbDel->isEnabled());
        texts.clear();
        // The confirmation names the report in brackets. After it, the SQL text and grid columns
        // are cleared and 保存 and 删除 are disabled.
        f.bbDel->trigger();
        EXPECT_EQ(texts, QStringList{"DIY报表[" + title + "]保存在数据库中，你确定要从数据库中删除它？"});
        EXPECT_EQ(f.memSQL->toPlainText(), "");
        EXPECT_EQ(f.MainGrid->columns()->count(), 0);
        EXPECT_FALSE(f.bbSave->isEnabled());
        EXPECT_FALSE(f.bbDel->isEnabled());
    });
    // The list offered exactly the one saved title, quotes intact.
    EXPECT_EQ(offered, QStringList{title});
    EXPECT_EQ(reports(), 0);
}

TEST_F(SQLConsole, TableListAndFieldDrops)
{
    console([&](TfrmSQLExecuteForm& f) {
        // The table list has 15 entries, each shown as a Chinese name with the table name in
        // parentheses.
        ASSERT_EQ(f.listTable.size(), 15);
        EXPECT_EQ(f.listTableName->item(3)->text(), "仓库(Depot)");
        f.listTableName->setCurrentRow(3);
        EXPECT_TRUE(f.ListField->count() > 0);
        EXPECT_EQ(f.ListField->item(0)->text(), "ID");
        // Double-clicking the selected table writes a SELECT * for its table name into the SQL
        // text.
        f.listTableNameDblClick();
        EXPECT_EQ(f.memSQL->toPlainText(), "SELECT * FROM Depot");
        // DropField appends the field with a comma when the target already holds text. The SQL
        // text gets ",Name", and the empty sum field gets "Number" and then ",Total".
        f.DropField(f.memSQL, "Name");
        EXPECT_EQ(f.memSQL->toPlainText(), "SELECT * FROM Depot,Name");
        f.DropField(f.edtSumField, "Number");
        f.DropField(f.edtSumField, "Total");
        EXPECT_EQ(f.edtSumField->text(), "Number,Total");
    });
}

}  // namespace

namespace {

// Deleting a DIY report while another program writes to the set says the set
// is busy; in the traditional interface in traditional words, with the set's
// path (simplified characters) as it is. The report stays.
TEST_F(SQLConsole, ATraditionalBusyMessageKeepsThePathAsItIs)
{
    // The new set's path contains characters that ToTraditional changes, which the next line
    // asserts, so a converted path would show in the message.
    data->ADOConnet.open(folder.newAccountSet("Data/旧店.RDB"));
    const QString path = data->ADOConnet.path();
    ASSERT_NE(ToTraditional(path), path);
    data->ADOConnet.exec("INSERT INTO SQLExecute (Name, SQLText) VALUES ('月报', 'SELECT Name FROM Ware')",
                         db::Dialect::Sqlite);
    // Big5Mode = 1 switches the messages to traditional characters.
    Big5Mode = 1;  // restored with the frame's state
    listChoice = "月报";
    console([&](TfrmSQLExecuteForm& f) {
        f.bbSelect->trigger();
        // The writer prints "locked" once it holds its write, so the delete below meets a busy
        // set.
        testsupport::OtherProgram writer({"write", path, "5000"});
        ASSERT_EQ(writer.line(), "locked");
        texts.clear();
        f.bbDel->trigger();
        // The first message is the delete confirmation and the second is the busy message.
        ASSERT_EQ(texts.size(), 2);
        // Only the fixed parts of the message are converted, and the path is inserted unchanged
        // between them.
        EXPECT_EQ(texts[1], ToTraditional("数据库文件") + path + ToTraditional("正在被其他程序使用，请稍后再试！"));
        // Reading the writer's next line waits until it reports ready, so its write has ended
        // before the window closes.
        EXPECT_EQ(writer.line(), "ready");
    });
    // The refused delete leaves the report row in place.
    EXPECT_EQ(reports(), 1);
}

}  // namespace
