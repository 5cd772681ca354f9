#pragma once

// The one way an API edge reports success or failure: a value, or the text of what went wrong. Readers
// may throw inside; what crosses into a caller's hands is a Result.
//
//   Result<Json> r = readSomething(path);
//   if (!r)
//       return Failure{r.error()};
//   use(r.value());

#include <QString>
#include <exception>
#include <optional>
#include <type_traits>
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

// The edge of a reader that throws: what read() returns, or the text of what it threw (a JsonError's
// or DecryptError's message, word for word). Loaders end in it so that nothing thrown leaves them.
//
//   Result<LabData> LabData::load(const QString& path) {
//       return resultOfRead([&] { return fromJson(decrypt(json::readBytes(path))); });
//   }
template <typename Read> auto resultOfRead(Read&& read) -> Result<std::invoke_result_t<Read>> {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Read>>) {
            read();
            return {};
        } else {
            return read();
        }
    } catch (const std::exception& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

} // namespace tolvanex
