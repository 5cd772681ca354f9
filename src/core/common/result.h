#pragma once

// The one way an API edge reports success or failure: a value, or the text of what went wrong. Readers
// may throw inside; what crosses into a caller's hands is a Result.
//
//   Result<Json> r = readSomething(path);
//   if (!r)
//       return Failure{r.error()};
//   use(r.value());

#include <QString>
#include <optional>
#include <utility>

namespace tolvanex {

// The failed side of a Result: a text for logs and tests (pages choose their own words to show).
struct Failure {
    QString message;
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : _value(std::move(value)) {}
    Result(Failure failure)
        : _error(std::move(failure.message)) {}

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return *_value; }
    T& value() & { return *_value; }
    T&& value() && { return std::move(*_value); }
    const T* operator->() const { return &*_value; }

    T valueOr(T fallback) const& { return _value ? *_value : std::move(fallback); }

    // Empty when ok().
    const QString& error() const { return _error; }

private:
    std::optional<T> _value;
    QString _error;
};

// Success without a value.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure)
        : _failed(true)
        , _error(std::move(failure.message)) {}

    bool ok() const { return !_failed; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return _error; }

private:
    bool _failed = false;
    QString _error;
};

using Status = Result<void>;

} // namespace tolvanex
