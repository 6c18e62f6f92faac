/*
 * Holds the fixed table of bill kinds, one entry per mode, with the tables each kind reads and
 * writes, its number prefix, the editor that shows it and the stock moves its posting makes.
 * makeKinds builds the list once, and BillKinds keeps it in a function-local static, so
 * FindBillKind can hand out pointers that stay valid. The helpers below read a kind's moves.
 * MoveSign turns a move's sign by the bill's assembly flag or change direction, and OutflowMove
 * uses it to find the move that takes stock out for a given quantity. ReversalOf gives a move with
 * its sign flipped.
 */
#include "trading/core/bill_kinds.h"

#include <algorithm>

namespace {

using P = MovePrice;
using D = MoveDepot;
using Dir = MoveDirection;

constexpr auto PS = BillEditor::PurchaseSale;
constexpr auto SM = BillEditor::StockMoney;

BillKind kind(int mode, const char* caption, const char* layoutName, const char* header, const char* lines,
              const char* prefix, BillEditor editor, std::vector<StockMove> moves)
{
    BillKind k{mode, caption, layoutName, header, lines, prefix, editor, std::move(moves)};
    // Each branch sets both codes through the comma operator: up to 104 and up to 116 it is mode +
    // 50, up to 133 mode + 48, beyond that mode + 43; so 121 gets 169 in group 182, and 140 gets
    // 183 in group 186.
    if (mode <= 104)
        k.listCode = mode + 50, k.groupListCode = 156;
    else if (mode <= 116)
        k.listCode = mode + 50, k.groupListCode = 168;
    else if (mode <= 133)
        k.listCode = mode + 48, k.groupListCode = 182;
    else
        k.listCode = mode + 43, k.groupListCode = 186;
    // Every mode up to 133 except 131 is in the setup tree; the money modes 140–142 are not.
    k.inSetupTree = mode <= 133 && mode != 131;
    return k;
}

BillKind withBalance(BillKind k, int billedSign, Settled settled)
{
    // Kinds built without this call keep whatever billedSign and settled BillKind gives them by
    // default.
    k.billedSign = billedSign;
    k.settled = settled;
    return k;
}

std::vector<BillKind> makeKinds()
{
    const char* BI = "BillIndex";
    const char* EI = "ExistIndex";
    // The move list of orders, payments and money bills, which move no stock.
    const std::vector<StockMove> none;
    std::vector<BillKind> kinds;

    BillKind order = kind(101, "进货订单", "进货订单", BI, "BillStock", "JHD", PS, none);
    order.savedAsOrder = true;
    kinds.push_back(order);
    BillKind purchase = withBalance(kind(102, "进货单", "进货单", BI, "BillStock", "JH", PS, {{+1, P::Price}}), +1,
                                    Settled::None);
    purchase.completesOrder = true;
    kinds.push_back(purchase);
    kinds.push_back(withBalance(kind(103, "进货付款单", "进货付款", BI, "BillStock", "JHF", PS, none), 0,
                                Settled::HeaderTotal));
    BillKind purchaseReturn = withBalance(
        kind(104, "进货退货单", "进货退货", BI, "BillStock", "JHT", PS, {{-1, P::Price}}), -1, Settled::None);
    purchaseReturn.recomputesAverage = true;
    kinds.push_back(purchaseReturn);

    BillKind saleOrder = kind(111, "销售订单", "销售订单", BI, "BillSale", "XSD", PS, none);
    saleOrder.savedAsOrder = true;
    kinds.push_back(saleOrder);
    BillKind sale = withBalance(kind(112, "销售单", "销售单", BI, "BillSale", "XS", PS, {{-1, P::ConstPrice}}), +1,
                                Settled::None);
    sale.completesOrder = true;
    kinds.push_back(sale);
    kinds.push_back(withBalance(kind(113, "销售收款单", "销售收款", BI, "BillSale", "XSF", PS, none), 0,
                                Settled::HeaderTotal));
    kinds.push_back(withBalance(kind(114, "现款销售单", "现款销售", BI, "BillSale", "XSX", PS, {{-1, P::ConstPrice}}),
                                +1, Settled::LineSum));
    kinds.push_back(withBalance(kind(115, "销售退货单", "销售退货", BI, "BillSale", "XST", PS, {{+1, P::ConstPrice}}),
                                -1, Settled::None));
    BillKind retail = withBalance(kind(116, "零售单(POS)", "零售单(POS)", BI, "BillSale", "LS", PS, {{-1, P::ConstPrice}}),
                                  +1, Settled::LineSum);
    retail.inGroupList = false;
    kinds.push_back(retail);

    BillKind issue = kind(121, "领料单", "领料单", EI, "ExistList", "LL", SM, {{-1, P::ConstPrice}});
    issue.priceIsCost = true;
    kinds.push_back(issue);
    BillKind issueReturn = kind(122, "退料单", "退料单", EI, "ExistList", "TL", SM, {{+1, P::ConstPrice}});
    issueReturn.priceIsCost = true;
    kinds.push_back(issueReturn);
    kinds.push_back(kind(123, "报损单", "报损单", EI, "ExistList", "", SM, {{-1, P::ConstPrice}}));
    kinds.push_back(kind(124, "报溢单", "报溢单", EI, "ExistList", "", SM, {{+1, P::ConstPrice}}));
    kinds.push_back(kind(125, "赠送单", "赠送单", EI, "ExistList", "", SM, {{-1, P::ConstPrice}}));
    kinds.push_back(kind(126, "获赠单", "获赠单", EI, "ExistList", "", SM, {{+1, P::ConstPrice}}));
    BillKind production = kind(127, "产品进仓", "产品进仓", EI, "ExistList", "JC", SM, {{+1, P::Price}});
    production.priceIsCost = true;
    kinds.push_back(production);
    kinds.push_back(kind(128, "库存盘点", "库存盘点", EI, "ExistList", "PD", SM,
                         {{+1, P::Price1, D::Header, Dir::Fixed, true}}));
    // A revaluation takes stock out at Price and puts it back at Price1, and a transfer moves it
    // out of the header depot into HeaderTarget, so each of these kinds has two moves.
    kinds.push_back(kind(129, "存货调价", "存货调价", EI, "ExistList", "TJ", SM, {{-1, P::Price}, {+1, P::Price1}}));
    BillKind transfer = kind(130, "同价调拨", "仓库调拨", EI, "ExistList", "DB", SM,
                             {{-1, P::ConstPrice}, {+1, P::ConstPrice, D::HeaderTarget}});
    transfer.setupTreeName = "仓库调拨";
    kinds.push_back(transfer);
    kinds.push_back(kind(131, "变价调拨", "变价调拨", EI, "ExistList", "", SM,
                         {{-1, P::ConstPrice}, {+1, P::Price, D::HeaderTarget}}));
    // A single move of −1 marked Assembly: MoveSign flips it to +1 when the bill is not an
    // assembly.
    BillKind assembly = kind(132, "组装与拆卸", "组装拆卸", EI, "ExistList", "ZZ", SM,
                             {{-1, P::Price, D::Header, Dir::Assembly}});
    assembly.movesHeaderWare = true;
    kinds.push_back(assembly);
    kinds.push_back(kind(133, "库存变动", "库存变动", EI, "ExistList", "BD", SM,
                         {{+1, P::ConstPrice, D::Header, Dir::ChangeType}}));

    kinds.push_back(kind(140, "其它费用单", "其它费用单", BI, "BillMoney", "FY", SM, none));
    kinds.push_back(kind(141, "其它收入单", "其它收入单", BI, "BillMoney", "SR", SM, none));
    kinds.push_back(kind(142, "银行存取款", "银行存取款", BI, "BillMoney", "YH", SM, none));
    return kinds;
}

}  // namespace

const std::vector<BillKind>& BillKinds()
{
    // Built on the first call and kept for the program's life, so pointers from FindBillKind stay
    // valid.
    static const std::vector<BillKind> kinds = makeKinds();
    return kinds;
}

const BillKind* FindBillKind(int mode)
{
    const auto& kinds = BillKinds();
    // A linear search over the table; a mode not in it gives nullptr.
    const auto it = std::find_if(kinds.begin(), kinds.end(), [mode](const BillKind& k) { return k.mode == mode; });
    return it == kinds.end() ? nullptr : &*it;
}

StockMove ReversalOf(const StockMove& move)
{
    StockMove reversed = move;
    reversed.sign = -move.sign;
    return reversed;
}

double SettledAmount(const BillKind& kind, double headerTotal, double billed)
{
    // HeaderTotal kinds (103, 113) settle what the header states, LineSum kinds (114, 116) what
    // their lines bill, and None kinds nothing.
    switch (kind.settled) {
    case Settled::HeaderTotal:
        return headerTotal;
    case Settled::LineSum:
        return billed;
    case Settled::None:
        break;
    }
    return 0.0;
}

int MoveSign(const StockMove& move, bool assembly, const QString& changeDirection)
{
    int sign = move.sign;
    // An Assembly move of −1 stays −1 on an assembly and becomes +1 otherwise; a ChangeType move
    // keeps its sign only when changeDirection is exactly "入库类".
    if (move.direction == MoveDirection::Assembly && !assembly)
        sign = -sign;
    if (move.direction == MoveDirection::ChangeType && changeDirection != QStringLiteral("入库类"))
        sign = -sign;
    return sign;
}

const StockMove* OutflowMove(const BillKind& kind, double number, bool assembly, const QString& changeDirection)
{
    // Moves are tried in table order, and those with checkTable set are skipped: for a sale's −1
    // move, a quantity of 3 gives −3, so that move is returned, while −3 gives nullptr.
    for (const StockMove& move : kind.moves)
        if (!move.checkTable && MoveSign(move, assembly, changeDirection) * number < 0)
            return &move;
    return nullptr;
}
