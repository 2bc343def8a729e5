#pragma once

#include <QString>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace plenora::platform::sql {

// One slot of a change set: absent (the write leaves the column alone) or present with a
// value. Where the column takes NULL the value type is std::optional, so a present null is
// possible and differs from absent.
template <typename T>
class ColumnValue {
public:
    using ValueType = T;

    // Absent.
    ColumnValue() = default;
    static ColumnValue absent() { return ColumnValue(); }

    // Present with a value (any value the slot's type is made from: "text", 3, std::nullopt).
    template <typename U>
        requires(!std::same_as<std::remove_cvref_t<U>, ColumnValue> && std::constructible_from<T, U &&> &&
                 (!std::same_as<T, bool> || std::same_as<std::remove_cvref_t<U>, bool>))
    ColumnValue(U&& v) : present_(true), value_(std::forward<U>(v))
    {
    }

    bool present() const { return present_; }
    const T& value() const { return value_; }

    bool operator==(const ColumnValue& other) const = default;

private:
    bool present_ = false;
    T value_{};
};

}  // namespace plenora::platform::sql
