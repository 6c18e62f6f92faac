// A list window built the way every list and report window is built: a banded
// grid with money columns and a footer, and a tree list beside it, over the
// goods of an account set. The window is captured as a picture (a test
// artifact under the build folder, not compared) and exported to an Excel
// workbook that xlrd reads back cell for cell.

#include "frame/base/col_setup.h"
#include "frame/base/grid_services.h"
#include "frame/base/list_form.h"
#include "frame/base/window_fixture.h"

#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/grid_footer.h"
#include "platform/ui/modal_runner.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSplitter>
#include <QTemporaryDir>

namespace {

// Builds its whole window in the constructor, including opening the data set, so the Ware rows
// must exist before it is created. A splitter on the form panel holds the tree list on the left
// and the banded grid on the right, both fed by one DataSetSource over that data set.
class TfrmGoodsList : public TfrmListForm {
public:
    TfrmGoodsList(db::Connection& account)
    {
        setWindowTitle(QStringLiteral("商品明细"));
        resize(1000, 480);
        set = std::make_unique<db::DataSet>(account);
        set->open(QStringLiteral("SELECT ID, TreeParent, UserCode, Name, Sort, Unit, Model, Spec, Pos_Purch, "
                                 "Pos_Price, Up_Limit, Down_Limit FROM Ware ORDER BY UserCode"));
        source = new ui::DataSetSource(set.get(), this);

        auto* splitter = new QSplitter(pnlForm);
        tree = new ui::DataTreeList(splitter);
        tree->setObjectName(QStringLiteral("tlMain"));
        grid = new ui::DataGrid(splitter);
        grid->setObjectName(QStringLiteral("gridMain"));
        auto* layout = new QHBoxLayout(pnlForm);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(splitter);

        // Four comma lists aligned by position: fields, captions, widths, and a list with "$" at
        // the two price columns and positions elsewhere.
        SetGridColumns(grid, QStringLiteral("ID,UserCode,Name,Sort,Unit,Model,Spec,Pos_Purch,Pos_Price,Up_Limit,Down_Limit"),
                       QStringLiteral("ID,商品编号,商品名称,商品分类,计量单位,型号,规格,参考进价,参考售价,库存上限,库存下限"),
                       QStringLiteral("30,70,110,70,60,60,60,70,70,70,70"), QStringLiteral("1,2,3,4,5,6,7,$,$,10,11"));
        // Column counts per band, 7 + 2 + 2 = 11, one band per column: ID through Spec under the
        // blank caption, the two prices, then the two stock limits.
        SetGridBands(grid, QStringLiteral("　,商品价格,库存报警"), QStringLiteral("7,2,2"));
        // The test reads cell 2 (Name) as the total caption and cell 8 (Pos_Price) as 18.8 + 3.5 +
        // 1.5 + 4.25 = 28.05; the category rows have no price. Footer cells count the hidden ID
        // column.
        SetGridFooter(grid, QStringLiteral("Name,Pos_Purch,Pos_Price"));
        grid->columns()->at(0)->setVisible(false);
        grid->setRuledEmptyRows(ListFullGrid);
        grid->setSource(source);
        ShowColSetupForm(windowTitle(), grid, 1);

        SetTreeColumns(tree, QStringLiteral("ID,Name,Pos_Price"), QStringLiteral("ID,商品名称,参考售价"),
                       QStringLiteral("30,140,70"), QStringLiteral("1,2,$"));
        tree->columns()->at(0)->setVisible(false);
        // Counts the tree's nodes: 2 categories and 4 goods give 6, shown in place of the 0 in the
        // format.
        tree->columns()->at(1)->setSummaryType(ui::SummaryType::Count);
        tree->columns()->at(1)->setSummaryFormat(QStringLiteral("记录条数: 0"));
        SetFooterType(tree, QStringLiteral("Pos_Price"), 1);
        tree->setSource(source);
        // 260 + 740 matches the window's width of 1000.
        splitter->setSizes({260, 740});

        for (QAction* item : {bbFind, bbFilter, bbSetCol, bbRefresh, bbPrint, bbExit})
            LinkItem(item);
    }

    std::unique_ptr<db::DataSet> set;
    ui::DataSetSource* source = nullptr;
    ui::DataGrid* grid = nullptr;
    ui::DataTreeList* tree = nullptr;
};

// Inserts two categories with fixed IDs 1 and 2 under parent -1, then four goods whose TreeParent
// points at them; the goods' IDs are left to the database. Parent, prices and upper limit are
// converted from text to numbers before binding.
void addGoodsTree(db::Connection& account)
{
    account.exec(QStringLiteral("INSERT INTO Ware (ID, TreeParent, UserCode, Name, Sort) VALUES (1, -1, 'A', '水果', '类')"),
                 db::Dialect::Sqlite);
    account.exec(QStringLiteral("INSERT INTO Ware (ID, TreeParent, UserCode, Name, Sort) VALUES (2, -1, 'B', '饮料', '类')"),
                 db::Dialect::Sqlite);
    // Columns: parent ID, code, name, unit, purchase price, sale price, upper limit.
    const char* rows[][7] = {
        {"1", "A01", "红富士苹果", "箱", "12.5", "18.8", "100"},
        {"1", "A02", "香蕉", "斤", "2.25", "3.5", "50"},
        {"2", "B01", "矿泉水", "瓶", "0.8", "1.5", "200"},
        {"2", "B02", "Apple Juice", "瓶", "3", "4.25", "80"},
    };
    for (auto& r : rows)
        account.exec(QStringLiteral("INSERT INTO Ware (TreeParent, UserCode, Name, Unit, Pos_Purch, Pos_Price, Up_Limit, "
                                    "Sort) VALUES (?, ?, ?, ?, ?, ?, ?, '商品')"),
                     db::Dialect::Sqlite,
                     {QString::fromUtf8(r[0]).toInt(), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                      QString::fromUtf8(r[3]), QString::fromUtf8(r[4]).toDouble(), QString::fromUtf8(r[5]).toDouble(),
                      QString::fromUtf8(r[6]).toDouble()});
}

// The cells of the first sheet as xlrd reads them, one JSON array per row.
QJsonArray readWorkbook(const QString& path)
{
    // The system's Python, where the Debian package puts xlrd.
    const QString program = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
    QProcess python;
    python.start(program,
                 {QStringLiteral("-c"),
                  QStringLiteral("import json,sys,xlrd\n"
                                 "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "print(json.dumps([s.row_values(r) for r in range(s.nrows)]))\n"),
                  path});
    // Waits up to 60 seconds. On failure stdout is empty, so the returned array is empty and the
    // size check in the test fails.
    python.waitForFinished(60000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

}  // namespace

using ListWindowDemo = WindowFixture;

TEST_F(ListWindowDemo, BandedGridFooterAndTreeListCapturedAndExported)
{
    // Must run before the window is constructed, because the window opens its data set in the
    // constructor.
    addGoodsTree(data->ADOConnet);
    QTemporaryDir exportDir;
    QString proposed;
    // The handler runs for every modal dialog: the goods window itself, and the file dialog that
    // opens during the export inside it.
    ui::ModalDriver runner([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            proposed = files->selectedFiles().value(0);
            // Records the offered name, then redirects the export into the temporary folder under
            // the same base name; the workbook is read back with .xls added.
            files->selectFile(exportDir.filePath(QStringLiteral("商品明细")));
            QMetaObject::invokeMethod(files, "accept");
            return;
        }
        // Any dialog other than the file dialog is the goods window shown by runModal.
        auto& form = static_cast<TfrmGoodsList&>(dialog);
        // Expanded first, so the footer is read and the picture is taken with every node open.
        form.tree->expandAll();
        EXPECT_EQ(form.grid->footer()->cellText(2), QStringLiteral("合  计"));
        EXPECT_EQ(form.grid->footer()->cellText(8), QStringLiteral("28.05"));
        EXPECT_EQ(form.tree->footer()->cellText(1), QStringLiteral("记录条数: 6"));
        const QString folder = QDir::currentPath() + QStringLiteral("/artifacts");
        QDir().mkpath(folder);
        const QImage shot = form.grab().toImage();
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/list_window.png")));
        // The window was resized to 1000 wide.
        EXPECT_GT(shot.width(), 900);
        // Opens the file dialog handled above, nested inside this handler.
        ExportGridToExcel(form.FormCaption, form.grid);

        const QList<QVariantList> expected = form.grid->exportRows();
        const QJsonArray sheet = readWorkbook(exportDir.filePath(QStringLiteral("商品明细.xls")));
        ASSERT_EQ(sheet.size(), expected.size());
        // The first row holds captions and starts with UserCode's caption, because the hidden ID
        // is not exported.
        EXPECT_EQ(sheet[0].toArray()[0].toString(), QStringLiteral("商品编号"));
        for (int r = 0; r < expected.size(); ++r) {
            const QJsonArray row = sheet[r].toArray();
            ASSERT_EQ(row.size(), expected[r].size()) << r;
            for (int c = 0; c < row.size(); ++c) {
                const QVariant want = expected[r][c];
                // Numeric cells are compared as doubles, since xlrd reads them as floats; other
                // cells are compared as text.
                if (want.typeId() == QMetaType::Double || want.typeId() == QMetaType::Int
                    || want.typeId() == QMetaType::LongLong)
                    EXPECT_DOUBLE_EQ(row[c].toDouble(), want.toDouble()) << r << ',' << c;
                else
                    EXPECT_EQ(row[c].toString(), want.toString()) << r << ',' << c;
            }
        }
        // Closes the window so runModal returns.
        form.bbExit->trigger();
    });
    TfrmGoodsList form(data->ADOConnet);
    ui::runModal(&form);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("商品明细.xls")));
}
