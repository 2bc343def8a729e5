/*
 * Keeps the present slots of a change set as an ordered list of column name and value pairs. add
 * never looks for an earlier entry of the same name, and find scans from the front, so a repeated
 * name answers with its first value.
 */
#pragma once

#include "platform/sql/sql_value.h"

#include <QString>

#include <utility>
#include <vector>

namespace plenora::platform::sql {

// The present slots of a change set: SQL column name to value, in column order.
class ColumnMap {
public:
    void add(QString column, BindValue value) { entries_.emplace_back(std::move(column), std::move(value)); }
    const BindValue* find(const QString& column) const
    {
        for (const auto& e : entries_) {
            if (e.first == column) {
                return &e.second;
            }
        }
        // Null rather than a throw when the column has no slot; contains rests on this.
        return nullptr;
    }
    bool contains(const QString& column) const { return find(column) != nullptr; }
    bool isEmpty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<QString, BindValue>>& entries() const { return entries_; }

private:
    std::vector<std::pair<QString, BindValue>> entries_;
};

}  // namespace plenora::platform::sql
