/*
 * Checks the help popup: which text or picture it picks for a screen path, how it is laid out and
 * how it asks to be closed. A test calls make, which picks a layout, loads the design and hosts
 * the popup, and then showFor, which writes the global screen path and puts the popup on the
 * stage. The popup takes its key from that path as it joins, so the order matters. The last test
 * walks the application's help data and measures the texts against the mask.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "platform/data/Value.h"
#include "platform/data/XmlDocument.h"
#include "platform/text/TextField.h"
#include "src/data/DataFixe.h"
#include "src/shell/HelpKey.h"
#include "src/shell/PopHelp.h"

namespace shell {
namespace {

using platform::DisplayObjectContainer;
using platform::Value;
using shell::testing::DialogFixture;

Value path(std::initializer_list<Value> ids) {
    return Value::array(std::vector<Value>(ids));
}

class PopHelpTest : public DialogFixture {
  protected:
    void make(const std::string& layout, double ratio = 1) {
        useLayout(layout, ratio);
        load("spPopHelp.svg");
        auto made = PopHelp::create(*library);
        ASSERT_TRUE(made) << made.error().describe();
        popup = *made;
        host(*popup, "", {PopHelp::ON_CLOSE_RQT});
        events.watch(*popup, PopHelp::ON_CLOSE_RQT);
    }
    // The shell's part: the popup joins the stage for the current screen.
    void showFor(const Value& screen) {
        // The path is written before addChild because nothing else tells the popup which screen it
        // is for. A popup still on the stage is taken off first, so that it joins anew and picks
        // its key again.
        appdata::AppData::currentRubId = screen;
        if (popup->stage()) {
            h.stage().removeChild(popup.get());
        }
        h.stage().addChild(popup);
    }
    std::shared_ptr<DisplayObjectContainer> gbCt() const {
        return popup->child<DisplayObjectContainer>("gbCt");
    }

    std::shared_ptr<PopHelp> popup;
};

TEST_F(PopHelpTest, TheScreenPathChoosesATextOrAQuizPicture) {
    struct Case {
        Value screen;
        const char* key;
        int frame;
        bool text;
    };
    // A second id is kept in the key, so 3 and 1 give 3_1, but under 4 both 1.1 and 0 give plain
    // 4. Under 12, second ids 1 to 3 choose the picture frame of that number and no text, while 4
    // and 6 are texts again.
    const Case cases[] = {
        {path({"2"}), "2", PopHelp::kNoPicture, true},
        {path({3, 1}), "3_1", PopHelp::kNoPicture, true},
        {path({"4", "1.1"}), "4", PopHelp::kNoPicture, true},
        {path({"4", "0"}), "4", PopHelp::kNoPicture, true},
        {path({"10"}), "10", PopHelp::kNoPicture, true},
        {path({"12", "1"}), "12_1", 1, false},
        {path({"12", "2"}), "12_2", 2, false},
        {path({"12", "3"}), "12_3", 3, false},
        {path({"12", "4"}), "12_4", PopHelp::kNoPicture, true},
        {path({"12", "6"}), "12_6", PopHelp::kNoPicture, true},
        {path({"99"}), "99", PopHelp::kNoPicture, false},
    };
    make("handset");
    for (const Case& c : cases) {
        showFor(c.screen);
        EXPECT_EQ(popup->currentKey(), c.key);
        EXPECT_EQ(popup->pictureFrame(), c.frame) << c.key;
        // The rows share one popup, so the empty text of 12_1 also shows that the text of 10,
        // shown just before, was cleared.
        EXPECT_EQ(!popup->helpText()->text().empty(), c.text) << c.key;
        // Nothing of the screen shown before is left.
        if (c.text) {
            EXPECT_EQ(popup->helpText()->htmlText().empty(), false);
        }
    }
}

TEST_F(PopHelpTest, TheFirstIdIsComparedWhole) {
    EXPECT_EQ(HelpKey::fromPath(path({"4", "2"})), "4");
    // 40 begins with the same digit as 4 and still keeps its second id.
    EXPECT_EQ(HelpKey::fromPath(path({"40", "2"})), "40_2");
    EXPECT_EQ(HelpKey::fromPath(path({6, "1"})), "6_1");
    EXPECT_EQ(HelpKey::fromPath(Value(nullptr)), "");
}

TEST_F(PopHelpTest, TheTextTakesTheLayoutSizeAndTheBoxIsCentred) {
    struct Case {
        const char* layout;
        double ratio;
        double size;
    };
    const Case cases[] = {{"handset", 2, 28}, {"tablet", 1.5, 33}};
    for (const Case& c : cases) {
        make(c.layout, c.ratio);
        showFor(path({"5"}));
        EXPECT_DOUBLE_EQ(popup->helpText()->getTextFormat().size.value_or(0), c.size) << c.layout;
        auto box = gbCt()->getChildByName("box");
        EXPECT_NEAR(gbCt()->x(), appdata::AppData::appW / 2 - box->width() / 2, 1e-9);
        EXPECT_DOUBLE_EQ(popup->getChildByName("fd")->width(), appdata::AppData::appW);
    }
}

TEST_F(PopHelpTest, TheHandsetBoxSitsUnderTheIosStatusStrip) {
    useLayout("handset", 2);
    // The flag is set before create, which fixes the height of the box. From the same designs the
    // notched popup sits 200 lower, at 242 instead of 42.
    appdata::AppData::isIOS = true;
    load("spPopHelp.svg");
    auto plain = PopHelp::create(*library);
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ((*plain)->child<DisplayObjectContainer>("gbCt")->y(), 42);
    appdata::AppData::isIphoneX = true;
    auto notched = PopHelp::create(*library);
    ASSERT_TRUE(notched);
    EXPECT_DOUBLE_EQ((*notched)->child<DisplayObjectContainer>("gbCt")->y(), 242);
}

TEST_F(PopHelpTest, TheDimmingLayerAndTheCloseButtonAskToClose) {
    make("handset");
    showFor(path({"2"}));
    h.tap(2, 2);
    EXPECT_EQ(events.count(PopHelp::ON_CLOSE_RQT), 1);
    EXPECT_EQ(popup->stage(), nullptr);
    // The first close took the popup off the stage, so it has to be shown again before its button
    // can be tapped.
    showFor(path({"2"}));
    tapOn(*gbCt()->getChildByName("btCloseHelp"));
    EXPECT_EQ(events.count(PopHelp::ON_CLOSE_RQT), 2);
}

// The help text is clipped, not scrolled: every text of both layouts must fit its mask at the
// scale factors of the device presets.
TEST_F(PopHelpTest, EveryHelpTextFitsItsBoxAtEveryScale) {
    struct Case {
        const char* layout;
        double ratio;
    };
    const Case cases[] = {{"handset", 1}, {"handset", 2},  {"handset", 3},
                          {"tablet", 1},  {"tablet", 1.5}, {"tablet", 2}};
    for (const Case& c : cases) {
        make(c.layout, c.ratio);
        const auto& document = data::DataFixe::helpData(std::string(c.layout) == "tablet");
        auto mask = gbCt()->getChildByName("mcMask");
        auto content = gbCt()->child<DisplayObjectContainer>("ct");
        int checked = 0;
        for (const platform::XmlElement& help : document.root().children("help")) {
            const std::string key = help.attribute("id");
            std::vector<Value> ids;
            // Splits the key back into path ids: 12_4 gives 12, then 4 from position 3, and start
            // becomes 5, past the size of 4. With <= an empty key still yields one empty id.
            for (size_t start = 0; start <= key.size();) {
                size_t end = key.find('_', start);
                end = end == std::string::npos ? key.size() : end;
                ids.emplace_back(key.substr(start, end - start));
                start = end + 1;
            }
            showFor(Value::array(ids));
            ASSERT_FALSE(popup->helpText()->text().empty()) << key;
            // The y of the content is added to bring the bottom of the text into the coordinates
            // of gbCt, in which the mask is placed.
            const double bottom = content->y() + popup->helpText()->y() + popup->helpText()->height();
            EXPECT_LE(bottom, mask->y() + mask->height()) << c.layout << " x" << c.ratio << " key " << key;
            ++checked;
        }
        // Without this an empty help document would pass with nothing measured.
        EXPECT_GT(checked, 0);
    }
}

}  // namespace
}  // namespace shell
