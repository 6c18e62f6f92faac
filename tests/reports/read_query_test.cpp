// The report window applying catalogue entries: the date prompt, layout,
// drill-down, warehouse, display kind, grouping, editing and the log.
#include "read_query_fixture.h"

#include "frame/core/chart_setup.h"
#include "frame/core/text_convert.h"
#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "frame/base/date_form.h"
#include "frame/base/dispatch.h"
#include "frame/base/forwarders.h"
#include "frame/base/print_chart_setup.h"
#include "frame/base/print_form.h"
#include "frame/base/radio_group_form.h"
#include "platform/ui/data_set_model.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/group_rows_model.h"
#include "platform/ui/grid_footer.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/band_header.h"
#include "platform/report/report_preview.h"
#include "reports/read_query.h"
#include "reports/report_windows.h"

#include "support/first_focus.h"
#include "support/pdf_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QTest>

TEST_F(ReadQueryTest, FirstDatePromptProposesTheLoginRangeAndCancelOpensNothing)
{
    std::vector<QString> windows;
    // Records the class of every dialog that runs; the date form must be the only one, since
    // cancelling it keeps the report window from opening.
    ui::ModalDriver driver([&](QDialog& dialog) {
        windows.push_back(QString::fromLatin1(dialog.metaObject()->className()));
        if (auto* dates = qobject_cast<TfrmDateForm*>(&dialog)) {
            // With the fixture's login date of 10 July 2006 and no remembered range, the prompt
            // offers 11 April to 11 July.
            EXPECT_EQ(dates->edtStartDate->date(), QDate(2006, 4, 11));
            EXPECT_EQ(dates->edtEndDate->date(), QDate(2006, 7, 11));
            answerDates(dialog, false);
        }
    });
    OpenReport(331, 1);
    EXPECT_EQ(windows, std::vector<QString>{QStringLiteral("TfrmDateForm")});
}

TEST_F(ReadQueryTest, SummaryReportShowsCaptionColumnsBandsAndFooters)
{
    bool shown = false;
    ui::ModalDriver driver([&](QDialog& dialog) {
        // The date prompt comes first; once it is answered with July 2006, the next dialog is the
        // report window itself.
        if (answerDates(dialog))
            return;
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        shown = true;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("商品销售汇总表"));
        EXPECT_EQ(form.edtStartDate->text(), QStringLiteral("2006/07/01"));
        EXPECT_EQ(form.edtEndDate->text(), QStringLiteral("2006/07/31"));
        EXPECT_TRUE(form.bbDate->isVisible());
        EXPECT_FALSE(form.bbDepot->isVisible());
        EXPECT_TRUE(form.HasBands);
        EXPECT_TRUE(form.bbBands->isVisible());
        EXPECT_EQ(form.MainGrid->columns()->count(), 6);
        EXPECT_FALSE(form.MainGrid->columns()->at(0)->isVisible());
        EXPECT_EQ(form.MainGrid->columns()->at(2)->caption(), QStringLiteral("商品名称"));
        EXPECT_EQ(form.DataSetQuery->recordCount(), 2);
        // Footer cell 1 counts the records and cell 5 sums the total over the two goods sold in
        // July.
        EXPECT_EQ(form.MainGrid->footer()->cellText(1), QStringLiteral("记录条数: 2"));
        EXPECT_EQ(form.MainGrid->footer()->cellText(5), QStringLiteral("26.00"));
        // The chart setting taken from the catalogue, as style, name field and value field.
        EXPECT_EQ(form.ChartSetting, QStringLiteral("5,Name,Total"));
        // Triggering exit ends the modal run, so OpenReport returns.
        form.bbExit->trigger();
    });
    OpenReport(331, 1);
    EXPECT_TRUE(shown);
}

TEST_F(ReadQueryTest, DrillDownOpensTheDetailReportOrTheBill)
{
    struct Case {
        int from;
        int row;  // ID of the row drilled from
        QString billMode;
        int detail;  // 0: a bill opens
        int detailRows;
        QString bill;
    };
    // Each row drills into the detail report's rows for that goods, employee or customer. From 324
    // the row with bill mode 104 opens a bill instead, and a double click in 311 opens nothing.
    const Case cases[] = {
        {301, Apple, {}, 305, 12, {}},
        {321, Zhang, {}, 324, 3, {}},
        {331, Apple, {}, 334, 3, {}},
        {345, CustomerA, {}, 347, 4, {}},
        {324, Zhang, "104", 0, 0, "104:2"},
        {311, Apple, {}, -1, 0, {}},  // nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        openedBills.clear();
        std::vector<QString> titles;
        // Stays -1 unless a second report window opens.
        int detailRows = -1;
        ui::ModalDriver driver([&](QDialog& dialog) {
            if (answerDates(dialog))
                return;
            auto& form = static_cast<TfrmReadQuery&>(dialog);
            titles.push_back(form.windowTitle());
            // The second window is the report drilled into: its rows are counted and nothing is
            // drilled further.
            if (titles.size() == 2) {
                detailRows = form.DataSetQuery->recordCount();
                if (c.detail == 305) {
                    // The refresh drops the filter on the one goods, so 305 grows from Apple's 12
                    // rows to 17.
                    form.bbRefreshClick();  // every goods' movements again
                    EXPECT_EQ(form.DataSetQuery->recordCount(), 17);
                }
                return;
            }
            // Rows that open a bill are found by their bill mode; the others by the ID of the
            // goods, employee or customer.
            const QString key = c.billMode.isEmpty() ? QStringLiteral("ID") : QStringLiteral("BillMode");
            ASSERT_TRUE(form.DataSetQuery->locate(key, c.billMode.isEmpty() ? c.row : c.billMode.toInt()));
            form.MainGridDblClick();
        });
        OpenReport(c.from, 1);
        // detail 0 means a bill opens and -1 means nothing does; both leave only the first window.
        if (c.detail > 0) {
            ASSERT_EQ(titles.size(), 2u);
            EXPECT_EQ(titles[1], FindReportEntry(c.detail)->caption);
            EXPECT_EQ(detailRows, c.detailRows);
        } else {
            EXPECT_EQ(titles.size(), 1u);
        }
        // The fixture's recorder writes code:mode, so "104:2" is a bill of code 104 opened with
        // mode 2.
        EXPECT_EQ(openedBills.join(QLatin1Char(',')), c.bill);
    }
}

TEST_F(ReadQueryTest, TreeDisplayListsEveryGoodsAndResetsTheWarehouse)
{
    ui::ModalDriver driver([&](QDialog& dialog) {
        // Answers the display-kind prompt that bbTypeClick raises; the second button picks the
        // tree.
        if (auto* radio = qobject_cast<TfrmRadioGroupForm*>(&dialog)) {
            radio->Buttons().at(1)->setChecked(true);  // 树状结构显示表格
            radio->bbOkClick();
            return;
        }
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        // The picker answers with the side depot, narrowing the grid to its 2 rows.
        depotAnswer = QString::number(SideDepot);
        form.bbDepotClick();
        EXPECT_EQ(form.edtDepot->text(), QStringLiteral("分仓"));
        EXPECT_EQ(form.DataSetQuery->recordCount(), 2);
        // Switching to the tree resets the warehouse to all of them, so the tree lists 4 rows, one
        // per goods.
        form.bbTypeClick();
        EXPECT_EQ(form.Kind, 2);
        EXPECT_EQ(form.DepotID, 0);
        EXPECT_EQ(form.edtDepot->text(), QStringLiteral("全部仓库"));
        EXPECT_TRUE(form.TreeMain->isVisibleTo(&form));
        EXPECT_FALSE(form.MainGrid->isVisibleTo(&form));
        EXPECT_FALSE(form.bbSaveAs->isEnabled());
        EXPECT_EQ(form.DataSetQuery->recordCount(), 4);
        // Moving to another node hides the range and warehouse buttons.
        form.bbDepot->setVisible(true);
        form.bbDate->setVisible(true);
        form.TreeMain->setCurrentIndex(form.TreeMain->model()->index(1, 1));
        EXPECT_FALSE(form.bbDepot->isVisible());
        EXPECT_FALSE(form.bbDate->isVisible());
        // Nodes carry the folder images.
        const QAbstractItemModel* nodes = form.TreeMain->model();
        bool hasImage = false;
        // A decoration in any column of the first node is enough.
        for (int column = 0; column < nodes->columnCount(); ++column)
            hasImage = hasImage || !nodes->index(0, column).data(Qt::DecorationRole).isNull();
        EXPECT_TRUE(hasImage);
        form.bbExit->trigger();
    });
    OpenReport(301, 1);
}

TEST_F(ReadQueryTest, GroupingFollowsTheReportGroupSettingInTheGridOnly)
{
    // ReportGroup 1 turns grouping on for reports whose catalogue entry names a group column.
    setAccountIni(QStringLiteral("ReportGroup"), QStringLiteral("1"));
    QString grouped;
    ui::ModalDriver driver([&](QDialog& dialog) {
        if (answerDates(dialog))
            return;
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        // Kept to be checked after the window closes: 324 groups on Name.
        grouped = form.GroupColumn;
        const ui::GridColumn* name = form.MainGrid->columns()->byField(QStringLiteral("Name"));
        // The grid sorts on the grouped column, so each employee's rows sit together.
        EXPECT_EQ(form.MainGrid->dataModel()->sortColumn(), name->index());
        // Every employee's rows follow a group row naming the employee.
        const ui::GroupRowsModel* groups = form.MainGrid->groupModel();
        ASSERT_TRUE(groups);
        const QStringList names = column(form, QStringLiteral("Name"));
        // There is one group per distinct name, and the model's rows are the data rows plus one
        // heading per group.
        EXPECT_EQ(groups->groupCount(), QSet<QString>(names.begin(), names.end()).size());
        EXPECT_EQ(groups->rowCount(), names.size() + groups->groupCount());
        QString group;
        for (int r = 0; r < groups->rowCount(); ++r) {
            const QString text = groups->index(r, name->index()).data().toString();
            if (groups->isGroupRow(r))
                group = text.section(QStringLiteral(" : "), 1);
            else
                EXPECT_EQ(text.trimmed(), group.trimmed()) << r;
            if (r == 0) {
                EXPECT_TRUE(groups->isGroupRow(r));
            }
        }
        form.bbExit->trigger();
    });
    OpenReport(324, 1);
    EXPECT_EQ(grouped, QStringLiteral("Name"));

    // 301 has no group column; 305 shown as a tree is not grouped.
    ui::ModalDriver tree([&](QDialog& dialog) {
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        // Switching to the tree and laying out again must leave no group column.
        form.Kind = 2;
        form.InitReportLayout();
        EXPECT_TRUE(form.GroupColumn.isEmpty());
        form.bbExit->trigger();
    });
    OpenReport(305, 1);
}

TEST_F(ReadQueryTest, ChartSetupIsStoredForTheReportAndItsChartPrintsWithIt)
{
    // Printing then opens the report preview dialog that the handler below exports.
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    const QString pdf = folder.file(QStringLiteral("331.pdf"));
    QString setting;
    report::PreparedReport printed;
    ui::ModalDriver driver([&](QDialog& dialog) {
        if (answerDates(dialog))
            return;
        if (auto* setup = qobject_cast<TfrmPrintChartSetup*>(&dialog)) {
            // The setup opens on the stored '5,Name,Total': style button 5, 商品名称 for the names and
            // 销售收入 for the values.
            EXPECT_TRUE(setup->SB[5]->isChecked());
            EXPECT_EQ(setup->cbxName->currentText(), QStringLiteral("商品名称"));
            EXPECT_EQ(setup->cbxValue->currentText(), QStringLiteral("销售收入"));
            // Choosing style 0 and the quantity column must give '0,Name,SumNumber'.
            setup->SB[0]->click();
            setup->cbxValue->setCurrentIndex(setup->cbxValue->findText(QStringLiteral("销售数量")));
            ui::clickButton(setup, QStringLiteral("确 定"));
            return;
        }
        if (auto* preview = qobject_cast<report::ReportPreview*>(&dialog)) {
            // Keeps the prepared pages, to look for the chart view after the window closes.
            printed = preview->prepared();
            EXPECT_TRUE(preview->exportTo(pdf));
            return;
        }
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        EXPECT_EQ(form.ChartSetting, QStringLiteral("5,Name,Total"));
        // pbbChartSetup raises the setup dialog handled above; pbbChartView then prints the report
        // with its chart.
        form.pbbChartSetup->trigger();
        setting = form.ChartSetting;
        form.pbbChartView->trigger();
        form.bbExit->trigger();
    });
    OpenReport(331, 1);
    EXPECT_EQ(setting, QStringLiteral("0,Name,SumNumber"));
    // The setting is stored under the report's code and read back through GetChartSetup.
    EXPECT_EQ(GetChartSetup(331), setting);
    bool chartDrawn = false;
    for (const report::OutputPage& page : printed.pages)
        for (const report::PlacedView& view : page.views)
            if (view.view.name == QStringLiteral("ChartDetail")) {
                chartDrawn = true;
                EXPECT_EQ(view.chart.style, 0);
                // Two values, one for each goods row that 331 shows for July.
                EXPECT_EQ(view.chart.values.size(), 2);
            }
    EXPECT_TRUE(chartDrawn);
    EXPECT_TRUE(testsupport::pdfText(pdf).contains(QStringLiteral("商品销售汇总表")));

    // Opened again, the report takes the stored setting over the catalogue's.
    driver.setHandler([&](QDialog& dialog) {
        if (answerDates(dialog))
            return;
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        setting = form.ChartSetting;
        form.bbExit->trigger();
    });
    OpenReport(331, 1);
    EXPECT_EQ(setting, QStringLiteral("0,Name,SumNumber"));
}

TEST_F(ReadQueryTest, OpeningStockEditsOnlyBeforeTheStartWithAWarehouse)
{
    // Every message box is answered OK and recorded.
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        // With all warehouses selected the grid is read-only, and the label says a warehouse must
        // be chosen.
        EXPECT_TRUE(form.lblEditDepot->isVisibleTo(&form));
        EXPECT_EQ(form.lblEditDepot->text(), QStringLiteral("必需选择仓库才能修改库存数量"));
        EXPECT_TRUE(form.DataSetQuery->isReadOnly());
        form.bbSaveClick();  // all warehouses: refused
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("为全部仓库时不能保存，必需选择仓库才能修改库存数量！"));

        // Choosing the main warehouse makes the data set editable.
        depotAnswer = QString::number(MainDepot);
        form.bbDepotClick();
        ASSERT_FALSE(form.DataSetQuery->isReadOnly());
        ASSERT_TRUE(form.DataSetQuery->locate(QStringLiteral("ID"), Pear));
        form.DataSetQuery->edit();
        form.DataSetQuery->fieldByName(QStringLiteral("Number")).setValue(2);
        form.DataSetQuery->fieldByName(QStringLiteral("Price")).setValue(3);
        // Total is recomputed as Number times Price: 2 x 3 = 6.
        form.CalcOpeningTotal();
        EXPECT_EQ(form.DataSetQuery->fieldByName(QStringLiteral("Total")).asFloat(), 6);
        form.DataSetQuery->post();
        // A posted change enables Save; saving writes it and disables Save again.
        EXPECT_TRUE(form.bbSave->isEnabled());
        form.bbSaveClick();
        EXPECT_FALSE(form.bbSave->isEnabled());
        form.bbExit->trigger();
    });
    OpenReport(304, 1);
    // The saved opening-stock row carries the typed number and price and the chosen warehouse.
    EXPECT_EQ(accountValue("SELECT Number || '|' || Price || '|' || DepotID FROM WareStock0 WHERE WareID = 3").toString(),
              QStringLiteral("2.0|3.0|1"));

    // Once the account set is started the label changes, and even a chosen warehouse leaves the
    // grid read-only.
    AccountStarted = true;
    ui::ModalDriver started([&](QDialog& dialog) {
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        EXPECT_EQ(form.lblEditDepot->text(), QStringLiteral("启用账套以后不能修改库存数量"));
        depotAnswer = QString::number(MainDepot);
        form.bbDepotClick();
        EXPECT_TRUE(form.DataSetQuery->isReadOnly());
        form.bbExit->trigger();
    });
    OpenReport(304, 1);
}

TEST_F(ReadQueryTest, WageEntryRecalculatesEveryEditedRowBeforeSaving)
{
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        db::DataSet& set = *form.DataSetQuery;
        ASSERT_FALSE(set.isReadOnly());
        // Two rows edited; the window moves on without recalculating them.
        for (int id : {Zhang, Li}) {
            ASSERT_TRUE(set.locate(QStringLiteral("ID"), id));
            set.edit();
            set.fieldByName(QStringLiteral("A0")).setValue(id == Zhang ? 300 : 100);
            set.post();
        }
        // The A2 values read back after the save show that both edited rows were recalculated by
        // it, not stored as posted.
        form.bbSaveClick();
        form.bbExit->trigger();
    });
    QString result;
    // The handler answers no date dialog, so 59 opens straight into the wage window.
    ShowReadQuery(59, 0, QString(), result);
    EXPECT_EQ(accountValue("SELECT group_concat(EmployeID || ':' || A2, ',') FROM WageTable").toString(),
              QStringLiteral("2:650.0,3:200.0"));
}

TEST_F(ReadQueryTest, ClearingTheLogAsksFirst)
{
    // Cancel first, then OK: Cancel keeps the two log rows and OK clears them.
    for (int answer : {ui::msg::IdCancel, ui::msg::IdOk}) {
        ui::MessageDriver messages(ui::MessageDriver::answer(answer));
        ui::ModalDriver driver([&](QDialog& dialog) {
            if (answerDates(dialog))
                return;
            auto& form = static_cast<TfrmReadQuery&>(dialog);
            EXPECT_TRUE(form.bbAlldel->isVisible());
            form.bbAlldelClick();
            form.bbExit->trigger();
        });
        OpenReport(361, 1);
        // back() is used because, with logging off, another message comes first, as the last log
        // test shows; the confirmation is the last one.
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().back().text, QStringLiteral("你确定要清空所有日志吗？"));
        EXPECT_EQ(operateLogRows(), answer == ui::msg::IdOk ? 0 : 2);
    }
}

TEST_F(ReadQueryTest, UnknownCodeOpensEmptyWithTheDesignCaption)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    QString title;
    ui::ModalDriver driver([&](QDialog& dialog) {
        title = dialog.windowTitle();
        static_cast<TfrmReadQuery&>(dialog).bbExit->trigger();
    });
    QString result;
    // An unknown code still opens the window, empty, after the internal-parameter message, and the
    // result string is "0".
    ShowReadQuery(999, 1, QString(), result);
    EXPECT_EQ(result, QStringLiteral("0"));
    EXPECT_EQ(title, QStringLiteral("只读查询"));
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("内部参数出错,请与开发商联系！"));
}

TEST_F(ReadQueryTest, TwoUnitColumnShowsTheQuantityInBothUnits)
{
    // Two-unit mode adds the TwoNumber column; Apple's text must match FormatTwoUnit for 箱 and 个
    // with 3 and 12.
    TwoUnitMode = true;
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        EXPECT_NE(form.MainGrid->columns()->byField(QStringLiteral("TwoNumber")), nullptr);
        ASSERT_TRUE(form.DataSetQuery->locate(QStringLiteral("ID"), Apple));
        EXPECT_EQ(form.DataSetQuery->fieldByName(QStringLiteral("TwoNumber")).asString(),
                  FormatTwoUnit(QStringLiteral("箱"), QStringLiteral("个"), 3, 12));
        form.bbExit->trigger();
    });
    OpenReport(304, 1);
}

TEST_F(ReadQueryTest, OperationLogTellsWhenLoggingIsOffAndStillLists)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    int rows = -1;
    ui::ModalDriver driver([&](QDialog& dialog) {
        if (answerDates(dialog))
            return;
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        rows = form.DataSetQuery->recordCount();
        form.bbExit->trigger();
    });
    OpenReport(361, 1);
    // The log still lists its one row although logging is off.
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("你没有启用操作日志记录功能，请在账套信息的账套设置里启用！"));
}

TEST_F(ReadQueryTest, RefreshShowsADatabaseErrorInsteadOfIgnoringIt)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        ASSERT_TRUE(form.DataSetQuery->isOpen());
        // Dropping the table that report 53 reads makes the next refresh fail. The error must
        // reach a message box with the error icon and name the table.
        data->ADOConnet.exec(QStringLiteral("DROP TABLE FixedWork"), db::Dialect::Sqlite);
        form.bbRefresh->trigger();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].icon, ui::msg::IconError);
        EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("FixedWork"))) << messages.shown()[0].text.toStdString();
        form.bbExit->trigger();
    });
    QString result;
    ShowReadQuery(53, 0, QString(), result);
}

TEST_F(ReadQueryTest, PayslipPrintRepeatsTheColumnHeadersAboveEveryEmployee)
{
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    const QString pdf = folder.file(QStringLiteral("356.pdf"));
    int employees = 0;
    ui::ModalDriver driver([&](QDialog& dialog) {
        if (auto* preview = qobject_cast<report::ReportPreview*>(&dialog)) {
            EXPECT_TRUE(preview->exportTo(pdf));
            return;
        }
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        employees = form.DataSetQuery->recordCount();
        form.pbbPrintView->trigger();
        form.bbExit->trigger();
    });
    QString result;
    ShowReadQuery(356, 0, QString(), result);
    ASSERT_EQ(employees, 3);
    const QString text = testsupport::pdfText(pdf);
    // Each of the three employees gets its own column headers, so 职员编号 and 基本工资 appear three times
    // each.
    EXPECT_EQ(text.count(QStringLiteral("职员编号")), 3) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("基本工资")), 3);
}

// Reports with more columns than an A4 page is wide: the first print lays them
// on a landscape page, and every band and column caption reaches the paper.
TEST_F(ReadQueryTest, WideReportsPrintEveryColumnOnALandscapePage)
{
    ForwarderHooks().ShowPrintForm = ShowPrintForm;
    for (int code : {305, 325, 326, 334, 336, 303}) {
        SCOPED_TRACE(code);
        const QString pdf = folder.file(QStringLiteral("%1.pdf").arg(code));
        QStringList captions;
        ui::ModalDriver driver([&](QDialog& dialog) {
            if (answerDates(dialog))
                return;
            if (auto* preview = qobject_cast<report::ReportPreview*>(&dialog)) {
                EXPECT_EQ(preview->view()->orientation(), QPageLayout::Landscape);
                EXPECT_TRUE(preview->exportTo(pdf));
                return;
            }
            auto& form = static_cast<TfrmReadQuery&>(dialog);
            for (const ui::GridBand& band : form.MainGrid->columns()->bands())
                captions << band.caption;
            for (const ui::GridColumn* column : form.MainGrid->columns()->visibleColumns())
                captions << column->caption();
            form.pbbPrintView->trigger();
            form.bbExit->trigger();
        });
        OpenReport(code, 1);
        // More than eight captions, so the check covers a wide layout and not an empty one.
        ASSERT_GT(captions.size(), 8);
        const QString text = testsupport::pdfText(pdf);
        // Compared trimmed, so padding around a caption does not count.
        for (const QString& caption : captions)
            EXPECT_TRUE(text.contains(caption.trimmed())) << caption.toStdString() << "\n" << text.toStdString();
        const QSizeF page = testsupport::pdfPageSize(pdf);
        // Landscape is checked twice: in the preview's orientation and in the PDF's page size.
        EXPECT_GT(page.width(), page.height()) << page.width() << " x " << page.height();
    }
}

// Enter walks from the first field to the rows, as between the fields of
// every window, passing the "..." buttons: the warehouse of 商品库存查询 (the
// menu's 库存商品汇总), the two dates of a dated report. Ctrl+Enter in a field
// presses its button.
TEST_F(ReadQueryTest, EnterWalksFromTheFirstFieldToTheRows)
{
    const struct {
        int code;
        QStringList walk;
        const char* ctrlEnterIn;  // the field whose button Ctrl+Enter presses
        int dateDialogs;          // the opening prompt and the one Ctrl+Enter opened
        const char* depot;
    } cases[] = {
        {301, {"edtDepot", "MainGrid"}, "edtDepot", 0, "总仓"},
        {321, {"edtStartDate", "edtEndDate", "MainGrid"}, "edtEndDate", 2, "全部仓库"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QStringList walk;
        int dateDialogs = 0;
        QString depot;
        // The picker would answer the main depot, but the Enter walk must not open it; only
        // Ctrl+Enter does.
        depotAnswer = QString::number(MainDepot);
        ui::ModalDriver driver([&](QDialog& dialog) {
            if (answerDates(dialog)) {
                ++dateDialogs;
                return;
            }
            auto& form = static_cast<TfrmReadQuery&>(dialog);
            // Starts at the window's first focus and presses Return until an item view has the
            // focus, at most six steps.
            QWidget* focus = testsupport::firstFocus(form);
            for (int i = 0; i < 6 && focus; ++i) {
                walk << focus->objectName();
                if (qobject_cast<QAbstractItemView*>(focus))
                    break;
                QTest::keyClick(focus, Qt::Key_Return);
                focus = QApplication::focusWidget();
            }
            EXPECT_EQ(form.edtDepot->text(), QStringLiteral("全部仓库"));  // the walk picks nothing
            auto* field = form.findChild<QLineEdit*>(QLatin1String(c.ctrlEnterIn));
            field->setFocus();
            // Ctrl+Enter presses the field's button: for 301 the picker sets 总仓, for 321 a second
            // date prompt opens. Either way the focus stays in the field.
            QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_EQ(QApplication::focusWidget(), field);
            depot = form.edtDepot->text();
        });
        QString result;
        ShowReadQuery(c.code, 0, QString(), result);
        EXPECT_EQ(walk, c.walk);
        EXPECT_EQ(dateDialogs, c.dateDialogs);
        EXPECT_EQ(depot, QString::fromUtf8(c.depot));
    }
}

// Enter on a row drills down where a double click does, in the grid and in the
// tree: a 301 row opens 305 for its goods, a 305 row opens its bill. An
// editable report keeps Enter for its cells.
TEST_F(ReadQueryTest, EnterOnARowDrillsDownLikeADoubleClick)
{
    // The view gets the focus first, so that Return goes to it and not to a field.
    auto enter = [](QWidget* view) {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
    };
    // Kind 1 shows the grid and kind 2 the tree; VisibleView returns whichever one is shown.
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind == 2 ? "tree" : "grid");
        openedBills.clear();
        std::vector<QString> windows;
        QStringList detailGoods;
        ui::ModalDriver driver([&](QDialog& dialog) {
            auto& form = static_cast<TfrmReadQuery&>(dialog);
            windows.push_back(form.windowTitle());
            // Each modal window is made active so that the key clicks reach it.
            QApplication::setActiveWindow(&form);
            if (windows.size() == 1) {
                ASSERT_TRUE(form.DataSetQuery->locate(QStringLiteral("ID"), Apple));
                // Return on Apple's row opens 305 for Apple only, 12 rows; there, Return on the
                // row with bill mode 102 opens that bill as "102:1".
                enter(form.VisibleView());
                return;
            }
            detailGoods = column(form, QStringLiteral("ID"));
            ASSERT_TRUE(form.DataSetQuery->locate(QStringLiteral("BillMode"), 102));
            enter(form.MainGrid);
        });
        QString result;
        ShowReadQuery(301, kind, QString(), result);
        ASSERT_EQ(windows.size(), 2u);
        EXPECT_EQ(windows[1], FindReportEntry(305)->caption);
        EXPECT_EQ(detailGoods, QStringList(12, QString::number(Apple)));
        EXPECT_EQ(openedBills, QStringList{QStringLiteral("102:1")});
    }

    // opening stock before the start, a warehouse chosen: Enter takes the typed quantity
    std::vector<QString> windows;
    ui::ModalDriver driver([&](QDialog& dialog) {
        windows.push_back(QString::fromLatin1(dialog.metaObject()->className()));
        auto& form = static_cast<TfrmReadQuery&>(dialog);
        QApplication::setActiveWindow(&form);
        depotAnswer = QString::number(MainDepot);
        form.bbDepotClick();
        ASSERT_TRUE(form.DataSetQuery->locate(QStringLiteral("ID"), Pear));
        // The Number cell in Pear's row of the grid.
        const QModelIndex number = form.MainGrid->model()->index(
            form.MainGrid->currentIndex().row(), form.MainGrid->columns()->byField(QStringLiteral("Number"))->index());
        form.MainGrid->setFocus();
        form.MainGrid->setCurrentIndex(number);
        // Typing a digit on the cell opens its line editor holding that digit.
        QTest::keyClick(form.MainGrid, Qt::Key_5);
        auto* editor = qobject_cast<QLineEdit*>(form.MainGrid->indexWidget(number));
        ASSERT_NE(editor, nullptr);
        // Return commits the edit and closes the editor instead of drilling down, leaving 5 in the
        // data set.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(form.MainGrid->indexWidget(number), nullptr);
        EXPECT_EQ(form.DataSetQuery->fieldByName(QStringLiteral("Number")).asFloat(), 5);
        // Cancels the edit, so the typed quantity is not kept.
        form.DataSetQuery->cancel();
    });
    OpenReport(304, 1);
    // Only the report window ran, so Enter opened no drill-down.
    EXPECT_EQ(windows, std::vector<QString>{QStringLiteral("TfrmReadQuery")});
}
