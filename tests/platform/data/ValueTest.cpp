/*
 * Checks how the dynamic Value type stores, shares, converts and compares data, and how NumberText
 * turns numbers into text and back. The first tests edit a Value step by step and watch its
 * members, its size and its identity. The later ones run tables of cases, with the comparison
 * tables checked from both sides because the order of the operands must not change the answer. The
 * two halves meet in loose comparison, where text set against a number has to be read as a number
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/data/NumberText.h"
#include "platform/data/Value.h"

namespace platform {
namespace {

// NaN differs from itself, so EXPECT_EQ cannot match it. The tests below recognise it by its text,
// by a fallback result or with std::isnan.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Keeps the order in which members() yields the names, so that one vector comparison checks both
// which members exist and where they stand.
std::vector<std::string> names(const Value& value) {
    std::vector<std::string> list;
    for (const ValueMember& member : value.members()) {
        list.push_back(member.name);
    }
    return list;
}

TEST(Value, MembersKeepTheirOrderThroughSetAndRemove) {
    Value record = Value::object();
    record.set("idUniq", 1);
    record.set("tabUsers", Value::array());
    record.set("mediaStore", "db");
    record.set("idUniq", 2);  // in place, not moved to the end
    EXPECT_EQ(names(record), (std::vector<std::string>{"idUniq", "tabUsers", "mediaStore"}));
    EXPECT_EQ(record.get("idUniq").asInt(), 2);
    EXPECT_TRUE(record.remove("tabUsers"));
    EXPECT_FALSE(record.remove("tabUsers"));
    record.set("update16042018", true);
    // Removing the middle member closes the gap without disturbing its neighbours, and a new name
    // goes to the end.
    EXPECT_EQ(names(record), (std::vector<std::string>{"idUniq", "mediaStore", "update16042018"}));
    EXPECT_FALSE(record.has("tabUsers"));
    EXPECT_TRUE(record.get("tabUsers").isUndefined());
}

TEST(Value, CopiesShareUntilOneSideChanges) {
    Value original = Value::object();
    original.set("list", Value::array({1, 2}));
    Value copy = original;
    // Equal identities show that the copy still shares the original's storage; the first write to
    // the copy ends that.
    EXPECT_EQ(copy.identity(), original.identity());
    // The write goes two levels down, so the record and the array inside it must both separate
    // from the original. If just the record were copied, the original's list would grow to 3 as
    // well.
    copy.edit("list").push(3);
    copy.set("extra", "x");
    EXPECT_NE(copy.identity(), original.identity());
    EXPECT_EQ(original.get("list").size(), 2u);
    EXPECT_FALSE(original.has("extra"));
    EXPECT_EQ(copy.get("list").size(), 3u);
}

TEST(Value, EditMakesMissingContainersAndArraysGrow) {
    Value stats;
    // Starts from an undefined value: edit() turns stats into an object and adds the missing
    // member, which set() in turn makes an object.
    stats.edit("perfomed").set("pi", 1);
    EXPECT_TRUE(stats.isObject());
    EXPECT_EQ(stats.get("perfomed").get("pi").asInt(), 1);

    Value list;
    list.push("a");
    // Index 3 lies past the single element, so the array grows to 4 and leaves indexes 1 and 2
    // undefined. Reading at(99) below must not grow it, which the size of 3 after removeAt()
    // confirms.
    list.edit(3) = "d";
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list.at(1).isUndefined());
    EXPECT_EQ(list.at(3).asString(), "d");
    EXPECT_TRUE(list.at(99).isUndefined());
    list.removeAt(0);
    EXPECT_EQ(list.size(), 3u);

    // Changing a simple value as a container does nothing.
    Value number = 5;
    number.set("x", 1);
    number.push(1);
    EXPECT_TRUE(number.strictEquals(5));
}

TEST(Value, AccessorsConvertOrFallBack) {
    // The fallbacks tell a failed conversion from a real zero or empty text: "" reads as the
    // number 0, while "abc" gives -1.
    struct Case {
        Value value;
        bool asBool;
        double asNumber;       // with fallback -1
        int asInt;             // with fallback -1
        std::string asString;  // with fallback "?"
    };
    const Case cases[] = {
        {Value(), false, -1, -1, "?"},
        {Value(nullptr), false, -1, -1, "?"},
        {true, true, 1, 1, "true"},
        {false, false, 0, 0, "false"},
        {0, false, 0, 0, "0"},
        {42, true, 42, 42, "42"},
        {-2.75, true, -2.75, -2, "-2.75"},
        {kNaN, false, -1, -1, "NaN"},
        {"", false, 0, 0, ""},
        {"0", true, 0, 0, "0"},
        {" 12 ", true, 12, 12, " 12 "},
        {"abc", true, -1, -1, "abc"},
        {1e12, true, 1e12, -1, "1000000000000"},
        {Value::array(), true, -1, -1, "?"},
        {Value::object(), true, -1, -1, "?"},
        {Value::date(1500), true, 1500, 1500, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.debugString());
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asNumber(-1), c.asNumber);
        // Fractions are cut towards zero, so -2.75 gives -2. A number outside the range of int,
        // such as 1e12, gives the fallback rather than a wrapped value.
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        EXPECT_EQ(c.value.asString("?"), c.asString);
    }
    // An absent member can read as true; null cannot.
    EXPECT_TRUE(Value().asBool(true));
    EXPECT_FALSE(Value(nullptr).asBool(true));
    EXPECT_EQ(Value(1700000000000.0).asInt64(), 1700000000000);
}

TEST(Value, LooseEquality) {
    struct Case {
        Value a;
        Value b;
        bool equal;
    };
    // A number and a text compare as numbers: "0x4" reads as 4 and matches, "4px" is no number and
    // does not. Arrays and objects take part through their text, so an array of 1 and 2 matches
    // "1,2". Null and undefined match each other, but not 0 or false.
    const Case cases[] = {
        {4, "4", true},
        {"1.1", 1.1, true},
        {"4", "4.0", false},  // two texts compare as text
        {"53", "53b", false},
        {0, "0", true},
        {0, "", true},
        {4, " 4 ", true},
        {4, "0x4", true},
        {4, "4px", false},
        {Value::array(), false, true},
        {Value::array(), "", true},
        {Value::array({4}), "4", true},
        {Value::array({1, 2}), "1,2", true},
        {Value::object(), "[object Object]", true},
        {Value(nullptr), Value(), true},
        {Value(nullptr), 0, false},
        {Value(), false, false},
        {true, 1, true},
        {true, "1", true},
        {true, "true", false},
        {kNaN, kNaN, false},
        {1, 1.0, true},
        {Value::array({1}), Value::array({1}), true},
        {Value::date(5), 5, true},
        {Value::xml("<a/>"), "<a/>", true},
        {Value::bytes({1}), Value::bytes({1}), true},
        {Value::bytes({1}), "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.debugString() + " == " + c.b.debugString());
        EXPECT_EQ(c.a.looseEquals(c.b), c.equal);
        EXPECT_EQ(c.b.looseEquals(c.a), c.equal);
    }
}

TEST(Value, StrictEquality) {
    Value entry = Value::object();
    entry.set("id", 5);
    entry.set("reussi", true);
    // Differs from entry just in holding 5.0 instead of 5. The next two differ in one respect too,
    // the class name or the member order, so a failing row points at a single cause.
    Value sameEntry = Value::object();
    sameEntry.set("id", 5.0);
    sameEntry.set("reussi", true);
    Value typed = sameEntry;
    // typed began as a copy of sameEntry, so the class name must stay on this side. If it leaked
    // through shared storage, the row that expects entry to equal sameEntry would fail.
    typed.setClassName("Entry");
    Value reordered = Value::object();
    reordered.set("reussi", true);
    reordered.set("id", 5);

    struct Case {
        Value a;
        Value b;
        bool equal;
    };
    // The INT64_MAX row guards against comparing by conversion to double: the double literal
    // rounds up to 2^63, one more than the integer, and converting the integer would round it to
    // the same value.
    const Case cases[] = {
        {5, 5.0, true},
        {268435456, 268435456.0, true},
        {"p3", "p3", true},
        {5, "5", false},
        {Value(nullptr), Value(), false},
        {Value(nullptr), Value(nullptr), true},
        {kNaN, kNaN, false},
        {0.0, -0.0, true},
        {Value(INT64_MAX), 9223372036854775807.0, false},
        {Value::date(5), 5, false},
        {Value::xml("<a/>"), "<a/>", false},
        {Value::xml("<a/>"), Value::xml("<a/>", true), false},
        {entry, sameEntry, true},
        {entry, typed, false},
        {entry, reordered, false},
        {Value::array({1, "2"}), Value::array({1.0, "2"}), true},
        {Value::array({1, "2"}), Value::array({1, 2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.debugString() + " === " + c.b.debugString());
        EXPECT_EQ(c.a.strictEquals(c.b), c.equal);
        EXPECT_EQ(c.b.strictEquals(c.a), c.equal);
    }
}

TEST(NumberText, FormatsWholeNumbersPlainAndOthersShortest) {
    // Whole numbers are written without an exponent, even 1e23, whose nearest double is slightly
    // below that power of ten. Others get the fewest digits that read back to the same double,
    // which is why 0.1 + 0.2 needs seventeen.
    const std::pair<double, std::string> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {4, "4"},
        {-17, "-17"},
        {1700000000000.0, "1700000000000"},
        {1e21, "1000000000000000000000"},
        {1e23, "100000000000000000000000"},
        {0.1, "0.1"},
        {1.1, "1.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-2.5, "-2.5"},
        {1e-7, "1e-7"},
        {1.5e-10, "1.5e-10"},
        {kNaN, "NaN"},
        {kInfinity, "Infinity"},
        {-kInfinity, "-Infinity"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(NumberText::format(number), text);
        if (std::isfinite(number)) {
            EXPECT_EQ(NumberText::parse(text), number) << text;
        }
    }
    // The lowest 64-bit integer has no positive counterpart, so a formatter that negates before
    // taking digits would overflow. The literal is built by subtraction because
    // 9223372036854775808 does not fit the signed type.
    EXPECT_EQ(NumberText::format(std::int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
}

TEST(NumberText, ParsesTheWayLooseComparisonsRead) {
    // Surrounding white space is dropped, including the two-byte UTF-8 no-break space. That
    // literal is split because a hex escape would otherwise swallow the 4 after it. Blank text
    // reads as 0, and values out of range become infinity or 0.
    const std::pair<std::string, double> cases[] = {
        {"4", 4},
        {" \t4\n", 4},
        {"\xC2\xA0"
         "4",
         4},
        {"", 0},
        {"   ", 0},
        {"-1.5e3", -1500},
        {"+.5", 0.5},
        {"5.", 5},
        {"0x1F", 31},
        {"Infinity", kInfinity},
        {"-Infinity", -kInfinity},
        {"1e400", kInfinity},
        {"1e-400", 0},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(NumberText::parse(text), number) << text;
    }
    // The whole text must be a number. Infinity has one accepted spelling, an exponent or a 0x
    // prefix needs digits after it, and a hexadecimal number takes no sign.
    for (const char* text :
         {"4px", "1,5", "inf", "nan", "e5", ".", "-", "0x", "-0x1", "1e", "1 2", "infinity"}) {
        EXPECT_TRUE(std::isnan(NumberText::parse(text))) << text;
    }
}

}  // namespace
}  // namespace platform
