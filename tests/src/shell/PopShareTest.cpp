/*
 * Checks the share popup in its two states: waiting, with a message and no network buttons, and
 * offering, with one button for each of two networks. The fixture puts the popup on the stage when
 * it sends ON_SHOW_RQT and takes it off on ON_ABORT, while the recorder notes these and the two
 * network requests in order.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "platform/text/TextField.h"
#include "src/shell/PopShare.h"
#include "src/shell/SocialShare.h"

namespace shell {
namespace {

using platform::DisplayObjectContainer;
using platform::TextField;
using shell::testing::DialogFixture;

class PopShareTest : public DialogFixture {
  protected:
    void make(const std::string& layout) {
        useLayout(layout);
        load("spPopShare.svg");
        auto made = PopShare::create(*library);
        ASSERT_TRUE(made) << made.error().describe();
        popup = *made;
        host(*popup, PopShare::ON_SHOW_RQT, {PopShare::ON_ABORT});
        for (const char* type :
             {PopShare::ON_SHOW_RQT, PopShare::ON_ABORT, PopShare::FB_RQT, PopShare::TWEET_RQT}) {
            events.watch(*popup, type);
        }
    }
    std::shared_ptr<DisplayObjectContainer> ct() const { return popup->child<DisplayObjectContainer>("ct"); }
    bool partVisible(const char* name) const { return ct()->getChildByName(name)->visible(); }

    std::shared_ptr<PopShare> popup;
};

TEST_F(PopShareTest, TheResultsShareWaitsWithItsMessageUntilClosed) {
    make("tablet");
    // The second argument opens the popup already waiting; left out, as in the other test, the
    // popup opens with its network buttons.
    popup->show("Partage ton résultat", true);
    ASSERT_NE(popup->stage(), nullptr);
    auto title = ct()->child<TextField>("tfTitre");
    EXPECT_EQ(title->text(), "Partage ton résultat");
    EXPECT_EQ(title->getTextFormat().color.value_or(0), PopShare::kTitleColor);
    EXPECT_TRUE(partVisible("tfWait"));
    EXPECT_NE(ct()->child<TextField>("tfWait")->text().find("pas disponible"), std::string::npos);
    EXPECT_FALSE(partVisible("btFb"));
    EXPECT_FALSE(partVisible("btTweet"));

    SocialShare::showSocialShare(SocialShare::DO_FB_POST);
    // Neither the share call nor a tap outside the box may close or change a waiting popup. The
    // exact event list below also proves that no network request was sent on the way.
    h.tap(2, 2);
    EXPECT_NE(popup->stage(), nullptr);
    EXPECT_TRUE(popup->waiting());

    tapOn(*ct()->getChildByName("bt0"));
    EXPECT_EQ(events.types(), (std::vector<std::string>{PopShare::ON_SHOW_RQT, PopShare::ON_ABORT}));
    EXPECT_EQ(popup->stage(), nullptr);
}

TEST_F(PopShareTest, ANetworkButtonSwitchesToWaitingAndSendsItsRequest) {
    struct Case {
        const char* button;
        const char* request;
    };
    const Case cases[] = {{"btFb", PopShare::FB_RQT}, {"btTweet", PopShare::TWEET_RQT}};
    make("handset");
    for (const Case& c : cases) {
        events.clear();
        // In the second round the popup was left waiting by the first, so this call must also
        // bring it back to the offering state.
        popup->show("Partage ton résultat");
        EXPECT_FALSE(popup->waiting());
        EXPECT_FALSE(partVisible("tfWait"));
        tapOn(*ct()->getChildByName(c.button));
        EXPECT_TRUE(popup->waiting());
        EXPECT_TRUE(partVisible("tfWait"));
        EXPECT_EQ(events.count(c.request), 1);
    }
}

}  // namespace
}  // namespace shell
