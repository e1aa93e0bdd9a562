#include "platform/data/Amf0Reader.h"

#include <bit>

#include "platform/data/MemberCollector.h"
#include "platform/data/Utf8.h"

namespace platform {

namespace {

constexpr std::size_t kValueCost = 32;

enum Marker : std::uint8_t {
    kNumber = 0x00,
    kBoolean = 0x01,
    kString = 0x02,
    kObject = 0x03,
    kMovieClip = 0x04,
    kNull = 0x05,
    kUndefined = 0x06,
    kReference = 0x07,
    kEcmaArray = 0x08,
    kObjectEnd = 0x09,
    kStrictArray = 0x0A,
    kDate = 0x0B,
    kLongString = 0x0C,
    kUnsupported = 0x0D,
    kRecordSet = 0x0E,
    kXmlDocument = 0x0F,
    kTypedObject = 0x10,
    kAvmPlus = 0x11,
};

}  // namespace

Amf0Reader::Amf0Reader(std::span<const std::uint8_t> input, Amf3Limits limits)
    : _input(input), _limits(limits), _amf3(input, limits) {}

void Amf0Reader::resetTables() {
    _objects.clear();
    _expandedSize = 0;
    _amf3 = Amf3Reader(_input, _limits);
}

bool Amf0Reader::fail(std::string code, std::string message) {
    _error = Error{std::move(code), std::move(message) + " (offset " + std::to_string(_position) + ")"};
    return false;
}

bool Amf0Reader::need(std::size_t bytes, const char* what) {
    if (bytes > left()) {
        return fail("truncated", std::string(what) + " of " + std::to_string(bytes) + " bytes, " +
                                     std::to_string(left()) + " left");
    }
    return true;
}

bool Amf0Reader::count(std::size_t size) {
    _expandedSize += size;
    if (_expandedSize > _limits.maxExpandedSize) {
        return fail("too-large", "the value expands beyond " + std::to_string(_limits.maxExpandedSize));
    }
    return true;
}

bool Amf0Reader::readU8(std::uint8_t& out) {
    if (!need(1, "a byte")) {
        return false;
    }
    out = _input[_position++];
    return true;
}

bool Amf0Reader::readU16(std::uint16_t& out) {
    if (!need(2, "a 16-bit number")) {
        return false;
    }
    out = static_cast<std::uint16_t>(_input[_position] << 8 | _input[_position + 1]);
    _position += 2;
    return true;
}

bool Amf0Reader::readU32(std::uint32_t& out) {
    if (!need(4, "a 32-bit number")) {
        return false;
    }
    out = 0;
    for (int i = 0; i < 4; ++i) {
        out = out << 8 | _input[_position++];
    }
    return true;
}

bool Amf0Reader::readDouble(double& out) {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    if (!readU32(high) || !readU32(low)) {
        return false;
    }
    out = std::bit_cast<double>(static_cast<std::uint64_t>(high) << 32 | low);
    return true;
}

bool Amf0Reader::readText(std::size_t length, std::string& out) {
    if (!need(length, "a string")) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(_input.data() + _position), length);
    if (const std::size_t bad = Utf8::firstInvalid(text); bad != length) {
        _position += bad;
        return fail("invalid-utf8", "a string is not valid UTF-8");
    }
    out.assign(text);
    _position += length;
    return count(kValueCost + length);
}

bool Amf0Reader::readShortText(std::string& out) {
    std::uint16_t length = 0;
    return readU16(length) && readText(length, out);
}

bool Amf0Reader::readValue(Value& out) {
    return readValueAt(out, 0);
}

// Name and value pairs up to the empty name and the end marker; a repeated name keeps the last value.
bool Amf0Reader::readMembers(MemberCollector& members, int depth) {
    while (true) {
        std::string name;
        if (!readShortText(name)) {
            return false;
        }
        if (name.empty()) {
            std::uint8_t end = 0;
            if (!readU8(end)) {
                return false;
            }
            if (end != kObjectEnd) {
                --_position;
                return fail("bad-marker", "an empty member name not followed by the object end");
            }
            return true;
        }
        Value value;
        if (!readValueAt(value, depth)) {
            return false;
        }
        members.add(std::move(name), std::move(value));
    }
}

bool Amf0Reader::readStrictArray(Value& out, int depth) {
    std::uint32_t size = 0;
    if (!readU32(size)) {
        return false;
    }
    // Every element takes at least one byte.
    if (!need(size, "a strict array")) {
        return false;
    }
    std::vector<Value> elements(size);
    for (Value& element : elements) {
        if (!readValueAt(element, depth)) {
            return false;
        }
    }
    out = Value::array(std::move(elements));
    return true;
}

bool Amf0Reader::readAmf3(Value& out, int depth) {
    _amf3.seek(_position);
    Result<Value> value = _amf3.read(depth);
    if (!value.ok()) {
        _error = value.error();
        return false;
    }
    _position = _amf3.position();
    out = std::move(value).value();
    return true;
}

bool Amf0Reader::readValueAt(Value& out, int depth) {
    std::uint8_t marker = 0;
    if (!readU8(marker)) {
        return false;
    }
    if (marker == kObject || marker == kTypedObject || marker == kEcmaArray || marker == kStrictArray) {
        if (depth >= _limits.maxDepth) {
            return fail("too-deep",
                        "values nest deeper than " + std::to_string(_limits.maxDepth) + " levels");
        }
        const std::size_t before = _expandedSize;
        if (_objects.size() >= 65535) {
            return fail("too-large", "more objects than AMF0 references can name");
        }
        _objects.push_back(Slot{});
        const std::size_t slot = _objects.size() - 1;
        if (!count(kValueCost)) {
            return false;
        }
        bool read = false;
        MemberCollector members;
        if (marker == kStrictArray) {
            read = readStrictArray(out, depth + 1);
        } else if (marker == kEcmaArray) {
            std::uint32_t sizeHint = 0;
            read = readU32(sizeHint) && readMembers(members, depth + 1);
            out = Value::array({}, members.take());
        } else {
            std::string className;
            read = (marker == kObject || readShortText(className)) && readMembers(members, depth + 1);
            out = Value::object(std::move(className), members.take());
        }
        if (!read) {
            return false;
        }
        _objects[slot] = Slot{out, true, _expandedSize - before};
        return true;
    }
    switch (marker) {
        case kNumber: {
            double number = 0;
            if (!readDouble(number)) {
                return false;
            }
            out = Value(number);
            return count(kValueCost);
        }
        case kBoolean: {
            std::uint8_t flag = 0;
            if (!readU8(flag)) {
                return false;
            }
            out = Value(flag != 0);
            return count(kValueCost);
        }
        case kString: {
            std::string text;
            if (!readShortText(text)) {
                return false;
            }
            out = Value(std::move(text));
            return true;
        }
        case kLongString:
        case kXmlDocument: {
            std::uint32_t length = 0;
            std::string text;
            if (!readU32(length) || !readText(length, text)) {
                return false;
            }
            out = marker == kXmlDocument ? Value::xml(std::move(text), true) : Value(std::move(text));
            return true;
        }
        case kNull:
            out = Value(nullptr);
            return count(kValueCost);
        case kUndefined:
        case kUnsupported:
            out = Value();
            return count(kValueCost);
        case kDate: {
            double milliseconds = 0;
            std::uint16_t timeZone = 0;
            if (!readDouble(milliseconds) || !readU16(timeZone)) {
                return false;
            }
            out = Value::date(milliseconds);
            return count(kValueCost);
        }
        case kReference: {
            std::uint16_t index = 0;
            if (!readU16(index)) {
                return false;
            }
            if (index >= _objects.size()) {
                return fail("bad-reference",
                            "reference " + std::to_string(index) + " of " + std::to_string(_objects.size()));
            }
            if (!_objects[index].complete) {
                return fail("cycle", "reference " + std::to_string(index) + " points to an enclosing value");
            }
            out = _objects[index].value;
            return count(_objects[index].expandedSize);
        }
        case kAvmPlus:
            return readAmf3(out, depth);
        case kMovieClip:
        case kRecordSet:
            --_position;
            return fail("unsupported", "marker " + std::to_string(marker) + " is refused");
        default:
            --_position;
            return fail("bad-marker", "unexpected marker " + std::to_string(marker));
    }
}

}  // namespace platform
