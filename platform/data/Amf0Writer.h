#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/Amf3Writer.h"
#include "platform/data/Value.h"

namespace platform {

// Writes the AMF0 parts of a remoting message. Numbers, Booleans, texts, null and undefined are
// written as AMF0 values; everything else switches to AMF3 (the avmplus marker), whose
// reference tables last until resetAmf3().
class Amf0Writer {
  public:
    void writeU8(std::uint8_t number) { _out.push_back(number); }
    void writeU16(std::uint16_t number);
    void writeU32(std::uint32_t number);
    // A UTF-8 text with a 16-bit length and no marker (names, targets).
    Status writeShortText(std::string_view text);
    Status writeValue(const Value& value);
    // The avmplus marker followed by the value in AMF3.
    Status writeAmf3(const Value& value);
    // A strict array whose elements are each written in AMF3, as call arguments are.
    Status writeAmf3Arguments(const std::vector<Value>& arguments);
    // Starts new AMF3 reference tables, as each header and message body of a packet has its own.
    void resetAmf3() { _amf3 = Amf3Writer(); }

    std::vector<std::uint8_t>& bytes() { return _out; }

  private:
    std::vector<std::uint8_t> _out;
    Amf3Writer _amf3;
};

}  // namespace platform
