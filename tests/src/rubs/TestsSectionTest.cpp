#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/testing/EventRecorder.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/rubs/Exam.h"
#include "src/rubs/MainMenuTestType.h"
#include "src/rubs/SerieBase.h"
#include "src/rubs/SerieGrid.h"
#include "src/rubs/SerieThema.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/appManager/HistoryManager.h"
#include "tests/src/rubs/ScreenFixture.h"

namespace rubs {
namespace {

using appdata::AppData;
using platform::Value;
using tirvel::display::makeRubPath;
using tirvel::display::RubPath;

// The tests section of the started application on a simulated device.
class TestsSectionTest : public testing::ScreenFixture {
  protected:
    static Value entry(Value id, bool passed) {
        Value e = Value::object();
        e.set("id", std::move(id));
        e.set("reussi", passed);
        return e;
    }
    void setDone(const char* list, std::vector<Value> entries) {
        AppData::currentUserData()->obPerso.set(list, Value::array(std::move(entries)));
    }
};

TEST_F(TestsSectionTest, MarkersFollowTheDoneLists) {
    start("iphone8");
    setDone("tabSeriePerformed", {entry(3, true), entry(5, false), entry(Value("7"), true), entry(8, false)});
    setDone("tabSeriePiegePerformed", {entry(Value("p3"), false)});
    go({3, 1});
    auto grid = shown<SerieGrid>(2);
    ASSERT_TRUE(grid);
    struct Case {
        int tile;
        int marker;
    };
    // Never, passed, failed, a text id that matches no numbered tile.
    for (const Case& c : {Case{1, 0}, Case{3, 1}, Case{5, 2}, Case{7, 0}, Case{8, 2}}) {
        EXPECT_EQ(grid->tiles()[static_cast<size_t>(c.tile - 1)]->temoin(), c.marker) << "tile " << c.tile;
    }
    go({3, 5});
    auto traps = shown<SerieGrid>(2);
    ASSERT_TRUE(traps);
    EXPECT_EQ(traps->tiles()[2]->temoin(), 2);
    EXPECT_EQ(traps->tiles()[0]->temoin(), 0);
    EXPECT_EQ(traps->tiles()[11]->child<platform::TextField>("tf")->text(), "12");
}

TEST_F(TestsSectionTest, AMissingDoneListCountsAsEmptyAndIsNotWritten) {
    start("iphone8");
    AppData::currentUserData()->obPerso.set("tabSerieRecyclagePerformed", Value());
    setDone("tabSeriePiegePerformed", {entry(Value("p1"), true)});
    go({3, 6});
    auto grid = shown<SerieGrid>(2);
    ASSERT_TRUE(grid);
    for (const auto& tile : grid->tiles()) {
        EXPECT_EQ(tile->temoin(), 0);
    }
    EXPECT_TRUE(AppData::currentUserData()->obPerso.get("tabSerieRecyclagePerformed").isUndefined());
    EXPECT_EQ(AppData::currentUserData()->obPerso.get("tabSeriePiegePerformed").size(), 1u);
}

TEST_F(TestsSectionTest, GridLayoutByTheWorkedNumbers) {
    start("iphone8");
    go({3, 1});
    auto grid = shown<SerieGrid>(2);
    ASSERT_TRUE(grid);
    const double tileW = grid->tiles()[0]->width();
    ASSERT_DOUBLE_EQ(tileW, 140);
    struct Case {
        double width;
        std::vector<double> xs;
    };
    // Three columns with the gap widened to 53; one column centred, gap unchanged; no room for
    // a column lays out one.
    for (const Case& c : {Case{640, {57, 250, 443, 57}}, Case{300, {80, 80}}, Case{100, {-20, -20}}}) {
        grid->setSize(c.width, 1334);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_DOUBLE_EQ(grid->tiles()[i]->x(), c.xs[i]) << c.width << " tile " << i;
        }
    }
    grid->setSize(640, 1334);
    EXPECT_DOUBLE_EQ(grid->tiles()[3]->y(), grid->tiles()[0]->height() + 24);
}

TEST_F(TestsSectionTest, TabletGridsStartRightOfTheMenuAndAreNotCentred) {
    start("ipad");
    go({3, 0});
    auto grid = shown<SerieGrid>(2);
    ASSERT_TRUE(grid);
    EXPECT_DOUBLE_EQ(grid->ctItem()->x(), 250 * 2);
    EXPECT_DOUBLE_EQ(grid->tiles()[0]->x(), 44);
    EXPECT_DOUBLE_EQ(grid->tiles()[1]->x(), 44 + grid->tiles()[0]->width() + 44);
}

TEST_F(TestsSectionTest, ATapOnATileStoresTheSeriesAndAsksForOneLaunch) {
    start("iphone8");
    countLaunches();
    struct Case {
        int child;
        size_t tile;
        Value id;
        const char* mode;
    };
    const Case cases[] = {{1, 6, Value(7), "base"},
                          {4, 0, Value(10001), "oral"},
                          {5, 4, Value("p5"), "piege"},
                          {6, 1, Value(10012), "recyclage"}};
    for (const Case& c : cases) {
        go({3, c.child});
        auto grid = shown<SerieGrid>(2);
        ASSERT_TRUE(grid);
        launches = 0;
        tapOn(*grid->tiles()[c.tile]);
        EXPECT_EQ(launches, 1) << c.mode;
        EXPECT_TRUE(AppData::idSerieSelected.strictEquals(c.id))
            << c.mode << " " << AppData::idSerieSelected.debugString();
        EXPECT_EQ(AppData::modeSerie, c.mode);
        EXPECT_FALSE(grid->tiles()[c.tile]->feedback().pressed());
    }
}

TEST_F(TestsSectionTest, ALongDragLaunchesNothingOnTheNumberedGridOnly) {
    start("iphone8");
    countLaunches();
    for (int child : {1, 4}) {
        go({3, child});
        auto grid = shown<SerieGrid>(2);
        ASSERT_TRUE(grid);
        platform::Rectangle tile = grid->tiles()[4]->getBounds(&h->stage());
        launches = 0;
        h->drag(tile.x + 10, tile.y + 10, tile.x + 10, tile.y + 60, 800);
        wait(500);
        EXPECT_EQ(launches, child == 1 ? 0 : 1) << "grid " << child;
    }
}

TEST_F(TestsSectionTest, APressDarkensTheTileUntilTheFirstMove) {
    start("iphone8");
    go({3, 4});
    auto grid = shown<SerieGrid>(2);
    ASSERT_TRUE(grid);
    auto& tile = *grid->tiles()[0];
    platform::Rectangle bounds = tile.getBounds(&h->stage());
    h->press(bounds.x + 20, bounds.y + 20);
    EXPECT_TRUE(tile.feedback().pressed());
    EXPECT_DOUBLE_EQ(tile.getChildByName("fd")->colorTransform().redOffset, -25);
    h->move(bounds.x + 22, bounds.y + 22);
    EXPECT_FALSE(tile.feedback().pressed());
    EXPECT_DOUBLE_EQ(tile.getChildByName("fd")->colorTransform().redOffset, 0);
    h->release(bounds.x + 22, bounds.y + 22);
}

TEST_F(TestsSectionTest, MarkersRefreshWhenTheTreeComesBackAndTheScrollStays) {
    start("iphone8");
    go({3, 1});
    auto grid = shown<SerieGrid>(2);
    ASSERT_TRUE(grid);
    grid->ctItem()->setY(-200);
    setDone("tabSeriePerformed", {entry(7, true)});
    roundTripTree();
    EXPECT_EQ(grid->tiles()[6]->temoin(), 1);
    EXPECT_DOUBLE_EQ(grid->ctItem()->y(), -200);
}

TEST_F(TestsSectionTest, ThematicTicksOrderAndReEntry) {
    start("iphone8");
    countLaunches();
    go({3, 2});
    auto thema = shown<SerieThema>(2);
    ASSERT_TRUE(thema);
    ASSERT_EQ(thema->rows().size(), 10u);
    EXPECT_FALSE(thema->startButton()->visible());
    auto rowOf = [&](const char* code) -> const SerieThema::Row& {
        for (const auto& row : thema->rows()) {
            if (row.id == code) {
                return row;
            }
        }
        throw std::runtime_error(code);
    };
    tapOn(*rowOf("E").mc);
    tapOn(*rowOf("L").mc);
    EXPECT_TRUE(thema->startButton()->visible());
    tapOn(*thema->startButton());
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(AppData::modeSerie, "thema");
    EXPECT_TRUE(AppData::idSerieSelected.strictEquals(Value(1)));
    EXPECT_EQ(AppData::tabThemeIdSelected, (std::vector<std::string>{"L", "E"}));

    // A draw that failed keeps the ticks once, the button hidden until the next tap.
    AppData::noIniThema = true;
    roundTripTree();
    EXPECT_TRUE(rowOf("L").isSelected);
    EXPECT_FALSE(thema->startButton()->visible());
    EXPECT_FALSE(AppData::noIniThema);
    tapOn(*rowOf("C").mc);
    EXPECT_TRUE(thema->startButton()->visible());
    // A finished test clears them.
    roundTripTree();
    for (const auto& row : thema->rows()) {
        EXPECT_FALSE(row.isSelected) << row.id;
    }
    EXPECT_FALSE(thema->startButton()->visible());
    // Ticking and unticking hides the button again.
    tapOn(*rowOf("M").mc);
    tapOn(*rowOf("M").mc);
    EXPECT_FALSE(thema->startButton()->visible());
}

// The thematic screen on each reference device, a tablet turned both ways: every theme's name
// ends before its row's tick, the tick is drawn whole with the row's white between it and the
// screen's edge, and the start button shows on the screen once a row is ticked.
TEST_F(TestsSectionTest, ThemeRowsShowTheirNameAndTickWholeOnEveryScreen) {
    struct Case {
        const char* device;
        RubPath path;
        std::vector<platform::StageOrientation> turns;
    };
    using platform::StageOrientation;
    const Case cases[] = {
        {"iphone8", {3, 2}, {StageOrientation::Default}},
        {"android-small", {3, 2}, {StageOrientation::Default}},
        {"ipad", {3, 1}, {StageOrientation::Default, StageOrientation::RotatedLeft}},
        {"android-tablet", {3, 1}, {StageOrientation::Default, StageOrientation::RotatedRight}}};
    for (const Case& c : cases) {
        start(c.device);
        go(c.path);
        auto thema = shown<SerieThema>(2);
        ASSERT_TRUE(thema) << c.device;
        tapOn(*thema->rows().front().mc);
        for (StageOrientation turn : c.turns) {
            if (turn != StageOrientation::Default) {
                ASSERT_TRUE(h->rotate(turn));
                wait();
            }
            SCOPED_TRACE(std::string(c.device) + " " + std::to_string(h->stage().stageWidth()) + " wide");
            const double width = h->stage().stageWidth();
            auto picture = platform::Renderer::renderObject(h->stage(), static_cast<int>(width),
                                                            h->stage().stageHeight());
            for (const SerieThema::Row& row : thema->rows()) {
                const platform::Rectangle tick = row.mc->getChildByName("sel")->getBounds(&h->stage());
                const platform::Rectangle name = row.mc->getChildByName("tf")->getBounds(&h->stage());
                EXPECT_LE(name.right(), tick.x) << row.id;
                EXPECT_LE(tick.right(), width) << row.id;
                const int midY = static_cast<int>(tick.y + tick.height / 2);
                const uint32_t drawn =
                    picture->getPixel(static_cast<int>(tick.x + tick.width / 2), midY) & 0xFFFFFF;
                EXPECT_EQ(drawn, row.isSelected ? SerieThema::kTicked : SerieThema::kUnticked) << row.id;
                for (int x = static_cast<int>(width) - 4; x < static_cast<int>(width); ++x) {
                    EXPECT_EQ(picture->getPixel(x, midY) & 0xFFFFFF, 0xFFFFFFu) << row.id << " at x " << x;
                }
            }
            ASSERT_TRUE(thema->startButton()->visible());
            const platform::Rectangle button = thema->startButton()->getBounds(&h->stage());
            EXPECT_LE(button.right(), width);
            EXPECT_LE(button.bottom(), h->stage().stageHeight());
        }
        TearDown();
    }
}

// An iPad's turn is laid out before the stage turns: the start buttons of the thematic test and
// the mock exam sit at the bottom of the screen in landscape and again once back in portrait.
TEST_F(TestsSectionTest, OnAnIpadTheStartButtonsFollowATurnToTheBottom) {
    using platform::StageOrientation;
    start("ipad");
    for (int screen : {1, 2}) {
        go({3, screen});
        std::shared_ptr<platform::DisplayObjectContainer> button;
        if (auto thema = shown<SerieThema>(2)) {
            tapOn(*thema->rows().front().mc);
            button = thema->startButton();
        } else if (auto exam = shown<Exam>(2)) {
            button = exam->startButton();
        }
        ASSERT_TRUE(button) << screen;
        for (StageOrientation turn : {StageOrientation::RotatedLeft, StageOrientation::Default}) {
            ASSERT_TRUE(h->rotate(turn));
            wait();
            const double height = h->stage().stageHeight();
            const double bottom = button->getBounds(&h->stage()).bottom();
            EXPECT_LE(bottom, height) << screen << " " << height << " high";
            EXPECT_GE(bottom, height - 80 * AppData::ratio) << screen << " " << height << " high";
        }
    }
}

TEST_F(TestsSectionTest, TheMockExamStartsAtOnce) {
    start("iphone8");
    countLaunches();
    go({3, 3});
    auto exam = shown<Exam>(2);
    ASSERT_TRUE(exam);
    tapOn(*exam->startButton());
    tapOn(*exam->startButton());
    EXPECT_EQ(launches, 2);
    EXPECT_EQ(AppData::modeSerie, "exam");
    EXPECT_TRUE(AppData::idSerieSelected.strictEquals(Value(1)));
}

TEST_F(TestsSectionTest, HandsetHubOpensEachKindWithHistory) {
    start("iphone8");
    go({3, 0});
    auto hub = shown<MainMenuTestType>(2);
    ASSERT_TRUE(hub);
    tapOn(*hub->rows()[3]);
    wait();
    EXPECT_TRUE(shown<SerieGrid>(2)) << "the oral series grid";
    EXPECT_EQ(app->header()->title()->text(), "Questions orales");
    nav().goBack();
    wait();
    EXPECT_EQ(shown<MainMenuTestType>(2), hub);
}

TEST_F(TestsSectionTest, TabletHubFillsTheSideMenuAndForcesItsTitle) {
    start("ipad");
    go({3, 0});
    auto& menu = *app->menuLeft();
    EXPECT_EQ(menu.idMenu, "series");
    EXPECT_TRUE(shown<SerieBase>(2));
    EXPECT_EQ(app->header()->title()->text(), "Les tests");
    for (int pick : {2, 4, 1}) {
        menu.setItem(pick);
        wait();
        EXPECT_EQ(app->header()->title()->text(), "Les tests") << pick;
    }
    EXPECT_TRUE(shown<SerieThema>(2));
    nav().goBack();
    wait();
    EXPECT_FALSE(shown<MainMenuTestType>(1)) << "one back leaves the section";
}

TEST_F(TestsSectionTest, Snapshots) {
    struct Case {
        const char* device;
        RubPath path;
        const char* file;
    };
    for (const Case& c :
         {Case{"iphone8", {3, 1}, "grid-handset.png"}, Case{"iphone8", {3, 2}, "thema-handset.png"},
          Case{"ipad", {3, 0}, "grid-tablet.png"}, Case{"ipad", {3, 1}, "thema-tablet.png"}}) {
        start(c.device);
        setDone("tabSeriePerformed", {entry(1, true), entry(2, false)});
        go(c.path);
        auto result =
            platform::Snapshot::compareStage(h->stage(), std::string(ROADCODE_TEST_DATA) + "/" + c.file);
        EXPECT_TRUE(result.ok) << c.file << ": " << result.message;
        TearDown();
    }
}

}  // namespace
}  // namespace rubs
