#include "platform/data/Value.h"

#include <cmath>
#include <limits>

#include "platform/data/NumberText.h"

namespace platform {

struct Value::ArrayData {
    std::vector<Value> elements;
    std::vector<ValueMember> associative;
};

struct Value::ObjectData {
    std::string className;
    std::vector<ValueMember> members;
    std::size_t sealedCount = 0;
};

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const Value& undefinedValue() {
    static const Value value;
    return value;
}

const std::string& emptyText() {
    static const std::string text;
    return text;
}

template <class T>
const std::vector<T>& emptyList() {
    static const std::vector<T> list;
    return list;
}

const ValueMember* findMember(const std::vector<ValueMember>& members, std::string_view name) {
    for (const ValueMember& member : members) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

// Copy on write: a payload shared with another value is copied before it changes.
template <class T>
T& detach(std::shared_ptr<T>& data) {
    if (data.use_count() > 1) {
        data = std::make_shared<T>(*data);
    }
    return *data;
}

// Integers and doubles by value, exactly: an integer beyond 2^53 does not equal the double it rounds to.
bool sameNumber(const Value& a, const Value& b) {
    if (a.isInteger() && b.isInteger()) {
        return a.asInt64() == b.asInt64();
    }
    if (a.isDouble() && b.isDouble()) {
        return a.asNumber(kNaN) == b.asNumber(kNaN);
    }
    const std::int64_t integer = a.isInteger() ? a.asInt64() : b.asInt64();
    const double number = a.isInteger() ? b.asNumber(kNaN) : a.asNumber(kNaN);
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0) ||
        std::trunc(number) != number) {
        return false;
    }
    return static_cast<std::int64_t>(number) == integer;
}

bool sameMembers(const std::vector<ValueMember>& a, const std::vector<ValueMember>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || !a[i].value.strictEquals(b[i].value)) {
            return false;
        }
    }
    return true;
}

bool sameElements(const std::vector<Value>& a, const std::vector<Value>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].strictEquals(b[i])) {
            return false;
        }
    }
    return true;
}

// The number a simple value stands for in a loose comparison (NaN when it stands for none).
double looseNumber(const Value& value) {
    switch (value.type()) {
        case Value::Type::Boolean:
            return value.asBool() ? 1 : 0;
        case Value::Type::Integer:
        case Value::Type::Double:
        case Value::Type::Date:
            return value.asNumber(kNaN);
        case Value::Type::String:
        case Value::Type::Xml:
            return NumberText::parse(value.text());
        default:
            return kNaN;
    }
}

std::string primitiveText(const Value& value);

// How an array or object reads when it meets a simple value in a loose comparison.
std::string containerText(const Value& value) {
    if (value.isObject()) {
        return "[object Object]";
    }
    std::string text;
    const std::vector<Value>& elements = value.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        if (!elements[i].isUndefined() && !elements[i].isNull()) {
            text += primitiveText(elements[i]);
        }
    }
    return text;
}

std::string primitiveText(const Value& value) {
    if (value.isArray() || value.isObject()) {
        return containerText(value);
    }
    if (value.isUndefined()) {
        return "undefined";
    }
    if (value.isNull()) {
        return "null";
    }
    if (value.isDate()) {
        return NumberText::format(value.asNumber(kNaN));
    }
    return value.asString();
}

bool isTextual(const Value& value) {
    return value.isString() || value.isXml();
}

void quote(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

void render(std::string& out, const Value& value);

void renderMembers(std::string& out, const std::vector<ValueMember>& members, bool first) {
    for (const ValueMember& member : members) {
        if (!first) {
            out += ", ";
        }
        first = false;
        quote(out, member.name);
        out += ": ";
        render(out, member.value);
    }
}

void render(std::string& out, const Value& value) {
    switch (value.type()) {
        case Value::Type::String:
            quote(out, value.text());
            return;
        case Value::Type::Date:
            out += "Date(" + NumberText::format(value.asNumber(kNaN)) + ")";
            return;
        case Value::Type::Bytes:
            out += "Bytes(" + std::to_string(value.asBytes().size()) + ")";
            return;
        case Value::Type::Xml:
            out += value.isXmlDocument() ? "XmlDocument(" : "Xml(";
            quote(out, value.text());
            out += ")";
            return;
        case Value::Type::Array:
            out += '[';
            for (std::size_t i = 0; i < value.size(); ++i) {
                out += i > 0 ? ", " : "";
                render(out, value.at(i));
            }
            renderMembers(out, value.members(), value.size() == 0);
            out += ']';
            return;
        case Value::Type::Object:
            if (!value.className().empty()) {
                out += value.className() + ' ';
            }
            out += '{';
            renderMembers(out, value.members(), true);
            out += '}';
            return;
        default:
            out += primitiveText(value);
            return;
    }
}

}  // namespace

Value::Value(const char* text) : Value(std::string(text)) {}

Value::Value(std::string text) : _payload(TextRef{std::make_shared<const std::string>(std::move(text))}) {}

Value::Value(std::string_view text) : Value(std::string(text)) {}

Value Value::date(double milliseconds) {
    Value value;
    value._payload = DateMs{milliseconds};
    return value;
}

Value Value::bytes(std::vector<std::uint8_t> data) {
    Value value;
    value._payload = BytesRef{std::make_shared<const std::vector<std::uint8_t>>(std::move(data))};
    return value;
}

Value Value::xml(std::string markup, bool document) {
    Value value;
    value._payload = XmlRef{std::make_shared<const std::string>(std::move(markup)), document};
    return value;
}

Value Value::array(std::vector<Value> elements) {
    return array(std::move(elements), {});
}

Value Value::array(std::vector<Value> elements, std::vector<ValueMember> associative) {
    auto data = std::make_shared<ArrayData>();
    data->elements = std::move(elements);
    data->associative = std::move(associative);
    Value value;
    value._payload = ArrayRef{std::move(data)};
    return value;
}

Value Value::object(std::string className) {
    return object(std::move(className), {}, 0);
}

Value Value::object(std::string className, std::vector<ValueMember> members, std::size_t sealedCount) {
    auto data = std::make_shared<ObjectData>();
    data->className = std::move(className);
    data->sealedCount = std::min(sealedCount, members.size());
    data->members = std::move(members);
    Value value;
    value._payload = ObjectRef{std::move(data)};
    return value;
}

Value::Type Value::type() const {
    static_assert(std::variant_size_v<Payload> == static_cast<std::size_t>(Type::Object) + 1);
    // The alternatives of the payload are declared in the order of Type.
    return static_cast<Type>(_payload.index());
}

bool Value::isXmlDocument() const {
    const auto* xml = std::get_if<XmlRef>(&_payload);
    return xml != nullptr && xml->document;
}

bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Undefined:
            return fallback;
        case Type::Null:
            return false;
        case Type::Boolean:
            return std::get<bool>(_payload);
        case Type::Integer:
            return std::get<std::int64_t>(_payload) != 0;
        case Type::Double: {
            const double number = std::get<double>(_payload);
            return number != 0 && !std::isnan(number);
        }
        case Type::String:
            return !text().empty();
        default:
            return true;
    }
}

double Value::asNumber(double fallback) const {
    double number = kNaN;
    switch (type()) {
        case Type::Boolean:
            number = std::get<bool>(_payload) ? 1 : 0;
            break;
        case Type::Integer:
            number = static_cast<double>(std::get<std::int64_t>(_payload));
            break;
        case Type::Double:
            number = std::get<double>(_payload);
            break;
        case Type::Date:
            number = std::get<DateMs>(_payload).milliseconds;
            break;
        case Type::String:
            number = NumberText::parse(text());
            break;
        default:
            break;
    }
    return std::isnan(number) ? fallback : number;
}

bool Value::toInt64(std::int64_t& out) const {
    if (const auto* integer = std::get_if<std::int64_t>(&_payload)) {
        out = *integer;
        return true;
    }
    const double number = std::trunc(asNumber(kNaN));
    // 2^63 itself is out of range; every double below it converts exactly.
    if (std::isnan(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0) {
        return false;
    }
    out = static_cast<std::int64_t>(number);
    return true;
}

std::int64_t Value::asInt64(std::int64_t fallback) const {
    std::int64_t number = 0;
    return toInt64(number) ? number : fallback;
}

int Value::asInt(int fallback) const {
    std::int64_t number = 0;
    if (!toInt64(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(number);
}

std::string Value::asString(std::string fallback) const {
    switch (type()) {
        case Type::String:
        case Type::Xml:
            return text();
        case Type::Boolean:
            return std::get<bool>(_payload) ? "true" : "false";
        case Type::Integer:
            return NumberText::format(std::get<std::int64_t>(_payload));
        case Type::Double:
            return NumberText::format(std::get<double>(_payload));
        default:
            return fallback;
    }
}

const std::string& Value::text() const {
    if (const auto* text = std::get_if<TextRef>(&_payload)) {
        return *text->text;
    }
    if (const auto* xml = std::get_if<XmlRef>(&_payload)) {
        return *xml->markup;
    }
    return emptyText();
}

const std::vector<std::uint8_t>& Value::asBytes() const {
    if (const auto* bytes = std::get_if<BytesRef>(&_payload)) {
        return *bytes->data;
    }
    return emptyList<std::uint8_t>();
}

const std::vector<ValueMember>& Value::members() const {
    if (const auto* object = std::get_if<ObjectRef>(&_payload)) {
        return object->data->members;
    }
    if (const auto* array = std::get_if<ArrayRef>(&_payload)) {
        return array->data->associative;
    }
    return emptyList<ValueMember>();
}

bool Value::has(std::string_view name) const {
    return findMember(members(), name) != nullptr;
}

const Value& Value::get(std::string_view name) const {
    const ValueMember* member = findMember(members(), name);
    return member != nullptr ? member->value : undefinedValue();
}

std::vector<ValueMember>* Value::mutableMembers() {
    if (isUndefined()) {
        *this = object();
    }
    if (auto* object = std::get_if<ObjectRef>(&_payload)) {
        return &detach(object->data).members;
    }
    if (auto* array = std::get_if<ArrayRef>(&_payload)) {
        return &detach(array->data).associative;
    }
    return nullptr;
}

std::vector<Value>* Value::mutableElements() {
    if (isUndefined()) {
        *this = array();
    }
    if (auto* array = std::get_if<ArrayRef>(&_payload)) {
        return &detach(array->data).elements;
    }
    return nullptr;
}

void Value::set(std::string_view name, Value value) {
    if (mutableMembers() != nullptr) {
        edit(name) = std::move(value);
    }
}

Value& Value::edit(std::string_view name) {
    std::vector<ValueMember>* members = mutableMembers();
    if (members == nullptr) {
        // Not a container: hand out a scratch value so that the caller's change goes nowhere.
        static thread_local Value scratch;
        scratch = Value();
        return scratch;
    }
    for (ValueMember& member : *members) {
        if (member.name == name) {
            return member.value;
        }
    }
    members->push_back(ValueMember{std::string(name), Value()});
    return members->back().value;
}

bool Value::remove(std::string_view name) {
    if (!has(name)) {
        return false;
    }
    std::vector<ValueMember>* members = mutableMembers();
    for (std::size_t i = 0; i < members->size(); ++i) {
        if ((*members)[i].name == name) {
            members->erase(members->begin() + static_cast<std::ptrdiff_t>(i));
            auto* object = std::get_if<ObjectRef>(&_payload);
            if (object != nullptr && i < object->data->sealedCount) {
                --object->data->sealedCount;
            }
            return true;
        }
    }
    return false;
}

const std::string& Value::className() const {
    if (const auto* object = std::get_if<ObjectRef>(&_payload)) {
        return object->data->className;
    }
    return emptyText();
}

void Value::setClassName(std::string name) {
    if (auto* object = std::get_if<ObjectRef>(&_payload)) {
        detach(object->data).className = std::move(name);
    }
}

std::size_t Value::sealedCount() const {
    if (const auto* object = std::get_if<ObjectRef>(&_payload)) {
        return object->data->sealedCount;
    }
    return 0;
}

const std::vector<Value>& Value::elements() const {
    if (const auto* array = std::get_if<ArrayRef>(&_payload)) {
        return array->data->elements;
    }
    return emptyList<Value>();
}

std::size_t Value::size() const {
    return elements().size();
}

const Value& Value::at(std::size_t index) const {
    const std::vector<Value>& list = elements();
    return index < list.size() ? list[index] : undefinedValue();
}

void Value::push(Value value) {
    if (std::vector<Value>* list = mutableElements()) {
        list->push_back(std::move(value));
    }
}

Value& Value::edit(std::size_t index) {
    std::vector<Value>* list = mutableElements();
    if (list == nullptr) {
        static thread_local Value scratch;
        scratch = Value();
        return scratch;
    }
    if (index >= list->size()) {
        list->resize(index + 1);
    }
    return (*list)[index];
}

void Value::removeAt(std::size_t index) {
    if (!isArray() || index >= size()) {
        return;
    }
    std::vector<Value>* list = mutableElements();
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
}

const void* Value::identity() const {
    return std::visit(
        [](const auto& payload) -> const void* {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, BytesRef>) {
                return payload.data.get();
            } else if constexpr (std::is_same_v<T, XmlRef>) {
                return payload.markup.get();
            } else if constexpr (std::is_same_v<T, ArrayRef> || std::is_same_v<T, ObjectRef>) {
                return payload.data.get();
            } else {
                return nullptr;
            }
        },
        _payload);
}

bool Value::strictEquals(const Value& other) const {
    if (isNumber() && other.isNumber()) {
        return sameNumber(*this, other);
    }
    if (type() != other.type()) {
        return false;
    }
    if (identity() != nullptr && identity() == other.identity()) {
        return true;
    }
    switch (type()) {
        case Type::Undefined:
        case Type::Null:
            return true;
        case Type::Boolean:
            return asBool() == other.asBool();
        case Type::String:
            return text() == other.text();
        case Type::Date:
            return asNumber(kNaN) == other.asNumber(kNaN);
        case Type::Bytes:
            return asBytes() == other.asBytes();
        case Type::Xml:
            return isXmlDocument() == other.isXmlDocument() && text() == other.text();
        case Type::Array:
            return sameElements(elements(), other.elements()) && sameMembers(members(), other.members());
        case Type::Object:
            return className() == other.className() && sameMembers(members(), other.members());
        default:
            return false;
    }
}

bool Value::looseEquals(const Value& other) const {
    const bool nullish = isUndefined() || isNull();
    const bool otherNullish = other.isUndefined() || other.isNull();
    if (nullish || otherNullish) {
        return nullish && otherNullish;
    }
    const bool container = isArray() || isObject() || isBytes();
    const bool otherContainer = other.isArray() || other.isObject() || other.isBytes();
    if (container && otherContainer) {
        return strictEquals(other);
    }
    if (isBytes() || other.isBytes()) {
        return false;
    }
    if (container || otherContainer) {
        // The container reads as its text, then the comparison starts again with that text.
        const Value& simple = container ? other : *this;
        const Value asText(primitiveText(container ? *this : other));
        return asText.looseEquals(simple);
    }
    if (isTextual(*this) && isTextual(other)) {
        return text() == other.text();
    }
    if (isDate() && other.isDate()) {
        return strictEquals(other);
    }
    return looseNumber(*this) == looseNumber(other);
}

std::string Value::debugString() const {
    std::string out;
    render(out, *this);
    return out;
}

}  // namespace platform
