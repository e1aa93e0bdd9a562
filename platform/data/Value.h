#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

struct ValueMember;

// The dynamic value of stored records and of AMF3: undefined, null, Boolean, integer, double,
// text, date, bytes, XML (kept as its text), an array (a dense part and a tolerated associative
// part) or an object (members in the order they were set, and a class name kept as data).
//
// Values have value semantics: a copy shares its payload until one side changes it (copy on
// write), so copies are cheap and changing a copy never changes the original. A value is not
// safe to change from two threads at once.
class Value {
  public:
    enum class Type { Undefined, Null, Boolean, Integer, Double, String, Date, Bytes, Xml, Array, Object };

    Value() = default;
    Value(std::nullptr_t) : _payload(Null{}) {}
    Value(bool flag) : _payload(flag) {}
    template <class T>
    requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)Value(T number)
        : _payload(toPayload(number)) {}
    template <std::floating_point T>
    Value(T number) : _payload(static_cast<double>(number)) {}
    Value(const char* text);
    Value(std::string text);
    Value(std::string_view text);

    static Value null() { return Value(nullptr); }
    // A date as milliseconds since the Unix epoch.
    static Value date(double milliseconds);
    static Value bytes(std::vector<std::uint8_t> data);
    // XML kept as its markup; document distinguishes the legacy XML document kind.
    static Value xml(std::string markup, bool document = false);
    static Value array(std::vector<Value> elements = {});
    // An array with an associative part; the names must be distinct.
    static Value array(std::vector<Value> elements, std::vector<ValueMember> associative);
    // An empty object; without a class name it is an anonymous dynamic object.
    static Value object(std::string className = {});
    // An object from its members, which must have distinct names. The first sealedCount members
    // are the sealed members of a typed object (see sealedCount()).
    static Value object(std::string className, std::vector<ValueMember> members, std::size_t sealedCount = 0);

    Type type() const;
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }
    bool isBytes() const { return type() == Type::Bytes; }
    bool isXml() const { return type() == Type::Xml; }
    bool isXmlDocument() const;
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    // Truthiness: false, 0, NaN, "", null and undefined are false, everything else true (an empty
    // array or object included). fallback is returned for undefined only, so that an absent
    // member can read as true.
    bool asBool(bool fallback = false) const;
    // Numbers, Booleans (0 or 1), dates (milliseconds) and numeric text; fallback for anything
    // else, for NaN and, in the integer forms, for numbers out of range. Fractions are truncated.
    double asNumber(double fallback = 0) const;
    int asInt(int fallback = 0) const;
    std::int64_t asInt64(std::int64_t fallback = 0) const;
    // Text and XML as they are, numbers through NumberText::format, Booleans as "true" or
    // "false"; fallback for the other kinds.
    std::string asString(std::string fallback = {}) const;
    // The text of a string or XML value without a copy; empty for the other kinds.
    const std::string& text() const;
    // The bytes of a byte array; empty for the other kinds.
    const std::vector<std::uint8_t>& asBytes() const;

    // Members of an object, or of an array's associative part. Reading never changes a value.
    bool has(std::string_view name) const;
    const Value& get(std::string_view name) const;  // undefined when absent
    const std::vector<ValueMember>& members() const;
    // Sets a member in place, or appends it when new. On an undefined value this first makes it an
    // empty anonymous object; on other non-containers it does nothing.
    void set(std::string_view name, Value value);
    // A member to change in place, appended as undefined when absent (same rule as set()). The
    // reference lasts until the next change of this value.
    Value& edit(std::string_view name);
    bool remove(std::string_view name);

    const std::string& className() const;  // empty for anonymous objects and non-objects
    void setClassName(std::string name);
    // How many of the first members came as sealed members of a typed object; the encoder writes
    // them back as such. Zero for anonymous objects.
    std::size_t sealedCount() const;

    // The dense part of an array.
    std::size_t size() const;                  // 0 for non-arrays
    const Value& at(std::size_t index) const;  // undefined when out of range
    const std::vector<Value>& elements() const;
    // Appends; on an undefined value this first makes it an empty array.
    void push(Value value);
    // An element to change in place; the array grows with undefined elements to reach index.
    Value& edit(std::size_t index);
    void removeAt(std::size_t index);

    // The == of a scripting language: null == undefined; numbers, numeric text and Booleans
    // compare as numbers (4 == "4", "1.1" == 1.1, true == 1); two texts compare as text; an array
    // or object beside a simple value compares as its text form ([] == false, [4] == "4"); two
    // arrays or two objects compare strictly; a date compares as its milliseconds.
    bool looseEquals(const Value& other) const;
    // Same kind and same value: integers and doubles compare by value (1 and 1.0 are equal), a
    // text never equals a number, NaN equals nothing, and arrays and objects compare deeply
    // (class name, members in order).
    bool strictEquals(const Value& other) const;

    // The shared payload of a byte array, XML, array or object (else null). Two values with the
    // same identity hold the same content; the encoder writes the second one as a reference.
    const void* identity() const;

    // A short rendering for logs and test messages.
    std::string debugString() const;

  private:
    struct Null {};
    struct TextRef {
        std::shared_ptr<const std::string> text;
    };
    struct DateMs {
        double milliseconds;
    };
    struct BytesRef {
        std::shared_ptr<const std::vector<std::uint8_t>> data;
    };
    struct XmlRef {
        std::shared_ptr<const std::string> markup;
        bool document;
    };
    struct ArrayData;
    struct ObjectData;
    struct ArrayRef {
        std::shared_ptr<ArrayData> data;
    };
    struct ObjectRef {
        std::shared_ptr<ObjectData> data;
    };
    using Payload = std::variant<std::monostate, Null, bool, std::int64_t, double, TextRef, DateMs, BytesRef,
                                 XmlRef, ArrayRef, ObjectRef>;

    template <class T>
    static Payload toPayload(T number) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (number > static_cast<T>(INT64_MAX)) {
                return static_cast<double>(number);
            }
        }
        return static_cast<std::int64_t>(number);
    }

    bool toInt64(std::int64_t& out) const;
    std::vector<ValueMember>* mutableMembers();
    std::vector<Value>* mutableElements();

    Payload _payload;
};

// A named member of an object or of an array's associative part.
struct ValueMember {
    std::string name;
    Value value;
};

}  // namespace platform
