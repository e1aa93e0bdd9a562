#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/FileSystem.h"

namespace platform {

// One SQL value: a bound parameter or a column of a result row, kept in the storage class the
// engine gave it. Text and blobs are raw bytes: nothing is converted on the way in or out.
class SqlValue {
  public:
    enum class Type { Null, Integer, Real, Text, Blob };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int value) : _value(int64_t{value}) {}
    SqlValue(int64_t value) : _value(value) {}
    SqlValue(double value) : _value(value) {}
    SqlValue(std::string text) : _value(std::move(text)) {}
    SqlValue(std::string_view text) : _value(std::string(text)) {}
    SqlValue(const char* text) : _value(std::string(text)) {}
    SqlValue(Bytes blob) : _value(std::move(blob)) {}

    Type type() const { return static_cast<Type>(_value.index()); }
    bool isNull() const { return type() == Type::Null; }

    // The number (a real is truncated); 0 for anything that is not a number.
    int64_t toInt() const;
    double toDouble() const;
    // The bytes of a text or a blob as a string; "" for anything else.
    std::string text() const;
    // A copy of the bytes of a text or a blob; empty for anything else.
    Bytes bytes() const;
    // The same bytes, moved out of the value (which is left null).
    Bytes takeBytes();
    // Without copying: the bytes of a text or a blob.
    std::string_view view() const;

    bool operator==(const SqlValue&) const = default;

  private:
    std::variant<std::monostate, int64_t, double, std::string, Bytes> _value;
};

}  // namespace platform
