// The simple lists kept in BaseInfo and their row editor.
#include "master_window_fixture.h"

#include "platform/db/data_set.h"
#include "platform/ui/data_aware_edits.h"
#include "platform/ui/data_tree_list.h"
#include "trading/master/base_info_edit_form.h"
#include "trading/base_info_kinds.h"
#include "trading/master/base_info_form.h"

#include <QLabel>
#include <QPushButton>

namespace {

using BaseInfo = MasterWindowTest;

// Static cast with no type check, so call it only from handlers registered for "TfrmBaseInfo",
// whose dialog is the list window.
TfrmBaseInfo& listOf(QDialog& d) { return static_cast<TfrmBaseInfo&>(d); }

// The list of a kind in maintain mode, opened as the dispatcher opens it but
// without its right check (31-33 and 56 have no menu button that grants them).
void maintain(int code)
{
    // A code with no kind gives null; ASSERT_NE in this void helper returns only from maintain, so
    // the calling test carries on and fails later.
    const TBaseInfoKind* kind = FindBaseInfoKind(code);
    ASSERT_NE(kind, nullptr);
    // The SQL keeps only the rows whose Mode is this code, so each kind's list shows and adds rows
    // of its own kind; fields, captions, title and choices all come from the kind's entry.
    ShowBaseInfo(QStringLiteral("SELECT * FROM BaseInfo WHERE Mode=") + QString::number(code),
                 QString::fromUtf8(kind->fields), QString::fromUtf8(kind->captions), 0, code, QString(),
                 QString::fromUtf8(kind->title), QString::fromUtf8(kind->choices));
}

TEST_F(BaseInfo, EditorLayoutByKind)
{
    // One row per kind: the labels it should show, joined by commas, and whether it has a choice
    // box.
    const struct {
        int code;
        const char* labels;  // shown labels in order
        bool choice;
    } cases[] = {
        {11, "地区名称：", false},
        {12, "部门名称：,说明：", false},
        {15, "账户名称：,银行全名：,银行账号：", false},
        {20, "名称：,说明：,收入支出：", true},
        {32, "方式名称：,说明：,增减方式：", true},
        {33, "使用状况名称：,说明：,是否计提折旧：", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        on("TfrmBaseInfo", [](QDialog& d) { listOf(d).bbAdd->trigger(); });
        on("TfrmBaseInfoEdit", [c](QDialog& d) {
            auto& edit = static_cast<TfrmBaseInfoEdit&>(d);
            QStringList labels;
            // Kinds with fewer fields have null labels; only the present ones are joined, in
            // order, so kind 11 yields a single label.
            for (QLabel* label : {edit.lblName1, edit.lblName2, edit.lblSelect1})
                if (label)
                    labels << label->text();
            EXPECT_EQ(labels.join(','), QString::fromUtf8(c.labels));
            EXPECT_EQ(edit.cbx1 != nullptr, c.choice);
            if (edit.cbx1) {
                // Each choice box holds two entries; index 1 is picked below, and that entry's
                // text is what the query at the end expects in Name3.
                EXPECT_EQ(edit.cbx1->count(), 2);
            }
            EXPECT_TRUE(edit.windowTitle().endsWith(QStringLiteral("编辑")));
            // A name is typed so the save at bbOk is not refused for an empty name.
            typeInto(d, "edt1", QStringLiteral("甲"));
            if (edit.cbx1)
                edit.cbx1->setCurrentIndex(1);
            edit.bbOk->click();
        });
        maintain(c.code);
        // The last modal shown is the list, so the editor closed back into it after the save.
        EXPECT_EQ(modal->shown().back().className, QStringLiteral("TfrmBaseInfo"));
    }
    // Only the three kinds with a choice box are checked; each stored the text of its second entry
    // in Name3.
    EXPECT_EQ(rows("SELECT Mode, Name3 FROM BaseInfo WHERE Mode IN (20, 32, 33) ORDER BY Mode"),
              QStringList({"20|核算支出", "32|固定资产减少", "33|不计提折旧"}));
}

TEST_F(BaseInfo, SaveAndAddTwiceThenCancelKeepsTwoRows)
{
    on("TfrmBaseInfo", [](QDialog& d) { listOf(d).bbAdd->trigger(); });
    on("TfrmBaseInfoEdit", [this](QDialog& d) {
        auto& edit = static_cast<TfrmBaseInfoEdit&>(d);
        // No name yet, so this save is refused; it is the only message the test expects.
        edit.bbAdd->click();  // no name
        typeInto(d, "edt1", QStringLiteral("北京"));
        edit.bbAdd->click();
        typeInto(d, "edt1", QStringLiteral("天津"));
        edit.bbAdd->click();
        // Save-and-add keeps the editor open for the next row; bbNo then closes it and drops
        // nothing already saved.
        EXPECT_TRUE(d.isVisible());
        edit.bbNo->click();
    });
    OpenBaseInfo(11);
    // Both rows are top level, stored with TreeParent -1, under Mode 11.
    EXPECT_EQ(rows("SELECT TreeParent, Name1, Mode FROM BaseInfo ORDER BY ID"),
              QStringList({"-1|北京|11", "-1|天津|11"}));
    EXPECT_EQ(messageTexts(), QStringList({"地区名称不能为空！"}));
}

TEST_F(BaseInfo, CategoriesCannotBeDeletedAndPickReturnsTheName)
{
    // Two rows of kind 11 and one of kind 12; the kind-11 list shows only its own two.
    sqlite("INSERT INTO BaseInfo (ID, TreeParent, Name1, Name2, Mode) VALUES "
           "(1, -1, '华北', '', 11), (2, -1, '东北', '', 11), (3, -1, '其它', '', 12)");
    on("TfrmBaseInfo", [](QDialog& d) {
        auto& list = listOf(d);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("基础资料-地区"));
        EXPECT_EQ(list.ADOSetBaseInfo->recordCount(), 2);
        // Adds a child under the current row 华北; the editor handler names it 北京, which is stored
        // with ID 4 and TreeParent 1.
        list.bbSub->trigger();  // a child of 华北
        list.ADOSetBaseInfo->locate(QStringLiteral("ID"), 1);
        // 华北 now has a child, so delete is disabled; calling bbDelClick directly still runs and
        // gives the category refusal.
        EXPECT_FALSE(list.bbDel->isEnabled());
        list.bbDelClick();  // as the Delete key does
        list.ADOSetBaseInfo->locate(QStringLiteral("ID"), 2);
        // 东北 has no child, so its delete asks for confirmation, and the expected rows show it
        // removed.
        list.bbDel->trigger();
    });
    on("TfrmBaseInfoEdit", [](QDialog& d) {
        typeInto(d, "edt1", QStringLiteral("北京"));
        static_cast<TfrmBaseInfoEdit&>(d).bbOk->click();
    });
    OpenBaseInfo(11);
    EXPECT_EQ(rows("SELECT ID, TreeParent, Name1 FROM BaseInfo WHERE Mode=11 ORDER BY ID"),
              QStringList({"1|-1|华北", "4|1|北京"}));
    EXPECT_EQ(messageTexts(), QStringList({"此节点是分类不能删除，请先删除分类里的数据。",
                                           "数据删除后不可恢复，确认要删除？"}));

    on("TfrmBaseInfo", [](QDialog& d) {
        auto& list = listOf(d);
        // Opened with a search text, the list shows only the row matching 北京 and hides delete.
        EXPECT_EQ(list.ADOSetBaseInfo->recordCount(), 1);  // the search text 北京
        EXPECT_FALSE(list.bbDel->isVisible());
        list.bbSelectClick();
    });
    QString result;
    // The picked row's name comes back in result.
    OpenBaseInfo(11, 1, QStringLiteral("北京"), 0, 0, QString(), result);
    EXPECT_EQ(result, QStringLiteral("北京"));
    on("TfrmBaseInfo", [](QDialog& d) { listOf(d).bbExit->trigger(); });
    // A search text holding a single quote matches nothing; leaving with bbExit picks nothing, so
    // result, still 北京 before the call, comes back empty.
    OpenBaseInfo(11, 1, QStringLiteral("O'Neil"), 0, 0, QString(), result);
    EXPECT_EQ(result, QString());
}

}  // namespace
