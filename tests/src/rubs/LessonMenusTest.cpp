#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/geom/ColorTransform.h"
#include "platform/text/TextField.h"
#include "src/events/MenuLeftEvent.h"
#include "src/lessons/GestCoursMenu.h"
#include "src/rubs/CoursManager.h"
#include "src/rubs/CoursMenu.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"
#include "src/tirvel/appManager/HistoryManager.h"
#include "src/tirvel/ui/ScrollTouchBase.h"
#include "src/ui/ButtonCoursMenu.h"
#include "tests/src/shell/AppFixture.h"

namespace rubs {
namespace {

using appdata::AppData;
using tirvel::display::makeRubPath;
using tirvel::display::RubPath;

class LessonMenusTest : public shell::testing::AppFixture {
  protected:
    void startLessons(const std::string& device) {
        CoursManager::resetHandOver();
        start(device);
        // The lesson pack is taken as present, so no download prompt covers the menus.
        AppData::isCoursDbLoaded = true;
    }
    void TearDown() override {
        CoursManager::resetHandOver();
        AppFixture::TearDown();
    }
    void go(const RubPath& path) {
        auto moved = nav().goRub(std::make_shared<RubPath>(path));
        ASSERT_TRUE(moved) << moved.error().describe();
        wait();
    }
    void back() {
        app->header()->dispatchEvent(platform::Event(shell::Header::BACK_REQUEST));
        wait();
    }
    std::shared_ptr<CoursMenu> menuShown() {
        auto root = std::dynamic_pointer_cast<tirvel::display::RubManager>(
            app->mainRubManager()->getCurrentInternalRub());
        return root ? std::dynamic_pointer_cast<CoursMenu>(root->getCurrentInternalRub()) : nullptr;
    }
    platform::Point centre(const platform::DisplayObject& row) {
        auto box = row.getBounds(&h->stage());
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    void tapRow(size_t index) {
        auto menu = menuShown();
        ASSERT_TRUE(menu);
        ASSERT_LT(index, menu->rows().size());
        const platform::Point at = centre(*menu->rows()[index]);
        h->tap(at.x, at.y);
        wait();
    }
    std::string path() { return AppData::currentRubId.debugString(); }
    static std::string pathOf(std::vector<platform::Value> ids) {
        return platform::Value::array(ids).debugString();
    }
    std::string title() { return app->header()->title()->text(); }
    std::string backLabel() {
        return app->header()->backButton()->visible() ? app->header()->backLabel()->text() : "-";
    }
    static std::vector<std::string> rowsOf(const CoursMenu& menu) {
        std::vector<std::string> rows;
        for (const auto& row : menu.rows()) {
            rows.push_back(row->type + " " + row->id + " " + row->tfName()->text());
        }
        return rows;
    }
};

TEST_F(LessonMenusTest, MenusListTheirRowsInOrderFromTheTop) {
    startLessons("iphone8");
    go({4, 0});
    auto summary = menuShown();
    ASSERT_TRUE(summary);
    EXPECT_EQ(rowsOf(*summary), (std::vector<std::string>{"menu 1 La signalisation", "menu 2 Les priorités",
                                                          "menu 3 La vitesse et les distances"}));
    go({"4", "1.1"});
    auto sub = menuShown();
    ASSERT_TRUE(sub);
    EXPECT_EQ(rowsOf(*sub), (std::vector<std::string>{"page 12,13 Les feux de circulation",
                                                      "page 14 Les gestes des agents"}));
    // Rows stack without gaps; the summary's are taller, and every row is as wide as the screen.
    for (const auto* menu : {summary.get(), sub.get()}) {
        double y = 0;
        for (const auto& row : menu->rows()) {
            EXPECT_DOUBLE_EQ(row->y(), y);
            EXPECT_NEAR(row->fd()->width(), AppData::appW, 0.5);
            EXPECT_NEAR(row->fleche()->x(), AppData::appW - CoursMenu::kArrowMargin * AppData::ratio, 0.5);
            y += row->height();
        }
    }
    EXPECT_NEAR(summary->rows()[0]->fd()->height(), CoursMenu::kSummaryRowHeight * AppData::ratio, 0.5);
    EXPECT_LT(sub->rows()[0]->fd()->height(), summary->rows()[0]->fd()->height());
    EXPECT_EQ(sub->rows()[0]->tfName()->getTextFormat().font, AppData::defaultBoldFont);
}

// The long chapter is taller than the screen below the header and scrolls; the summary fits and
// does not. A release after a drag opens nothing.
TEST_F(LessonMenusTest, OnlyAMenuTallerThanTheScreenBelowTheHeaderScrolls) {
    startLessons("iphone8");
    go({4, 0});
    auto summary = menuShown();
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->scrolls());
    go({4, 1});
    auto chapter = menuShown();
    ASSERT_TRUE(chapter);
    const double visible = AppData::appH - app->header()->currentHeigth;
    EXPECT_GT(chapter->list()->height(), visible);
    EXPECT_TRUE(chapter->scrolls());
    const platform::Point at = centre(*chapter->rows()[5]);
    h->drag(at.x, at.y, at.x, at.y - 200, 300);
    wait();
    EXPECT_EQ(path(), pathOf({4, 1}));
    EXPECT_LT(chapter->list()->y(), 0);
    // The list comes to rest with its last row above the bottom of the screen, never beyond.
    EXPECT_GE(chapter->list()->y(), visible - chapter->list()->height() - 0.5);
}

TEST_F(LessonMenusTest, AHandsetWalkForcesRowTitlesAndMarksTheRowLeftOnTheWayBack) {
    startLessons("iphone8");
    go({4, 0});
    EXPECT_EQ(title(), "Sommaire");
    EXPECT_EQ(backLabel(), "Retour");
    // The row's text differs from the chapter's own title: the tap shows the row's.
    tapRow(2);
    EXPECT_EQ(path(), pathOf({"4", "3"}));
    EXPECT_EQ(title(), "La vitesse et les distances");
    EXPECT_EQ(backLabel(), "Retour");
    tapRow(0);
    EXPECT_EQ(path(), pathOf({"10"}));
    EXPECT_EQ(CoursManager::idPageSelected, (std::vector<std::string>{"23", "24"}));
    EXPECT_EQ(CoursManager::_currentRubId, "23,24");
    EXPECT_EQ(title(), "Les limitations de vitesse");
    EXPECT_EQ(backLabel(), "Retour");
    // Back: the chapter's own title, the page group's row marked.
    back();
    EXPECT_EQ(path(), pathOf({"4", "3"}));
    EXPECT_EQ(title(), "Vitesse et distances");
    auto chapter = menuShown();
    ASSERT_TRUE(chapter);
    EXPECT_DOUBLE_EQ(chapter->rows()[0]->fd()->alpha(), CoursMenu::kMarkedAlpha);
    EXPECT_DOUBLE_EQ(chapter->rows()[1]->fd()->alpha(), 1);
    back();
    EXPECT_EQ(title(), "Sommaire");
    auto summary = menuShown();
    ASSERT_TRUE(summary);
    EXPECT_DOUBLE_EQ(summary->rows()[2]->fd()->alpha(), CoursMenu::kMarkedAlpha);
    // Forward again into the chapter: nothing there matches the summary, so nothing is marked.
    tapRow(2);
    EXPECT_DOUBLE_EQ(menuShown()->rows()[0]->fd()->alpha(), 1);
    EXPECT_EQ(*app->history()->getBack(true), (RubPath{"4", "0"}));
}

TEST_F(LessonMenusTest, PathsResolveLooselyAndPageIdsAsText) {
    startLessons("iphone8");
    go({4, 0});
    EXPECT_EQ(menuShown()->rows().size(), 3u);
    go({"4", "1.1"});
    EXPECT_EQ(title(), "Feux et agents");
    go({4, 1.1});
    EXPECT_EQ(title(), "Feux et agents");
    // "10" and "10b" are two pages.
    go({"10", "10b"});
    EXPECT_EQ(title(), "Distance et longueur");
    go({"10", 10});
    EXPECT_EQ(title(), "Les panonceaux");
    EXPECT_EQ(CoursManager::splitGroup("10,10b"), (std::vector<std::string>{"10", "10b"}));
    EXPECT_EQ(CoursManager::splitGroup("14"), (std::vector<std::string>{"14"}));
}

TEST_F(LessonMenusTest, APressDarkensTheRowUntilTheFingerMoves) {
    startLessons("iphone8");
    go({4, 2});
    auto menu = menuShown();
    ASSERT_TRUE(menu);
    const auto& row = menu->rows()[0];
    const platform::Point at = centre(*row);
    h->press(at.x, at.y);
    EXPECT_TRUE(row->pressed());
    EXPECT_DOUBLE_EQ(row->fd()->colorTransform().redOffset, ui::ButtonCoursMenu::kPressedOffset);
    EXPECT_DOUBLE_EQ(row->fleche()->colorTransform().blueOffset, ui::ButtonCoursMenu::kPressedOffset);
    // The list fits: moving onto the next row clears the look, and the release opens that row.
    const platform::Point next = centre(*menu->rows()[1]);
    h->move(next.x, next.y);
    EXPECT_FALSE(row->pressed());
    EXPECT_DOUBLE_EQ(row->fd()->colorTransform().redOffset, 0);
    h->release(next.x, next.y);
    wait();
    EXPECT_EQ(CoursManager::idPageSelected, (std::vector<std::string>{"19"}));
}

class SideMenuTest : public LessonMenusTest {
  protected:
    shell::MenuLeft& side() { return *app->menuLeft(); }
    void pick(int index) {
        side().setItem(index);
        wait();
    }
};

TEST_F(SideMenuTest, TheTabletListsTheMenusInTheSideMenu) {
    startLessons("ipad");
    go({4, 0});
    EXPECT_FALSE(menuShown()) << "the tablet's lessons root shows no menu screen";
    EXPECT_EQ(side().rowCount(), 3);
    EXPECT_EQ(side().idMenu, "Sommaire");
    EXPECT_EQ(side().parent(), app.get());
    EXPECT_NEAR(side().width(), lessons::GestCoursMenu::kMenuWidth * AppData::ratio, 1);
    EXPECT_EQ(title(), "Sommaire");
    // A menu pick is recorded and titled by the menu.
    pick(0);
    EXPECT_EQ(path(), pathOf({"4", "1"}));
    EXPECT_EQ(title(), "La signalisation");
    EXPECT_EQ(side().rowCount(), 10);
    // A page-group pick: announced first, the title kept, the back label "Retour", no history.
    std::vector<std::string> heard;
    AppData::gestCoursMenuRef->addEventListener(lessons::GestCoursMenu::ON_GO_PAGE,
                                                [&](platform::Event& e) { heard.push_back(e.type()); });
    AppData::gestCoursMenuRef->addEventListener(tirvel::appManager::RubManagerEvent::MAIN_GORUB,
                                                [&](platform::Event& e) { heard.push_back(e.type()); });
    pick(0);
    EXPECT_EQ(heard, (std::vector<std::string>{lessons::GestCoursMenu::ON_GO_PAGE,
                                               tirvel::appManager::RubManagerEvent::MAIN_GORUB}));
    EXPECT_EQ(path(), pathOf({"10"}));
    EXPECT_EQ(CoursManager::idPageSelected, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(title(), "La signalisation");
    EXPECT_EQ(backLabel(), "Retour");
    EXPECT_EQ(*app->history()->returnCurrent(), (RubPath{"4", "1"}));
    // In portrait the pick hides the side menu.
    EXPECT_NE(side().parent(), app.get());
}

TEST_F(SideMenuTest, BackToTheSummaryColoursTheChapterLeft) {
    startLessons("ipad");
    go({4, 0});
    pick(1);
    EXPECT_EQ(path(), pathOf({"4", "2"}));
    pick(2);
    EXPECT_EQ(path(), pathOf({"4", "2.1"}));
    EXPECT_EQ(title(), "Les cas particuliers");
    back();
    EXPECT_EQ(path(), pathOf({"4", "2"}));
    EXPECT_EQ(side().idMenu, "Les priorités");
    back();
    EXPECT_EQ(side().idMenu, "Sommaire");
    auto label = side().row(1)->child<platform::TextField>("tf");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getTextFormat().color, shell::MenuLeft::kMarkedColor);
    EXPECT_NE(side().row(0)->child<platform::TextField>("tf")->getTextFormat().color,
              shell::MenuLeft::kMarkedColor);
}

}  // namespace
}  // namespace rubs
