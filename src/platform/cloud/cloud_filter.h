#pragma once

#include <QString>

namespace plenora::platform {

// One condition of a table read: a column equal to, or greater than, a value.
struct CloudFilter {
    enum class Op { Eq, Gt };

    QString column;
    Op op = Op::Eq;
    QString value;

    static CloudFilter eq(QString column, QString value) { return {std::move(column), Op::Eq, std::move(value)}; }
    static CloudFilter gt(QString column, QString value) { return {std::move(column), Op::Gt, std::move(value)}; }
};

}  // namespace plenora::platform
