/*
 * Builds immutable trees of boolean SQL conditions and renders them into a SqlWriter. Each factory
 * makes one Node, fills only the fields its kind uses, and wraps it; copying an Expr shares its
 * nodes through the shared pointer. writeInto walks the tree depth first, writing column names as
 * text and every value as a placeholder with its argument appended at the same moment, so
 * placeholders and arguments stay in the same order.
 */
#include "platform/sql/expression.h"

namespace plenora::platform::sql {

// Column and Binary use text, Value uses value, In uses values, and every kind but Column and
// Value uses left; only Binary uses right.
struct Expr::Node {
    enum Kind { Column, Value, Binary, Not, IsNull, IsNotNull, In } kind;
    QString text;  // column name or operator
    BindValue value;
    std::vector<BindValue> values;
    Expr left;
    Expr right;
};

Expr Expr::column(const ColumnDefinition& column)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Column;
    n->text = column.qualifiedName();
    return Expr(std::move(n));
}

Expr Expr::unindexedColumn(const ColumnDefinition& column)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Column;
    n->text = QLatin1Char('+') + column.qualifiedName();
    return Expr(std::move(n));
}

Expr Expr::value(BindValue v)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Value;
    n->value = std::move(v);
    return Expr(std::move(n));
}

Expr Expr::binary(const Expr& left, QLatin1StringView op, const Expr& right)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Binary;
    n->text = op;
    n->left = left;
    n->right = right;
    return Expr(std::move(n));
}

Expr Expr::isNull(const Expr& e)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::IsNull;
    n->left = e;
    return Expr(std::move(n));
}

Expr Expr::isNotNull(const Expr& e)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::IsNotNull;
    n->left = e;
    return Expr(std::move(n));
}

Expr Expr::isIn(const Expr& e, std::vector<BindValue> values)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::In;
    n->left = e;
    n->values = std::move(values);
    return Expr(std::move(n));
}

Expr operator&&(const Expr& a, const Expr& b)
{
    if (a.isEmpty()) {
        return b;
    }
    if (b.isEmpty()) {
        return a;
    }
    return Expr::binary(a, QLatin1StringView("AND"), b);
}

Expr operator||(const Expr& a, const Expr& b)
{
    if (a.isEmpty()) {
        return b;
    }
    if (b.isEmpty()) {
        return a;
    }
    return Expr::binary(a, QLatin1StringView("OR"), b);
}

Expr operator!(const Expr& a)
{
    if (a.isEmpty()) {
        // An empty operand stays empty, so !Expr() still renders as "1" (every row) rather than
        // "NOT (1)".
        return a;
    }
    auto n = std::make_shared<Expr::Node>();
    n->kind = Expr::Node::Not;
    n->left = a;
    return Expr(std::move(n));
}

void Expr::writeInto(SqlWriter& w) const
{
    if (!node_) {
        // An empty subtree also renders this way, e.g. binary(Expr(), "=", v) gives "(1 = ?)".
        w.text(QLatin1StringView("1"));
        return;
    }
    const Node& n = *node_;
    switch (n.kind) {
    case Node::Column:
        w.text(n.text);
        break;
    case Node::Value:
        w.value(n.value);
        break;
    case Node::Binary:
        // Each binary term is wrapped whole, so nesting never depends on SQL precedence: (a && b)
        // || c gives "((a AND b) OR c)".
        w.text(QLatin1StringView("("));
        n.left.writeInto(w);
        w.text(QLatin1Char(' ') + n.text + QLatin1Char(' '));
        n.right.writeInto(w);
        w.text(QLatin1StringView(")"));
        break;
    case Node::Not:
        w.text(QLatin1StringView("NOT ("));
        n.left.writeInto(w);
        w.text(QLatin1StringView(")"));
        break;
    case Node::IsNull:
        n.left.writeInto(w);
        w.text(QLatin1StringView(" IS NULL"));
        break;
    case Node::IsNotNull:
        n.left.writeInto(w);
        w.text(QLatin1StringView(" IS NOT NULL"));
        break;
    case Node::In:
        n.left.writeInto(w);
        w.text(QLatin1StringView(" IN ("));
        // With values {3, 7} this writes "col IN (?, ?)" and appends the two arguments in that
        // order; with no values it writes "col IN ()".
        for (size_t i = 0; i < n.values.size(); ++i) {
            if (i) {
                w.text(QLatin1StringView(", "));
            }
            w.value(n.values[i]);
        }
        w.text(QLatin1StringView(")"));
        break;
    }
}

}  // namespace plenora::platform::sql
