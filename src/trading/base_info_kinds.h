#pragma once

#include <QString>

// The master-data kinds the simple list and the stock-batch picker show.

// One simple kind kept in table BaseInfo (column Mode = its code).
struct TBaseInfoKind {
    int code;
    const char* fields;
    const char* captions;
    const char* title;
    const char* choices;  // choices of the third column, empty when none
};

// Every simple kind, in code order.
const TBaseInfoKind* BaseInfoKindsBegin();
const TBaseInfoKind* BaseInfoKindsEnd();
// The simple kind of a code, nullptr when the code is not a simple kind.
const TBaseInfoKind* FindBaseInfoKind(int Code);
// The rows of a simple kind: "SELECT * FROM BaseInfo WHERE Mode=" + code.
QString BaseInfoKindSql(int Code);

// The stock-batch picker (code 23): its statement over the batches of one
// goods row, with their warehouse, the table and field it edits, its columns
// and title. Filter is the goods ID, or "ID,warehouse ID" for the batches of
// one warehouse. Only IDs are spliced into the statement; any other text reads 0.
QString BatchPickerSql(const QString& Filter);
inline constexpr const char* kBatchPickerFields = "Order,DepotName,UserCode,Name,Number,Price,SumTotal";
inline constexpr const char* kBatchPickerCaptions = "批次,仓库,商品编号,名称,数量,单价,金额";
inline constexpr const char* kBatchPickerTable = "WareStock";
inline constexpr const char* kBatchPickerEditField = "Order";
inline constexpr const char* kBatchPickerTitle = "库存商品批次选择";
