/*
 * Puts a Monit panel on a headless stage and checks the frame it shows, its visibility, its depth
 * and the events it sends. The panel sits in a container below a second sprite, which stands for
 * art added later, so bringing itself to the top is a visible change. One recorder collects the
 * panel's events, and tests clear it just before the step they measure. The display state of the
 * stage, the panel's mode and a simulated clock are the inputs.
 */
#include <gtest/gtest.h>

#include "ModulesFixture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "src/modules/Monit.h"
#include "src/modules/events/MonitEvent.h"

namespace modules {
namespace {

using events::MonitEvent;
using platform::DisplayState;

// The panel with its sending step reachable, as a form control would reach it.
class SendingMonit : public Monit {
  public:
    using Monit::sendMess;
};

class MonitTest : public testing::ModulesFixture {
  protected:
    void make(const std::string& layout = "handset") {
        useLayout(layout);
        load("Monit.svg");
        auto made = Monit::create(*library);
        ASSERT_TRUE(made) << made.error().describe();
        // Creation is finished before watch is called, so events sent while the panel is being
        // created are not recorded.
        panel = *made;
        // The quiz container, with the run's art added after the panel.
        container = std::make_shared<platform::Sprite>();
        h.stage().addChild(container);
        container->addChild(panel);
        // With this second sprite the panel stands at index 0 of 2, and openMonit has to bring it
        // to index 1.
        container->addChild(std::make_shared<platform::Sprite>());
        watch(*panel);
    }
    void watch(platform::EventDispatcher& on) {
        for (const char* type :
             {MonitEvent::ON_GET_FOCUS, MonitEvent::ON_LOST_FOCUS, MonitEvent::ON_SENDMESS_PRESSED}) {
            events.watch(on, type);
        }
    }
    std::string frame() const { return panel->currentLabel(); }

    std::shared_ptr<Monit> panel;
    std::shared_ptr<platform::Sprite> container;
};

TEST_F(MonitTest, OpeningShowsTheFrameOfTheModeOnTop) {
    struct Case {
        const char* mode;
        bool fullScreen;
        const char* frame;
    };
    // Full screen wins over the mode, and the mode is matched by case: "demo" has its own frame
    // while "Demo" falls back to formulaire.
    const Case cases[] = {
        {"normal", false, "formulaire"},    {"", false, "formulaire"},
        {"Demo", false, "formulaire"},      {"demo", false, "demo"},
        {"option", false, "option"},        {"demo", true, "fullScreenInfo"},
        {"normal", true, "fullScreenInfo"},
    };
    for (const char* layout : {"handset", "tablet"}) {
        make(layout);
        EXPECT_FALSE(panel->visible()) << "hidden from creation";
        EXPECT_EQ(frame(), "formulaire");
        EXPECT_EQ(panel->moniteurType(), "normal");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(layout) + " \"" + c.mode + "\"" + (c.fullScreen ? " full screen" : ""));
            h.stage().setDisplayState(c.fullScreen ? DisplayState::FullScreen : DisplayState::Normal);
            // Hiding the panel and sending it to the bottom undoes the previous case, so the
            // checks below can only pass through openMonit itself.
            panel->setVisible(false);
            container->setChildIndex(panel, 0);
            // Cleared after the display state has changed, because a panel still shown from the
            // previous case may react to that change.
            events.clear();
            panel->setType(c.mode);
            panel->openMonit();
            EXPECT_EQ(frame(), c.frame);
            EXPECT_TRUE(panel->visible());
            EXPECT_EQ(container->getChildIndex(panel.get()), container->numChildren() - 1);
            EXPECT_EQ(events.types(), (std::vector<std::string>{MonitEvent::ON_GET_FOCUS}));
        }
        // The last cases leave the stage in full screen, which the next layout's make does not
        // undo.
        h.stage().setDisplayState(DisplayState::Normal);
        h.stage().removeChildren();
    }
}

TEST_F(MonitTest, LeavingFullScreenReopensAShownPanelOnItsModeFrame) {
    make();
    panel->setType("demo");
    h.stage().setDisplayState(DisplayState::FullScreen);
    panel->openMonit();
    EXPECT_EQ(frame(), "fullScreenInfo");
    events.clear();
    h.stage().setDisplayState(DisplayState::Normal);
    // The panel closes and opens again, hence the pair of events in this order.
    EXPECT_EQ(events.types(),
              (std::vector<std::string>{MonitEvent::ON_LOST_FOCUS, MonitEvent::ON_GET_FOCUS}));
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(frame(), "demo");

    // Entering full screen keeps the frame; a hidden panel, or one off the stage, ignores the change.
    events.clear();
    h.stage().setDisplayState(DisplayState::FullScreen);
    EXPECT_EQ(frame(), "demo");
    panel->setVisible(false);
    h.stage().setDisplayState(DisplayState::Normal);
    // Shown again before it is removed, so that being off the stage is the only reason left for
    // ignoring the next change.
    panel->setVisible(true);
    container->removeChild(panel);
    h.stage().setDisplayState(DisplayState::FullScreen);
    h.stage().setDisplayState(DisplayState::Normal);
    EXPECT_TRUE(events.types().empty());
}

TEST_F(MonitTest, APressOnThePanelChangesNothing) {
    make();
    panel->openMonit();
    events.clear();
    h.tap(160, 200);
    h.tap(30, 70);
    EXPECT_EQ(frame(), "formulaire");
    EXPECT_TRUE(panel->visible());
    EXPECT_TRUE(events.types().empty());
}

TEST_F(MonitTest, ASentMessageClosesThePanelThreeSecondsLater) {
    make();
    panel->openMonit();
    events.clear();
    panel->onResult(true);
    EXPECT_EQ(frame(), "messgok");
    // The two steps frame the delay: still shown at 2999 ms, closed at 3000 ms.
    h.advance(2999);
    EXPECT_TRUE(panel->visible());
    h.advance(1);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(frame(), "formulaire");
    EXPECT_EQ(events.types(), (std::vector<std::string>{MonitEvent::ON_LOST_FOCUS}));

    panel->openMonit();
    panel->onResult(false);
    // Well beyond the 3000 ms of a success, so a failed sending is shown to stay open on its
    // message.
    h.advance(5000);
    EXPECT_EQ(frame(), "messgerreur");
    EXPECT_TRUE(panel->visible());
}

TEST_F(MonitTest, TheSendingStepCarriesTheMessage) {
    useLayout("handset");
    load("Monit.svg");
    // Rebinding the symbol before the clip is created makes the library build the subclass, whose
    // sendMess is public.
    library->bindClass(Monit::SYMBOL, [] { return std::make_shared<SendingMonit>(); });
    auto made = library->createAs<SendingMonit>(Monit::SYMBOL);
    ASSERT_TRUE(made);
    // A start value unlike the sent text shows whether the listener ran at all.
    std::string carried = "none";
    (*made)->addEventListener(MonitEvent::ON_SENDMESS_PRESSED,
                              [&](platform::Event& e) { carried = static_cast<MonitEvent&>(e).mess; });
    (*made)->sendMess("Pourquoi B ?");
    EXPECT_EQ(carried, "Pourquoi B ?");
    EXPECT_EQ((*made)->currentLabel(), "loadingenvoi");
    EXPECT_EQ(MonitEvent(MonitEvent::ON_SENDMESS_PRESSED).mess, "");
    EXPECT_FALSE(MonitEvent(MonitEvent::ON_SENDMESS_PRESSED).bubbles());
}

TEST_F(MonitTest, ALabelTheClipLacksIsLogged) {
    useLayout("handset");
    platform::testing::TraceCapture trace;
    // Built directly and not from the library, so it has no labelled frames; opening still shows
    // it and the label it looked for goes to the trace.
    Monit bare;
    bare.setType("option");
    bare.openMonit();
    EXPECT_TRUE(bare.visible());
    EXPECT_TRUE(trace.contains("option"));
}

}  // namespace
}  // namespace modules
