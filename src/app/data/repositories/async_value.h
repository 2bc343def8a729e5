#pragma once

#include "platform/system/failure.h"

#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace plenora {

// The state of a value that arrives later: loading, a value, or an error. Providers of live
// lists and of loaded records publish it; views show a loading state, the value or the error.
template <typename T>
class AsyncValue {
public:
    enum class Kind { loading, data, error };

    AsyncValue() = default;
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.kind_ = Kind::data;
        v.value_ = std::move(value);
        return v;
    }
    static AsyncValue failure(std::exception_ptr error)
    {
        AsyncValue v;
        v.kind_ = Kind::error;
        v.error_ = std::move(error);
        return v;
    }

    Kind kind() const { return kind_; }
    bool isLoading() const { return kind_ == Kind::loading; }
    bool hasValue() const { return kind_ == Kind::data; }
    bool hasError() const { return kind_ == Kind::error; }

    // The value; only when hasValue().
    const T& value() const { return *value_; }
    const std::optional<T>& valueOrNull() const { return value_; }
    // The value to change in place, for the notifier whose state this is (Notifier::updateState);
    // null without one.
    T* valueToChange() { return value_ ? &*value_ : nullptr; }
    std::exception_ptr error() const { return error_; }
    // "Exception: ..." for an error, empty otherwise.
    QString errorText() const { return error_ ? failureText(error_) : QString(); }

    bool operator==(const AsyncValue& other) const
    {
        return kind_ == other.kind_ && value_ == other.value_ && error_ == other.error_;
    }

private:
    Kind kind_ = Kind::loading;
    std::optional<T> value_;
    std::exception_ptr error_;
};

}  // namespace plenora
