#include <gtest/gtest.h>

#include "ModulesFixture.h"
#include "platform/render/Snapshot.h"
#include "src/modules/Outils.h"
#include "src/modules/TimerQ.h"

namespace modules {
namespace {

class ToolsSnapshotTest : public testing::ModulesFixture {};

// An answer page's bar, at the ratio each layout is drawn at on its reference device, with the
// indicator showing the happy face at rest and twelve seconds of the strip.
TEST_F(ToolsSnapshotTest, AnswerPage) {
    struct Case {
        const char* layout;
        double ratio;
        const char* file;
    };
    for (const Case& c : {Case{"handset", 2, "tools-handset.png"}, Case{"tablet", 1, "tools-tablet.png"}}) {
        SCOPED_TRACE(c.layout);
        useLayout(c.layout, c.ratio);
        Outils::bindClasses(*library);
        load("mcOutilsCl.svg");
        load("mcIndicCl.svg");
        auto clip = make("mcOutilsCl");
        auto indic = make("mcIndicCl");
        ASSERT_TRUE(clip && indic);
        h.stage().addChild(clip);
        h.stage().addChild(indic);
        indic->setScaleX(c.ratio);
        indic->setScaleY(c.ratio);
        indic->setX(h.stage().stageWidth() - indic->width() - 10 * c.ratio);
        indic->setY(10 * c.ratio);
        Outils bar(clip, true);
        bar.iniBtByObConf({{"btNextQ", true},
                           {"btValidUserRqt", false},
                           {"mcVolume", false},
                           {"btSwitchSound", true},
                           {"btSwitchQuestRep", true},
                           {"btSwitchPlayPause", true},
                           {"btCocheTjCorr", true},
                           {"btDiapoPrec", false},
                           {"btDiapoSuiv", false},
                           {"btResultat", false},
                           {"btQuit", true},
                           {"btAide", true},
                           {"btMonit", true}});
        bar.switchPlay(false);
        TimerQ countdown(indic, 20);
        countdown.playEmoGood();
        h.advanceFrames(10);
        countdown.start();
        h.advance(12000);
        auto result =
            platform::Snapshot::compareStage(h.stage(), std::string(ROADCODE_TEST_DATA) + "/" + c.file);
        EXPECT_TRUE(result.ok) << result.message;
        h.stage().removeChildren();
    }
}

}  // namespace
}  // namespace modules
