#pragma once

// What became of a save, reversal or deletion, in one word and its message:
// "done", "refused" (the stored state changed: "单据状态已改变…", a row the
// bill names was deleted: "…已被删除…", or a line is short of stock:
// "表格第1行商品数量大于库存数量…"), "busy"
// (another program kept the set locked beyond the wait) or "failed".
#include "platform/db/db_error.h"
#include "trading/core/stock_check.h"
#include "trading/core/stock_posting.h"

#include <QString>
#include <exception>

namespace testsupport {

template <typename Action>
QString billOutcome(Action&& action)
{
    auto named = [](const QString& message) {
        return (message.startsWith(QStringLiteral("单据状态已改变")) ? QStringLiteral("refused ")
                                                                      : QStringLiteral("failed ")) +
               message;
    };
    try {
        action();
        return QStringLiteral("done");
    } catch (const db::FileInUseError& e) {
        return QStringLiteral("busy ") + e.message();
    } catch (const StockShortageError& e) {
        return QStringLiteral("refused ") + e.message();
    } catch (const BillStateChangedError& e) {
        return QStringLiteral("refused ") + e.message();
    } catch (const db::DbError& e) {
        return named(e.message());
    } catch (const PostingError& e) {
        return named(e.message());
    } catch (const std::exception& e) {
        return QStringLiteral("failed ") + QString::fromUtf8(e.what());
    }
}

}  // namespace testsupport
