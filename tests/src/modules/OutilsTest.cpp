/*
 * Presses, configures and lays out an Outils bar on a headless stage, then compares its events,
 * frames, children and coordinates with tables of expected values. A test loads a clip document,
 * wraps the clip in a bar, picks the buttons with iniBtByObConf, and taps them or calls the bar.
 * The layout, ratio and device flags are class-wide fields of MainQcm, so they have to be set
 * before the step that reads them, be it construction or adaptSurfaceToStage. Layout tests compute
 * expected places from the measured button sizes, so they do not depend on the exact size of the
 * drawings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ModulesFixture.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "src/modules/Outils.h"

namespace modules {
namespace {

using platform::DisplayObjectContainer;
using platform::MovieClip;
using qcm::MainQcm;

// The same 13 names are the keys of the preset function below. A button added to one list and not
// to the other would not be checked against its preset.
const char* const kButtons[] = {"btNextQ",          "btValidUserRqt",    "mcVolume",      "btSwitchSound",
                                "btSwitchQuestRep", "btSwitchPlayPause", "btCocheTjCorr", "btDiapoPrec",
                                "btDiapoSuiv",      "btResultat",        "btQuit",        "btAide",
                                "btMonit"};

// The recorder hears only these types. An expectation that nothing was sent covers no more than
// this list, so a new event of the bar belongs here too.
const char* const kEventTypes[] = {
    "validUserRqt",  "questText",    "repText",      "play",          "pause",     "soundEnabled",
    "soundDisabled", "switchTjCorr", "aide",         "quit",          "monit",     "diapPrec",
    "diapSuiv",      "goresult",     "volumeChange", "affFullScreen", "affNormal", "switchAffBRPS",
    "gostats",       "rembobine",    "corrErr",      "corrAll"};

class OutilsTest : public testing::ModulesFixture {
  protected:
    // The classes are bound before the document is loaded and its clip is created. The tjCorr
    // argument is the starting state of the always-correct tick.
    void make(const std::string& layout, double ratio = 1, bool tjCorr = false) {
        useLayout(layout, ratio);
        Outils::bindClasses(*library);
        load("mcOutilsCl.svg");
        build("mcOutilsCl", tjCorr);
    }
    // Needs a layout and a loaded document. It can be called again on the same library: the new
    // clip goes on top of the old one, and clip and bar then refer to the new pair.
    void build(const std::string& symbol, bool tjCorr = false) {
        // Qualified because the make of this class hides the one of the fixture.
        clip = ModulesFixture::make(symbol);
        ASSERT_TRUE(clip);
        h.stage().addChild(clip);
        bar = std::make_shared<Outils>(clip, tjCorr);
        // Listening starts after construction, so the recorder holds only what the bar sends from
        // here on.
        for (const char* type : kEventTypes) {
            events.watch(bar->events(), type);
        }
    }
    // Only the named button on the bar.
    void only(const std::string& name) {
        // The other buttons are switched off because some share a place, such as btNextQ and
        // btValidUserRqt, and a tap in the middle could reach the wrong one.
        IOutils::Preset preset;
        for (const char* each : kButtons) {
            preset[each] = name == each;
        }
        bar->iniBtByObConf(preset);
    }
    // A set drops the drawing order, so a test about depth has to read the children itself.
    std::set<std::string> onTheBar() const {
        std::set<std::string> names;
        for (const auto& child : clip->children()) {
            names.insert(child->name());
        }
        return names;
    }
    // Gives 0 when the button is missing or is not a movie clip. The two states of a switch are
    // frames 1 and 2.
    int frameOf(const std::string& name) const {
        auto button = std::dynamic_pointer_cast<MovieClip>(bar->button(name));
        return button ? button->currentFrame() : 0;
    }

    std::shared_ptr<MovieClip> clip;
    std::shared_ptr<Outils> bar;
};

TEST_F(OutilsTest, EachButtonSendsItsEventAndFlipsItsState) {
    struct Case {
        const char* button;
        const char* first;
        const char* second;
        int frameAfterFirst;  // 0: a button without frames
    };
    // A switch announces the state it changes to, so the play/pause button of a playing bar sends
    // pause first and play second. The two buttons that move the quiz on share one event.
    const Case cases[] = {
        {"btValidUserRqt", "validUserRqt", "validUserRqt", 0},
        {"btNextQ", "validUserRqt", "validUserRqt", 0},
        {"btSwitchQuestRep", "repText", "questText", 2},
        {"btSwitchPlayPause", "pause", "play", 2},
        {"btSwitchSound", "soundDisabled", "soundEnabled", 2},
        {"btCocheTjCorr", "switchTjCorr", "switchTjCorr", 2},
        {"btAide", "aide", "aide", 0},
        {"btQuit", "quit", "quit", 0},
        {"btMonit", "monit", "monit", 0},
        {"btDiapoPrec", "diapPrec", "diapPrec", 0},
        {"btDiapoSuiv", "diapSuiv", "diapSuiv", 0},
        {"btResultat", "goresult", "goresult", 0},
    };
    for (const char* layout : {"handset", "tablet"}) {
        // The tick starts on, thus on frame 1, which lets it follow the same 1, 2, 1 course as the
        // other switches. Started off, it would begin on frame 2.
        make(layout, 1, true);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(layout) + " " + c.button);
            only(c.button);
            events.clear();
            tapOn(*bar->button(c.button));
            if (c.frameAfterFirst) {
                EXPECT_EQ(frameOf(c.button), c.frameAfterFirst);
            }
            // The second tap has to bring a switch back to frame 1, so the next button is tested
            // on a bar in its starting state.
            tapOn(*bar->button(c.button));
            EXPECT_EQ(events.types(), (std::vector<std::string>{c.first, c.second}));
            if (c.frameAfterFirst) {
                EXPECT_EQ(frameOf(c.button), 1);
            }
        }
        // The old clip leaves the stage before the next layout puts its own there, or both would
        // lie under the taps.
        h.stage().removeChildren();
    }
}

TEST_F(OutilsTest, TheSoundSwitchAndTheTickCarryTheirStateForTheLoop) {
    make("handset", 1, true);
    EXPECT_TRUE(bar->tjCorr());
    EXPECT_EQ(frameOf("btCocheTjCorr"), 1);
    only("btCocheTjCorr");
    tapOn(*bar->button("btCocheTjCorr"));
    EXPECT_FALSE(bar->tjCorr());

    only("btSwitchSound");
    tapOn(*bar->button("btSwitchSound"));
    EXPECT_FALSE(bar->soundEnabled());
    // Switching the sound off sets the level to 0, and switching it on again brings back 4.
    EXPECT_EQ(bar->volumeAct(), 0);
    tapOn(*bar->button("btSwitchSound"));
    EXPECT_TRUE(bar->soundEnabled());
    EXPECT_EQ(bar->volumeAct(), 4);

    // Called by the program and not by a tap, the switch updates the flag, level and frame but
    // sends no event.
    bar->switchSound(false);
    EXPECT_EQ(frameOf("btSwitchSound"), 2);
    EXPECT_EQ(bar->volumeAct(), 0);
    // The three events are one tap on the tick and two on the sound switch.
    EXPECT_EQ(events.types().size(), 3u) << "the calls send nothing";

    make("tablet");
    EXPECT_FALSE(bar->tjCorr());
    // Without the tjCorr argument the tick starts off, which is frame 2.
    EXPECT_EQ(frameOf("btCocheTjCorr"), 2);
}

// The optional children, in a small clip of their own, with a part that has no name.
TEST_F(OutilsTest, OptionalButtons) {
    useLayout("handset");
    loadTestDocument("optionalTools.svg");
    build("optionalTools");
    EXPECT_EQ(frameOf("btAffBRPS"), 2) << "off from construction";
    IOutils::Preset all;
    for (const char* name : {"btVolM", "btVolP", "btSwitchFS", "btAffBRPS", "btStats", "btRembob",
                             "btCorrErr", "btCorrTout", "mcVolume"}) {
        all[name] = true;
    }
    bar->iniBtByObConf(all);
    auto marks = std::dynamic_pointer_cast<DisplayObjectContainer>(bar->button("mcVolume"));
    // Reads the opacity of the four marks bVol1 to bVol4, which show the level. It needs mcVolume
    // to be a container with all four, as neither pointer is tested here.
    auto alphas = [&] {
        std::vector<double> seen;
        for (int i = 1; i <= 4; ++i) {
            seen.push_back(marks->getChildByName("bVol" + std::to_string(i))->alpha());
        }
        return seen;
    };
    EXPECT_EQ(alphas(), (std::vector<double>{1, 1, 1, 1}));

    struct Press {
        const char* button;
        const char* event;  // nullptr: nothing sent
        int level;
    };
    // The level stays within 0 and 4, and a press that cannot move it sends nothing. The run goes
    // 4, 3, 2, 1, 0, 0, 1, with silent presses at both ends.
    const Press presses[] = {
        {"btVolP", nullptr, 4},        {"btVolM", "volumeChange", 3}, {"btVolM", "volumeChange", 2},
        {"btVolM", "volumeChange", 1}, {"btVolM", "volumeChange", 0}, {"btVolM", nullptr, 0},
        {"btVolP", "volumeChange", 1},
    };
    for (const Press& p : presses) {
        events.clear();
        tapOn(*bar->button(p.button));
        EXPECT_EQ(events.types(), p.event ? std::vector<std::string>{p.event} : std::vector<std::string>{})
            << p.button << " to " << p.level;
        EXPECT_EQ(bar->volumeAct(), p.level);
    }
    // At level 1 the first mark is opaque and the three above the level are dimmed to 0.2.
    EXPECT_EQ(alphas(), (std::vector<double>{1, 0.2, 0.2, 0.2}));

    events.clear();
    tapOn(*bar->button("btSwitchFS"));
    EXPECT_TRUE(bar->etatFS());
    EXPECT_EQ(frameOf("btSwitchFS"), 2);
    // The silent call puts the switch back to normal, so the next tap sends affFullScreen a second
    // time and only the one after it sends affNormal.
    bar->switchFS(false);
    EXPECT_EQ(frameOf("btSwitchFS"), 1);
    tapOn(*bar->button("btSwitchFS"));
    tapOn(*bar->button("btSwitchFS"));
    tapOn(*bar->button("btAffBRPS"));
    // This switch starts on frame 2, so its first press leads to frame 1.
    EXPECT_EQ(frameOf("btAffBRPS"), 1);
    for (const char* name : {"btStats", "btRembob", "btCorrErr", "btCorrTout"}) {
        tapOn(*bar->button(name));
    }
    EXPECT_EQ(events.types(),
              (std::vector<std::string>{"affFullScreen", "affFullScreen", "affNormal", "switchAffBRPS",
                                        "gostats", "rembobine", "corrErr", "corrAll"}));

    platform::testing::TraceCapture trace;
    events.clear();
    // The tap lands on the part without a name: it sends no event and leaves a line in the trace.
    h.tap(20, 415);
    EXPECT_TRUE(events.types().empty());
    EXPECT_TRUE(trace.contains("has no action"));
}

// The loop's five presets, with the settings outilTjrsCorriger and moniteur.
IOutils::Preset preset(const std::string& phase, bool tjCorr, bool moniteur) {
    // A phase that is none of these four, such as ecranResult, leaves all the flags false and so
    // gives an empty bar.
    const bool quest = phase == "quest", rep = phase == "rep", corr = phase == "corrResult",
               wait = phase == "wait";
    // The settings count only in some phases: with both on, quest shows the sound switch, the
    // tick, quit and help, but not btMonit, which needs rep or corrResult.
    return {{"btNextQ", rep},
            {"btValidUserRqt", false},
            {"mcVolume", false},
            {"btSwitchSound", quest || rep || corr},
            {"btSwitchQuestRep", rep || corr},
            {"btSwitchPlayPause", rep || corr},
            {"btCocheTjCorr", (quest || rep) && tjCorr},
            {"btDiapoPrec", corr},
            {"btDiapoSuiv", corr},
            {"btResultat", corr},
            {"btQuit", quest || rep},
            {"btAide", quest || rep || corr || wait},
            {"btMonit", (rep || corr) && moniteur}};
}

TEST_F(OutilsTest, PresetsPutTheirButtonsOnTheBarAndTakeTheOthersOff) {
    using Names = std::set<std::string>;
    struct Case {
        const char* phase;
        bool tjCorr, moniteur;
        Names shown;
    };
    const Case cases[] = {
        {"quest", true, false, {"btSwitchSound", "btCocheTjCorr", "btQuit", "btAide"}},
        {"quest", false, true, {"btSwitchSound", "btQuit", "btAide"}},
        {"rep",
         true,
         true,
         {"btNextQ", "btSwitchSound", "btSwitchQuestRep", "btSwitchPlayPause", "btCocheTjCorr", "btQuit",
          "btAide", "btMonit"}},
        {"rep",
         false,
         false,
         {"btNextQ", "btSwitchSound", "btSwitchQuestRep", "btSwitchPlayPause", "btQuit", "btAide"}},
        {"corrResult",
         true,
         true,
         {"btSwitchSound", "btSwitchQuestRep", "btSwitchPlayPause", "btDiapoPrec", "btDiapoSuiv",
          "btResultat", "btAide", "btMonit"}},
        {"ecranResult", true, true, {}},
        {"wait", true, true, {"btAide"}},
    };
    for (const char* layout : {"handset", "tablet"}) {
        make(layout);
        // The presets follow one another on the same bar, so buttons also have to come back:
        // btAide leaves with ecranResult and returns with wait.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(layout) + " " + c.phase);
            bar->iniBtByObConf(preset(c.phase, c.tjCorr, c.moniteur));
            EXPECT_EQ(onTheBar(), c.shown);
            for (const char* name : kButtons) {
                // What isEnabled reports has to agree with what is really among the clip's
                // children.
                EXPECT_EQ(bar->isEnabled(name), c.shown.count(name) == 1) << name;
            }
        }
        h.stage().removeChildren();
    }
}

TEST_F(OutilsTest, APresetAppliedTwiceKeepsTheOrderAndAButtonPutBackComesOnTop) {
    make("handset");
    bar->iniBtByObConf(preset("rep", true, true));
    // Children are listed from the bottom to the top, so the last name is the button drawn above
    // the others.
    auto order = [&] {
        std::vector<std::string> names;
        for (const auto& child : clip->children()) {
            names.push_back(child->name());
        }
        return names;
    };
    const std::vector<std::string> once = order();
    bar->iniBtByObConf(preset("rep", true, true));
    EXPECT_EQ(order(), once);
    // The rep preset took this button off the bar, yet it can still be reached by name and keeps
    // its place for its return.
    const double x = bar->button("btValidUserRqt")->x();
    bar->enableBtByName("btValidUserRqt");
    EXPECT_EQ(order().back(), "btValidUserRqt");
    EXPECT_EQ(bar->button("btValidUserRqt")->x(), x);
    // Enabling a button already there and disabling one already gone both leave the order as it
    // is.
    bar->enableBtByName("btValidUserRqt");
    bar->disableBtByName("btQuit");
    bar->disableBtByName("btQuit");
    EXPECT_EQ(order().back(), "btValidUserRqt");
    EXPECT_EQ(onTheBar().count("btQuit"), 0u);
}

TEST_F(OutilsTest, APresetResetsThePlayAndQuestionFlagsButNotTheirFrames) {
    make("handset");
    // Both calls clear a flag and move the switch to frame 2.
    bar->switchPlay(false);
    bar->switchTexteQuestion(false);
    // With false as second argument the preset leaves the two flags alone; by default it sets them
    // back to true. In neither case do the frames move, so after the second call the flags are
    // true while both switches still show frame 2.
    bar->iniBtByObConf(preset("rep", true, true), false);
    EXPECT_FALSE(bar->etatPlay());
    bar->iniBtByObConf(preset("rep", true, true));
    EXPECT_TRUE(bar->etatPlay());
    EXPECT_TRUE(bar->etatQuestTexte());
    EXPECT_EQ(frameOf("btSwitchPlayPause"), 2);
    EXPECT_EQ(frameOf("btSwitchQuestRep"), 2);
}

TEST_F(OutilsTest, MissingChildrenAreLoggedAndSkipped) {
    useLayout("handset");
    loadTestDocument("optionalTools.svg");
    // The capture starts before the bar is built, so messages logged during construction count as
    // well.
    platform::testing::TraceCapture trace;
    build("optionalTools");
    bar->switchPlay(false);
    bar->switchTexteQuestion(false);
    bar->switchSound(false);
    // The flag follows the call even though this clip has no play/pause button to show it.
    EXPECT_FALSE(bar->etatPlay());
    bar->iniBtByObConf({{"btAbsent", true}, {"btStats", false}, {"btQuit", true}});
    bar->enableBtByName("btNowhere");
    // With true as second argument a missing name comes back as a failed result.
    EXPECT_FALSE(bar->enableBtByName("btNowhere", true).ok());
    EXPECT_EQ(onTheBar().count("btStats"), 0u) << "the entries after a missing one still apply";
    EXPECT_TRUE(trace.contains("btAbsent"));
    EXPECT_TRUE(trace.contains("btSwitchPlayPause"));
    EXPECT_EQ(bar->volumeAct(), 0);
}

TEST_F(OutilsTest, ConstructionScalesAndSetsTheLabelFonts) {
    struct Case {
        const char* layout;
        bool ios7, iphoneX;
        double quitY;  // design y 0, scaled by 2
    };
    // The quit button moves down by 20 design units with ios7 alone and by 44 with the notched
    // handset. At ratio 2 that makes 40 and 88.
    const Case cases[] = {
        {"handset", false, false, 0},
        {"handset", true, false, 40},
        {"handset", true, true, 88},
        {"tablet", true, true, 40},  // no notched screen in the tablet layout
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + (c.ios7 ? " ios7" : "") + (c.iphoneX ? " X" : ""));
        useLayout(c.layout, 2);
        // The flags are set after useLayout, which resets the class-wide fields, and before build,
        // whose constructor uses them.
        MainQcm::ios7rustine = c.ios7;
        MainQcm::isIphoneX = c.iphoneX;
        Outils::bindClasses(*library);
        load("mcOutilsCl.svg");
        // A second clip from the same symbol that no bar ever wraps, so it keeps the drawn sizes
        // to compare with.
        auto reference = ModulesFixture::make("mcOutilsCl");
        build("mcOutilsCl");
        auto drawn = [&](const char* name) { return reference->getChildByName(name); };
        EXPECT_DOUBLE_EQ(bar->button("btQuit")->y(), c.quitY);
        EXPECT_NEAR(bar->button("btQuit")->width(), drawn("btQuit")->width() * 2, 1e-9);
        EXPECT_DOUBLE_EQ(bar->button("btResultat")->y(), c.quitY);
        for (const char* name : {"btSwitchSound", "btSwitchQuestRep", "btSwitchPlayPause", "btValidUserRqt",
                                 "btNextQ", "btDiapoPrec", "btDiapoSuiv"}) {
            EXPECT_NEAR(bar->button(name)->height(), drawn(name)->height() * 2, 1e-9) << name;
        }
        for (const char* name : {"btAide", "btMonit", "btCocheTjCorr"}) {
            EXPECT_NEAR(bar->button(name)->width(), drawn(name)->width() * 2, 1e-9) << name;
        }
        // The volume control is the exception: it keeps its drawn place and width whatever the
        // ratio.
        EXPECT_DOUBLE_EQ(bar->button("mcVolume")->x(), drawn("mcVolume")->x());
        EXPECT_DOUBLE_EQ(bar->button("mcVolume")->width(), drawn("mcVolume")->width());
        auto label = [&](const char* name) {
            auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(bar->button(name));
            return holder->child<platform::TextField>("tf")->getTextFormat().font.value_or("");
        };
        // These are the two font names that useLayout passes to setAppDim: the plain one for the
        // results button, the bold one for the validate button.
        EXPECT_EQ(label("btResultat"), "HelveticaNeue");
        EXPECT_EQ(label("btValidUserRqt"), "HelveticaNeue-Bold");
        h.stage().removeChildren();
    }
}

// An expected position of a button, in the coordinates of the bar's clip.
struct Place {
    const char* button;
    double x, y;
};

class OutilsLayoutTest : public OutilsTest {
  protected:
    // The size after the bar has scaled the button, which is what its placement has to reckon
    // with.
    double w(const char* name) const { return bar->button(name)->width(); }
    double ht(const char* name) const { return bar->button(name)->height(); }
    void expectPlaces(const std::vector<Place>& places) const {
        for (const Place& p : places) {
            EXPECT_NEAR(bar->button(p.button)->x(), p.x, 1e-6) << p.button;
            EXPECT_NEAR(bar->button(p.button)->y(), p.y, 1e-6) << p.button;
        }
    }
};

TEST_F(OutilsLayoutTest, HandsetPortraitAndLandscape) {
    for (bool notched : {false, true}) {
        SCOPED_TRACE(notched ? "notched" : "plain");
        make("handset", 2);
        // Set after make, which resets it. The bar is therefore built as on a plain screen, and
        // adaptSurfaceToStage has to read the flag anew.
        MainQcm::isIphoneX = notched;
        // The 320 by 480 design at ratio 2, with a margin of 4 design units. On a plain screen the
        // validate button stands at x 640 - 192 - 8 = 440 and y 960 - 80 - 8 = 872.
        const double appW = 640, appH = 960, m = 8, r = 2;
        // The validate button's size is its background's, times the ratio.
        const double vw = 96 * r, vh = 40 * r;
        bar->adaptSurfaceToStage(false);
        // On a notched screen the whole bottom row rises by 64 design units in place of the
        // margin, and the validate button and arrows line up with it.
        const double row =
            notched ? appH - ht("btSwitchQuestRep") - 64 * r : appH - ht("btSwitchQuestRep") - m;
        const double validY = notched ? row : appH - vh - m;
        const double arrowsY = notched ? row : appH - ht("btDiapoSuiv") - m;
        const double suivX = appW - w("btDiapoPrec") - m;
        expectPlaces({{"btValidUserRqt", appW - vw - m, validY},
                      {"btNextQ", appW - vw - m, validY},
                      {"btDiapoSuiv", suivX, arrowsY},
                      {"btDiapoPrec", suivX - w("btDiapoPrec") - 2 * m, arrowsY},
                      {"btSwitchSound", 0, row},
                      {"btSwitchQuestRep", appW / 2 - w("btSwitchQuestRep") - m - 30 * r, row},
                      {"btSwitchPlayPause", appW / 2 + m - 30 * r, row}});

        // Kept from portrait because landscape moves neither the sound switch nor the x of
        // play/pause.
        const double soundX = bar->button("btSwitchSound")->x(), soundY = bar->button("btSwitchSound")->y();
        const double playX = bar->button("btSwitchPlayPause")->x();
        bar->adaptSurfaceToStage(true);
        // Landscape lowers the places by 48 design units, so the plain validate button goes from y
        // 872 to 968. A notched screen also takes 64 units, here 128, off the side. The formulas
        // still use 640 by 960, as this test does not swap the app dimensions.
        const double l = 48 * r, x = notched ? 128 : 0;
        // The arrows are stacked in landscape and share one x; on a notched screen they give the
        // margin back.
        const double arrowsX = appW - w("btDiapoPrec") - m - x + (notched ? m : 0);
        const double suivY = appH - ht("btDiapoSuiv") - m + l;
        expectPlaces({{"btValidUserRqt", appW - vw - m - x, appH - vh - m + l},
                      {"btNextQ", appW - vw - m - x, appH - vh - m + l},
                      {"btDiapoSuiv", arrowsX, suivY},
                      {"btDiapoPrec", arrowsX, suivY - ht("btDiapoPrec") - 2 * m + 10 * r},
                      {"btSwitchQuestRep", x, l + (notched ? 20 * r : 0)},
                      {"btSwitchPlayPause", playX, l - 100 * r},
                      {"btSwitchSound", soundX, soundY}});
        h.stage().removeChildren();
    }
}

TEST_F(OutilsLayoutTest, TabletPortraitAndLandscape) {
    make("tablet", 1);
    // At ratio 1 the outer margin is 20 and the inner gap 4. In portrait the two switches stand 20
    // either side of the middle, play starting at 512 + 20 = 532.
    const double appW = 1024, appH = 748, d = 20, i = 4;
    bar->adaptSurfaceToStage(false);
    const double validX = appW - w("btValidUserRqt") - d, validY = appH - ht("btValidUserRqt") - d;
    const double row = appH - ht("btSwitchQuestRep") - d;
    const double suivX = appW - w("btDiapoPrec") - d;
    expectPlaces({{"btValidUserRqt", validX, validY},
                  {"btNextQ", validX, validY},
                  {"btDiapoSuiv", suivX, appH - ht("btDiapoSuiv") - d},
                  {"btDiapoPrec", suivX - w("btDiapoPrec") - 2 * i, appH - ht("btDiapoSuiv") - d},
                  {"btSwitchQuestRep", appW / 2 - w("btSwitchQuestRep") - d, row},
                  {"btSwitchPlayPause", appW / 2 + d, row},
                  {"btSwitchSound", 0, row}});

    const double suivY = appH - ht("btDiapoSuiv") - d;
    // In landscape the previous arrow stands above the next one, two inner gaps apart. Its top is
    // the limit for the column of switches.
    const double prevY = suivY - ht("btDiapoPrec") - 2 * i;
    const double column = appW - w("btSwitchQuestRep") - d;
    // The switches follow the top of the question text, unless play/pause would reach the arrows.
    MainQcm::refMskY = 200;
    bar->adaptSurfaceToStage(true);
    expectPlaces({{"btValidUserRqt", validX, validY},
                  {"btDiapoSuiv", appW - w("btDiapoPrec") - d, suivY},
                  {"btDiapoPrec", appW - w("btDiapoPrec") - d, prevY},
                  {"btSwitchQuestRep", column, 200},
                  {"btSwitchPlayPause", column, 200 + ht("btSwitchQuestRep") + 2 * i},
                  {"btSwitchSound", -100, validY}});
    // Now play/pause would run into the arrows. It is placed 8 above the previous arrow instead,
    // and the question switch 8 above it, so the column is built from the bottom up.
    MainQcm::refMskY = 600;
    bar->adaptSurfaceToStage(true);
    const double playY = prevY - ht("btSwitchPlayPause") - 2 * i;
    expectPlaces({{"btSwitchPlayPause", column, playY},
                  {"btSwitchQuestRep", column, playY - ht("btSwitchQuestRep") - 2 * i}});
}

// Help, the instructor button and the always-correct tick, at the ratio of each reference
// device: in portrait a row at the right edge under the header band (the status strip's 20 on
// iOS, the notched screen's 88 in all), in the handset's landscape layout, which shows no band,
// at the top right level with the question/explanation switch (the run is moved up over the band
// there); within the screen, apart from one another and from the band's quit button.
TEST_F(OutilsLayoutTest, TheCornerRowStandsUnderTheBandAtTheRightEdge) {
    struct Case {
        const char* layout;
        double ratio;
        bool ios7, notched;
    };
    const Case cases[] = {{"handset", 750.0 / 320, true, false},
                          {"handset", 1125.0 / 320, true, true},
                          {"handset", 720.0 / 320, false, false},
                          {"tablet", 1.5, true, false},
                          {"tablet", 1200.0 / 1024, false, false}};
    // In order from left to right, which the overlap check below relies on.
    const char* const row[] = {"btCocheTjCorr", "btMonit", "btAide"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " ratio " + std::to_string(c.ratio));
        useLayout(c.layout, c.ratio);
        MainQcm::ios7rustine = c.ios7;
        MainQcm::isIphoneX = c.notched;
        Outils::bindClasses(*library);
        load("mcOutilsCl.svg");
        build("mcOutilsCl");
        const bool tablet = MainQcm::isTabletLayout;
        // For example, 64 design units at 750 / 320 give a band of 150, and 44 at 720 / 320 give
        // 99.
        const double band = (c.notched ? 88 : 44 + (c.ios7 ? 20 : 0)) * c.ratio;
        // The margin is cut to a whole number: 4 at 750 / 320 is 9.375 and becomes 9, and 20 at
        // 1200 / 1024 becomes 23.
        const double margin = tablet ? std::trunc(20 * c.ratio) : std::trunc(4 * c.ratio);
        for (bool landscape : {false, true}) {
            SCOPED_TRACE(landscape ? "landscape" : "portrait");
            // The stage itself is not turned, so landscape swaps its two sides here and hands them
            // to the bar through appW and appH, before the layout is computed.
            const double appW = landscape ? h.stage().stageHeight() : h.stage().stageWidth();
            MainQcm::appW = static_cast<int>(appW);
            MainQcm::appH = static_cast<int>(landscape ? h.stage().stageWidth() : h.stage().stageHeight());
            bar->adaptSurfaceToStage(landscape);
            const double inset = landscape && c.notched ? std::trunc(64 * c.ratio) : 0;
            // Carries the right edge of the button just checked. Starting from 0 it also keeps the
            // first one inside the left edge of the screen.
            double left = 0;
            for (const char* name : row) {
                const platform::DisplayObject& bt = *bar->button(name);
                EXPECT_GE(bt.x(), left) << name << " reaches over the button left of it";
                left = bt.x() + bt.width();
                if (landscape && !tablet) {
                    // Level within 2 design units, as the buttons need not line up to the pixel.
                    EXPECT_NEAR(bt.y(), bar->button("btSwitchQuestRep")->y(), 2 * c.ratio) << name;
                } else {
                    EXPECT_GE(bt.y(), band) << name << " lies in the header band";
                    EXPECT_GE(bt.y(), bar->button("btQuit")->y() + bar->button("btQuit")->height()) << name;
                    EXPECT_LE(bt.y() + bt.height(), band + 90 * c.ratio)
                        << name << " is not just under the band";
                }
            }
            // After the loop this is the right edge of btAide. In the first case in portrait it
            // has to be 750 - 9 = 741.
            EXPECT_NEAR(left, appW - margin - inset, 1e-6) << "the row ends at the bar's margin";
        }
        h.stage().removeChildren();
    }
}

TEST_F(OutilsLayoutTest, ConstructionPlacesForTheStageOrientation) {
    make("tablet", 1);
    const double portraitY = bar->button("btSwitchQuestRep")->y();
    // No call to adaptSurfaceToStage follows: the constructor itself has to choose the layout from
    // the orientation of the stage.
    h.stage().setOrientation(platform::StageOrientation::RotatedLeft);
    // Set before build, since the landscape column is placed from it during construction.
    MainQcm::refMskY = 100;
    build("mcOutilsCl");
    EXPECT_NE(bar->button("btSwitchQuestRep")->y(), portraitY);
    // In the tablet's landscape layout the sound switch is put at -100, left of the clip's origin,
    // which tells the two layouts apart.
    EXPECT_EQ(bar->button("btSwitchSound")->x(), -100);
    // Upside down still counts as portrait, so the sound switch is back at 0.
    h.stage().setOrientation(platform::StageOrientation::UpsideDown);
    build("mcOutilsCl");
    EXPECT_EQ(bar->button("btSwitchSound")->x(), 0);
}

}  // namespace
}  // namespace modules
