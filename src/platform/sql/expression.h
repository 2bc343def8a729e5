#pragma once

#include "platform/sql/column_definition.h"
#include "platform/sql/sql_statement.h"

#include <memory>
#include <vector>

namespace plenora::platform::sql {

// Collects SQL text and the values bound to its placeholders.
class SqlWriter {
public:
    void text(const QString& t) { sql_ += t; }
    void text(QLatin1StringView t) { sql_ += t; }
    void value(const BindValue& v)
    {
        sql_ += QLatin1Char('?');
        args_.push_back(toSqlValue(v));
    }
    SqlStatement take() { return SqlStatement{std::move(sql_), std::move(args_)}; }

private:
    QString sql_;
    std::vector<SqlValue> args_;
};

// A boolean SQL expression over columns and values. Values only ever render as `?`; column
// names come from column definitions. An empty expression means "every row".
class Expr {
public:
    Expr() = default;

    static Expr column(const ColumnDefinition& column);
    // The column as "+column": the same value, but SQLite will not pick an index for the term.
    static Expr unindexedColumn(const ColumnDefinition& column);
    static Expr value(BindValue v);
    static Expr binary(const Expr& left, QLatin1StringView op, const Expr& right);
    static Expr isNull(const Expr& e);
    static Expr isNotNull(const Expr& e);
    static Expr isIn(const Expr& e, std::vector<BindValue> values);

    bool isEmpty() const { return !node_; }
    void writeInto(SqlWriter& w) const;

    // Empty operands drop out: Expr() && e is e.
    friend Expr operator&&(const Expr& a, const Expr& b);
    friend Expr operator||(const Expr& a, const Expr& b);
    friend Expr operator!(const Expr& a);

    struct Node;

private:
    explicit Expr(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
    std::shared_ptr<const Node> node_;
};

// One term of an ORDER BY clause.
struct OrderingTerm {
    QString expression;  // a qualified column name
    bool descending = false;
};

}  // namespace plenora::platform::sql
