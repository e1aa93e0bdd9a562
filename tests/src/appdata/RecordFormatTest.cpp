/*
 * Checks the application's stored user records against hand-written AMF3 fixtures, in both
 * directions. One test starts the application, pushes a run, then decodes the files this wrote and
 * compares them with the fixtures member by member. The other puts the fixtures into storage
 * first, starts on top of them and checks that the profile reads them and goes on counting.
 * Decoded values are compared instead of raw bytes, so a different member order passes while an
 * integer stored as a double fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/data/Amf3Reader.h"
#include "tests/src/appdata/ProfileStorage.h"

namespace appdata {
namespace {

using platform::Value;

// The bytes of a hand-written fixture: hexadecimal pairs, with '#' comments to the line's end.
std::vector<std::uint8_t> hexFixture(const std::string& name) {
    // A file that cannot be opened is recorded as a failure without stopping, since a gtest ASSERT
    // cannot be used in a function that returns a value; the caller then gets an empty vector.
    std::ifstream in(std::string(ROADCODE_TEST_DATA) + "/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::uint8_t> bytes;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line; a line that is only a
        // comment yields no words.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string pair;
        while (words >> pair) {
            // Each byte must be a word of its own: "0a" gives 10, but a longer word such as "0a1b"
            // would be cut to its low byte, and a word that is not hexadecimal makes stoi throw.
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
        }
    }
    return bytes;
}

// Every member of expected is in actual with the same kind and value, and actual has no other
// member; the order of members carries no meaning, the order of array elements does. Integers
// and doubles are told apart, since the file's encoding is what is checked.
void expectSameRecord(const Value& expected, const Value& actual, const std::string& where) {
    // A failed ASSERT leaves only this call, so values of different kinds are not descended into,
    // while the caller's loop still goes on to the next member or element.
    ASSERT_EQ(expected.type(), actual.type())
        << where << ": expected " << expected.debugString() << ", got " << actual.debugString();
    if (expected.isObject()) {
        EXPECT_EQ(actual.className(), "") << where;
        for (const platform::ValueMember& member : expected.members()) {
            EXPECT_TRUE(actual.has(member.name)) << where << "." << member.name << " is missing";
            if (actual.has(member.name)) {
                expectSameRecord(member.value, actual.get(member.name), where + "." + member.name);
            }
        }
        // The first loop finds missing members; this one finds surplus ones, which it would let
        // through.
        for (const platform::ValueMember& member : actual.members()) {
            EXPECT_TRUE(expected.has(member.name)) << where << "." << member.name << " is not expected";
        }
    } else if (expected.isArray()) {
        ASSERT_EQ(expected.size(), actual.size()) << where;
        // An AMF3 array can carry named members beside its dense elements, and neither the size
        // nor the element loop would reveal them.
        EXPECT_TRUE(actual.members().empty()) << where << " has an associative part";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            expectSameRecord(expected.at(i), actual.at(i), where + "[" + std::to_string(i) + "]");
        }
    } else {
        EXPECT_TRUE(expected.strictEquals(actual))
            << where << ": expected " << expected.debugString() << ", got " << actual.debugString();
    }
}

void expectFileMatchesFixture(const std::string& file, const std::string& fixture) {
    platform::Result<Value> expected = platform::Amf3Reader::decode(hexFixture(fixture));
    ASSERT_TRUE(expected.ok()) << fixture << ": " << expected.error().describe();
    platform::Result<platform::Bytes> bytes = platform::FileSystem::readBytes(file);
    ASSERT_TRUE(bytes.ok()) << file;
    // One value and nothing else: decoding refuses trailing bytes.
    platform::Result<Value> actual = platform::Amf3Reader::decode(*bytes);
    ASSERT_TRUE(actual.ok()) << file << ": " << actual.error().describe();
    expectSameRecord(*expected, *actual, fixture);
}

using RecordFormatTest = ProfileStorage;

TEST_F(RecordFormatTest, FilesWrittenByTheApplicationMatchTheFixtures) {
    // The start alone has to write the registry and the preferences, so both are compared before a
    // run is pushed.
    startUp();
    expectFileMatchesFixture(storagePath("u/udata"), "udata-after-first-start.amf3.hex");
    expectFileMatchesFixture(storagePath("u/1/pref"), "pref-default.amf3.hex");

    Value run = answerRecord({{"l-3", "L", false, true, std::nullopt}, {"c-17", "C", true, false, false}});
    ASSERT_TRUE(profile()->pushStats(run, "base", 12).ok());
    expectFileMatchesFixture(storagePath("u/1/stats"), "stats-after-one-run.amf3.hex");
    expectFileMatchesFixture(storagePath("u/1/perso"), "perso-after-one-run.amf3.hex");
    // The file name is the run's dateRea, the same value from which the next test builds this
    // path.
    expectFileMatchesFixture(storagePath("u/1/histoqcm/1767603600000"), "answers-of-one-run.amf3.hex");
}

TEST_F(RecordFormatTest, FixturesWrittenElsewhereAreReadAsTheApplicationsOwn) {
    // The files must be in place before startUp, so that the start meets an existing user; the
    // single entry in the user list shows that no second one was added.
    writeBytes("u/udata", hexFixture("udata-after-first-start.amf3.hex"));
    writeBytes("u/1/perso", hexFixture("perso-after-one-run.amf3.hex"));
    writeBytes("u/1/pref", hexFixture("pref-default.amf3.hex"));
    writeBytes("u/1/stats", hexFixture("stats-after-one-run.amf3.hex"));
    startUp();
    EXPECT_EQ(AppData::getUserList().size(), 1u);
    const Value& history = profile()->obStats.get("tabSerieHistoBase");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.at(0).get("intitule").asString(), "Série n° 12");
    const std::string answers = "u/1/histoqcm/" + history.at(0).get("dateRea").asString();
    EXPECT_EQ(answers, "u/1/histoqcm/1767603600000");
    // The next run counts on from the stored counters.
    Value run = runOf(2, 0, "L");
    ASSERT_TRUE(profile()->pushStats(run, "base", 12).ok());
    EXPECT_EQ(profile()->obStats.get("tabPctThema").at(0).get("nbg").asInt(), 2);
    // One run comes from the fixture and one was pushed here; counters begun afresh would give 1.
    EXPECT_EQ(profile()->obStats.get("perfomed").get("s").asInt(), 2);
}

}  // namespace
}  // namespace appdata
