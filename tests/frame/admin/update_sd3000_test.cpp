// The importer window: its messages and a real import from a Firebird file.
#include "../core/import/firebird_file.h"
#include "admin_fixture.h"
#include "frame/admin/update_sd3000.h"
#include "platform/ui/cell_editors.h"

#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QTabWidget>

namespace {

class Importer : public AdminFixture {
protected:
    // Shows the window on the page, lets the script fill it and presses 确 定.
    void importOn(int page, std::function<void(TfrmUpdateSD3000&)> fill)
    {
        // fill is captured by reference, which holds because the step runs inside ShowUpdateSD3000
        // during this call.
        step = [&](QDialog& d) {
            auto& form = static_cast<TfrmUpdateSD3000&>(d);
            form.PageControl->setCurrentIndex(page);
            fill(form);
            ui::clickButton(&d, QStringLiteral("确 定"));
        };
        ShowUpdateSD3000();
    }
};

TEST_F(Importer, SD3000MessagesAndARealImport)
{
    // 4096 bytes of 'x' give a file that exists but is no database, so the failure is at
    // connection time, not file-not-found.
    QFile foreign(folder.file("NotFirebird.GDB"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(4096, 'x'));
    foreign.close();
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {"  ", "请输入数据库路径！"},
        {folder.file("Missing.GDB"), "数据库路径不正确，系统找不到指定的文件！"},
        {foreign.fileName(), "连接数据库出错，请输入正确的速达数据库文件！"},
    };
    // The cases are a path of only spaces (so the path is trimmed before the check), a missing
    // file, and the non-database file. Each one gives a single message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        texts.clear();
        importOn(0, [&](TfrmUpdateSD3000& f) { f.edtSDData->setText(c.path); });
        EXPECT_EQ(texts, QStringList{c.message});
    }

    const QString fdb = folder.file("SD3000.FDB");
    // makeSD3000 builds a real Firebird file. Importing it gives three Unit rows and a Depot named
    // 总仓.
    fbtest::makeSD3000(fdb);
    texts.clear();
    importOn(0, [&](TfrmUpdateSD3000& f) { f.edtSDData->setText(fdb); });
    EXPECT_EQ(texts, QStringList{"导入数据成功！"});
    EXPECT_EQ(accountValue("SELECT count(*) FROM Unit").toInt(), 3);
    EXPECT_EQ(accountValue("SELECT Name FROM Depot").toString(), "总仓");

    // Without the supplier table nothing is imported and the table is named.
    const QString partial = folder.file("Partial.FDB");
    fbtest::makeSD3000(partial, false);
    texts.clear();
    importOn(0, [&](TfrmUpdateSD3000& f) { f.edtSDData->setText(partial); });
    EXPECT_EQ(texts, QStringList{"导入数据失败，没有导入任何数据。不能读取以下数据表：VENDOR"});
    // Unit still has three rows, so the failed import added nothing, not even duplicates.
    EXPECT_EQ(accountValue("SELECT count(*) FROM Unit").toInt(), 3);
}

TEST_F(Importer, OtherPagesAndSQLServerConnectionErrors)
{
    // Page 1 with no file chosen asks for the right database file.
    importOn(1, [](TfrmUpdateSD3000&) {});
    EXPECT_EQ(texts, QStringList{"请选择正确的用友财务UFERP-M8系列的数据库文件！"});

    // No database chosen: nothing happens.
    texts.clear();
    importOn(2, [](TfrmUpdateSD3000&) {});
    EXPECT_TRUE(texts.isEmpty());

    texts.clear();
    // The defaults are LocalHost and sa, and a blank login name falls back to sa. Connecting fails
    // and leaves the database list empty, and an empty database choice then asks for a connection
    // first.
    importOn(2, [](TfrmUpdateSD3000& f) {
        EXPECT_EQ(f.ServerName(), "LocalHost");
        EXPECT_EQ(f.LoginName(), "sa");
        f.edtServeName->setText(" 127.0.0.1 ");
        f.edtLoginName->setText("  ");
        EXPECT_EQ(f.LoginName(), "sa");
        f.bbLinkServer->click();
        EXPECT_EQ(f.cbxSQLDB->count(), 0);
        f.cbxSQLDB->addItem("");
        f.cbxSQLDB->setCurrentIndex(0);
    });
    EXPECT_EQ(texts, (QStringList{"连接SQLServer数据库出错，请重新输入服务器名、用户名、密码！", "请先连接SQLServer数据库！"}));

    texts.clear();
    // Naming a database does not help while the server connection fails.
    importOn(2, [](TfrmUpdateSD3000& f) {
        f.edtServeName->setText("127.0.0.1");
        f.cbxSQLDB->addItem("AIS20060101");
        f.cbxSQLDB->setCurrentIndex(0);
    });
    EXPECT_EQ(texts, QStringList{"连接SQLServer数据库出错，请重新输入服务器名、用户名、密码！"});
}

}  // namespace
