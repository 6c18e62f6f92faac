#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace db::jet {

struct Select;
struct Expr;
using ExprPtr = std::shared_ptr<Expr>;
using SelectPtr = std::shared_ptr<Select>;

// An expression of a Jet statement.
struct Expr {
    enum class Kind {
        Null,
        Number,    // text: the digits
        String,    // text: the value
        Date,      // text: canonical ISO value
        Bool,      // text: "1" or "0"
        Param,     // ?; text: its number, counted from 1 in the order of the text
        Column,    // qualifier (may be empty) and text: the name
        Star,      // qualifier (may be empty)
        Unary,     // op: "-", "+", "NOT"; args[0]
        Binary,    // op: + - * / \ MOD ^ & = <> < > <= >= AND OR XOR EQV IMP; args[0], args[1]
        Call,      // text: function name as written; args; star for Count(*)
        Between,   // args: value, low, high; negated
        In,        // args[0] value, then the list, or sub; negated
        Like,      // args: value, pattern; negated
        IsNull,    // args[0]; negated for Is Not Null
        Exists,    // sub
        Subquery,  // sub: a scalar subquery
    };
    Kind kind = Kind::Null;
    QString text;
    QString qualifier;
    QString op;
    std::vector<ExprPtr> args;
    SelectPtr sub;
    bool negated = false;
    bool star = false;
    bool distinct = false;
    int pos = 0;
    int height = 1;  // of the operator tree below, bounded by the parser
};

// One source of a FROM clause: a table, a derived table or a join of two sources.
struct Source;
using SourcePtr = std::shared_ptr<Source>;
struct Source {
    enum class Kind { Table, Derived, Join };
    Kind kind = Kind::Table;
    QString table;  // Table
    QString alias;  // Table, Derived
    SelectPtr derived;
    QString joinType;  // Join: "INNER", "LEFT", "RIGHT"
    SourcePtr left, right;
    ExprPtr on;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;
};

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
};

// A query: one SELECT, possibly followed by UNION parts, or a crosstab.
struct Select {
    bool distinct = false;
    bool distinctRow = false;
    QString top;  // the TOP count as written, empty for none
    bool topPercent = false;
    std::vector<SelectItem> items;
    std::vector<SourcePtr> from;  // comma-separated sources
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    struct Part {
        bool all = false;
        SelectPtr select;
    };
    std::vector<Part> unions;  // further SELECTs joined by UNION [ALL]
    std::vector<OrderItem> orderBy;
    // TRANSFORM agg SELECT ... PIVOT expr [IN (...)]
    ExprPtr transform;
    ExprPtr pivot;
    std::vector<ExprPtr> pivotIn;
};

// A column of CREATE TABLE or ALTER TABLE.
struct ColumnDef {
    QString name;
    QString type;  // the Jet type name, upper case
    QString size;  // TEXT(50): "50"
    bool notNull = false;
    bool primaryKey = false;
};

struct Statement {
    enum class Kind {
        Select,
        Insert,
        Update,
        Delete,
        AlterColumn,
        AddColumn,
        DropColumn,
        CreateTable,
        DropTable,
        CreateIndex,
        DropIndex,
    };
    Kind kind = Kind::Select;
    SelectPtr select;  // Select; Insert ... SELECT
    QString table;
    QString alias;
    SourcePtr updateSource;  // Update: the table or join being updated
    std::vector<QString> columns;  // Insert column list; CreateIndex columns
    std::vector<bool> descending;  // CreateIndex
    std::vector<std::vector<ExprPtr>> values;  // Insert VALUES rows
    std::vector<std::pair<ExprPtr, ExprPtr>> assignments;  // Update: column, value
    ExprPtr where;
    std::vector<ColumnDef> columnDefs;  // CreateTable, AlterColumn, AddColumn
    QString index;  // CreateIndex, DropIndex
    bool unique = false;
};

}  // namespace db::jet
