#include "platform/data/Amf3Writer.h"

#include <bit>
#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/data/Amf3Markers.h"
#include "platform/data/Utf8.h"

namespace platform {

namespace {

using namespace amf3;

constexpr std::int64_t kMinInteger = -(1 << 28);
constexpr std::int64_t kMaxInteger = (1 << 28) - 1;
// Largest length or reference index that fits beside the inline flag in a U29.
constexpr std::size_t kMaxInline = (1u << 28) - 1;
// Traits references carry two flag bits.
constexpr std::size_t kMaxTraitsIndex = (1u << 27) - 1;
constexpr std::size_t kMaxSealed = (1u << 25) - 1;

// Whether a number is written as an AMF3 integer, and which.
bool wholeInRange(const Value& value, std::int64_t& integer) {
    if (value.isInteger()) {
        integer = value.asInt64();
        return integer >= kMinInteger && integer <= kMaxInteger;
    }
    const double number = value.asNumber(NAN);
    if (!(number >= static_cast<double>(kMinInteger) && number <= static_cast<double>(kMaxInteger)) ||
        std::trunc(number) != number) {
        return false;
    }
    integer = static_cast<std::int64_t>(number);
    return true;
}

// A key that tells traits apart: every part carries its length, so no two traits share a key.
void appendKeyPart(std::string& key, std::string_view part) {
    const auto length = static_cast<std::uint32_t>(part.size());
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key.append(part);
}

}  // namespace

Result<std::vector<std::uint8_t>> Amf3Writer::encode(const Value& value) {
    Amf3Writer writer;
    if (Status status = writer.write(value); !status) {
        trace("amf3: cannot encode: " + status.error().describe());
        return status.error();
    }
    return writer.takeBytes();
}

Status Amf3Writer::write(const Value& value) {
    if (!writeValue(value, 0)) {
        return Status(_error);
    }
    return Status::success();
}

bool Amf3Writer::fail(std::string code, std::string message) {
    _error = Error{std::move(code), std::move(message)};
    return false;
}

bool Amf3Writer::writeValue(const Value& value, int depth) {
    switch (value.type()) {
        case Value::Type::Undefined:
            _out.push_back(kUndefined);
            return true;
        case Value::Type::Null:
            _out.push_back(kNull);
            return true;
        case Value::Type::Boolean:
            _out.push_back(value.asBool() ? kTrue : kFalse);
            return true;
        case Value::Type::Integer:
        case Value::Type::Double:
            writeNumber(value);
            return true;
        case Value::Type::String:
            _out.push_back(kString);
            return writeString(value.text());
        case Value::Type::Date:
            // Dates have no payload to share, so each one is written whole; it still takes a
            // place in the object table, as the reader counts it.
            _out.push_back(kDate);
            writeU29(1);
            writeDouble(value.asNumber(NAN));
            ++_objectCount;
            return true;
        case Value::Type::Bytes:
            return writeBytes(value);
        case Value::Type::Xml:
            return writeXml(value);
        case Value::Type::Array:
        case Value::Type::Object:
            if (depth >= kMaxDepth) {
                return fail("too-deep", "values nest deeper than " + std::to_string(kMaxDepth) + " levels");
            }
            return value.isArray() ? writeArray(value, depth + 1) : writeObject(value, depth + 1);
    }
    return fail("unsupported", "unknown value type");
}

void Amf3Writer::writeNumber(const Value& value) {
    std::int64_t integer = 0;
    if (wholeInRange(value, integer)) {
        _out.push_back(kInteger);
        writeU29(static_cast<std::uint32_t>(integer) & 0x1FFFFFFF);
    } else {
        _out.push_back(kDouble);
        writeDouble(value.asNumber(NAN));
    }
}

void Amf3Writer::writeU29(std::uint32_t number) {
    if (number < 0x80) {
        _out.push_back(static_cast<std::uint8_t>(number));
    } else if (number < 0x4000) {
        _out.push_back(static_cast<std::uint8_t>((number >> 7) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(number & 0x7F));
    } else if (number < 0x200000) {
        _out.push_back(static_cast<std::uint8_t>((number >> 14) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(((number >> 7) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(number & 0x7F));
    } else {
        _out.push_back(static_cast<std::uint8_t>(((number >> 22) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(((number >> 15) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(((number >> 8) & 0x7F) | 0x80));
        _out.push_back(static_cast<std::uint8_t>(number & 0xFF));
    }
}

void Amf3Writer::writeDouble(double number) {
    const auto bits = std::bit_cast<std::uint64_t>(number);
    for (int shift = 56; shift >= 0; shift -= 8) {
        _out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

bool Amf3Writer::writeLength(std::size_t length) {
    if (length > kMaxInline) {
        return fail("too-long", "length " + std::to_string(length) + " exceeds what AMF3 can carry");
    }
    writeU29(static_cast<std::uint32_t>(length << 1 | 1));
    return true;
}

bool Amf3Writer::writeString(const std::string& text) {
    if (text.empty()) {
        // The empty string is always written inline and never enters the table.
        writeU29(1);
        return true;
    }
    if (auto found = _strings.find(text); found != _strings.end()) {
        writeU29(found->second << 1);
        return true;
    }
    if (!Utf8::isValid(text)) {
        return fail("invalid-utf8", "a string is not valid UTF-8");
    }
    if (!writeLength(text.size())) {
        return false;
    }
    _out.insert(_out.end(), text.begin(), text.end());
    if (_strings.size() <= kMaxInline) {
        _strings.emplace(text, static_cast<std::uint32_t>(_strings.size()));
    }
    return true;
}

bool Amf3Writer::writeReference(const Value& value) {
    const void* identity = value.identity();
    if (auto found = _objects.find(identity); found != _objects.end()) {
        writeU29(found->second << 1);
        return true;
    }
    if (_objectCount <= kMaxInline) {
        _objects.emplace(identity, _objectCount);
        _kept.push_back(value);
    }
    ++_objectCount;
    return false;
}

bool Amf3Writer::writeBytes(const Value& value) {
    _out.push_back(kByteArray);
    if (writeReference(value)) {
        return true;
    }
    const std::vector<std::uint8_t>& data = value.asBytes();
    if (!writeLength(data.size())) {
        return false;
    }
    _out.insert(_out.end(), data.begin(), data.end());
    return true;
}

bool Amf3Writer::writeXml(const Value& value) {
    _out.push_back(value.isXmlDocument() ? kXmlDocument : kXml);
    if (writeReference(value)) {
        return true;
    }
    const std::string& markup = value.text();
    if (!Utf8::isValid(markup)) {
        return fail("invalid-utf8", "XML text is not valid UTF-8");
    }
    if (!writeLength(markup.size())) {
        return false;
    }
    _out.insert(_out.end(), markup.begin(), markup.end());
    return true;
}

bool Amf3Writer::writeArray(const Value& value, int depth) {
    _out.push_back(kArray);
    if (writeReference(value)) {
        return true;
    }
    if (!writeLength(value.size())) {
        return false;
    }
    if (!writeDynamicMembers(value.members(), 0, depth)) {
        return false;
    }
    for (const Value& element : value.elements()) {
        if (!writeValue(element, depth)) {
            return false;
        }
    }
    return true;
}

bool Amf3Writer::writeObject(const Value& value, int depth) {
    _out.push_back(kObject);
    if (writeReference(value)) {
        return true;
    }
    const std::vector<ValueMember>& members = value.members();
    const std::size_t sealed = value.sealedCount();
    // An anonymous object is always dynamic; a typed one only when it has members beyond its sealed ones.
    const bool dynamic = value.className().empty() || members.size() > sealed;
    if (!writeTraits(value, dynamic)) {
        return false;
    }
    for (std::size_t i = 0; i < sealed; ++i) {
        if (!writeValue(members[i].value, depth)) {
            return false;
        }
    }
    return !dynamic || writeDynamicMembers(members, sealed, depth);
}

bool Amf3Writer::writeTraits(const Value& value, bool dynamic) {
    const std::vector<ValueMember>& members = value.members();
    const std::size_t sealed = value.sealedCount();
    if (sealed > kMaxSealed) {
        return fail("too-long", "too many sealed members");
    }
    std::string key(dynamic ? "d" : "s");
    appendKeyPart(key, value.className());
    for (std::size_t i = 0; i < sealed; ++i) {
        appendKeyPart(key, members[i].name);
    }
    if (auto found = _traits.find(key); found != _traits.end()) {
        writeU29(found->second << 2 | 0x1);
        return true;
    }
    if (_traits.size() <= kMaxTraitsIndex) {
        _traits.emplace(std::move(key), static_cast<std::uint32_t>(_traits.size()));
    }
    writeU29(static_cast<std::uint32_t>(sealed << 4 | (dynamic ? 0x8 : 0x0) | 0x3));
    if (!writeString(value.className())) {
        return false;
    }
    for (std::size_t i = 0; i < sealed; ++i) {
        if (!writeString(members[i].name)) {
            return false;
        }
    }
    return true;
}

bool Amf3Writer::writeDynamicMembers(const std::vector<ValueMember>& members, std::size_t from, int depth) {
    for (std::size_t i = from; i < members.size(); ++i) {
        const ValueMember& member = members[i];
        if (member.name.empty()) {
            // An empty name ends the member list in AMF3, so such a member cannot be written.
            trace("amf3: a member with an empty name is left out");
            continue;
        }
        if (!writeString(member.name) || !writeValue(member.value, depth)) {
            return false;
        }
    }
    writeU29(1);
    return true;
}

}  // namespace platform
