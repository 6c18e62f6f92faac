/*
 * Shared fixture for the print tests. SetUp builds a shown QDialog over the Ware rows: labels and
 * edits above and below a banded grid with a footer, plus an edit at exactly the grid's top edge,
 * so that generated layouts can be checked against known window positions. The label and edit
 * helpers add named children; showTree swaps the grid for a tree list over the same source.
 * templatePath and savedTemplate locate and load the report template that a print saves under the
 * folder's Report subfolder. preview runs ShowPrintForm under a ModalDriver and keeps both the
 * prepared report and every dialog shown, and placed collects the printed copies of one memo.
 */
#pragma once

// A window to print: labels and edits above a banded grid with a footer, an
// edit exactly at the grid's top, a label and an edit below it.

#include "frame/base/grid_services.h"
#include "frame/base/print_form.h"
#include "frame/base/window_fixture.h"
#include "platform/report/core/report_file.h"
#include "platform/report/report_preview.h"
#include "platform/ui/data_tree_list.h"
#include "platform/ui/modal_runner.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

class PrintFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The goods must be in the table before the data set below is opened.
        addGoods(data->ADOConnet);
        window.setObjectName(QStringLiteral("frmFixture"));
        window.setWindowTitle(QStringLiteral("商品清单"));
        window.resize(600, 400);
        lblUnit = label(QStringLiteral("lblUnit"), QStringLiteral("单位(&U)："), {10, 10, 50, 20});
        edtUnit = edit(QStringLiteral("edtUnit"), QStringLiteral("红星商店"), {60, 10, 120, 20});
        // Its top, 40, equals the grid's top, which tests that a control at the boundary is placed
        // exactly once.
        edtAtTop = edit(QStringLiteral("edtAtTop"), QStringLiteral("顶上"), {450, 40, 80, 20});

        set = std::make_unique<db::DataSet>(data->ADOConnet);
        set->setObjectName(QStringLiteral("ADOSetList"));
        set->open(QStringLiteral("SELECT ID, UserCode, Name, Pos_Price FROM Ware ORDER BY ID"));
        source = new ui::DataSetSource(set.get(), &window);
        grid = new ui::DataGrid(&window);
        grid->setObjectName(QStringLiteral("gridMain"));
        grid->setSource(source);
        SetGridColumns(grid, QStringLiteral("ID,UserCode,Name,Pos_Price"), QStringLiteral("ID,商品编号,商品名称,参考售价"),
                       QStringLiteral("0,80,120,70"));
        grid->columns()->at(0)->setVisible(false);
        // Column counts per band: 3 columns (including the hidden ID) under the first band, 1
        // under the second.
        SetGridBands(grid, QStringLiteral("商品,价格"), QStringLiteral("3,1"));
        SetGridFooter(grid, QStringLiteral("Name,Pos_Price"));
        grid->setGeometry(10, 40, 400, 200);

        lblTotal = label(QStringLiteral("lblTotal"), QStringLiteral("制单人："), {10, 250, 60, 20});
        // Sits 10 pixels lower than lblTotal; the generated summary still puts both on one line.
        edtMaker = edit(QStringLiteral("edtMaker"), QStringLiteral("张三"), {300, 260, 80, 20});
        window.show();
        // Read after show; tests compute band and memo heights from this value.
        rowHeight = grid->verticalHeader()->defaultSectionSize();
    }

    QLabel* label(const QString& name, const QString& text, QRect geometry)
    {
        auto* l = new QLabel(text, &window);
        l->setObjectName(name);
        l->setGeometry(geometry);
        return l;
    }
    QLineEdit* edit(const QString& name, const QString& text, QRect geometry)
    {
        auto* e = new QLineEdit(text, &window);
        e->setObjectName(name);
        e->setGeometry(geometry);
        return e;
    }

    // Hides the grid and shows the goods in a tree list of the column widths instead.
    ui::DataTreeList* showTree(const QString& widths)
    {
        grid->hide();
        auto* tree = new ui::DataTreeList(&window);
        tree->setObjectName(QStringLiteral("tlMain"));
        SetTreeColumns(tree, QStringLiteral("ID,Name,Pos_Price"), QStringLiteral("ID,商品名称,参考售价"), widths,
                       QStringLiteral("1,2,$"));
        tree->columns()->at(0)->setVisible(false);
        tree->setSource(source);
        tree->setGeometry(10, 40, 400, 200);
        tree->show();
        return tree;
    }

    QString templatePath(const QString& suffix = QStringLiteral(".Rep")) const
    {
        return folder.file(QStringLiteral("Report/商品清单") + suffix);
    }
    report::ReportTemplate savedTemplate(const QString& suffix = QStringLiteral(".Rep")) const
    {
        report::ReportTemplate tpl;
        EXPECT_TRUE(report::loadTemplate(templatePath(suffix), tpl));
        return tpl;
    }

    // Previews the window and returns what the preview showed.
    report::PreparedReport preview(const QString& chart = {}, int action = 1)
    {
        report::PreparedReport shown;
        ui::ModalDriver driver([&](QDialog& dialog) {
            if (auto* p = qobject_cast<report::ReportPreview*>(&dialog))
                shown = p->prepared();
        });
        ShowPrintForm(&window, 1, action, QStringLiteral("商品清单"), chart);
        lastShown = driver.shown();
        return shown;
    }

    // Owned by the fixture by value; every widget above is its child.
    QDialog window;
    QLabel* lblUnit = nullptr;
    QLineEdit* edtUnit = nullptr;
    QLineEdit* edtAtTop = nullptr;
    QLabel* lblTotal = nullptr;
    QLineEdit* edtMaker = nullptr;
    std::unique_ptr<db::DataSet> set;
    ui::DataSetSource* source = nullptr;
    ui::DataGrid* grid = nullptr;
    int rowHeight = 0;
    // The dialogs of the latest preview call, in the order they were shown.
    std::vector<ui::ShownDialog> lastShown;
};

// The views of an output page with the name.
inline QList<report::PlacedView> placed(const report::PreparedReport& out, const QString& name)
{
    QList<report::PlacedView> list;
    for (const report::OutputPage& page : out.pages)
        for (const report::PlacedView& v : page.views)
            if (v.view.name == name)
                list << v;
    return list;
}
