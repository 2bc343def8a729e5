#pragma once

#include "platform/sql/column_definition.h"
#include "platform/sql/expression.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <type_traits>
#include <vector>

namespace plenora::platform::sql {

// The C++ value of each declared kind.
template <SqlType K>
struct KindTraits;
template <>
struct KindTraits<SqlType::Text> {
    using type = QString;
};
template <>
struct KindTraits<SqlType::Integer> {
    using type = qint64;
};
template <>
struct KindTraits<SqlType::Real> {
    using type = double;
};
template <>
struct KindTraits<SqlType::Boolean> {
    using type = bool;
};
template <>
struct KindTraits<SqlType::DateTime> {
    using type = QDateTime;
};

template <SqlType K>
using KindValue = typename KindTraits<K>::type;

// The field type of a column: its kind's value, optional where the column takes NULL.
template <SqlType K, ColumnRole R>
using FieldType = std::conditional_t<R == ColumnRole::Nullable, std::optional<KindValue<K>>, KindValue<K>>;

// A typed handle on a column definition, from which filters and orderings are built.
template <SqlType K>
class Column {
public:
    using Value = KindValue<K>;

    explicit Column(const ColumnDefinition* definition) : def_(definition) {}

    // The same column in terms that SQLite must not answer from an index. For a filter that
    // matches nearly every row (user_id in a file of one user) a scan of the table is cheaper
    // than walking the index and looking every row up.
    Column unindexed() const
    {
        Column c(def_);
        c.unindexed_ = true;
        return c;
    }

    const ColumnDefinition& definition() const { return *def_; }
    const QString& name() const { return def_->name(); }
    Expr expr() const { return unindexed_ ? Expr::unindexedColumn(*def_) : Expr::column(*def_); }

    Expr equals(const Value& v) const { return compare("=", v); }
    Expr notEquals(const Value& v) const { return compare("<>", v); }
    Expr isSmallerThan(const Value& v) const { return compare("<", v); }
    Expr isSmallerOrEqual(const Value& v) const { return compare("<=", v); }
    Expr isBiggerThan(const Value& v) const { return compare(">", v); }
    Expr isBiggerOrEqual(const Value& v) const { return compare(">=", v); }
    Expr isNull() const { return Expr::isNull(expr()); }
    Expr isNotNull() const { return Expr::isNotNull(expr()); }
    Expr isIn(const std::vector<Value>& values) const
    {
        std::vector<BindValue> bound;
        bound.reserve(values.size());
        for (const Value& v : values) {
            bound.emplace_back(v);
        }
        return Expr::isIn(expr(), std::move(bound));
    }

    OrderingTerm asc() const { return OrderingTerm{def_->qualifiedName(), false}; }
    OrderingTerm desc() const { return OrderingTerm{def_->qualifiedName(), true}; }

private:
    Expr compare(const char* op, const Value& v) const
    {
        return Expr::binary(expr(), QLatin1StringView(op), Expr::value(BindValue(v)));
    }
    const ColumnDefinition* def_;
    bool unindexed_ = false;
};

using TextColumn = Column<SqlType::Text>;
using IntColumn = Column<SqlType::Integer>;
using RealColumn = Column<SqlType::Real>;
using BoolColumn = Column<SqlType::Boolean>;
using DateTimeColumn = Column<SqlType::DateTime>;

}  // namespace plenora::platform::sql
