#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/Amf3Reader.h"
#include "platform/data/Value.h"

namespace platform {

class MemberCollector;

// Reads the AMF0 parts of a remoting message from bytes that come from outside, with the same
// checks as Amf3Reader (lengths against the bytes left, checked references, no cycles, bounded
// nesting and expansion, valid UTF-8). An avmplus marker switches to AMF3 for one value; the
// AMF0 and AMF3 reference tables last until resetTables(). Objects, typed objects and ECMA
// arrays read as objects and associative arrays; movie clips and record sets are refused.
class Amf0Reader {
  public:
    explicit Amf0Reader(std::span<const std::uint8_t> input, Amf3Limits limits = {});

    bool readU8(std::uint8_t& out);
    bool readU16(std::uint16_t& out);
    bool readU32(std::uint32_t& out);
    // A UTF-8 text with a 16-bit length and no marker (names, targets).
    bool readShortText(std::string& out);
    bool readValue(Value& out);
    // Starts new reference tables, as each header and message body of a packet has its own.
    void resetTables();

    std::size_t position() const { return _position; }
    std::size_t left() const { return _input.size() - _position; }
    // Why the last read failed.
    const Error& error() const { return _error; }

  private:
    struct Slot {
        Value value;
        bool complete = false;
        std::size_t expandedSize = 0;
    };

    bool readValueAt(Value& out, int depth);
    bool readText(std::size_t length, std::string& out);
    bool readDouble(double& out);
    bool readMembers(MemberCollector& members, int depth);
    bool readStrictArray(Value& out, int depth);
    bool readAmf3(Value& out, int depth);
    bool count(std::size_t size);
    bool need(std::size_t bytes, const char* what);
    bool fail(std::string code, std::string message);

    std::span<const std::uint8_t> _input;
    Amf3Limits _limits;
    std::size_t _position = 0;
    std::size_t _expandedSize = 0;
    std::vector<Slot> _objects;
    Amf3Reader _amf3;
    Error _error;
};

}  // namespace platform
