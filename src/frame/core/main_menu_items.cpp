/*
 * Defines the fixed table of main-menu entries, the captions of their categories and a lookup from
 * an entry's name to its position. Each row holds a name, a caption with its access key, a
 * category number, a second number, a kind and two flags. The category number is an index into
 * MainMenuCategories. The position of a row is what MainMenuIndexOf returns and what the stored
 * rights are laid out by. Both lists are built once and handed out by const reference.
 */
#include "frame/core/main_menu_items.h"


namespace {

// Position order is the stored rights format: never reorder these rows.
const std::vector<TMainMenuItem> kItems = {
    {"MainSubItem1", "文件(&F)", 0, 0, TMenuItemKind::SubMenu, false, false},  // 0
    {"MainSubItem2", "基本资料(&B)", 0, 0, TMenuItemKind::SubMenu, false, false},  // 1
    {"MainSubItem3", "进货(&J)", 0, 0, TMenuItemKind::SubMenu, false, false},  // 2
    {"MainSubItem4", "销售(&X)", 0, 0, TMenuItemKind::SubMenu, false, false},  // 3
    {"MainSubItem5", "库存(&E)", 0, 0, TMenuItemKind::SubMenu, false, false},  // 4
    {"MainSubItem6", "账务(&A)", 0, 0, TMenuItemKind::SubMenu, false, true},  // 5
    {"MainSubItem7", "出纳(&C)", 0, 0, TMenuItemKind::SubMenu, false, true},  // 6
    {"MainSubItem8", "固定资产(&F)", 0, 0, TMenuItemKind::SubMenu, false, true},  // 7
    {"MainSubItem9", "工资(&L)", 0, 0, TMenuItemKind::SubMenu, false, true},  // 8
    {"MainSubItem10", "报表(&R)", 0, 0, TMenuItemKind::SubMenu, false, false},  // 9
    {"MainSubItem11", "系统设置(&S)", 0, 0, TMenuItemKind::SubMenu, false, false},  // 10
    {"dxBarButton1", "新建账套(&A)", 1, 0, TMenuItemKind::Button, false, false},  // 11
    {"dxBarButton2", "更换账套(&B)", 1, 0, TMenuItemKind::Button, false, false},  // 12
    {"dxBarButton3", "关闭账套(&C)", 1, 0, TMenuItemKind::Button, false, false},  // 13
    {"dxBarButton92", "账套选项(&I)", 1, 362, TMenuItemKind::Button, false, false},  // 14
    {"dxBarButton5", "地区资料(&A)", 2, 11, TMenuItemKind::Button, false, false},  // 15
    {"dxBarButton6", "客户资料(&B)", 2, 41, TMenuItemKind::Button, false, false},  // 16
    {"dxBarButton7", "供应商资料(&C)", 2, 42, TMenuItemKind::Button, false, false},  // 17
    {"dxBarButton8", "商品分类(&D)", 2, 16, TMenuItemKind::Button, false, false},  // 18
    {"dxBarButton9", "计量单位(&E)", 2, 17, TMenuItemKind::Button, false, false},  // 19
    {"dxBarButton10", "商品资料(&F)", 2, 44, TMenuItemKind::Button, false, false},  // 20
    {"dxBarButton11", "仓库资料(&G)", 2, 45, TMenuItemKind::Button, false, false},  // 21
    {"dxBarButton12", "员工分类(&H)", 2, 13, TMenuItemKind::Button, false, false},  // 22
    {"dxBarButton13", "学历资料(&I)", 2, 14, TMenuItemKind::Button, false, false},  // 23
    {"dxBarButton14", "部门资料(&K)", 2, 12, TMenuItemKind::Button, false, false},  // 24
    {"dxBarButton15", "员工资料(&J)", 2, 43, TMenuItemKind::Button, false, false},  // 25
    {"dxBarButton16", "收付款方式(&L)", 2, 18, TMenuItemKind::Button, false, false},  // 26
    {"dxBarButton17", "外币种类(&M)", 2, 19, TMenuItemKind::Button, false, false},  // 27
    {"dxBarButton18", "收入支出类别(&N)", 2, 20, TMenuItemKind::Button, false, false},  // 28
    {"dxBarButton20", "进货定单(&A)", 3, 101, TMenuItemKind::Button, false, false},  // 29
    {"dxBarButton21", "进货单(&B)", 3, 102, TMenuItemKind::Button, false, false},  // 30
    {"dxBarButton22", "进货付款单(&C)", 3, 103, TMenuItemKind::Button, false, false},  // 31
    {"dxBarButton23", "进货退货单(&D)", 3, 104, TMenuItemKind::Button, false, false},  // 32
    {"dxBarButton24", "进货单查询(&J)", 3, 156, TMenuItemKind::Button, false, false},  // 33
    {"dxBarButton59", "零售单[POS](&P)", 4, 116, TMenuItemKind::Button, false, false},  // 34
    {"dxBarButton25", "销售定单(&E)", 4, 111, TMenuItemKind::Button, false, false},  // 35
    {"dxBarButton26", "销售单(&F)", 4, 112, TMenuItemKind::Button, false, false},  // 36
    {"dxBarButton27", "销售收款单(&G)", 4, 113, TMenuItemKind::Button, false, false},  // 37
    {"dxBarButton29", "销售退货单(&I)", 4, 115, TMenuItemKind::Button, false, false},  // 38
    {"dxBarButton31", "领料单(&A)", 5, 121, TMenuItemKind::Button, false, false},  // 39
    {"dxBarButton32", "退料单(&B)", 5, 122, TMenuItemKind::Button, false, false},  // 40
    {"dxBarButton137", "赠送单", 5, 125, TMenuItemKind::Button, false, false},  // 41
    {"dxBarButton138", "获赠单", 5, 126, TMenuItemKind::Button, false, false},  // 42
    {"dxBarButton57", "报损单(&C)", 5, 123, TMenuItemKind::Button, false, false},  // 43
    {"dxBarButton56", "报溢单(&D)", 5, 124, TMenuItemKind::Button, false, false},  // 44
    {"dxBarButton37", "同价调拨(&E)", 5, 130, TMenuItemKind::Button, false, false},  // 45
    {"dxBarButton50", "变价调拨(&F)", 5, 131, TMenuItemKind::Button, false, false},  // 46
    {"dxBarButton33", "产品进仓(&G)", 5, 127, TMenuItemKind::Button, false, false},  // 47
    {"dxBarButton40", "固定资产类别(&A)", 8, 0, TMenuItemKind::Button, false, false},  // 48
    {"dxBarButton41", "固定资产增减方式(&B)", 8, 0, TMenuItemKind::Button, false, false},  // 49
    {"dxBarButton42", "固定资产使用状况(&C)", 8, 0, TMenuItemKind::Button, false, false},  // 50
    {"dxBarButton43", "固定资产增加(&D)", 8, 0, TMenuItemKind::Button, false, false},  // 51
    {"dxBarButton44", "固定资产减少(&E)", 8, 0, TMenuItemKind::Button, false, false},  // 52
    {"dxBarButton45", "计件工种(&Z)", 9, 0, TMenuItemKind::Button, true, false},  // 53
    {"dxBarButton46", "计件工序(&X)", 9, 0, TMenuItemKind::Button, true, false},  // 54
    {"dxBarButton47", "工资项自定义(&C)", 9, 0, TMenuItemKind::Button, false, false},  // 55
    {"dxBarButton49", "工资项目分类(&S)", 9, 0, TMenuItemKind::Button, false, false},  // 56
    {"dxBarButton51", "工资数据录入(&G)", 9, 0, TMenuItemKind::Button, false, false},  // 57
    {"dxBarButton52", "支付工资(&F)", 9, 0, TMenuItemKind::Button, false, false},  // 58
    {"dxBarButton53", "费用分配(&P)", 9, 0, TMenuItemKind::Button, false, false},  // 59
    {"dxBarButton54", "打印工资条", 9, 0, TMenuItemKind::Button, false, false},  // 60
    {"dxBarButton55", "打印工资发放表", 9, 0, TMenuItemKind::Button, false, false},  // 61
    {"dxBarButton48", "打印工资汇总表", 9, 0, TMenuItemKind::Button, false, false},  // 62
    {"dxBarButton62", "客户详细资料(&C)", 10, 41, TMenuItemKind::Button, false, false},  // 63
    {"dxBarButton63", "供应商详细资料(&S)", 10, 42, TMenuItemKind::Button, false, false},  // 64
    {"dxBarButton64", "员工详细资料(&E)", 10, 43, TMenuItemKind::Button, false, false},  // 65
    {"dxBarButton65", "商品详细资料(&W)", 10, 44, TMenuItemKind::Button, false, false},  // 66
    {"dxBarButton66", "仓库详细资料(&D)", 10, 45, TMenuItemKind::Button, false, false},  // 67
    {"dxBarButton117", "进货订单统计(商品)", 10, 311, TMenuItemKind::Button, false, false},  // 68
    {"dxBarButton118", "进货订单统计(供应商)", 10, 313, TMenuItemKind::Button, false, false},  // 69
    {"dxBarButton119", "进货订单统计(职员)", 10, 312, TMenuItemKind::Button, false, false},  // 70
    {"dxBarButton120", "销售订单统计(商品)", 10, 314, TMenuItemKind::Button, false, false},  // 71
    {"dxBarButton121", "销售订单统计(客户)", 10, 316, TMenuItemKind::Button, false, false},  // 72
    {"dxBarButton122", "销售订单统计(职员)", 10, 315, TMenuItemKind::Button, false, false},  // 73
    {"dxBarButton68", "客户销售统计(&C)", 10, 333, TMenuItemKind::Button, false, false},  // 74
    {"dxBarButton91", "客户销售明细表", 10, 336, TMenuItemKind::Button, false, false},  // 75
    {"dxBarButton69", "业务员销售统计(&E)", 10, 332, TMenuItemKind::Button, false, false},  // 76
    {"dxBarButton90", "业务员销售明细表", 10, 335, TMenuItemKind::Button, false, false},  // 77
    {"dxBarButton70", "商品销售统计(&W)", 10, 331, TMenuItemKind::Button, false, false},  // 78
    {"dxBarButton89", "商品销售明细表", 10, 334, TMenuItemKind::Button, false, false},  // 79
    {"dxBarButton72", "供货商供货统计(&C)", 10, 323, TMenuItemKind::Button, false, false},  // 80
    {"dxBarButton88", "供应商供货明细表", 10, 326, TMenuItemKind::Button, false, false},  // 81
    {"dxBarButton73", "业务员进货统计(&E)", 10, 321, TMenuItemKind::Button, false, false},  // 82
    {"dxBarButton61", "单据配置(&A)", 11, 200, TMenuItemKind::Button, false, false},  // 83
    {"dxBarButton67", "系统重建(&R)", 11, 365, TMenuItemKind::Button, false, false},  // 84
    {"dxBarButton97", "修改密码(&P)", 11, 360, TMenuItemKind::Button, false, false},  // 85
    {"dxBarButton109", "Feldrin软件", 12, 0, TMenuItemKind::Button, false, false},  // 86
    {"dxBarButton114", "电子邮件", 12, 0, TMenuItemKind::Button, false, false},  // 87
    {"dxBarButton19", "现金银行(&O)", 2, 15, TMenuItemKind::Button, false, false},  // 88
    {"dxBarButton82", "输入凭证(&A)", 6, 0, TMenuItemKind::Button, true, false},  // 89
    {"dxBarButton83", "查找凭证(&B)", 6, 0, TMenuItemKind::Button, true, false},  // 90
    {"dxBarButton81", "会计科目(&A)", 2, 46, TMenuItemKind::Button, false, false},  // 91
    {"dxBarButton87", "业务员采购明细表(&E)", 10, 324, TMenuItemKind::Button, false, false},  // 92
    {"dxBarButton74", "商品进货统计(&W)", 10, 322, TMenuItemKind::Button, false, false},  // 93
    {"dxBarButton86", "商品采购明细表(&S)", 10, 325, TMenuItemKind::Button, false, false},  // 94
    {"dxBarButton80", "商品销售利润表(&W)", 10, 341, TMenuItemKind::Button, false, false},  // 95
    {"dxBarButton78", "客户销售利润表(&C)", 10, 343, TMenuItemKind::Button, false, false},  // 96
    {"dxBarButton79", "业务员销售利润表(&E)", 10, 342, TMenuItemKind::Button, false, false},  // 97
    {"dxBarButton116", "启用账套(&S)", 1, 367, TMenuItemKind::Button, false, false},  // 98
    {"dxBarButton93", "账套备份(&B)", 1, 0, TMenuItemKind::Button, false, false},  // 99
    {"dxBarButton94", "账套恢复(&R)", 1, 0, TMenuItemKind::Button, false, false},  // 100
    {"dxBarButton95", "升级账套(&U)", 1, 0, TMenuItemKind::Button, false, false},  // 101
    {"dxBarButton98", "权限设置(&L)", 11, 364, TMenuItemKind::Button, false, false},  // 102
    {"dxBarButton134", "操作日志(&C)", 11, 361, TMenuItemKind::Button, false, false},  // 103
    {"dxBarButton96", "更换操作员(&E)", 11, 0, TMenuItemKind::Button, false, false},  // 104
    {"dxBarButton99", "工作量录入(&F)", 8, 0, TMenuItemKind::Button, false, false},  // 105
    {"dxBarButton100", "计提折旧(&G)", 8, 0, TMenuItemKind::Button, false, false},  // 106
    {"dxBarButton101", "反计提折旧(&H)", 8, 0, TMenuItemKind::Button, false, false},  // 107
    {"dxBarButton102", "固定资产清单(&I)", 8, 0, TMenuItemKind::Button, false, false},  // 108
    {"dxBarButton103", "固定资产折旧表(&J)", 8, 0, TMenuItemKind::Button, false, false},  // 109
    {"dxBarButton104", "累计折旧余额表(&K)", 8, 0, TMenuItemKind::Button, false, false},  // 110
    {"dxBarButton105", "累计工作量查询(&U)", 8, 0, TMenuItemKind::Button, false, false},  // 111
    {"dxBarButton60", "人员结构分析(&E)", 9, 0, TMenuItemKind::Button, false, false},  // 112
    {"dxBarButton107", "导入数据库(&I)", 1, 0, TMenuItemKind::Button, true, true},  // 113
    {"dxBarButton106", "压缩帐套(&C)", 1, 0, TMenuItemKind::Button, false, false},  // 114
    {"dxBarButton71", "设置界面(&B)", 11, 0, TMenuItemKind::Button, false, false},  // 115
    {"Unused116", "", 11, 0, TMenuItemKind::Button, true, false},  // 116
    {"dxBarButton110", "凭证审核(&C)", 6, 0, TMenuItemKind::Button, true, false},  // 117
    {"dxBarButton111", "凭证登账(&D)", 6, 0, TMenuItemKind::Button, true, false},  // 118
    {"dxBarButton112", "结转损益(&E)", 6, 0, TMenuItemKind::Button, true, false},  // 119
    {"dxBarButton113", "期末结账(&F)", 6, 0, TMenuItemKind::Button, true, false},  // 120
    {"dxBarButton75", "帮助(&H)", 12, 0, TMenuItemKind::Button, false, false},  // 121
    {"MainSubItem12", "帮助(&H)", 0, 0, TMenuItemKind::SubMenu, false, false},  // 122
    {"dxBarButton76", "库存商品汇总(&H)", 10, 301, TMenuItemKind::Button, false, false},  // 123
    {"dxBarButton124", "分仓库存统计(&B)", 10, 302, TMenuItemKind::Button, false, false},  // 124
    {"dxBarButton125", "商品库存报警(&J)", 10, 0, TMenuItemKind::Button, false, true},  // 125
    {"dxBarButton126", "应收款查询(&R)", 10, 345, TMenuItemKind::Button, false, false},  // 126
    {"dxBarButton127", "应付款查询(&P)", 10, 346, TMenuItemKind::Button, false, false},  // 127
    {"dxBarButton128", "应收款明细(&Y)", 10, 347, TMenuItemKind::Button, false, false},  // 128
    {"dxBarButton129", "应付款明细(&F)", 10, 348, TMenuItemKind::Button, false, false},  // 129
    {"RepSubItem1", "详细基础资料(&B)", 10, 0, TMenuItemKind::SubMenu, false, false},  // 130
    {"dxBarSubItem1", "定单报表(&O)", 10, 0, TMenuItemKind::SubMenu, false, false},  // 131
    {"RepSubItem2", "销售报表(&S)", 10, 0, TMenuItemKind::SubMenu, false, false},  // 132
    {"RepSubItem3", "进货报表(&J)", 10, 0, TMenuItemKind::SubMenu, false, false},  // 133
    {"RepSubItem4", "库存报表(&K)", 10, 0, TMenuItemKind::SubMenu, false, false},  // 134
    {"RepSubItem6", "应收应付(&R)", 10, 0, TMenuItemKind::SubMenu, false, false},  // 135
    {"dxBarButton34", "存货调价(&H)", 5, 129, TMenuItemKind::Button, false, false},  // 136
    {"dxBarButton131", "银行存取款(&Y)", 7, 0, TMenuItemKind::Button, true, false},  // 137
    {"dxBarButton132", "其它费用单(&F)", 7, 0, TMenuItemKind::Button, true, false},  // 138
    {"dxBarButton133", "其它收入单(&O)", 7, 0, TMenuItemKind::Button, true, false},  // 139
    {"dxBarButton35", "组装拆卸(&I)", 5, 132, TMenuItemKind::Button, false, false},  // 140
    {"dxBarButton36", "库存盘点(&J)", 5, 128, TMenuItemKind::Button, false, false},  // 141
    {"dxBarButton38", "库存变动(&K)", 5, 133, TMenuItemKind::Button, false, false},  // 142
    {"dxBarButton58", "库存单据查询(S)", 5, 182, TMenuItemKind::Button, false, false},  // 143
    {"dxBarButton108", "内码转换(&G)", 11, 0, TMenuItemKind::Button, false, false},  // 144
    {"dxBarButton77", "关于(&A)...", 12, 0, TMenuItemKind::Button, false, false},  // 145
    {"dxBarButton85", "自定义报表(&D)", 10, 0, TMenuItemKind::Button, false, false},  // 146
    {"dxBarButton30", "销售单查询(&K)", 4, 168, TMenuItemKind::Button, false, false},  // 147
    {"dxBarButton4", "退出(&X)", 1, 0, TMenuItemKind::Button, false, false},  // 148
    {"dxBarButton39", "库存商品汇总(&L)", 5, 305, TMenuItemKind::Button, false, false},  // 149
    {"dxBarButton84", "说明、摘要(&S)", 2, 22, TMenuItemKind::Button, false, false},  // 150
    {"dxBarButton130", "商品价格管理(&P)", 5, 303, TMenuItemKind::Button, false, false},  // 151
    {"dxBarButton136", "期初库存修改(&G)", 5, 304, TMenuItemKind::Button, false, false},  // 152
    {"dxBarButton143", "公司利润表(&G)", 6, 0, TMenuItemKind::Button, true, false},  // 153
    {"dxBarButton139", "利润分配表(&G)", 6, 0, TMenuItemKind::Button, true, false},  // 154
    {"dxBarButton140", "资产负债表(&H)", 6, 0, TMenuItemKind::Button, true, false},  // 155
    {"dxBarButton141", "钱流单据查询(S)", 7, 0, TMenuItemKind::Button, true, false},  // 156
    {"dxBarButton142", "现金流量表(&I)", 6, 0, TMenuItemKind::Button, true, false},  // 157
    {"dxBarButton144", "月 结 存(&M)", 11, 0, TMenuItemKind::Button, false, true},  // 158
    {"dxBarButton145", "年 结 存(&Y)", 11, 0, TMenuItemKind::Button, false, true},  // 159
};

}  // namespace

// Category i has caption i, and the table's category numbers run from 0 to 12. Row 15, 地区资料, has 2
// and so falls under 资料. The eleven top-level submenus at 0 to 10 and the help submenu at 122 have
// 0, 主菜单. The report submenus at 130 to 135 have 10, the same category as the report buttons.
// Category 12, 帮助, holds rows 86, 87, 121 and 145.
const QStringList& MainMenuCategories()
{
    // The order of entries gives every category number in the table its meaning. A caption added
    // at the end leaves existing rows untouched, while one inserted earlier would shift the
    // meaning of every number after it.
    static const QStringList categories = {
        QStringLiteral("主菜单"), QStringLiteral("文件"),     QStringLiteral("资料"),
        QStringLiteral("进货"),   QStringLiteral("销售"),     QStringLiteral("库存"),
        QStringLiteral("账务"),   QStringLiteral("出纳"),     QStringLiteral("固定资产"),
        QStringLiteral("工资"),   QStringLiteral("报表"),     QStringLiteral("系统设置"),
        QStringLiteral("帮助"),
    };
    // One list, built at the first call, serves every call, and its reference stays valid for the
    // rest of the run.
    return categories;
}

// Rows of one category are spread through the table. Category 2 is at 15 to 28, 88, 91 and 150,
// and category 5 at 39 to 47, 136, 140 to 143, 149, 151 and 152, so a category's rows must be
// gathered from the whole list, not taken as a run of positions. The first flag is set on every
// row of categories 6 and 7 and on 53, 54, 113 and 116. The second flag is set on the top-level
// submenus 5 to 8 and on 113, 125, 158 and 159.
const std::vector<TMainMenuItem>& MainMenuItems() { return kItems; }

// Looks a row up by its name, the first string of a row, not by its caption, because captions
// repeat, as 帮助(&H) does at 121 and 122. The comparison is exact and case-sensitive:
// "MainSubItem12" gives 122 and "dxBarButton1" gives 11, while "dxbarbutton1" or the caption
// "退出(&X)" gives -1. "Unused116" is found at 116 even though its caption is empty.
int MainMenuIndexOf(const QString& name)
{
    // A linear scan of the 160 rows in which the first match wins; the position always fits in an
    // int.
    for (size_t i = 0; i < kItems.size(); ++i)
        if (name == QLatin1String(kItems[i].name))
            return int(i);
    // No row has an empty name, so an empty name also gives -1.
    return -1;
}
