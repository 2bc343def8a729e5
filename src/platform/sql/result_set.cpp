#include "platform/sql/result_set.h"

namespace plenora::platform::sql {

ResultSet::ResultSet(QStringList names) : names_(std::move(names))
{
    index_.reserve(names_.size());
    for (int i = 0; i < names_.size(); ++i) {
        // The first column of a name wins, as with a repeated name in a select list.
        if (!index_.contains(names_[i])) {
            index_.insert(names_[i], i);
        }
    }
}

ResultSet ResultSet::fromRows(QStringList names, std::vector<std::vector<SqlValue>> rows)
{
    ResultSet set(std::move(names));
    for (auto& r : rows) {
        r.resize(size_t(set.columnCount()));
        for (auto& v : r) {
            set.append(std::move(v));
        }
        set.endRow();
    }
    return set;
}

}  // namespace plenora::platform::sql
