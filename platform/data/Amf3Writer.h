#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/Value.h"

namespace platform {

// Writes dynamic values in AMF3. Whole numbers in the 29-bit signed range become AMF3 integers,
// other numbers doubles; objects without a class name become anonymous dynamic objects; repeated
// strings, repeated traits and values that share one payload are written as references.
//
// The reference tables live as long as the writer, so values written one after the other by one
// writer may refer to each other (an AMF0 message body does this).
class Amf3Writer {
  public:
    static constexpr int kMaxDepth = 64;

    // The bytes of one value and nothing else: the form of a record file.
    static Result<std::vector<std::uint8_t>> encode(const Value& value);

    // Appends one value. On failure the output is left incomplete and the writer must be dropped.
    Status write(const Value& value);

    const std::vector<std::uint8_t>& bytes() const { return _out; }
    std::vector<std::uint8_t> takeBytes() { return std::move(_out); }

  private:
    // Each step returns false after it has recorded the reason in _error.
    bool writeValue(const Value& value, int depth);
    void writeNumber(const Value& value);
    void writeU29(std::uint32_t number);
    void writeDouble(double number);
    bool writeLength(std::size_t length);
    bool writeString(const std::string& text);
    // Writes a reference and returns true when the payload was written before; otherwise gives
    // the value its place in the object table and returns false.
    bool writeReference(const Value& value);
    bool writeBytes(const Value& value);
    bool writeXml(const Value& value);
    bool writeArray(const Value& value, int depth);
    bool writeObject(const Value& value, int depth);
    bool writeTraits(const Value& value, bool dynamic);
    bool writeDynamicMembers(const std::vector<ValueMember>& members, std::size_t from, int depth);
    bool fail(std::string code, std::string message);

    std::vector<std::uint8_t> _out;
    std::unordered_map<std::string, std::uint32_t> _strings;
    std::unordered_map<const void*, std::uint32_t> _objects;
    std::uint32_t _objectCount = 0;
    // Copies of the values in the object table keep their payloads, and so their identities, alive.
    std::vector<Value> _kept;
    std::unordered_map<std::string, std::uint32_t> _traits;
    Error _error;
};

}  // namespace platform
