#pragma once

// A program folder with the data module's two connections open on its login
// database and a fresh account set, for the tests of the base windows and
// dialogs. Every global of the frame is restored after the test.

#include "frame/core/data_module.h"
#include "frame/base/grid_services.h"
#include "frame/core/login_state.h"
#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "support/frame_state.h"
#include "support/program_folder.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data module opens the folder's login database itself.
        data = std::make_unique<TfrmData>();
        data->ADOConnet.open(folder.newAccountSet());
        CurUserName = QStringLiteral("张三");
    }
    QVariant loginValue(const QString& sql)
    {
        db::Statement st = data->ADOConnetLogin.prepare(sql, db::Dialect::Sqlite);
        return st.step() ? st.value(0) : QVariant();
    }
    QVariant accountValue(const QString& sql)
    {
        db::Statement st = data->ADOConnet.prepare(sql, db::Dialect::Sqlite);
        return st.step() ? st.value(0) : QVariant();
    }
    void setAccountIni(const QString& key, const QString& value)
    {
        data->ADOConnet.exec(QStringLiteral("DELETE FROM SystemIni WHERE sName=?"), db::Dialect::Sqlite, {key});
        data->ADOConnet.exec(QStringLiteral("INSERT INTO SystemIni(sName,sValue) VALUES(?,?)"), db::Dialect::Sqlite,
                             {key, value});
    }
    int operateLogRows() { return loginValue(QStringLiteral("SELECT COUNT(*) FROM OperateLog")).toInt(); }

    testsupport::FrameStateScope state;
    testsupport::ProgramFolder folder;
    std::unique_ptr<TfrmData> data;
};

// A few goods rows in the account set, for the dialogs that work on a dataset.
inline void addGoods(db::Connection& account)
{
    const char* rows[][4] = {
        {"A01", "红富士苹果", "箱", "12.5"},
        {"A02", "Apple Juice", "瓶", "3"},
        {"B01", "香蕉", "斤", "2.25"},
        {"B02", "apple pie", "个", "8"},
    };
    for (auto& r : rows)
        account.exec(QStringLiteral("INSERT INTO Ware (UserCode, Name, Unit, Pos_Price, Memo) VALUES (?, ?, ?, ?, ?)"),
                     db::Dialect::Sqlite,
                     {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                      QString::fromUtf8(r[3]).toDouble(), QStringLiteral("仅备注里有")});
}

// A grid over the goods of a fresh account set.
class GoodsGrid : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        addGoods(data->ADOConnet);
        set = std::make_unique<db::DataSet>(data->ADOConnet);
        set->open(QStringLiteral("SELECT ID, UserCode, Name, Pos_Price FROM Ware ORDER BY ID"));
        source = new ui::DataSetSource(set.get(), &window);
        grid = new ui::DataGrid(&window);
        grid->setObjectName(QStringLiteral("gridMain"));
        grid->setSource(source);
        SetGridColumns(grid, QStringLiteral("ID,UserCode,Name,Pos_Price"), QStringLiteral("ID,商品编号,商品名称,参考售价"));
        grid->columns()->at(0)->setVisible(false);
    }
    QStringList names()
    {
        QStringList list;
        for (int row = 0; row < set->recordCount(); ++row)
            list << set->textAt(row, set->fieldByName(QStringLiteral("Name")).index());
        return list;
    }

    QWidget window;
    std::unique_ptr<db::DataSet> set;
    ui::DataSetSource* source = nullptr;
    ui::DataGrid* grid = nullptr;
};

