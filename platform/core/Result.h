#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// What went wrong: a short stable code a caller can test ("not-found", "corrupt", "io", ...)
// and a message for the trace log that names the cause.
struct Error {
    std::string code;
    std::string message;

    std::string describe() const { return message.empty() ? code : code + ": " + message; }
};

// A value or the error that kept it from being made. The platform reports failures this way
// (or as events), never by throwing.
template <class T>
class Result {
  public:
    Result(T value) : _state(std::move(value)) {}
    Result(Error error) : _state(std::move(error)) {}

    static Result failure(std::string code, std::string message = {}) {
        return Result(Error{std::move(code), std::move(message)});
    }

    bool ok() const { return std::holds_alternative<T>(_state); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(_state); }
    const T& value() const& { return std::get<T>(_state); }
    T&& value() && { return std::get<T>(std::move(_state)); }
    T valueOr(T fallback) const { return ok() ? std::get<T>(_state) : std::move(fallback); }

    const Error& error() const { return std::get<Error>(_state); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

  private:
    std::variant<T, Error> _state;
};

// For operations that produce nothing but may fail.
class Status {
  public:
    Status() = default;
    Status(Error error) : _error(std::move(error)) {}

    static Status success() { return {}; }
    static Status failure(std::string code, std::string message = {}) {
        return Status(Error{std::move(code), std::move(message)});
    }

    bool ok() const { return !_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *_error; }

  private:
    std::optional<Error> _error;
};

}  // namespace platform
