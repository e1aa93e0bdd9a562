#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/rubs/PanneauxFull.h"
#include "src/shell/Header.h"
#include "tests/src/rubs/PanneauxFixture.h"

namespace rubs {
namespace {

using appdata::AppData;
using Release = PanneauxFull::Release;

TEST(PanneauxFullRelease, AStepNeedsTheSignDraggedByMoreThanAQuarterOfTheRoomAroundIt) {
    // A 320 px sign on 750 px: m = 107.5, centred at 2m = 215.
    struct Case {
        double x;
        bool hasNext, hasPrevious;
        Release expected;
    };
    const Case cases[] = {
        {107, true, true, Release::Next},
        {107, false, true, Release::BackFromLast},
        {107.5, true, true, Release::Base},
        {215, true, true, Release::Base},
        {322.5, true, true, Release::Base},
        {323, true, true, Release::Previous},
        {323, true, false, Release::BackFromFirst},
        {-400, false, false, Release::BackFromLast},
        {900, false, false, Release::BackFromFirst},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanneauxFull::releaseOf(750, 320, c.x, c.hasNext, c.hasPrevious), c.expected) << c.x;
    }
}

class PanneauxFullTest : public testing::PanneauxFixture {
  protected:
    // Opens sign index of category 1, made of these signs.
    void openSign(const std::vector<Sign>& list, int index, const std::string& device = "iphone8") {
        writeCategory(1, list);
        startOn(device);
        go({5});
        chooseCategory(0);
        ASSERT_LT(static_cast<size_t>(index), catalogue()->cells().size());
        tapOn(*catalogue()->cells()[static_cast<size_t>(index)]);
        wait();
        ASSERT_TRUE(h->settle());
        screen = detail();
        ASSERT_TRUE(screen);
    }
    // D: the picture's 100-unit stage at the picture scale, 1.6 (tablet 3) times the ratio.
    double drawn() const { return 100 * (AppData::isTabletLayout ? 3 : 1.6) * AppData::ratio; }
    // A drag of the pictures by dx from the middle of the stage, in the picture row.
    void swipe(double dx, int64_t ms = 300) {
        const double x = h->stage().stageWidth() / 2.0;
        const double y = pictureY();
        h->drag(x, y, x + dx, y, ms);
    }
    double pictureY() { return screen->row()->getBounds(&h->stage()).y + 50; }
    void expectAtRest(double width) {
        ASSERT_TRUE(screen->currentPanneau());
        const double d = drawn();
        EXPECT_NEAR(screen->currentPanneau()->x(), (width - d) / 2, 0.5);
        if (auto previous = screen->previousPanneau()) {
            EXPECT_DOUBLE_EQ(previous->x(), -drawn() - 1);
        }
        if (auto next = screen->nextPanneau()) {
            EXPECT_DOUBLE_EQ(next->x(), width + 1);
        }
    }
    std::shared_ptr<PanneauxFull> screen;
};

TEST_F(PanneauxFullTest, ShowsTheTappedSignBetweenItsNeighboursWithItsTexts) {
    struct Case {
        const char* name;
        Sign sign;
        std::string text;
    };
    const Case cases[] = {
        {"description and comment",
         {"a02__swf", "Virage à gauche", "Annonce un virage dangereux.", "Ralentissez."},
         "Annonce un virage dangereux.\n\nRalentissez."},
        {"empty texts", {"a02__swf", "Chaussée glissante", "", ""}, "\n\n"},
        {"list lines",
         {"a02__swf", "Succession de virages", "Le premier :\n- à gauche\n- à droite", ""},
         "Le premier :\n- à gauche\n- à droite\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sign> list = signs(3);
        list[1] = c.sign;
        openSign(list, 1);
        EXPECT_EQ(screen->currentId(), 1);
        EXPECT_EQ(screen->titre()->text(), c.sign.nom);
        EXPECT_EQ(screen->description()->text(), c.text);
        EXPECT_EQ(screen->currentPanneau()->name(), "panneau1");
        EXPECT_EQ(screen->previousPanneau()->name(), "panneau0");
        EXPECT_EQ(screen->nextPanneau()->name(), "panneau2");
        EXPECT_EQ(screen->row()->numChildren(), 3);
        expectAtRest(h->stage().stageWidth());
        // The top strip ends 5 px under the name, where the text starts.
        EXPECT_DOUBLE_EQ(screen->topStrip()->height(), screen->titre()->y() + screen->titre()->height() + 5);
        EXPECT_DOUBLE_EQ(screen->titre()->x(), 22);
        EXPECT_TRUE(AppData::orientationEnabled());
    }
}

TEST_F(PanneauxFullTest, ADragStepsToANeighbourOrGoesBack) {
    struct Case {
        const char* name;
        int signCount, start;
        double dx;
        int expected;
    };
    const Case cases[] = {
        {"far enough to the left", 3, 1, -120, 2},
        {"far enough to the right", 3, 1, 120, 0},
        {"not far enough", 3, 1, -100, 1},
        {"to the left at the last sign", 3, 2, -200, 2},
        {"to the right at the first sign", 3, 0, 200, 0},
        {"a category of one sign", 1, 0, -300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openSign(signs(c.signCount), c.start);
        swipe(c.dx);
        wait(500);
        EXPECT_EQ(screen->currentId(), c.expected);
        EXPECT_EQ(screen->titre()->text(), "Panneau " + std::to_string(c.expected + 1));
        EXPECT_EQ(static_cast<bool>(screen->previousPanneau()), c.expected > 0);
        EXPECT_EQ(static_cast<bool>(screen->nextPanneau()), c.expected < c.signCount - 1);
        EXPECT_LE(screen->row()->numChildren(), 3);
        EXPECT_NEAR(screen->currentPanneau()->x(), (h->stage().stageWidth() - drawn()) / 2, 0.5);
        // The detail screen never writes the tapped index back.
        EXPECT_EQ(AppData::currentPanneauxId, c.start);
    }
}

TEST_F(PanneauxFullTest, TwoQuickSwipesStepTwice) {
    openSign(signs(5), 0);
    swipe(-200, 100);
    h->advance(50);
    swipe(-200, 100);
    wait(500);
    EXPECT_EQ(screen->currentId(), 2);
    EXPECT_EQ(screen->row()->numChildren(), 3);
    expectAtRest(h->stage().stageWidth());
}

// The text scroller takes the presses from 5 px under the name down, on the stage, so that the
// picture row above keeps its own.
TEST_F(PanneauxFullTest, APressOnTheTextScrollsItAndNeverMovesThePictures) {
    std::vector<Sign> list = signs(3);
    std::string longText;
    for (int i = 1; i <= 40; ++i) {
        longText += "- une ligne de la liste numéro " + std::to_string(i) + "\n";
    }
    list[1].description = longText;
    openSign(list, 1);
    const double x = screen->currentPanneau()->x();
    const double textTop = header() + screen->titre()->y() + screen->titre()->textHeight() + 5;
    const double base = screen->descHolder()->y();
    // Just above the text: neither the text nor the pictures move.
    h->drag(375, textTop - 10, 100, textTop - 300, 300);
    wait(500);
    EXPECT_DOUBLE_EQ(screen->descHolder()->y(), base);
    EXPECT_DOUBLE_EQ(screen->currentPanneau()->x(), x);
    // On the header bar: the pictures stay.
    h->drag(375, header() - 20, 100, header() - 20, 300);
    wait(500);
    EXPECT_DOUBLE_EQ(screen->currentPanneau()->x(), x);
    // The lower edge of the press band, under the name's top but above the text: the pictures
    // follow the finger, the text stays.
    const platform::Rectangle row = screen->row()->getBounds(&h->stage());
    h->drag(375, row.bottom() + 12, 100, row.bottom() + 12, 300);
    wait(500);
    EXPECT_EQ(screen->currentId(), 2);
    // (the next sign's text starts at its top, 5 px under the name)
    EXPECT_DOUBLE_EQ(screen->descHolder()->y(), screen->titre()->y() + screen->titre()->height() + 5);
    swipe(200);
    wait(500);
    ASSERT_EQ(screen->currentId(), 1);
    // On the text: it scrolls, the pictures stay.
    h->drag(375, textTop + 200, 100, textTop - 100, 300);
    wait(500);
    EXPECT_LT(screen->descHolder()->y(), base);
    EXPECT_DOUBLE_EQ(screen->currentPanneau()->x(), x);
    EXPECT_EQ(screen->currentId(), 1);
}

TEST_F(PanneauxFullTest, AHandsetTurnsToFullScreenLandscapeAndBack) {
    for (const char* device : {"iphone8", "iphonex"}) {
        SCOPED_TRACE(device);
        openSign(signs(3), 1, device);
        std::vector<std::string> heard;
        for (const char* type : {AppData::ON_GO_ORIENTATION_LANDSCAPE, AppData::ON_GO_ORIENTATION_DEFAULT}) {
            screen->addEventListener(type, [&heard](platform::Event& e) { heard.push_back(e.type()); });
        }
        ASSERT_TRUE(h->rotate(platform::StageOrientation::RotatedLeft));
        wait(500);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), AppData::ON_GO_ORIENTATION_LANDSCAPE);
        EXPECT_TRUE(screen->landscape());
        EXPECT_FALSE(AppData::headerMenuRef->visible());
        EXPECT_NE(h->stage().displayState(), platform::DisplayState::Normal);
        const double w = h->stage().stageWidth();
        ASSERT_GT(w, h->stage().stageHeight());
        EXPECT_DOUBLE_EQ(screen->titre()->x(), AppData::isIphoneX ? 74 : 22);
        EXPECT_DOUBLE_EQ(screen->titre()->width(), std::floor(w) - 2 * screen->titre()->x());
        EXPECT_DOUBLE_EQ(screen->bottomStrip()->y(),
                         h->stage().stageHeight() - screen->bottomStrip()->height());
        expectAtRest(w);
        // The screen stands at the top of the display: a press there drags the pictures.
        ASSERT_LT(pictureY(), header());
        swipe(-w / 3);
        wait(500);
        EXPECT_EQ(screen->currentId(), 2);

        heard.clear();
        ASSERT_TRUE(h->rotate(platform::StageOrientation::Default));
        wait(500);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), AppData::ON_GO_ORIENTATION_DEFAULT);
        EXPECT_FALSE(screen->landscape());
        EXPECT_TRUE(AppData::headerMenuRef->visible());
        EXPECT_EQ(h->stage().displayState(), platform::DisplayState::Normal);
        EXPECT_DOUBLE_EQ(screen->titre()->x(), 22);
        expectAtRest(h->stage().stageWidth());
    }
}

TEST_F(PanneauxFullTest, LeavingDropsTheCellsAndANewTapOpensTheTappedSign) {
    openSign(signs(6), 1);
    swipe(-200);
    wait(500);
    swipe(-200);
    wait(500);
    ASSERT_EQ(screen->currentId(), 3);
    nav().goBack();
    wait();
    EXPECT_EQ(screen->row()->numChildren(), 0);
    EXPECT_FALSE(AppData::orientationEnabled());
    tapOn(*catalogue()->cells()[5]);
    wait();
    ASSERT_EQ(detail(), screen);
    EXPECT_EQ(screen->currentId(), 5);
    EXPECT_EQ(screen->titre()->text(), "Panneau 6");
    EXPECT_FALSE(screen->nextPanneau());
}

// On a tablet a turn lays the text band out again: the bottom strip and the scroller's press
// limits follow the new size, so that the end of a long text stays within reach.
TEST_F(PanneauxFullTest, ATabletTurnKeepsTheTextWithinReach) {
    std::vector<Sign> list = signs(2);
    std::string longText;
    for (int i = 1; i <= 60; ++i) {
        longText += "Une ligne de l'explication, la numéro " + std::to_string(i) + ".\n";
    }
    list[0].description = longText;
    openSign(list, 0, "ipad");
    ASSERT_TRUE(h->rotate(platform::StageOrientation::RotatedLeft));
    wait(500);
    const double w = h->stage().stageWidth();
    const double stageH = h->stage().stageHeight();
    ASSERT_GT(w, stageH);
    EXPECT_LT(screen->bottomStrip()->y() + screen->bottomStrip()->height(), stageH);
    EXPECT_DOUBLE_EQ(screen->titre()->width(), std::floor(w));
    expectAtRest(w);
    // A press right of the portrait width scrolls the text, as far as its end.
    const double base = screen->descHolder()->y();
    for (int i = 0; i < 6; ++i) {
        h->drag(w - 40, stageH - 40, w - 40, stageH - 600, 200);
        wait(1500);
    }
    EXPECT_LT(screen->descHolder()->y(), base);
    auto tf = screen->description();
    const double textBottom = screen->descHolder()->y() + tf->y() + tf->height();
    EXPECT_NEAR(textBottom, screen->bottomStrip()->y(), 2 * AppData::ratio + 30);
}

}  // namespace
}  // namespace rubs
