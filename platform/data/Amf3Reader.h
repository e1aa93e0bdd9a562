#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/Value.h"

namespace platform {

class MemberCollector;

// What a reader accepts from input it cannot trust.
struct Amf3Limits {
    // Arrays, objects and vectors nested deeper than this are refused.
    int maxDepth = 64;
    // A bound on the size of the value once references are expanded (each value counts 32, text
    // and bytes their length), so that a short input cannot stand for a huge tree.
    std::size_t maxExpandedSize = std::size_t{64} << 20;
};

// Reads AMF3 values from bytes that come from outside. Every length is checked against the
// bytes left before anything is allocated, references are checked against the tables, a
// reference to an object still being read (a cycle) is an error, text must be valid UTF-8,
// class names are kept as data and create nothing, externalizable objects and dictionaries are
// refused. Typed objects read as objects that keep their class name and their sealed and
// dynamic members; vectors read as arrays.
//
// Error codes: "truncated", "bad-marker", "bad-reference", "cycle", "too-deep", "too-large",
// "invalid-utf8", "externalizable", "unsupported", "trailing-bytes".
class Amf3Reader {
  public:
    explicit Amf3Reader(std::span<const std::uint8_t> input, Amf3Limits limits = {});

    // Reads the one value that the whole input holds: the form of a record file.
    static Result<Value> decode(std::span<const std::uint8_t> input, Amf3Limits limits = {});

    // Reads the value at position(); the reference tables carry over to the next call. depth is
    // the nesting the value already sits in when it is embedded in another format.
    Result<Value> read(int depth = 0);

    std::size_t position() const { return _position; }
    void seek(std::size_t position) { _position = position; }

  private:
    struct Traits {
        std::string className;
        std::vector<std::string> sealedNames;
        bool dynamic = false;
    };
    struct Slot {
        Value value;
        bool complete = false;
        std::size_t expandedSize = 0;
    };

    // Each step returns false after it has recorded the reason in _error.
    bool readValue(Value& out, int depth);
    bool readByte(std::uint8_t& out);
    bool readU29(std::uint32_t& out);
    bool readDouble(double& out);
    bool readStringValue(Value& out);
    bool readName(std::string& out);
    bool readStringReference(std::uint32_t header, const Value*& out);
    bool readInlineText(std::uint32_t header, const char* what, std::string& out);
    bool resolveObject(std::uint32_t header, Value& out);
    std::size_t openSlot();
    void closeSlot(std::size_t index, const Value& value, std::size_t expandedBefore);
    bool readDate(Value& out);
    bool readXml(Value& out, bool document);
    bool readByteArray(Value& out);
    bool readArray(Value& out, int depth);
    bool readObject(Value& out, int depth);
    bool readTraits(std::uint32_t header, std::shared_ptr<const Traits>& out);
    bool readVector(std::uint8_t marker, Value& out, int depth);
    bool readDynamicMembers(MemberCollector& members, int depth);
    bool count(std::size_t size);
    bool need(std::size_t bytes, const char* what) { return bytes <= left() || failTruncated(bytes, what); }
    bool failTruncated(std::size_t bytes, const char* what);
    std::size_t left() const { return _input.size() - _position; }
    bool fail(std::string code, std::string message);

    std::span<const std::uint8_t> _input;
    Amf3Limits _limits;
    std::size_t _position = 0;
    std::size_t _expandedSize = 0;
    std::vector<Value> _strings;
    std::vector<Slot> _objects;
    std::vector<std::shared_ptr<const Traits>> _traits;
    Error _error;
};

}  // namespace platform
