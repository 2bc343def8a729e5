#pragma once

#include <QString>

#include "platform/system/ordered_json.h"

#include <cstddef>

namespace plenora::platform::sql {

// The base of every row class: an immutable record with a JSON form, a text form, value
// equality and a hash that agrees with it.
class DataClass {
public:
    virtual ~DataClass() = default;

    virtual platform::OrderedJson toJson() const = 0;
    virtual QString toString() const = 0;
    virtual std::size_t hashCode() const = 0;
    // True when other is of exactly the same class and every field is equal.
    virtual bool equals(const DataClass& other) const = 0;

protected:
    DataClass() = default;
    DataClass(const DataClass&) = default;
    DataClass& operator=(const DataClass&) = default;
    DataClass(DataClass&&) = default;
    DataClass& operator=(DataClass&&) = default;
};

}  // namespace plenora::platform::sql
