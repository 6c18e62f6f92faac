// The find dialog over the visible columns of a grid and its dataset.

#include "frame/base/find_public.h"
#include "frame/base/window_fixture.h"

#include "platform/db/data_set.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

class FindPublic : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        addGoods(data->ADOConnet);
        set = std::make_unique<db::DataSet>(data->ADOConnet);
        set->open(QStringLiteral("SELECT ID, UserCode, Name, Memo FROM Ware ORDER BY ID"), db::Dialect::Sqlite);
        owner.setObjectName(QStringLiteral("gridMain"));
        for (auto [field, caption] : {std::pair{"ID", "ID"}, {"UserCode", "商品编号"}, {"Name", "商品名称"},
                                      {"Memo", "备注"}})
            columns.add(QString::fromLatin1(field))->setCaption(QString::fromUtf8(caption));
        columns.at(0)->setVisible(false);
        columns.at(3)->setVisible(false);  // the memo is a hidden column
    }

    // Runs the dialog: text, column (of the visible ones), whole-value flag, direction, button.
    QStringList find(QString& text, int& column, const std::function<void(TfrmFindPublic&)>& press)
    {
        QStringList captions;
        ui::ModalDriver runner([&](QDialog& dialog) {
            auto& form = static_cast<TfrmFindPublic&>(dialog);
            for (int i = 0; i < form.edtCaption->count(); ++i)
                captions << form.edtCaption->itemText(i);
            press(form);
        });
        ShowFindPublic(columns, set.get(), text, column);
        return captions;
    }
    QString currentName() { return set->fieldByName(QStringLiteral("Name")).asString(); }

    QObject owner;
    ui::GridColumns columns{&owner};
    std::unique_ptr<db::DataSet> set;
};

TEST_F(FindPublic, SubstringWholeValueAndDirection)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    QString text = QStringLiteral("pple");
    int column = 1;  // 商品名称 among the visible columns
    const QStringList captions = find(text, column, [](TfrmFindPublic& f) {
        EXPECT_EQ(f.edtName->text(), QStringLiteral("pple"));
        EXPECT_EQ(f.edtCaption->currentIndex(), 1);
        EXPECT_EQ(f.edtDirection->currentText(), QStringLiteral("全部数据"));
        ui::clickButton(&f, QStringLiteral("查  找"));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(captions, (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称")}));
    EXPECT_EQ(currentName(), QStringLiteral("Apple Juice"));  // case-sensitive: "苹果" rows skipped

    // 下一个 goes on from the row after the current one and keeps the dialog open;
    // 全字匹配 needs the exact value, letter case included.
    find(text, column, [&](TfrmFindPublic& f) {
        ui::clickButton(&f, QStringLiteral("下一个"));
        EXPECT_EQ(currentName(), QStringLiteral("apple pie"));
        EXPECT_TRUE(f.isVisible());
        f.checkAll->setChecked(true);
        f.edtName->setText(QStringLiteral("Apple pie"));
        f.edtDirection->setCurrentIndex(0);
        ui::clickButton(&f, QStringLiteral("查  找"));
        EXPECT_TRUE(f.isVisible());  // not found
        f.edtName->setText(QStringLiteral("香蕉"));
        ui::clickButton(&f, QStringLiteral("查  找"));
    });
    EXPECT_EQ(currentName(), QStringLiteral("香蕉"));
    EXPECT_EQ(text, QStringLiteral("香蕉"));  // written back for the next call
    EXPECT_EQ(column, 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("数据没找到，请重新输入条件!"));
}

TEST_F(FindPublic, NotFoundRestoresTheRowAndHiddenColumnsAreNotSearched)
{
    ui::MessageDriver messages(ui::MessageDriver::answer(ui::msg::IdOk));
    set->last();
    QString text = QStringLiteral("A");
    int column = 0;
    find(text, column, [](TfrmFindPublic& f) {
        f.edtDirection->setCurrentIndex(1);  // 当前行向下 on the last row
        ui::clickButton(&f, QStringLiteral("查  找"));
        f.edtName->setText(QStringLiteral("仅备注"));  // only in the hidden memo column
        f.edtDirection->setCurrentIndex(0);
        f.edtCaption->setCurrentIndex(1);
        ui::clickButton(&f, QStringLiteral("查  找"));
        ui::clickButton(&f, QStringLiteral("取  消"));
    });
    EXPECT_EQ(set->recNo(), 4);
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(FindPublic, SearchesInTheOrderTheSortedGridShowsWithoutResettingIt)
{
    ui::DataSetSource source(set.get());
    ui::DataGrid grid;
    for (int i = 0; i < columns.count(); ++i) grid.columns()->add(columns.at(i)->fieldName())->setCaption(columns.at(i)->caption());
    grid.columns()->at(0)->setVisible(false);
    grid.columns()->at(3)->setVisible(false);
    grid.setSource(&source);
    grid.setSortOnHeaderClick(true);
    grid.sortByColumn(1, Qt::DescendingOrder);  // B02 apple pie, B01 香蕉, A02 Apple Juice, A01 红富士苹果
    int resets = 0;
    QObject::connect(grid.dataModel(), &QAbstractItemModel::modelReset, &owner, [&] { ++resets; });

    QString text = QStringLiteral("pple");
    int column = 1;
    set->locate(QStringLiteral("Name"), QStringLiteral("香蕉"));
    ui::ModalDriver runner([&](QDialog& dialog) {
        auto& f = static_cast<TfrmFindPublic&>(dialog);
        ui::clickButton(&f, QStringLiteral("下一个"));  // the row below 香蕉 as the grid shows it
        EXPECT_EQ(currentName(), QStringLiteral("Apple Juice"));
        ui::clickButton(&f, QStringLiteral("查  找"));  // all rows: the first shown
        EXPECT_EQ(currentName(), QStringLiteral("apple pie"));
    });
    ShowFindPublic(&grid, text, column);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(grid.dataModel()->sourceRow(grid.currentIndex().row()), set->recNo() - 1);
}
