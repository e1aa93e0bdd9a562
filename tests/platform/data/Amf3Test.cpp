/*
 * Checks the AMF3 reader and writer against each other and against byte fixtures written by hand.
 * The encode and decode helpers unwrap a Result and record a failure, while tests of refusals call
 * Amf3Writer and Amf3Reader directly and compare the error code. Round trips alone would miss a
 * mistake made the same way on both sides, which the hand-written bytes pin down. Later tests
 * cover the limits on nesting and expanded size, and the editing of a decoded value that is then
 * written again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "platform/data/Amf3Reader.h"
#include "platform/data/Amf3Writer.h"
#include "platform/data/Value.h"

namespace platform {
namespace {

// EXPECT_TRUE records a failed encode but lets the test run on, so the helper hands back empty
// bytes and never calls value() on an error.
Bytes encode(const Value& value) {
    Result<Bytes> bytes = Amf3Writer::encode(value);
    EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error().describe());
    return bytes.ok() ? bytes.value() : Bytes{};
}

// A failed decode likewise yields a default Value, so a caller looping over cases still reaches
// the remaining ones.
Value decode(const Bytes& bytes) {
    Result<Value> value = Amf3Reader::decode(bytes);
    EXPECT_TRUE(value.ok()) << (value.ok() ? "" : value.error().describe());
    return value.ok() ? value.value() : Value();
}

Value objectOf(std::initializer_list<std::pair<const char*, Value>> members) {
    Value object = Value::object();
    for (const auto& [name, value] : members) {
        object.set(name, value);
    }
    return object;
}

TEST(Amf3, EveryKindSurvivesARoundTrip) {
    Value shared = objectOf({{"id", 1}, {"username", "hello"}});
    Value withAssociative = Value::array({1, 2}, {ValueMember{"key", "v"}});
    // The closing 2 is the sealed count: x and y belong to the traits, and extra is written as a
    // dynamic member.
    Value typed =
        Value::object("fr.Point", {ValueMember{"x", 1}, ValueMember{"y", 2.5}, ValueMember{"extra", "e"}}, 2);
    // The four large integers sit on both sides of the 29-bit signed range, -2^28 to 2^28 - 1,
    // where the writer changes from the integer to the double form. Later cases repeat objects,
    // strings and dates within one value, so the round trip goes through the reference tables too.
    const Value cases[] = {
        Value(),
        Value(nullptr),
        true,
        false,
        0,
        -268435456,
        268435455,
        268435456,
        -268435457,
        1.5,
        -0.0,
        1e300,
        std::numeric_limits<double>::infinity(),
        "",
        "texte accentué é",
        std::string(300, 'x'),
        Value::date(1700000000123.0),
        Value::bytes({0, 1, 2, 255}),
        Value::bytes({}),
        Value::xml("<a b=\"1\"/>"),
        Value::xml("<doc/>", true),
        Value::array(),
        withAssociative,
        Value::array({shared, shared, "hello", "hello", Value::date(1), Value::date(1)}),
        objectOf({{"tabUsers", Value::array({shared, objectOf({{"id", 2}, {"username", "hello"}})})},
                  {"idUniq", 3},
                  {"nested", objectOf({{"a", Value::array({Value::array({"hello"})})}})}}),
        typed,
        Value::array(
            {typed, typed, Value::object("fr.Point", {ValueMember{"x", 3}, ValueMember{"y", 4}}, 2)}),
    };
    for (const Value& value : cases) {
        SCOPED_TRACE(value.debugString());
        const Bytes bytes = encode(value);
        const Value back = decode(bytes);
        EXPECT_TRUE(back.strictEquals(value)) << back.debugString();
        EXPECT_EQ(back.className(), value.className());
        EXPECT_EQ(back.sealedCount(), value.sealedCount());
        EXPECT_EQ(back.isXmlDocument(), value.isXmlDocument());
        // Writing what was read gives the same bytes again.
        EXPECT_EQ(encode(back), bytes);
    }
}

// The integer form packs 29 bits into one to four bytes: the first three give seven bits each
// behind a continuation bit, and a fourth gives all eight. So 128 is 81 00, one times 128 plus
// zero, and 268435455 is BF FF FF FF. Negative numbers use two's complement in 29 bits, which
// makes -1 all ones. A double that holds a whole number in range, such as 2.0, takes the integer
// form as well.
TEST(Amf3, NumbersTakeTheIntegerFormOnlyWhenWholeAndInRange) {
    const std::pair<Value, const char*> cases[] = {
        {0, "04 00"},
        {127, "04 7F"},
        {128, "04 81 00"},
        {16383, "04 FF 7F"},
        {16384, "04 81 80 00"},
        {268435455, "04 BF FF FF FF"},
        {-1, "04 FF FF FF FF"},
        {-268435456, "04 C0 80 80 00"},
        {2.0, "04 02"},
        {268435456, "05 41 B0 00 00 00 00 00 00"},
        {1.5, "05 3F F8 00 00 00 00 00 00"},
        {1700000000000.0, "05 42 78 BC FE 56 80 00 00"},
    };
    for (const auto& [value, bytes] : cases) {
        SCOPED_TRACE(value.debugString());
        EXPECT_EQ(encode(value), hex(bytes));
        const Value back = decode(hex(bytes));
        EXPECT_TRUE(back.strictEquals(value));
    }
    // A reader takes either form for any number.
    EXPECT_TRUE(decode(hex("05 3F F0 00 00 00 00 00 00")).strictEquals(1));
}

TEST(Amf3, ReadsReferencesWrittenByHand) {
    struct Case {
        const char* name;
        const char* bytes;
        Value expected;
    };
    const Value x1 = objectOf({{"x", 1}});
    // In a length or header integer the low bit tells inline data (1) from a reference (0), and
    // the remaining bits give the length or the table index. In the first case 07 is 3 * 2 + 1,
    // three elements; 05 is a string of two bytes; 00 is string reference 0. Object headers carry
    // more flags: 0B is inline with inline traits, dynamic and without sealed names, while 13 has
    // one sealed name and is not dynamic.
    const Case cases[] = {
        // ["ab", "ab", ""]: the second "ab" is string reference 0; the empty string is never a reference.
        {"string reference", "09 07 01 06 05 'ab' 06 00 06 01", Value::array({"ab", "ab", ""})},
        // [o, o]: the array is object 0, o is object 1.
        {"object reference", "09 05 01 0A 0B 01 03 'x' 04 01 01 0A 02", Value::array({x1, x1})},
        // [{x:1}, {x:2}]: the second object reuses traits 0 and string 0 for its member name.
        {"traits reference", "09 05 01 0A 0B 01 03 'x' 04 01 01 0A 01 00 04 02 01",
         Value::array({x1, objectOf({{"x", 2}})})},
        // A typed object with one sealed member and no dynamic part.
        {"typed object", "0A 13 05 'Pt' 03 'x' 04 07", Value::object("Pt", {ValueMember{"x", 7}}, 1)},
        // A typed dynamic object: sealed "x", then dynamic "y".
        {"typed dynamic object", "0A 1B 05 'Pt' 03 'x' 04 07 03 'y' 04 08 01",
         Value::object("Pt", {ValueMember{"x", 7}, ValueMember{"y", 8}}, 1)},
        // Date, XML and byte array references share the object table with arrays.
        {"date reference", "09 05 01 08 01 00 00 00 00 00 00 00 00 08 02",
         Value::array({Value::date(0), Value::date(0)})},
        {"xml reference", "09 05 01 0B 09 '<a/>' 0B 02",
         Value::array({Value::xml("<a/>"), Value::xml("<a/>")})},
        {"associative part", "09 03 03 'k' 06 03 'v' 01 04 05", Value::array({5}, {ValueMember{"k", "v"}})},
        // Vectors read as arrays.
        {"int vector", "0D 05 00 FF FF FF FF 00 00 00 02", Value::array({-1, 2})},
        {"object vector", "10 03 00 01 06 03 'a'", Value::array({"a"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value value = decode(hex(c.bytes));
        EXPECT_TRUE(value.strictEquals(c.expected)) << value.debugString();
        EXPECT_EQ(value.className(), c.expected.className());
    }
    // The writer makes the same references.
    EXPECT_EQ(encode(Value::array({"ab", "ab", ""})), hex("09 07 01 06 05 'ab' 06 00 06 01"));
    EXPECT_EQ(encode(Value::array({x1, x1})), hex("09 05 01 0A 0B 01 03 'x' 04 01 01 0A 02"));
    EXPECT_EQ(encode(Value::array({x1, objectOf({{"x", 2}})})),
              hex("09 05 01 0A 0B 01 03 'x' 04 01 01 0A 01 00 04 02 01"));
    EXPECT_EQ(encode(Value::object("Pt", {ValueMember{"x", 7}}, 1)), hex("0A 13 05 'Pt' 03 'x' 04 07"));
}

// Each level is 09 03 01: an array of one element whose empty key ends the associative part at
// once. The last byte, 01, is the null inside the innermost array, so nested(2) is 09 03 01 09 03
// 01 01.
Bytes nested(int levels) {
    Bytes bytes;
    for (int i = 0; i < levels; ++i) {
        bytes.insert(bytes.end(), {0x09, 0x03, 0x01});
    }
    bytes.push_back(0x01);
    return bytes;
}

TEST(Amf3, RefusesHostileInput) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* code;
    };
    // FF FF FF FF is the inline bit plus a length of 2^28 - 1, refused as truncated because the
    // input cannot hold that much. The reference cases depend on table order: a container enters
    // the object table before its elements are read. In 09 03 01 09 00 the element therefore names
    // array 0, which is still open, and gives cycle, while 0A 02 names object 1, which does not
    // exist, and gives bad-reference.
    const Case cases[] = {
        {"empty input", {}, "truncated"},
        {"marker without length", hex("06"), "truncated"},
        {"string longer than the input", hex("06 09 'a'"), "truncated"},
        {"string of length 2^28 - 1", hex("06 FF FF FF FF"), "truncated"},
        {"array of 2^28 - 1 elements", hex("09 FF FF FF FF 01"), "truncated"},
        {"byte array of 2^28 - 1 bytes", hex("0C FF FF FF FF"), "truncated"},
        {"double vector longer than the input", hex("0F FF FF FF FF 00"), "truncated"},
        {"2^25 sealed names", hex("0A FF FF FF F3 01"), "truncated"},
        {"truncated double", hex("05 3F F0"), "truncated"},
        {"100 levels of nesting", nested(100), "too-deep"},
        {"missing string reference", hex("06 00"), "bad-reference"},
        {"missing object reference", hex("09 03 01 0A 02"), "bad-reference"},
        {"missing traits reference", hex("0A 01"), "bad-reference"},
        {"array inside itself", hex("09 03 01 09 00"), "cycle"},
        {"object inside itself", hex("0A 0B 01 03 'a' 0A 00 01"), "cycle"},
        {"externalizable traits", hex("0A 07 05 'AB'"), "externalizable"},
        {"invalid UTF-8", hex("06 05 C3 28"), "invalid-utf8"},
        {"overlong UTF-8", hex("06 05 C0 80"), "invalid-utf8"},
        {"UTF-8 surrogate", hex("06 07 ED A0 80"), "invalid-utf8"},
        {"invalid UTF-8 in a member name", hex("0A 0B 01 03 FF 04 01 01"), "invalid-utf8"},
        {"invalid UTF-8 in XML", hex("0B 03 FE"), "invalid-utf8"},
        {"dictionary", hex("11 03 00"), "unsupported"},
        {"unknown marker", hex("12"), "bad-marker"},
        {"bytes after the value", hex("01 01"), "trailing-bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<Value> value = Amf3Reader::decode(c.bytes);
        // The streamed text is evaluated only when the assertion fails, that is when value holds a
        // result, so the dereference is valid there.
        ASSERT_FALSE(value.ok()) << value->debugString();
        EXPECT_EQ(value.error().code, c.code) << value.error().describe();
    }
    // 64 levels are still read.
    EXPECT_TRUE(Amf3Reader::decode(nested(64)).ok());
    EXPECT_FALSE(Amf3Reader::decode(nested(65)).ok());
}

TEST(Amf3, BoundsTheSizeThatReferencesExpandTo) {
    // Each level is an array holding the level below it twice, the second time as a reference:
    // 2^40 leaves from a little more than 200 bytes.
    Bytes doubling;
    // Forty levels and the empty array inside them stay under the nesting limit of 64, so the size
    // check is what has to stop this input.
    const int levels = 40;
    for (int i = 0; i < levels; ++i) {
        doubling.insert(doubling.end(), {0x09, 0x05, 0x01});
    }
    doubling.insert(doubling.end(), {0x09, 0x01, 0x01});
    // Close each level from the inside out: its second element refers to the array below it.
    for (int i = levels; i >= 1; --i) {
        doubling.push_back(0x09);
        // Objects are numbered in the order they open, so the outermost array is 0 and the
        // innermost is 40. A clear low bit makes i << 1 a reference: 40 gives 80, which is below
        // 128 and fits a single byte.
        doubling.push_back(static_cast<std::uint8_t>(i << 1));
    }
    Result<Value> value = Amf3Reader::decode(doubling);
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.error().code, "too-large");

    // Ordinary references count only what they stand for.
    Value list = Value::array();
    for (int i = 0; i < 100; ++i) {
        list.push(std::string(20, 'a'));
    }
    // Only the first string is written in full; the other 99 are two-byte references, so the bytes
    // stay few while the decoded text is 100 * 20 = 2000 characters. A limit of 4000 is still
    // expected to fail, so the count must take in more than the characters.
    const Bytes small = encode(list);
    EXPECT_TRUE(Amf3Reader::decode(small, Amf3Limits{64, 100000}).ok());
    EXPECT_EQ(Amf3Reader::decode(small, Amf3Limits{64, 4000}).error().code, "too-large");
}

TEST(Amf3, KeepsUnknownMembersAndTheirOrderThroughARewrite) {
    // A registry written by another version: members this code does not know sit between known ones.
    Value stored = Value::object();
    stored.set("update16042018", true);
    stored.set("idUniq", 2);
    stored.set("futureList", Value::array({Value::date(5), "x"}));
    stored.set("tabUsers", Value::array({objectOf({{"id", 1}, {"username", "hello"}, {"avatar", 3}})}));
    stored.set("mediaStore", "db");

    // Encoding and decoding first means that the edits below act on what the reader produced,
    // unknown members included.
    Value registry = decode(encode(stored));
    // Setting a name that is already present must replace its value in place: idUniq stays second
    // in the list.
    registry.set("idUniq", 3);
    // The push goes through edit to the array held in registry, so tabUsers need not be set again.
    registry.edit("tabUsers").push(objectOf({{"id", 2}, {"username", "bob"}}));
    const Value rewritten = decode(encode(registry));

    std::vector<std::string> order;
    for (const ValueMember& member : rewritten.members()) {
        order.push_back(member.name);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"update16042018", "idUniq", "futureList", "tabUsers", "mediaStore"}));
    EXPECT_TRUE(rewritten.get("futureList").strictEquals(stored.get("futureList")));
    EXPECT_EQ(rewritten.get("tabUsers").at(0).get("avatar").asInt(), 3);
    EXPECT_EQ(rewritten.get("tabUsers").size(), 2u);
    EXPECT_EQ(rewritten.get("idUniq").asInt(), 3);
}

TEST(Amf3, WriterRefusesWhatCannotBeReadBack) {
    Value deep = Value::array();
    // Wraps the first array 70 times, giving 71 levels against the 64 that the reader accepts.
    for (int i = 0; i < 70; ++i) {
        deep = Value::array({deep});
    }
    EXPECT_EQ(Amf3Writer::encode(deep).error().code, "too-deep");
    EXPECT_EQ(Amf3Writer::encode(Value(std::string("\xFF"))).error().code, "invalid-utf8");
    // A member with an empty name cannot be written (it would end the member list) and is left out.
    Value object = objectOf({{"", 1}, {"a", 2}});
    EXPECT_TRUE(decode(encode(object)).strictEquals(objectOf({{"a", 2}})));
}

}  // namespace
}  // namespace platform
