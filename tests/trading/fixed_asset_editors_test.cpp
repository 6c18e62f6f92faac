// The fixed-asset card and decrease editors on a list's row, as the complex
// list (codes 51 and 52) opens them.
#include "frame/base/window_fixture.h"

#include "frame/core/user_limit.h"
#include "frame/core/window_registry.h"
#include "platform/db/data_set.h"
#include "platform/ui/cell_editors.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_set_source.h"
#include "platform/ui/message_service.h"
#include "platform/ui/modal_runner.h"
#include "support/accessible_names.h"
#include "support/frame_state.h"
#include "support/window_steps.h"
#include "trading/master/fixed_asset_add_form.h"
#include "trading/master/fixed_asset_dec_form.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QDialog>
#include <QLineEdit>

namespace {

using testsupport::typeInto;

// Fixture for the card and decrease editors: all limits applied, period 4, subject 3 named 累计折旧
// and asset 1 'A1' named 车床, with pickers answering those rows and every message box answered OK
// and recorded.
class FixedAssetEditors : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        CurMenuState() = TMenuState::FromItemTable();
        ApplyLimitStr(CurMenuState(), QString(1000, QLatin1Char('1')));
        // A new card stores this period; the first test reads Period 4 back from the saved A2
        // card.
        setAccountIni(QStringLiteral("Period"), QStringLiteral("4"));
        // Subject 3 is the row the BaseInfo 46 picker returns, so the edtSubject button fills
        // Subject 累计折旧 and SubjectID 3.
        data->ADOConnet.exec(QStringLiteral("INSERT INTO Subject(ID, Name) VALUES (3, '累计折旧')"), db::Dialect::Sqlite);
        data->ADOConnet.exec(QStringLiteral("INSERT INTO FixedAssets(ID, UserCode, Name) VALUES (1, 'A1', '车床')"),
                             db::Dialect::Sqlite);
        // The pickers answer with fixed rows: subject 3, asset 1.
        WindowRegistry().add(TWindowEntry::BaseInfo, 46, [](const TWindowRequest&) { return TPickResult::id(3); });
        // The decrease's user-code button picks through this hook, which always answers asset 1;
        // TearDown puts the saved hook back so later tests see the original.
        TfrmBase2InfoFixDec::PickHook() = [](const QString&) { return QStringLiteral("1"); };
    }
    void TearDown() override
    {
        TfrmBase2InfoFixDec::PickHook() = m_savedPick;
        WindowFixture::TearDown();
    }
    // The member initializer runs when the fixture is built, before SetUp replaces the hook, so it
    // holds the original.
    std::function<QString(const QString&)> m_savedPick = TfrmBase2InfoFixDec::PickHook();
    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : messages.shown())
            out << m.text;
        return out;
    }
    // Reads the list's current record, the row the editor writes through source.
    QString field(const char* name) const { return list->fieldByName(QString::fromLatin1(name)).asString(); }
    // Each result row becomes its columns joined by '|', in step order; no rows gives an empty
    // list.
    QStringList rows(const QString& sql)
    {
        db::Statement s = data->ADOConnet.prepare(sql, db::Dialect::Sqlite);
        QStringList out;
        while (s.step()) {
            QStringList cols;
            for (int i = 0; i < s.columnCount(); ++i)
                cols << s.value(i).toString();
            out << cols.join(u'|');
        }
        return out;
    }
    // The list's data set on a table, with a new row as 增加 makes it.
    void newRow(const char* table)
    {
        list = std::make_unique<db::DataSet>(data->ADOConnet);
        list->open(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        source = std::make_unique<ui::DataSetSource>(list.get());
        // Appending leaves the data set in insert state on a blank row, which the editor fills as
        // it would after 增加.
        list->append();
    }
    // The list's data set on the cards, with the card of the ID in edit state as 修改 makes it.
    void editCard(int id)
    {
        list = std::make_unique<db::DataSet>(data->ADOConnet);
        list->open(QStringLiteral("SELECT * FROM FixedAssets"));
        source = std::make_unique<ui::DataSetSource>(list.get());
        // ASSERT here returns only from editCard; the calling test goes on.
        ASSERT_TRUE(list->locate(QStringLiteral("ID"), id));
        // Edit state makes the editor update card 1 instead of adding a card.
        list->edit();
    }
    // Fills the card's required fields other than its name.
    static void fillRequired(TfrmBase2InfoFixAdd& form)
    {
        form.edtAbateMode->setCurrentText(QStringLiteral("平均年限法(一)"));
        typeInto(form, "edtClass", QStringLiteral("机器设备"));
        typeInto(form, "edtAddMode", QStringLiteral("购入"));
        typeInto(form, "edtBornValue", QStringLiteral("1000"));
        typeInto(form, "edtAllAbate", QStringLiteral("0"));
        // The click goes through the BaseInfo 46 picker registered in SetUp, giving subject 3.
        form.findChild<ui::ButtonEdit*>(QStringLiteral("edtSubject"))->button()->click();
    }
    // The database refuses every new row of the table.
    void refuseInserts(const char* table)
    {
        // The trigger aborts each insert into the table with 'refused'; updates are not affected.
        data->ADOConnet.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(QLatin1String(table)),
                             db::Dialect::Sqlite);
    }

    testsupport::FrameStateScope state;
    // Tests call clear() before an action so texts() holds only that action's messages.
    ui::MessageDriver messages{ui::MessageDriver::answer(ui::msg::IdOk)};
    std::unique_ptr<db::DataSet> list;
    std::unique_ptr<ui::DataSetSource> source;
};

TEST_F(FixedAssetEditors, CardFollowsItsValuesRefusesATakenNumberAndKeepsItsEquipment)
{
    newRow("FixedAssets");
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto* form = qobject_cast<TfrmBase2InfoFixAdd*>(&dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("固定资产增加"));
        EXPECT_TRUE(testsupport::unnamedControls(form).isEmpty());
        // 工作量法 relabels the use-month field as a workload and shows edtUnit; 年数总和法 restores the
        // month label and hides the unit.
        form->edtAbateMode->setCurrentText(QStringLiteral("工作量法"));
        EXPECT_EQ(form->lblUseMonth->text(), QStringLiteral("预计工作量:"));
        EXPECT_TRUE(form->edtUnit->isVisibleTo(form));
        form->edtAbateMode->setCurrentText(QStringLiteral("年数总和法"));
        EXPECT_EQ(form->lblUseMonth->text(), QStringLiteral("预计使用月份:"));
        EXPECT_FALSE(form->edtUnit->isVisibleTo(form));

        typeInto(dialog, "edtBornValue", QStringLiteral("12000"));
        typeInto(dialog, "edtFutuPvalue", QStringLiteral("5"));
        // A residual rate of 5 on 12000 gives FutuValue 600; NetValue follows BornValue at 12000
        // while nothing is depreciated.
        EXPECT_EQ(field("FutuValue"), QStringLiteral("600"));
        EXPECT_EQ(field("NetValue"), QStringLiteral("12000"));
        messages.clear();
        // 50 is not divisible by 12, which 年数总和法 requires, so the warning is shown.
        typeInto(dialog, "edtUseMonth", QStringLiteral("50"));
        EXPECT_EQ(texts(), QStringList({QStringLiteral("双倍余额递减法、年数总和法中预计使用月份应能被12整除！")}));
        typeInto(dialog, "edtUseMonth", QStringLiteral("60"));
        // 60 months is 5 years: the first year takes 5/15 of 12000 − 600 = 3800, and 3800 / 12
        // gives 316.6667 a month.
        EXPECT_NEAR(list->fieldByName(QStringLiteral("MAbateValue")).asFloat(), 316.6667, 0.0001);
        // The net side leaves the monthly amount as it is.
        typeInto(dialog, "edtNetValue", QStringLiteral("9000"));
        // A net value of 9000 sets accumulated depreciation to 12000 − 9000 = 3000.
        EXPECT_EQ(field("AllAbate"), QStringLiteral("3000"));
        EXPECT_NEAR(list->fieldByName(QStringLiteral("MAbateValue")).asFloat(), 316.6667, 0.0001);

        typeInto(dialog, "edtName", QStringLiteral("铣床"));
        typeInto(dialog, "edtClass", QStringLiteral("机器设备"));
        typeInto(dialog, "edtAddMode", QStringLiteral("购入"));
        form->findChild<ui::ButtonEdit*>(QStringLiteral("edtSubject"))->button()->click();
        EXPECT_EQ(field("Subject"), QStringLiteral("累计折旧"));
        EXPECT_EQ(field("SubjectID"), QStringLiteral("3"));
        // 'a1' differs from the stored 'A1' only in case, yet it is refused as a taken number.
        typeInto(dialog, "edtUserCode", QStringLiteral("a1"));
        messages.clear();
        ui::clickButton(&dialog, QStringLiteral("确 定"));
        EXPECT_EQ(texts(), QStringList({QStringLiteral("相同编号的固定资产已存在，请重新输入编号！")}));
        // A refused confirm keeps the dialog open for another number.
        ASSERT_TRUE(dialog.isVisible());

        typeInto(dialog, "edtUserCode", QStringLiteral("A2"));
        // Setting Name on ADOsetPlus gives the card a piece of equipment, 电机, to store with it.
        form->ADOsetPlus->fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("电机"));
        // 保存新增 stores the card and its equipment, then starts a next card whose equipment set
        // holds one blank row.
        ui::clickButton(&dialog, QStringLiteral("保存新增"));
        // The next card starts without equipment.
        EXPECT_EQ(form->ADOsetPlus->recordCount(), 1);
        EXPECT_TRUE(form->ADOsetPlus->fieldByName(QStringLiteral("Name")).asString().isEmpty());
        ui::clickButton(&dialog, QStringLiteral("取 消"));
    });
    // The dialog ends with 取消, so the call returns false, yet the card stored by 保存新增 remains.
    EXPECT_FALSE(EditBase2InfoFixAdd(source.get(), 51));
    const QStringList card = rows(QStringLiteral("SELECT ID, Name, Period, SubjectID FROM FixedAssets WHERE UserCode='A2'"));
    ASSERT_EQ(card.size(), 1);
    // Dropping the ID leaves name 铣床, period 4 from SetUp and subject 3 from the picker.
    EXPECT_EQ(card[0].section(u'|', 1), QStringLiteral("铣床|4|3"));
    // The equipment row points at the new card through its ID.
    EXPECT_EQ(rows(QStringLiteral("SELECT FixedID, Name FROM FixedAssetsPlus")),
              QStringList({card[0].section(u'|', 0, 0) + QStringLiteral("|电机")}));
}

TEST_F(FixedAssetEditors, DecreaseNeedsAPickedAssetAndMarksIt)
{
    newRow("FixedAssetsDec");
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto* form = qobject_cast<TfrmBase2InfoFixDec*>(&dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("固定资减少"));
        typeInto(dialog, "edtName", QStringLiteral("车床"));
        form->findChild<ui::DbDateEdit*>(QStringLiteral("dxDBDateEdit1"))->setDate(QDate(2026, 3, 5));
        typeInto(dialog, "dxDBEdit1", QStringLiteral("100"));
        messages.clear();
        ui::clickButton(&dialog, QStringLiteral("确 定"));
        // Without a picked asset the decrease is refused, even with its name, date and amount
        // filled.
        EXPECT_EQ(texts(), QStringList({QStringLiteral("资产编号不能为空！")}));
        // The button goes through the hook answering "1", which fills FixedCode A1 and FixedID 1.
        form->edtUserCode->button()->click();
        EXPECT_EQ(field("FixedCode"), QStringLiteral("A1"));
        EXPECT_EQ(field("FixedID"), QStringLiteral("1"));
        ui::clickButton(&dialog, QStringLiteral("确 定"));
    });
    // Confirming stores the decrease row and marks asset 1 as deleted.
    EXPECT_TRUE(EditBase2InfoFixDec(source.get(), 52));
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Delete\" FROM FixedAssets WHERE ID=1")), QStringList({QStringLiteral("1")}));
    // The decrease row is stored with the mark.
    EXPECT_EQ(rows(QStringLiteral("SELECT FixedID, FixedName FROM FixedAssetsDec")), QStringList({QStringLiteral("1|车床")}));
}

TEST_F(FixedAssetEditors, ADecreaseOfNoAssetIsRefused)
{
    newRow("FixedAssetsDec");
    // FixedID 99 with code X9 names no stored asset, so confirm refuses it.
    list->fieldByName(QStringLiteral("FixedID")).setValue(99);
    list->fieldByName(QStringLiteral("FixedCode")).setValue(QStringLiteral("X9"));
    ui::ModalDriver driver([&](QDialog& dialog) {
        typeInto(dialog, "edtName", QStringLiteral("车床"));
        dialog.findChild<ui::DbDateEdit*>(QStringLiteral("dxDBDateEdit1"))->setDate(QDate(2026, 3, 5));
        typeInto(dialog, "dxDBEdit1", QStringLiteral("100"));
        messages.clear();
        ui::clickButton(&dialog, QStringLiteral("确 定"));
        EXPECT_EQ(texts(), QStringList({QStringLiteral("请选择要减少的固定资产！")}));
        messages.setHandler(ui::MessageDriver::answer(ui::msg::IdOk));
        ui::clickButton(&dialog, QStringLiteral("取 消"));
    });
    EXPECT_FALSE(EditBase2InfoFixDec(source.get(), 52));
    // The refused decrease leaves asset 1 unmarked.
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Delete\" FROM FixedAssets WHERE ID=1")), QStringList({QStringLiteral("0")}));
}

TEST_F(FixedAssetEditors, ConfirmingACardTwiceStoresNoBlankEquipment)
{
    // The second round confirms the same card again; the blank entry row must not be stored either
    // time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        editCard(1);
        ui::ModalDriver driver([&](QDialog& dialog) {
            auto* form = qobject_cast<TfrmBase2InfoFixAdd*>(&dialog);
            ASSERT_NE(form, nullptr);
            // The equipment set opens with a single blank row for entry.
            EXPECT_EQ(form->ADOsetPlus->recordCount(), 1);  // the blank row for entry
            fillRequired(*form);
            messages.clear();
            ui::clickButton(&dialog, QStringLiteral("确 定"));
            // Any message shown is printed with the failure.
            EXPECT_TRUE(messages.shown().empty()) << texts().join(u'|').toStdString();
        });
        EXPECT_TRUE(EditBase2InfoFixAdd(source.get(), 51));
        // The blank equipment row is never stored, after either confirm.
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM FixedAssetsPlus")), QStringList{QStringLiteral("0")});
    }
}

TEST_F(FixedAssetEditors, ACardWhoseSaveRollsBackShowsWhatIsStored)
{
    // Every equipment insert fails, so a save carrying 电机 fails as a whole.
    refuseInserts("FixedAssetsPlus");
    // Card 1 gets every required field, so editing it needs only the name.
    data->ADOConnet.exec(QStringLiteral("UPDATE FixedAssets SET Sort='机器设备', AddMode='购入', BornValue=1000, "
                                        "AllAbate=0, Subject='累计折旧', SubjectID=3, AbateMode='平均年限法(一)' WHERE ID=1"),
                         db::Dialect::Sqlite);
    struct Case {
        bool newCard;
        const char* shownName;        // the list row's name after the failed save
        db::DataSetState shownState;  // a new card is entered again, as typed
    };
    // An edited card shows the stored name 车床 again in browse state; a new card keeps the typed 铣床
    // in insert state so it can be entered again.
    const Case cases[] = {{false, "车床", db::DataSetState::Browse}, {true, "铣床", db::DataSetState::Insert}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newCard);
        if (c.newCard)
            newRow("FixedAssets");
        else
            editCard(1);
        ui::ModalDriver driver([&](QDialog& dialog) {
            auto* form = qobject_cast<TfrmBase2InfoFixAdd*>(&dialog);
            ASSERT_NE(form, nullptr);
            if (c.newCard)
                fillRequired(*form);
            typeInto(dialog, "edtName", QStringLiteral("铣床"));
            form->ADOsetPlus->fieldByName(QStringLiteral("Name")).setValue(QStringLiteral("电机"));
            messages.clear();
            ui::clickButton(&dialog, QStringLiteral("确 定"));
            // The failed save shows exactly one message and keeps the dialog open.
            ASSERT_EQ(messages.shown().size(), 1u);
            ASSERT_TRUE(dialog.isVisible());
            EXPECT_EQ(field("Name"), QString::fromUtf8(c.shownName));
            EXPECT_EQ(list->state(), c.shownState);
            EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edtName"))->text(), QString::fromUtf8(c.shownName));
            ui::clickButton(&dialog, QStringLiteral("取 消"));
        });
        EXPECT_FALSE(EditBase2InfoFixAdd(source.get(), 51));
        // Only 车床 remains: neither the rename nor the new card was kept.
        EXPECT_EQ(rows(QStringLiteral("SELECT Name FROM FixedAssets")), QStringList{QStringLiteral("车床")});
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM FixedAssetsPlus")), QStringList{QStringLiteral("0")});
    }
}

TEST_F(FixedAssetEditors, ADecreaseRowThatCannotBeStoredLeavesTheAssetActive)
{
    // Every decrease insert fails, so confirming cannot store the row.
    refuseInserts("FixedAssetsDec");
    newRow("FixedAssetsDec");
    ui::ModalDriver driver([&](QDialog& dialog) {
        auto* form = qobject_cast<TfrmBase2InfoFixDec*>(&dialog);
        ASSERT_NE(form, nullptr);
        typeInto(dialog, "edtName", QStringLiteral("车床"));
        form->findChild<ui::DbDateEdit*>(QStringLiteral("dxDBDateEdit1"))->setDate(QDate(2026, 3, 5));
        typeInto(dialog, "dxDBEdit1", QStringLiteral("100"));
        // Picks asset 1 through the hook so that only the store can fail.
        form->edtUserCode->button()->click();
        messages.clear();
        ui::clickButton(&dialog, QStringLiteral("确 定"));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(dialog.isVisible());
        ui::clickButton(&dialog, QStringLiteral("取 消"));
    });
    EXPECT_FALSE(EditBase2InfoFixDec(source.get(), 52));
    // Without a stored decrease row the asset keeps Delete 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Delete\" FROM FixedAssets WHERE ID=1")), QStringList({QStringLiteral("0")}));
}

}  // namespace
