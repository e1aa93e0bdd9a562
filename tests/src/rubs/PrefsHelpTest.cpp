#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clip/MovieClip.h"
#include "platform/render/Snapshot.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/SerieConf.h"
#include "src/data/DataFixe.h"
#include "src/qcmdata/Config.h"
#include "src/rubs/Help.h"
#include "src/rubs/Prefs.h"
#include "src/shell/Popup.h"
#include "tests/src/rubs/ScreenFixture.h"

namespace rubs {
namespace {

using appdata::AppData;
using platform::TextField;
using platform::Value;
using tirvel::display::RubPath;

class PrefsHelpTest : public testing::ScreenFixture {
  protected:
    // Opens the over-layer on a path and lets its rise end.
    void over(const RubPath& path) {
        auto opened = nav().showSurRub(std::make_shared<RubPath>(path));
        ASSERT_TRUE(opened) << opened.error().describe();
        wait();
    }
    template <class T>
    std::shared_ptr<T> overScreen() {
        auto layer = nav().surRub();
        return layer ? std::dynamic_pointer_cast<T>(layer->getCurrentInternalRub()) : nullptr;
    }
    bool overLayerShown() { return nav().surRub() && nav().surRub()->sprite()->stage(); }
    void tapPart(Prefs& screen, const std::string& path) {
        auto part = screen.part(path);
        ASSERT_TRUE(part) << path;
        tapOn(*part);
    }
    // The stored preferences, read back from the profile's file as the next start reads them.
    Value storedPrefs() {
        auto reread = appdata::CurrentUserData::load(AppData::currentUserId, "hello");
        EXPECT_TRUE(reread) << reread.error().describe();
        return reread ? (*reread)->obPref : Value();
    }
    // One setting of the next run's engine configuration in a mode.
    bool nextRun(const char* mode, const char* key) {
        AppData::setSerieIdAndMode(1, mode);
        auto conf = appdata::SerieConf::getXmlSerieConf();
        EXPECT_TRUE(conf);
        auto config = qcmdata::Config::parse(conf->toString());
        EXPECT_TRUE(config.ok());
        return config->getSetting(key).asBool();
    }
    static uint32_t tintOf(const platform::DisplayObject& part) { return part.colorTransform().color(); }
    // The look of the choices: which mode shows chosen, and the check box's frame.
    void expectLook(Prefs& screen, bool exam, bool ticked) {
        const auto examBt = screen.part("ctBt/btModeExam");
        const auto pedaBt = screen.part("ctBt/btModePedago");
        EXPECT_EQ(tintOf(*examBt), exam ? Prefs::kChosen : Prefs::kOther);
        EXPECT_EQ(tintOf(*pedaBt), exam ? Prefs::kOther : Prefs::kChosen);
        auto examLabel = std::dynamic_pointer_cast<TextField>(screen.part("tfExam"));
        auto pedaLabel = std::dynamic_pointer_cast<TextField>(screen.part("tfPedago"));
        EXPECT_EQ(examLabel->getTextFormat().color.value_or(0), exam ? Prefs::kOther : Prefs::kChosen);
        EXPECT_EQ(pedaLabel->getTextFormat().color.value_or(0), exam ? Prefs::kChosen : Prefs::kOther);
        auto check = std::dynamic_pointer_cast<platform::MovieClip>(screen.part("ctBt/mcCocheTjrsCorrig"));
        EXPECT_EQ(check->currentFrame(), ticked ? 2 : 1);
    }
    std::filesystem::path prefFile() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(storage.path())) {
            if (entry.path().filename() == "pref") {
                return entry.path();
            }
        }
        return {};
    }
};

// As main screen [8] the choices are saved when the learner goes elsewhere, and the next run of
// a series follows them; a mock exam always corrects at the end. Same in both layouts, and the
// artwork is shown as drawn.
TEST_F(PrefsHelpTest, TheMainScreenSavesOnLeavingAndTheNextRunFollows) {
    for (const char* device : {"iphone8", "ipad"}) {
        start(device);
        AppData::currentUserData()->obPref.set("testMode", "EXAM");
        go({8});
        auto screen = shown<Prefs>(1);
        ASSERT_TRUE(screen) << device;
        EXPECT_DOUBLE_EQ(screen->artwork()->scaleX(), 1);
        expectLook(*screen, false, false);  // only the exact text "exam" is the exam mode

        tapPart(*screen, "ctBt/btModeExam");
        tapPart(*screen, "ctBt/mcCocheTjrsCorrig");
        expectLook(*screen, true, true);
        // Nothing hears the close request here: the screen stays and nothing is written yet.
        tapPart(*screen, "ctBt/btValid");
        wait();
        EXPECT_EQ(shown<Prefs>(1), screen);
        EXPECT_EQ(storedPrefs().get("testMode").asString(), "pedago");

        go({2});
        const Value stored = storedPrefs();
        EXPECT_EQ(stored.get("testMode").asString(), "exam") << device;
        EXPECT_TRUE(stored.get("alwaysCorr").asBool()) << device;
        EXPECT_TRUE(nextRun("base", "corrFinUniq"));
        EXPECT_TRUE(nextRun("base", "outilTjrsCorrigerDefault"));

        // Teaching mode again, the tick kept: each answer corrected at once; the mock exam
        // still corrects at the end.
        go({8});
        expectLook(*screen, true, true);
        tapPart(*screen, "ctBt/btModePedago");
        go({2});
        EXPECT_FALSE(nextRun("oral", "corrFinUniq"));
        EXPECT_TRUE(nextRun("oral", "outilTjrsCorrigerDefault"));
        EXPECT_TRUE(nextRun("exam", "corrFinUniq"));
        TearDown();
    }
}

TEST_F(PrefsHelpTest, TheOverLayerScreenClosesOnValidAndCancelDropsTheChoices) {
    start("iphone8");
    over({1});
    auto screen = overScreen<Prefs>();
    ASSERT_TRUE(screen);
    tapPart(*screen, "ctBt/btModeExam");
    tapPart(*screen, "ctBt/btValid");
    wait();
    EXPECT_FALSE(overLayerShown());
    EXPECT_EQ(storedPrefs().get("testMode").asString(), "exam");

    const auto written = std::filesystem::last_write_time(prefFile());
    over({1});
    screen = overScreen<Prefs>();
    ASSERT_TRUE(screen);
    expectLook(*screen, true, false);
    tapPart(*screen, "ctBt/btModePedago");
    tapPart(*screen, "ctBt/mcCocheTjrsCorrig");
    tapPart(*screen, "ctBt/btAnnul");
    EXPECT_FALSE(screen->choices().touched());
    expectLook(*screen, true, false);
    wait();
    EXPECT_FALSE(overLayerShown());
    EXPECT_EQ(std::filesystem::last_write_time(prefFile()), written) << "cancel writes nothing";
    EXPECT_EQ(AppData::currentUserData()->obPref.get("testMode").asString(), "exam");
}

// The labels over the mode buttons take no taps: a tap on a label picks the mode beneath.
TEST_F(PrefsHelpTest, ALabelTapReachesItsButton) {
    start("iphone8");
    go({8});
    auto screen = shown<Prefs>(1);
    ASSERT_TRUE(screen);
    tapOn(*screen->part("tfExam"));
    EXPECT_TRUE(screen->choices().exam());
    EXPECT_TRUE(screen->choices().touched());
}

TEST_F(PrefsHelpTest, AFailedSaveIsNeverShownAsSaved) {
    start("iphone8");
    // A folder where the record lies: it cannot be replaced, whoever runs the test.
    const std::filesystem::path pref = prefFile();
    ASSERT_FALSE(pref.empty());
    std::filesystem::remove(pref);
    std::filesystem::create_directories(pref / "keep");
    go({8});
    auto screen = shown<Prefs>(1);
    ASSERT_TRUE(screen);
    tapPart(*screen, "ctBt/btModeExam");
    go({2});
    EXPECT_EQ(AppData::currentUserData()->obPref.get("testMode").asString(), "pedago");
    EXPECT_FALSE(nextRun("base", "corrFinUniq"));
    auto& dialog = *AppData::popupMenuRef;
    ASSERT_TRUE(dialog.stage()) << "the learner is told";
    auto message = dialog.ct()->child<TextField>("tfDescription");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), prefs::PrefChoices::kSaveFailedText);
}

// The help screen shows the help of the main screen under it, by the help popup's key rule.
TEST_F(PrefsHelpTest, TheHelpScreenShowsTheHelpOfTheScreenUnderIt) {
    struct Case {
        Value path;
        const char* key;
        bool hasHelp;
    };
    auto path = [](std::initializer_list<Value> ids) { return Value::array(std::vector<Value>(ids)); };
    const Case cases[] = {
        {path({"3", "1"}), "3_1", true},    {path({"4"}), "4", true},   {path({"4", "1.1"}), "4", true},
        {path({"40", "2"}), "40_2", false}, {path({"10"}), "10", true}, {path({"8"}), "8", true},
        {path({"1"}), "1", true},           {path({"7"}), "7", true},   {Value(nullptr), "", false},
    };
    for (const char* device : {"iphone8", "ipad"}) {
        start(device);
        for (const Case& c : cases) {
            AppData::currentRubId = c.path;
            over({4});
            auto help = overScreen<Help>();
            ASSERT_TRUE(help) << device;
            EXPECT_EQ(help->currentKey(), c.key) << device;
            const std::string shown = help->text()->text();
            if (c.hasHelp) {
                EXPECT_EQ(shown, Help::plainHelp(c.key, AppData::isTabletLayout)) << c.key;
                EXPECT_EQ(shown.find('<'), std::string::npos) << "plain text: " << shown;
                EXPECT_NE(shown.find('\n'), std::string::npos) << "the line break kept: " << shown;
            } else {
                EXPECT_EQ(shown, Help::kNoHelp) << c.key;
            }
            nav().closeSurRub();
            wait();
        }
        TearDown();
    }
}

TEST_F(PrefsHelpTest, TheBackgroundAndTheCrossCloseTheHelp) {
    start("iphone8");
    for (const char* part : {"fd", "croix"}) {
        over({4});
        auto help = overScreen<Help>();
        ASSERT_TRUE(help);
        ASSERT_TRUE(overLayerShown());
        tapOn(*help->artwork()->getChildByName(part));
        wait();
        EXPECT_FALSE(overLayerShown()) << part;
    }
}

TEST_F(PrefsHelpTest, Snapshots) {
    struct Case {
        const char* device;
        bool help;
        const char* file;
    };
    const Case cases[] = {{"iphone8", false, "prefs-handset.png"},
                          {"ipad", false, "prefs-tablet.png"},
                          {"iphone8", true, "help-handset.png"},
                          {"ipad", true, "help-tablet.png"}};
    for (const Case& c : cases) {
        start(c.device);
        if (c.help) {
            // Over the main menu, which hides the tablet's side menu (drawn above every screen).
            go({2});
            over({4});
        } else {
            AppData::currentUserData()->obPref.set("alwaysCorr", true);
            go({8});
        }
        auto result =
            platform::Snapshot::compareStage(h->stage(), std::string(ROADCODE_TEST_DATA) + "/" + c.file);
        EXPECT_TRUE(result.ok) << c.file << ": " << result.message;
        TearDown();
    }
}

}  // namespace
}  // namespace rubs
