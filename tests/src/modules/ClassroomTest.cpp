#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clip/ClipSounds.h"
#include "platform/clip/Library.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/modules/ResultatQcmCollectif.h"
#include "src/modules/SoundCollectif.h"
#include "src/modules/Telecommande.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/SerieXml.h"

namespace modules {
namespace {

using platform::DisplayObjectContainer;
using platform::TextField;

// The classroom pieces over the handset layout's clips and the announcer sounds the build makes.
class ClassroomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mixer = std::make_unique<platform::AudioMixer>(
            h.loop(), std::make_unique<platform::SilentAudioDevice>(h.loop()));
        platform::AudioMixer::setCurrent(mixer.get());
        auto added = library.addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/handset");
        ASSERT_TRUE(added) << added.error().describe();
    }
    std::shared_ptr<DisplayObjectContainer> make(const char* symbol) {
        auto made = library.createAs<DisplayObjectContainer>(symbol);
        EXPECT_TRUE(made);
        return made ? *made : nullptr;
    }
    void type(uint32_t charCode) {
        platform::KeyboardEvent key(platform::KeyboardEvent::KEY_DOWN, 0, charCode);
        h.stage().dispatchEvent(key);
    }
    void tapOn(const platform::DisplayObject& part) {
        platform::Rectangle bounds = part.getBounds(&h.stage());
        h.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    std::shared_ptr<platform::DisplayObject> key(const char* name) {
        auto letters = pad->child<DisplayObjectContainer>("btABCDE");
        return letters->getChildByName(name);
    }
    std::vector<bool> marks() {
        std::vector<bool> shown;
        for (const char* name : {"tfHA", "tfHB", "tfHC", "tfHD"}) {
            shown.push_back(pad->getChildByName(name)->visible());
        }
        return shown;
    }
    std::unique_ptr<Telecommande> keypad(const std::string& serie = "4") {
        pad = make("mcTelecommande");
        h.stage().addChild(pad);
        auto made = std::make_unique<Telecommande>(pad, "Série", serie);
        events.watch(*made, Telecommande::ON_VALID_R);
        events.watch(*made, Telecommande::ON_VALID);
        return made;
    }

    void TearDown() override { platform::AudioMixer::setCurrent(nullptr); }

    platform::testing::Headless h{640, 480, 30};
    std::unique_ptr<platform::AudioMixer> mixer;
    platform::Library library;
    std::shared_ptr<DisplayObjectContainer> pad;
    platform::testing::EventRecorder events;
};

TEST_F(ClassroomTest, KeypadCollectsOneAnswerAndValidatesIt) {
    auto t = keypad("0");
    EXPECT_EQ(pad->child<TextField>("tfSte")->text(), "Série ");
    EXPECT_FALSE(t->reponseSaisie.has_value());
    t->iniModeQuestion(7);
    EXPECT_EQ(pad->child<TextField>("q")->text(), "07");
    EXPECT_TRUE(t->enabled());
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false}));

    tapOn(*pad->getChildByName("btVal"));
    EXPECT_TRUE(events.types().empty()) << "no letter, no answer";
    type('b');
    type('B');
    tapOn(*key("btD"));
    EXPECT_EQ(*t->reponseSaisie, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, true}));
    type(8);  // backspace acts as COR
    EXPECT_EQ(*t->reponseSaisie, (std::array<bool, 4>{}));
    tapOn(*key("btA"));
    type(13);
    EXPECT_EQ(events.types(), std::vector<std::string>{"onReponseSended"});
    EXPECT_EQ(*t->reponseSaisie, (std::array<bool, 4>{true, false, false, false}));

    t->iniModeQuestion(12);
    EXPECT_EQ(pad->child<TextField>("q")->text(), "12");
}

TEST_F(ClassroomTest, AnswerModeOnlyGoesOn) {
    auto t = keypad();
    t->iniModeQuestion(3);
    type('c');
    t->iniModeReponse(3);
    EXPECT_FALSE(t->enabled());
    EXPECT_DOUBLE_EQ(pad->getChildByName("btABCDE")->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(pad->getChildByName("tfHC")->alpha(), 0.6);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true, false})) << "the last answer stays, dimmed";
    type('a');
    tapOn(*pad->getChildByName("btCor"));
    EXPECT_EQ(*t->reponseSaisie, (std::array<bool, 4>{false, false, true, false}));
    tapOn(*pad->getChildByName("btVal"));
    type(13);
    EXPECT_EQ(events.types(), (std::vector<std::string>{"onValidPress", "onValidPress"}));
}

TEST_F(ClassroomTest, KeyboardSwitchAndHiddenKeypad) {
    auto t = keypad();
    t->iniModeQuestion(1);
    t->disableClavier();
    type('a');
    type(13);
    EXPECT_EQ(*t->reponseSaisie, (std::array<bool, 4>{}));
    tapOn(*key("btB"));
    EXPECT_EQ(*t->reponseSaisie, (std::array<bool, 4>{false, true, false, false})) << "clicks still work";
    t->enableClavier();
    pad->setVisible(false);
    type('d');
    type(13);
    EXPECT_EQ(*t->reponseSaisie, (std::array<bool, 4>{false, true, false, true}));
    EXPECT_TRUE(events.types().empty()) << "Enter does nothing while the keypad is hidden";
}

TEST_F(ClassroomTest, KeypadStopsListeningToTheStageWhenItGoes) {
    auto t = keypad();
    t->iniModeQuestion(1);
    t.reset();
    type('a');  // must not reach the freed keypad
    type(13);
    EXPECT_TRUE(events.types().empty());
}

TEST_F(ClassroomTest, AnnouncerPlaysLeadInThenNumberThenSignals) {
    SoundCollectif announcer(library);
    events.watch(announcer, SoundCollectif::ON_PREQUESTREPPLAYED);
    events.watch(announcer, SoundCollectif::ON_BRPSPLAYED);
    announcer.playPreQuestion(12);
    EXPECT_EQ(announcer.currentNumber(), 12);
    h.advance(100);
    announcer.playBRPS("CA");  // during the lead-in: it stops, only the letters signal
    h.advance(10000);
    EXPECT_EQ(events.types(), std::vector<std::string>{"brpsok"});

    events.clear();
    announcer.playPreReponse(5);
    announcer.setVolume(0.5);
    EXPECT_DOUBLE_EQ(announcer.volume(), 0.5);
    h.advance(10000);
    EXPECT_EQ(events.types(), std::vector<std::string>{"qrok"});

    events.clear();
    announcer.playPreQuestion(2);
    announcer.stopSound();
    h.advance(10000);
    EXPECT_TRUE(events.types().empty());
}

TEST_F(ClassroomTest, TheNumberFollowsTheLeadIn) {
    SoundCollectif announcer(library);
    int64_t signalledAt = -1;
    announcer.addEventListener(SoundCollectif::ON_PREQUESTREPPLAYED,
                               [&](platform::Event&) { signalledAt = h.now(); });
    const int64_t start = h.now();
    announcer.playPreQuestion(12);
    const double leadIn = platform::ClipSounds::decoded(library.sound("sQ"))->length();
    const double number = platform::ClipSounds::decoded(library.sound("s12"))->length();
    h.advance(static_cast<int64_t>(leadIn + number) + 100);
    ASSERT_GE(signalledAt, 0);
    EXPECT_NEAR(static_cast<double>(signalledAt - start), leadIn + number, 60);
}

TEST_F(ClassroomTest, AnnouncerGoesOnWithoutAMissingSound) {
    SoundCollectif announcer(library);
    events.watch(announcer, SoundCollectif::ON_PREQUESTREPPLAYED);
    announcer.playPreQuestion(99);  // no sound "s99"
    h.advance(10000);
    EXPECT_EQ(events.types(), std::vector<std::string>{"qrok"});
}

TEST_F(ClassroomTest, RightLettersAreLookedUpInOrder) {
    struct Case {
        const char* letters;
        const char* name;
    };
    for (const Case& c : {Case{"A", "sRA"}, Case{"CA", "sRAC"}, Case{"BDB", "sRBD"}, Case{"a-D?", "sRD"},
                          Case{"DCBA", "sRABCD"}}) {
        EXPECT_EQ(SoundCollectif::brpsSoundName(c.letters), c.name) << c.letters;
        EXPECT_TRUE(library.sound(SoundCollectif::brpsSoundName(c.letters))) << c.name;
    }
}

TEST_F(ClassroomTest, AnswerKeyGridHasCellsOverlaysAndAHoverLabel) {
    struct Case {
        int n;
        int overlays;
    };
    for (const Case& c : {Case{40, 4}, Case{45, 4}, Case{9, 0}}) {
        std::string xml = "<morvanixml><info themes=\"L\"/>";
        for (int i = 1; i <= c.n; ++i) {
            xml += "<diapo nodiapo=\"" + std::to_string(i) + "\" themecode=\"L\" brps=\"" +
                   (i == 7 ? "AC" : "B") + "\"/>";
        }
        auto serie = qcmdata::SerieXml::parse(xml + "</morvanixml>");
        ASSERT_TRUE(serie.ok());
        auto config = qcmdata::Config::parse(
            "<conf><infoserie><data cle=\"typeResult\" valeur=\"Corrigé\"/></infoserie></conf>");
        ASSERT_TRUE(config.ok());
        auto clip = make("mcResultatCollectif");
        h.stage().addChild(clip);
        ResultatQcmCollectif grid(library, std::make_shared<qcmdata::SerieXml>(std::move(serie.value())),
                                  clip, nullptr,
                                  std::make_shared<qcmdata::Config>(std::move(config.value())));
        EXPECT_EQ(clip->child<TextField>("tfResultRoot")->text(), "Corrigé");
        ASSERT_EQ(static_cast<int>(grid.cells().size()), c.n);
        EXPECT_EQ(static_cast<int>(grid.overlays().size()), c.overlays);
        if (c.n >= 12) {
            const auto& seventh = *grid.cells()[6].mc;
            EXPECT_EQ(seventh.child<TextField>("nb")->text(), "07");
            EXPECT_EQ(seventh.child<TextField>("brp")->text(), "AC");
            const auto& twelfth = *grid.cells()[11].mc;
            EXPECT_DOUBLE_EQ(twelfth.x(), 2 + 1 * (twelfth.width() + 2));
            EXPECT_DOUBLE_EQ(twelfth.y(), 2 + 1 * (twelfth.height() + 6));

            events.clear();
            events.watch(grid, ResultatQcmCollectif::ON_BACKTODIAPO);
            platform::Rectangle bounds = twelfth.getBounds(&h.stage());
            h.move(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
            h.advance(500);
            auto label = clip->child<DisplayObjectContainer>("rollOvGrille12");
            ASSERT_TRUE(label);
            EXPECT_EQ(label->child<TextField>("tf")->text(), "revoir la question 12");
            EXPECT_FALSE(label->getChildByName("mcImg")->visible());
            EXPECT_DOUBLE_EQ(twelfth.getChildByName("fond")->alpha(), 1);
            // The label's bottom-right corner: 31 px right of and 3 px below the cell's top centre.
            const double anchorX = ResultatQcmCollectif::kOriginX + twelfth.x() + twelfth.width() / 2;
            const double anchorY = ResultatQcmCollectif::kOriginY + twelfth.y();
            EXPECT_DOUBLE_EQ(label->x() + label->width(), anchorX + 31);
            EXPECT_DOUBLE_EQ(label->y() + label->height(), anchorY + 3);
            h.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
            EXPECT_EQ(grid.diapoHistoBack, 12);
            EXPECT_EQ(events.types(), std::vector<std::string>{"backToDiapoDemande"});
            h.move(5, 5);
            h.advance(500);
            EXPECT_FALSE(clip->getChildByName("rollOvGrille12"));
            EXPECT_DOUBLE_EQ(twelfth.getChildByName("fond")->alpha(), 0);
        }
        h.stage().removeChildren();
    }
}

}  // namespace
}  // namespace modules
