/*
 * Checks how the selected mode and series id, the user's preferences and the history turn the XML
 * template into the configuration of one run. The selection is static state in AppData, so a test
 * sets it before asking SerieConf for a configuration. Most mode checks pass the result through
 * qcmdata::Config, and so test what the engine reads and not just the XML text. The remaining
 * tests cover the independence of the copies, the error codes for unusable selections, and the
 * template itself.
 */
#include <map>

#include "PackFixture.h"
#include "src/appdata/SerieConf.h"
#include "src/qcmdata/Config.h"

namespace appdata {
namespace {

using platform::Value;

class SerieConfTest : public PackFixture {
  protected:
    void SetUp() override {
        PackFixture::SetUp();
        _profile = startProfile();
        Value history = Value::array();
        // In the history modes the selected id is a position in this list, not a series number:
        // histoS with 0 finds 12, and histoP with 2 finds "p3". Changing the order or the number
        // of entries changes the expected values in the tests below.
        for (const Value& id : {Value(12), Value(10004), Value("p3"), Value(10011)}) {
            Value entry = Value::object();
            entry.set("s", id);
            history.push(std::move(entry));
        }
        _profile->obStats.set("tabSerieHistoBase", history);
    }

    void setPreferences(const Value& testMode, const Value& alwaysCorr) {
        // The whole object is replaced, so a key set by an earlier case cannot linger. An
        // undefined argument leaves its key absent, which is a different case from a key holding
        // false.
        _profile->obPref = Value::object();
        if (!testMode.isUndefined()) {
            _profile->obPref.set("testMode", testMode);
        }
        if (!alwaysCorr.isUndefined()) {
            _profile->obPref.set("alwaysCorr", alwaysCorr);
        }
    }

    // The configuration of the selection, as the engine reads it.
    static qcmdata::Config engineConfig() {
        auto conf = SerieConf::getXmlSerieConf();
        // The function returns a value, so it can only use EXPECT. After a failed build the error
        // text is reported and an empty conf element is parsed in its place, which avoids reading
        // a result that holds no document.
        EXPECT_TRUE(conf.ok()) << (conf ? "" : conf.error().describe());
        auto config = qcmdata::Config::parse(conf ? conf->toString() : "<conf/>");
        EXPECT_TRUE(config.ok());
        return std::move(config).value();
    }

    std::shared_ptr<CurrentUserData> _profile;
};

TEST_F(SerieConfTest, TheElevenModes) {
    // One row is one selection with the values the engine must then read. The twelve rows cover
    // eleven modes, because histo appears twice: there the internal type comes from histoMode, not
    // from the mode's name.
    struct Case {
        const char* mode;
        Value id;
        const char* histoMode;
        const char* internaltype;
        const char* url;
        bool corrFinUniq;
        bool outilDefault;
        bool suivanteAuto;
        bool historique;
    };
    // Preferences opposite to the template's values, so that every overwritten key shows.
    const Case cases[] = {
        {"base", 12, "", "base", "Assets4/s/s12/", true, true, false, false},
        {"oral", 10004, "", "oral", "Assets4/s/s10004/", true, true, false, false},
        {"piege", "p3", "", "piege", "Assets4/s/sp3/", true, true, false, false},
        {"recyclage", 10012, "", "recyclage", "Assets4/s/s10012/", true, true, false, false},
        {"thema", 1, "", "thema", "Assets4/s/", true, true, false, false},
        {"exam", 1, "", "exam", "Assets4/s/", true, false, true, false},
        {"histoS", 0, "", "base", "Assets4/s/s12/", false, false, false, true},
        {"histoO", 1, "", "oral", "Assets4/s/s10004/", false, false, false, true},
        {"histoP", 2, "", "piege", "Assets4/s/sp3/", false, false, false, true},
        {"histoR", 3, "", "recyclage", "Assets4/s/s10011/", false, false, false, true},
        {"histo", 0, "exam", "exam", "Assets4/s/", false, false, false, true},
        {"histo", 0, "thema", "thema", "Assets4/s/", false, false, false, true},
    };
    // With both preferences on, the first five modes get corrFinUniq and outilTjrsCorrigerDefault
    // as true. The exam row still has the second one false, and the history rows have both false,
    // so those modes do not follow the preferences.
    setPreferences("exam", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.histoMode);
        AppData::setSerieIdAndMode(c.id, c.mode);
        // histoMode is static as well and is set for each row; otherwise the value of one histo
        // row would carry over into the next selection.
        AppData::histoMode = c.histoMode;
        const qcmdata::Config config = engineConfig();
        EXPECT_EQ(config.getInfoSerie("internaltype").asString(), c.internaltype);
        // Modes that open one series get its folder, so 10004 ends in s10004/ and "p3" in sp3/.
        // For thema, exam and histo the address stops at the common folder, whatever the id.
        EXPECT_EQ(config.getSetting("urlBaseDiapos").asString(), c.url);
        EXPECT_EQ(config.getSetting("corrFinUniq").asBool(), c.corrFinUniq);
        EXPECT_EQ(config.getSetting("outilTjrsCorrigerDefault").asBool(), c.outilDefault);
        EXPECT_EQ(config.getSetting("questionSuivanteAuto").asBool(), c.suivanteAuto);
        EXPECT_EQ(config.getSetting("historique").asBool(), c.historique);
        EXPECT_FALSE(config.getSetting("collectif").asBool());
        EXPECT_FALSE(config.getSetting("diapoUnique").asBool());
    }
}

TEST_F(SerieConfTest, PreferencesThatAreOffOrAbsent) {
    struct Case {
        Value testMode;
        Value alwaysCorr;
    };
    // The last row shows that both comparisons are strict: "Exam" is not the "exam" of the test
    // above, and the text "true" is not the boolean, so both settings stay off just as with absent
    // preferences.
    const Case cases[] = {{"pedago", false}, {Value(), Value()}, {"Exam", "true"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testMode.debugString() + " " + c.alwaysCorr.debugString());
        setPreferences(c.testMode, c.alwaysCorr);
        AppData::setSerieIdAndMode(12, "base");
        qcmdata::Config config = engineConfig();
        EXPECT_FALSE(config.getSetting("corrFinUniq").asBool());
        EXPECT_FALSE(config.getSetting("outilTjrsCorrigerDefault").asBool());
        // The mock exam ignores the preferences.
        AppData::setSerieIdAndMode(1, "exam");
        config = engineConfig();
        EXPECT_TRUE(config.getSetting("corrFinUniq").asBool());
        EXPECT_TRUE(config.getSetting("questionSuivanteAuto").asBool());
    }
}

TEST_F(SerieConfTest, EachRunGetsItsOwnCopy) {
    AppData::setSerieIdAndMode(1, "exam");
    auto first = SerieConf::getXmlSerieConf();
    ASSERT_TRUE(first.ok());
    // The edit goes into the first document only. If getXmlSerieConf handed out the template
    // itself, the 99 would turn up in the second configuration and in every later run.
    first->root()
        .child("setting")
        .childWithAttribute("data", "cle", "tempsReponseGlobal")
        .setAttribute("valeur", "99");
    AppData::setSerieIdAndMode(12, "base");
    auto second = SerieConf::getXmlSerieConf();
    ASSERT_TRUE(second.ok());
    const auto time = [](const platform::XmlDocument& d) {
        return d.root()
            .child("setting")
            .childWithAttribute("data", "cle", "tempsReponseGlobal")
            .attribute("valeur");
    };
    EXPECT_EQ(time(*second), "20");
    EXPECT_EQ(time(data::DataFixe::serieBaseConf()), "20");
    const auto flag = [](const platform::XmlDocument& d, const char* key) {
        return d.root().child("setting").childWithAttribute("data", "cle", key).attribute("valeur");
    };
    // The exam selection turns on questionSuivanteAuto and corrFinUniq in its own copy. Neither
    // may leak: the base run made afterwards has the first off, and the template still has the
    // second off.
    EXPECT_EQ(flag(*second, "questionSuivanteAuto"), "0");
    EXPECT_EQ(flag(data::DataFixe::serieBaseConf(), "corrFinUniq"), "0");
}

TEST_F(SerieConfTest, SelectionsThatNameNoSeries) {
    // A mode that is not known is no error: the result is the template with nothing overwritten,
    // and the id is ignored. The expected side also goes through copyOf, so both texts come from
    // copied documents.
    AppData::setSerieIdAndMode(1, "unknown");
    auto unchanged = SerieConf::getXmlSerieConf();
    ASSERT_TRUE(unchanged.ok());
    EXPECT_EQ(unchanged->toString(), SerieConf::copyOf(data::DataFixe::serieBaseConf()).toString());
    struct Case {
        const char* mode;
        Value id;
        const char* code;
    };
    // For the history modes, 9 lies past the four entries, whose positions run from 0 to 3. The
    // text "2" is refused although the number 2 finds an entry with the same mode, so a position
    // has to be a number. An undefined id and one containing a path are turned down as pack ids.
    const Case cases[] = {
        {"base", 46, "bad-pack-id"},         {"piege", "../p3", "bad-pack-id"},
        {"base", Value(), "bad-pack-id"},    {"histoS", 9, "no-history-entry"},
        {"histoP", "2", "no-history-entry"},
    };
    for (const Case& c : cases) {
        AppData::setSerieIdAndMode(c.id, c.mode);
        auto conf = SerieConf::getXmlSerieConf();
        ASSERT_FALSE(conf.ok()) << c.mode << " " << c.id.debugString();
        EXPECT_EQ(conf.error().code, c.code);
    }
}

TEST_F(SerieConfTest, TheTemplateHoldsEveryKeyOnceWithItsType) {
    const platform::XmlElement root = data::DataFixe::serieBaseConf().root();
    // Section, then key, then the expected type attribute. The check runs from this table to the
    // template, so a key added only to the template goes unnoticed until it is listed here.
    const std::map<std::string, std::map<std::string, std::string>> keys = {
        {"infoserie", {{"internaltype", ""}, {"prenom", ""}, {"typeResult", ""}, {"numero", ""}}},
        {"setting",
         {{"urlBaseDiapos", ""},
          {"urlBaseModules", ""},
          {"corrFinUniq", "Boolean"},
          {"outilTjrsCorrigerDefault", "Boolean"},
          {"questionSuivanteAuto", "Boolean"},
          {"historique", "Boolean"},
          {"tempsReponseGlobal", "int"},
          {"outilTjrsCorriger", "Boolean"},
          {"moniteur", "Boolean"},
          {"moniteurMode", ""},
          {"resultAffThemes", "Boolean"},
          {"collectif", "Boolean"},
          {"diapoUnique", "Boolean"}}},
        {"echangemethodes",
         {{"getSerie", ""},
          {"sendToMoniteur", ""},
          {"sendUserStats", ""},
          {"getUserStats", ""},
          {"refreshSession", ""}}},
    };
    for (const auto& [section, entries] : keys) {
        ASSERT_EQ(root.children(section).size(), 1u) << section;
        for (const auto& [key, type] : entries) {
            const auto found = root.child(section).childrenWithAttribute("data", "cle", key);
            // The mode code looks a setting up by its key, so a second element with the same key
            // would leave it open which one is changed and which one is read.
            ASSERT_EQ(found.size(), 1u) << section << "/" << key;
            EXPECT_EQ(found[0].attribute("type"), type) << key;
        }
    }
    // The mode table expects these four to be off wherever a mode does not turn them on; collectif
    // and diapoUnique are off in all its rows.
    for (const char* off : {"historique", "questionSuivanteAuto", "collectif", "diapoUnique"}) {
        EXPECT_EQ(root.child("setting").childWithAttribute("data", "cle", off).attribute("valeur"), "0")
            << off;
    }
    // Each base code also needs a name under the same code with an "o" in front. Codes without a
    // name give an empty text, and the lower-case "l" is one of them, so callers must keep the
    // case.
    for (const std::string& code : AppData::themeCodeBaseSerie) {
        EXPECT_FALSE(data::DataFixe::themeName(code).empty()) << code;
        EXPECT_FALSE(data::DataFixe::themeName("o" + code).empty()) << "o" << code;
    }
    EXPECT_EQ(data::DataFixe::themeName("X"), "");
    EXPECT_EQ(data::DataFixe::themeName("l"), "");
}

}  // namespace
}  // namespace appdata
