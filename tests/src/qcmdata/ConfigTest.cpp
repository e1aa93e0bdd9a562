/*
 * Checks how quiz configuration XML becomes typed values and how look-ups answer. Most tests parse
 * one small fixture through smallConfig, while those on refusals, typing or the trace build their
 * own input. Two rules run through them: a missing key gives empty text instead of an error, and
 * an entry's type attribute decides whether it is read as a boolean, an integer or plain text.
 * Parsing fails on text that is not XML and on an answer time that is present but unusable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "platform/testing/EventRecorder.h"
#include "src/qcmdata/Config.h"

namespace qcmdata {
namespace {

using platform::Value;

// A file that cannot be opened gives an empty string here. Config::parse refuses empty text, so
// the problem shows up in smallConfig's check.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(ROADCODE_TEST_DATA) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the fixture afresh for each caller, so no test depends on another's Config. The value is
// moved out of the Result, which is then discarded.
Config smallConfig() {
    platform::Result<Config> config = Config::parse(readFixture("conf-small.xml"));
    EXPECT_TRUE(config.ok());
    return std::move(config.value());
}

TEST(ConfigTypingTest, EntriesAreTypedByTheirTypeAttribute) {
    struct Case {
        const char* value;
        const char* type;
        Value expected;
    };
    // For "Boolean" only the exact text "0" is false, so "", "false" and " 0" are all true. For
    // "int" the surrounding spaces are ignored and the fraction is cut towards zero, so -3.7 gives
    // -3. Text that is not wholly a decimal number gives 0, and values out of range stop at
    // INT_MAX or INT_MIN. Type names are case-sensitive: "boolean" and "Int" leave the text as it
    // is.
    const Case cases[] = {
        {"0", "Boolean", false},
        {"1", "Boolean", true},
        {"", "Boolean", true},
        {"false", "Boolean", true},
        {" 0", "Boolean", true},
        {"12.9", "int", 12},
        {"-3.7", "int", -3},
        {"42", "int", 42},
        {" 7 ", "int", 7},
        {"1e3", "int", 1000},
        {"abc", "int", 0},
        {"", "int", 0},
        {"0x1F", "int", 0},
        {"Infinity", "int", 0},
        {"nan", "int", 0},
        {"12px", "int", 0},
        {"99999999999", "int", INT_MAX},
        {"-99999999999", "int", INT_MIN},
        {"1e400", "int", INT_MAX},
        {"1e-400", "int", 0},
        {"0", "", "0"},
        {"0", "boolean", "0"},
        {"texte", "Int", "texte"},
    };
    for (const Case& c : cases) {
        const Value got = Config::typedValue(c.value, c.type);
        EXPECT_TRUE(got.strictEquals(c.expected))
            << "value \"" << c.value << "\" type \"" << c.type << "\" gave " << got.debugString();
    }
}

TEST(ConfigTest, LooksUpEachSectionByKey) {
    Config config = smallConfig();
    EXPECT_TRUE(config.getInfoSerie("internaltype").strictEquals(Value("base")));
    EXPECT_TRUE(config.getInfoSerie("numero").strictEquals(Value("0")));
    EXPECT_TRUE(config.getSetting("tempsReponseGlobal").strictEquals(Value(30)));
    EXPECT_TRUE(config.getSetting("moniteurMode").strictEquals(Value("demo")));
    // A second occurrence of a section is searched too.
    EXPECT_TRUE(config.getSetting("resultAffThemes").strictEquals(Value(true)));
    // The remote method is the serveur attribute, never valeur.
    EXPECT_TRUE(config.getEchangeMethodes("getSerie").strictEquals(Value("qcm.getSerie")));
    // Keys are compared exactly.
    EXPECT_TRUE(config.getInfoSerie("InternalType").strictEquals(Value("")));
}

TEST(ConfigTest, MissingKeysGiveTheEmptyTextWhichReadsAsOffAndZero) {
    Config config = smallConfig();
    // The empty text matters to callers that test a flag or read a number without asking whether
    // the key exists: it reads as false and as 0.
    for (const char* key : {"diapoUnique", "collectif", "historique", ""}) {
        const Value value = config.getSetting(key);
        EXPECT_TRUE(value.strictEquals(Value(""))) << key;
        EXPECT_FALSE(value.asBool()) << key;
        EXPECT_EQ(value.asInt(), 0) << key;
    }
    // A key only in an unknown section is not a setting.
    EXPECT_TRUE(config.getSetting("tempsReponseGlobal").strictEquals(Value(30)));
    EXPECT_TRUE(config.getEchangeMethodes("sendToMoniteur").strictEquals(Value("")));
}

TEST(ConfigTest, AnUntypedZeroIsTextThatAFlagTestTakesAsTrue) {
    Config config = smallConfig();
    // Without a recognised type the entry stays text, and text that is not empty reads as true,
    // even "0". A flag meant to be off therefore needs type "Boolean", as corrFinUniq has.
    EXPECT_TRUE(config.getSetting("untypedZero").asBool());
    EXPECT_TRUE(config.getSetting("oddType").asBool());
    EXPECT_FALSE(config.getSetting("corrFinUniq").asBool());
}

TEST(ConfigTest, ARepeatedKeyKeepsItsFirstEntry) {
    // The capture starts before the parse so that a message about the repeated key is caught
    // wherever it is written.
    platform::testing::TraceCapture trace;
    Config config = smallConfig();
    EXPECT_TRUE(config.getSetting("corrFinUniq").strictEquals(Value(false)));
    EXPECT_TRUE(trace.contains("corrFinUniq"));
}

TEST(ConfigTest, UserInfoIsTheInfoSerieSection) {
    Config config = smallConfig();
    // "absent" is included so that the two look-ups are also compared on a missing key.
    for (const char* key : {"prenom", "internaltype", "absent"}) {
        EXPECT_TRUE(config.getUserInfo(key).strictEquals(config.getInfoSerie(key))) << key;
    }
    EXPECT_EQ(config.getUserInfo("prenom").asString(), "Lou");
}

TEST(ConfigTest, ThemeNamesByCode) {
    Config config = smallConfig();
    EXPECT_EQ(config.getThemesDescByRef("L"), "Législation");
    EXPECT_EQ(config.getThemesDescByRef("oL"), "Législation (oral)");
    // Codes are matched exactly, so "l" does not find "L", and an unknown code gives an empty
    // name.
    EXPECT_EQ(config.getThemesDescByRef("l"), "");
    EXPECT_EQ(config.getThemesDescByRef("PS"), "");
}

TEST(ConfigTest, ParsingWritesTheDocumentToTheTraceLog) {
    platform::testing::TraceCapture trace;
    ASSERT_TRUE(Config::parse("<c><setting><data cle=\"a\" valeur=\"1\"/></setting></c>").ok());
    // The match stops after valeur, which leaves the way the end of the element is written out
    // free to change.
    EXPECT_TRUE(trace.contains("testXMLConf: <c><setting><data cle=\"a\" valeur=\"1\""));
}

TEST(ConfigTest, TextThatIsNotXmlIsAnError) {
    // The last text is well-formed XML, yet it is refused as well: a document type declaration is
    // not accepted.
    for (const char* text : {"", "<conf>", "not xml", "<a></b>", "<!DOCTYPE x><x/>"}) {
        platform::Result<Config> config = Config::parse(text);
        EXPECT_FALSE(config.ok()) << text;
    }
}

TEST(ConfigTest, AnAnswerTimeOfZeroOrLessIsRefusedNamingTheKey) {
    struct Case {
        const char* value;
        bool accepted;
    };
    // A time that truncates to no whole second would leave the countdown without an end.
    const Case cases[] = {{"20", true},  {"1", true},    {"1.9", true}, {"0", false},
                          {"-5", false}, {"0.5", false}, {"", false},   {"vingt", false}};
    for (const Case& c : cases) {
        platform::testing::TraceCapture trace;
        const std::string text = std::string("<conf><setting><data cle=\"tempsReponseGlobal\" valeur=\"") +
                                 c.value + "\" type=\"int\"/></setting></conf>";
        platform::Result<Config> config = Config::parse(text);
        EXPECT_EQ(config.ok(), c.accepted) << c.value;
        // The key must be named in both the returned error and the trace, and this is checked only
        // where a refusal was expected and did happen.
        if (!c.accepted && !config.ok()) {
            EXPECT_NE(config.error().message.find("tempsReponseGlobal"), std::string::npos) << c.value;
            EXPECT_TRUE(trace.contains("tempsReponseGlobal")) << c.value;
        }
    }
}

TEST(ConfigTest, TheBaseConfigurationIsAcceptedWithTheInstructorOff) {
    // Reads the application's own file from the source tree, so an edit that makes it unparsable
    // or drops its answer time fails here.
    std::ifstream in(std::string(ROADCODE_SOURCE_DIR) + "/src/data/xml/serieBaseConf.xml");
    std::stringstream text;
    text << in.rdbuf();
    platform::Result<Config> config = Config::parse(text.str());
    ASSERT_TRUE(config.ok()) << config.error().describe();
    EXPECT_GT(config->getSetting("tempsReponseGlobal").asInt(), 0);
    // Holds whether the entry is typed false or missing altogether, since a missing key reads as
    // false too.
    EXPECT_FALSE(config->getSetting("moniteur").asBool());
}

TEST(ConfigTest, AnEmptyDocumentAnswersEveryLookUp) {
    platform::Result<Config> config = Config::parse("<conf/>");
    // An absent answer time is accepted, unlike one that is present and not above zero; the
    // look-up then gives the empty text.
    ASSERT_TRUE(config.ok());
    EXPECT_TRUE(config->getInfoSerie("internaltype").strictEquals(Value("")));
    EXPECT_TRUE(config->getSetting("tempsReponseGlobal").strictEquals(Value("")));
    EXPECT_EQ(config->getThemesDescByRef("L"), "");
}

}  // namespace
}  // namespace qcmdata
