#include "platform/data/Amf3Reader.h"

#include <bit>
#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/data/Amf3Markers.h"
#include "platform/data/MemberCollector.h"
#include "platform/data/Utf8.h"

namespace platform {

namespace {

using namespace amf3;

constexpr std::size_t kValueCost = 32;

bool isInline(std::uint32_t header) {
    return (header & 1) != 0;
}

}  // namespace

Amf3Reader::Amf3Reader(std::span<const std::uint8_t> input, Amf3Limits limits)
    : _input(input), _limits(limits) {}

Result<Value> Amf3Reader::decode(std::span<const std::uint8_t> input, Amf3Limits limits) {
    Amf3Reader reader(input, limits);
    Result<Value> value = reader.read();
    if (value.ok() && reader.position() != input.size()) {
        value = Error{"trailing-bytes", std::to_string(input.size() - reader.position()) +
                                            " bytes follow the value at offset " +
                                            std::to_string(reader.position())};
    }
    if (!value.ok()) {
        trace("amf3: cannot decode: " + value.error().describe());
    }
    return value;
}

Result<Value> Amf3Reader::read(int depth) {
    Value value;
    if (!readValue(value, depth)) {
        return _error;
    }
    return value;
}

bool Amf3Reader::fail(std::string code, std::string message) {
    _error = Error{std::move(code), std::move(message) + " (offset " + std::to_string(_position) + ")"};
    return false;
}

bool Amf3Reader::failTruncated(std::size_t bytes, const char* what) {
    return fail("truncated", std::string(what) + " of " + std::to_string(bytes) + " bytes, " +
                                 std::to_string(left()) + " left");
}

bool Amf3Reader::count(std::size_t size) {
    _expandedSize += size;
    if (_expandedSize > _limits.maxExpandedSize) {
        return fail("too-large", "the value expands beyond " + std::to_string(_limits.maxExpandedSize));
    }
    return true;
}

bool Amf3Reader::readByte(std::uint8_t& out) {
    if (!need(1, "a byte")) {
        return false;
    }
    out = _input[_position++];
    return true;
}

bool Amf3Reader::readU29(std::uint32_t& out) {
    std::uint32_t number = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint8_t byte = 0;
        if (!readByte(byte)) {
            return false;
        }
        if (i == 3) {
            out = number << 8 | byte;
            return true;
        }
        number = number << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    out = number;
    return true;
}

bool Amf3Reader::readDouble(double& out) {
    if (!need(8, "a double")) {
        return false;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits = bits << 8 | _input[_position++];
    }
    out = std::bit_cast<double>(bits);
    return true;
}

bool Amf3Reader::readInlineText(std::uint32_t header, const char* what, std::string& out) {
    const std::size_t length = header >> 1;
    if (!need(length, what)) {
        return false;
    }
    const auto* begin = reinterpret_cast<const char*>(_input.data() + _position);
    const std::string_view text(begin, length);
    if (const std::size_t bad = Utf8::firstInvalid(text); bad != length) {
        _position += bad;
        return fail("invalid-utf8", std::string(what) + " is not valid UTF-8");
    }
    out.assign(text);
    _position += length;
    return true;
}

bool Amf3Reader::readStringReference(std::uint32_t header, const Value*& out) {
    const std::size_t index = header >> 1;
    if (index >= _strings.size()) {
        return fail("bad-reference",
                    "string reference " + std::to_string(index) + " of " + std::to_string(_strings.size()));
    }
    out = &_strings[index];
    return count(kValueCost + out->text().size());
}

bool Amf3Reader::readStringValue(Value& out) {
    std::uint32_t header = 0;
    if (!readU29(header)) {
        return false;
    }
    if (!isInline(header)) {
        const Value* found = nullptr;
        if (!readStringReference(header, found)) {
            return false;
        }
        out = *found;
        return true;
    }
    std::string text;
    if (!readInlineText(header, "a string", text)) {
        return false;
    }
    out = Value(std::move(text));
    // The empty string never enters the table.
    if (!out.text().empty()) {
        _strings.push_back(out);
    }
    return count(kValueCost + out.text().size());
}

// Member and class names: like strings, without making a value of each name read.
bool Amf3Reader::readName(std::string& out) {
    std::uint32_t header = 0;
    if (!readU29(header)) {
        return false;
    }
    if (!isInline(header)) {
        const Value* found = nullptr;
        if (!readStringReference(header, found)) {
            return false;
        }
        out = found->text();
        return true;
    }
    if (!readInlineText(header, "a name", out)) {
        return false;
    }
    if (!out.empty()) {
        _strings.push_back(Value(out));
    }
    return count(kValueCost + out.size());
}

std::size_t Amf3Reader::openSlot() {
    _objects.push_back(Slot{});
    return _objects.size() - 1;
}

void Amf3Reader::closeSlot(std::size_t index, const Value& value, std::size_t expandedBefore) {
    Slot& slot = _objects[index];
    slot.value = value;
    slot.complete = true;
    slot.expandedSize = _expandedSize - expandedBefore;
}

// For a header that is a reference, gives the referenced value; the caller reads inline values.
bool Amf3Reader::resolveObject(std::uint32_t header, Value& out) {
    const std::size_t index = header >> 1;
    if (index >= _objects.size()) {
        return fail("bad-reference",
                    "object reference " + std::to_string(index) + " of " + std::to_string(_objects.size()));
    }
    const Slot& slot = _objects[index];
    if (!slot.complete) {
        return fail("cycle", "object reference " + std::to_string(index) + " points to an enclosing value");
    }
    out = slot.value;
    return count(slot.expandedSize);
}

bool Amf3Reader::readValue(Value& out, int depth) {
    std::uint8_t marker = 0;
    if (!readByte(marker)) {
        return false;
    }
    switch (marker) {
        case kUndefined:
            out = Value();
            return count(kValueCost);
        case kNull:
            out = Value(nullptr);
            return count(kValueCost);
        case kFalse:
        case kTrue:
            out = Value(marker == kTrue);
            return count(kValueCost);
        case kInteger: {
            std::uint32_t bits = 0;
            if (!readU29(bits)) {
                return false;
            }
            // Sign-extend the 29-bit value.
            const std::int32_t number = (bits & 0x10000000) != 0
                                            ? static_cast<std::int32_t>(bits) - 0x20000000
                                            : static_cast<std::int32_t>(bits);
            out = Value(number);
            return count(kValueCost);
        }
        case kDouble: {
            double number = 0;
            if (!readDouble(number)) {
                return false;
            }
            out = Value(number);
            return count(kValueCost);
        }
        case kString:
            return readStringValue(out);
        case kXmlDocument:
        case kXml:
            return readXml(out, marker == kXmlDocument);
        case kDate:
            return readDate(out);
        case kByteArray:
            return readByteArray(out);
        case kArray:
        case kObject:
        case kVectorInt:
        case kVectorUint:
        case kVectorDouble:
        case kVectorObject:
            if (depth >= _limits.maxDepth) {
                return fail("too-deep",
                            "values nest deeper than " + std::to_string(_limits.maxDepth) + " levels");
            }
            if (marker == kArray) {
                return readArray(out, depth + 1);
            }
            if (marker == kObject) {
                return readObject(out, depth + 1);
            }
            return readVector(marker, out, depth + 1);
        case kDictionary:
            return fail("unsupported", "dictionaries are not read");
        default:
            --_position;
            return fail("bad-marker", "unknown marker " + std::to_string(marker));
    }
}

bool Amf3Reader::readDate(Value& out) {
    std::uint32_t header = 0;
    if (!readU29(header)) {
        return false;
    }
    if (!isInline(header)) {
        return resolveObject(header, out);
    }
    const std::size_t before = _expandedSize;
    const std::size_t slot = openSlot();
    double milliseconds = 0;
    if (!readDouble(milliseconds)) {
        return false;
    }
    out = Value::date(milliseconds);
    if (!count(kValueCost)) {
        return false;
    }
    closeSlot(slot, out, before);
    return true;
}

bool Amf3Reader::readXml(Value& out, bool document) {
    std::uint32_t header = 0;
    if (!readU29(header)) {
        return false;
    }
    if (!isInline(header)) {
        return resolveObject(header, out);
    }
    const std::size_t before = _expandedSize;
    const std::size_t slot = openSlot();
    std::string markup;
    if (!readInlineText(header, "XML text", markup)) {
        return false;
    }
    out = Value::xml(std::move(markup), document);
    if (!count(kValueCost + out.text().size())) {
        return false;
    }
    closeSlot(slot, out, before);
    return true;
}

bool Amf3Reader::readByteArray(Value& out) {
    std::uint32_t header = 0;
    if (!readU29(header)) {
        return false;
    }
    if (!isInline(header)) {
        return resolveObject(header, out);
    }
    const std::size_t length = header >> 1;
    if (!need(length, "a byte array")) {
        return false;
    }
    const std::size_t before = _expandedSize;
    const std::size_t slot = openSlot();
    const auto begin = _input.begin() + static_cast<std::ptrdiff_t>(_position);
    out = Value::bytes(std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(length)));
    _position += length;
    if (!count(kValueCost + length)) {
        return false;
    }
    closeSlot(slot, out, before);
    return true;
}

bool Amf3Reader::readDynamicMembers(MemberCollector& members, int depth) {
    while (true) {
        std::string name;
        if (!readName(name)) {
            return false;
        }
        if (name.empty()) {
            return true;
        }
        Value value;
        if (!readValue(value, depth)) {
            return false;
        }
        members.add(std::move(name), std::move(value));
    }
}

bool Amf3Reader::readArray(Value& out, int depth) {
    std::uint32_t header = 0;
    if (!readU29(header)) {
        return false;
    }
    if (!isInline(header)) {
        return resolveObject(header, out);
    }
    const std::size_t before = _expandedSize;
    const std::size_t slot = openSlot();
    if (!count(kValueCost)) {
        return false;
    }
    MemberCollector associative;
    if (!readDynamicMembers(associative, depth)) {
        return false;
    }
    // Every element takes at least one byte.
    const std::size_t size = header >> 1;
    if (!need(size, "an array")) {
        return false;
    }
    std::vector<Value> elements(size);
    for (Value& element : elements) {
        if (!readValue(element, depth)) {
            return false;
        }
    }
    out = Value::array(std::move(elements), associative.take());
    closeSlot(slot, out, before);
    return true;
}

bool Amf3Reader::readTraits(std::uint32_t header, std::shared_ptr<const Traits>& out) {
    if ((header & 0x2) == 0) {
        const std::size_t index = header >> 2;
        if (index >= _traits.size()) {
            return fail("bad-reference", "traits reference " + std::to_string(index) + " of " +
                                             std::to_string(_traits.size()));
        }
        out = _traits[index];
        return true;
    }
    auto traits = std::make_shared<Traits>();
    if (!readName(traits->className)) {
        return false;
    }
    if ((header & 0x4) != 0) {
        return fail("externalizable", "externalizable class \"" + traits->className + "\" is refused");
    }
    traits->dynamic = (header & 0x8) != 0;
    // Every sealed name takes at least one byte.
    const std::size_t sealed = header >> 4;
    if (!need(sealed, "sealed member names")) {
        return false;
    }
    traits->sealedNames.resize(sealed);
    for (std::string& name : traits->sealedNames) {
        if (!readName(name)) {
            return false;
        }
    }
    out = traits;
    _traits.push_back(std::move(traits));
    return true;
}

bool Amf3Reader::readObject(Value& out, int depth) {
    std::uint32_t header = 0;
    if (!readU29(header)) {
        return false;
    }
    if (!isInline(header)) {
        return resolveObject(header, out);
    }
    const std::size_t before = _expandedSize;
    const std::size_t slot = openSlot();
    if (!count(kValueCost)) {
        return false;
    }
    std::shared_ptr<const Traits> traits;
    if (!readTraits(header, traits)) {
        return false;
    }
    MemberCollector members;
    for (const std::string& name : traits->sealedNames) {
        Value value;
        if (!readValue(value, depth)) {
            return false;
        }
        members.add(name, std::move(value));
    }
    const std::size_t sealed = members.size();
    if (traits->dynamic && !readDynamicMembers(members, depth)) {
        return false;
    }
    out = Value::object(traits->className, members.take(), sealed);
    closeSlot(slot, out, before);
    return true;
}

bool Amf3Reader::readVector(std::uint8_t marker, Value& out, int depth) {
    std::uint32_t header = 0;
    if (!readU29(header)) {
        return false;
    }
    if (!isInline(header)) {
        return resolveObject(header, out);
    }
    const std::size_t before = _expandedSize;
    const std::size_t slot = openSlot();
    std::uint8_t fixedLength = 0;
    if (!readByte(fixedLength) || !count(kValueCost)) {
        return false;
    }
    const std::size_t size = header >> 1;
    if (marker == kVectorObject) {
        std::string elementType;
        if (!readName(elementType)) {
            return false;
        }
    }
    const std::size_t width = marker == kVectorDouble ? 8 : marker == kVectorObject ? 1 : 4;
    if (!need(size * width, "a vector")) {
        return false;
    }
    std::vector<Value> elements(size);
    for (Value& element : elements) {
        if (marker == kVectorObject) {
            if (!readValue(element, depth)) {
                return false;
            }
            continue;
        }
        if (marker == kVectorDouble) {
            double number = 0;
            readDouble(number);
            element = Value(number);
        } else {
            std::uint32_t bits = 0;
            for (int i = 0; i < 4; ++i) {
                bits = bits << 8 | _input[_position++];
            }
            element = marker == kVectorInt ? Value(static_cast<std::int32_t>(bits)) : Value(bits);
        }
        if (!count(kValueCost)) {
            return false;
        }
    }
    out = Value::array(std::move(elements));
    closeSlot(slot, out, before);
    return true;
}

}  // namespace platform
