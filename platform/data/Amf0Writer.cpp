#include "platform/data/Amf0Writer.h"

#include <bit>
#include <cmath>
#include <limits>

#include "platform/data/Utf8.h"

namespace platform {

namespace {

enum Marker : std::uint8_t {
    kNumber = 0x00,
    kBoolean = 0x01,
    kString = 0x02,
    kNull = 0x05,
    kUndefined = 0x06,
    kStrictArray = 0x0A,
    kLongString = 0x0C,
    kAvmPlus = 0x11,
};

}  // namespace

void Amf0Writer::writeU16(std::uint16_t number) {
    _out.push_back(static_cast<std::uint8_t>(number >> 8));
    _out.push_back(static_cast<std::uint8_t>(number));
}

void Amf0Writer::writeU32(std::uint32_t number) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        _out.push_back(static_cast<std::uint8_t>(number >> shift));
    }
}

Status Amf0Writer::writeShortText(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
        return Status::failure("too-long", "a name of " + std::to_string(text.size()) + " bytes");
    }
    if (!Utf8::isValid(text)) {
        return Status::failure("invalid-utf8", "a name is not valid UTF-8");
    }
    writeU16(static_cast<std::uint16_t>(text.size()));
    _out.insert(_out.end(), text.begin(), text.end());
    return Status::success();
}

Status Amf0Writer::writeValue(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
            writeU8(kUndefined);
            return Status::success();
        case Value::Type::Null:
            writeU8(kNull);
            return Status::success();
        case Value::Type::Boolean:
            writeU8(kBoolean);
            writeU8(value.asBool() ? 1 : 0);
            return Status::success();
        case Value::Type::Integer:
        case Value::Type::Double: {
            writeU8(kNumber);
            const auto bits = std::bit_cast<std::uint64_t>(value.asNumber(NAN));
            writeU32(static_cast<std::uint32_t>(bits >> 32));
            writeU32(static_cast<std::uint32_t>(bits));
            return Status::success();
        }
        case Value::Type::String: {
            const std::string& text = value.text();
            if (!Utf8::isValid(text)) {
                return Status::failure("invalid-utf8", "a string is not valid UTF-8");
            }
            if (text.size() <= std::numeric_limits<std::uint16_t>::max()) {
                writeU8(kString);
                return writeShortText(text);
            }
            if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
                return Status::failure("too-long", "a string of " + std::to_string(text.size()) + " bytes");
            }
            writeU8(kLongString);
            writeU32(static_cast<std::uint32_t>(text.size()));
            _out.insert(_out.end(), text.begin(), text.end());
            return Status::success();
        }
        default:
            return writeAmf3(value);
    }
}

Status Amf0Writer::writeAmf3(const Value& value) {
    writeU8(kAvmPlus);
    const std::size_t before = _amf3.bytes().size();
    if (Status status = _amf3.write(value); !status) {
        return status;
    }
    const std::vector<std::uint8_t>& amf3 = _amf3.bytes();
    _out.insert(_out.end(), amf3.begin() + static_cast<std::ptrdiff_t>(before), amf3.end());
    return Status::success();
}

Status Amf0Writer::writeAmf3Arguments(const std::vector<Value>& arguments) {
    writeU8(kStrictArray);
    writeU32(static_cast<std::uint32_t>(arguments.size()));
    for (const Value& argument : arguments) {
        if (Status status = writeAmf3(argument); !status) {
            return status;
        }
    }
    return Status::success();
}

}  // namespace platform
