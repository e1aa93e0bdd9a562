#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Snapshot.h"
#include "platform/storage/Path.h"
#include "src/lessons/GestCoursMenu.h"
#include "src/lessons/PopPlayer.h"
#include "src/rubs/CoursContenu.h"
#include "src/rubs/CoursManager.h"
#include "src/rubs/CoursPage.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/ui/ScrollTouchBase.h"
#include "tests/src/shell/AppFixture.h"

namespace rubs {
namespace {

using appdata::AppData;
using tirvel::display::RubPath;

class LessonPagesTest : public shell::testing::AppFixture {
  protected:
    void startPages(const std::string& device) {
        CoursManager::resetHandOver();
        // An application of an earlier start goes before the loop its timers run on.
        if (h) {
            h->stage().removeChildren();
        }
        launcher.reset();
        app.reset();
        start(device);
        // The built lesson pack in the pack folder, as the download leaves it.
        std::filesystem::copy_file(platform::Path::join(ROADCODE_CONTENT_DIR, "packs/scours.cdb"),
                                   platform::Path::join(AppData::fileDirectory, "scours.cdb"),
                                   std::filesystem::copy_options::overwrite_existing);
        AppData::isCoursDbLoaded = true;
    }
    void TearDown() override {
        CoursManager::resetHandOver();
        AppFixture::TearDown();
    }
    // Shows a page group: a move to the pages screen, or, when it shows already, the side-menu
    // driver's restart of the pages.
    void openGroup(std::vector<std::string> group) {
        CoursManager::idPageSelected = std::move(group);
        if (contenu() && contenu()->stage()) {
            AppData::gestCoursMenuRef->dispatchEvent(platform::Event(lessons::GestCoursMenu::ON_GO_PAGE));
        } else {
            auto moved = nav().goRub(std::make_shared<RubPath>(RubPath{"10"}));
            ASSERT_TRUE(moved) << moved.error().describe();
        }
        wait();
        ASSERT_TRUE(h->settle());
        h->advance(50);
    }
    std::shared_ptr<CoursContenu> contenu() {
        return std::dynamic_pointer_cast<CoursContenu>(app->mainRubManager()->getCurrentInternalRub());
    }
    std::shared_ptr<CoursPage> page() {
        auto screen = contenu();
        return screen ? std::dynamic_pointer_cast<CoursPage>(screen->getCurrentInternalRub()) : nullptr;
    }
    platform::DisplayObjectContainer& button(const char* name) {
        return *AppData::footerCoursRef->child<platform::DisplayObjectContainer>(name);
    }
    void tapButton(const char* name) {
        auto box = button(name).getBounds(&h->stage());
        h->tap(box.x + box.width / 2, box.y + box.height / 2);
        wait();
    }
};

// Where each frame of the six layouts goes, in cells of the grid: column, row, columns, rows.
struct Cell {
    int column, row, columns, rows;
};

TEST_F(LessonPagesTest, TheSixLayoutsPlaceTheirFramesOnTheGrid) {
    struct Case {
        const char* page;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {"1", {{0, 0, 2, 1}, {0, 1, 2, 1}}},                               // two full-width rows
        {"4", {{0, 0, 1, 2}, {1, 0, 1, 2}}},                               // two double-height columns
        {"9", {{0, 0, 2, 2}}},                                             // one whole-page frame
        {"7", {{0, 0, 2, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}},                 // a row above two cells
        {"14", {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 2, 1}}},                // two cells above a row
        {"11", {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}},  // four cells
    };
    for (const char* device : {"iphone8", "ipad"}) {
        startPages(device);
        for (const Case& c : cases) {
            openGroup({c.page});
            auto shown = page();
            ASSERT_TRUE(shown) << device << " page " << c.page;
            const double m = shown->marge(), cw = shown->caseWidth(), ch = shown->caseHeight();
            const double r = AppData::ratio;
            EXPECT_DOUBLE_EQ(m, (AppData::isTabletLayout ? 8 : 2) * r);
            EXPECT_DOUBLE_EQ(cw, ((AppData::isTabletLayout ? 640 : 320) * r - 3 * m) / 2);
            if (AppData::isTabletLayout) {
                EXPECT_DOUBLE_EQ(ch, (900 * r - 3 * m) / 2);
            } else {
                EXPECT_DOUBLE_EQ(ch, (AppData::appH - app->header()->currentHeigth -
                                      AppData::footerCoursRef->height() - 3 * m) /
                                         2);
            }
            EXPECT_DOUBLE_EQ(shown->marge0(), (AppData::appW - (2 * cw + 3 * m)) / 2);
            ASSERT_EQ(shown->frames().size(), c.cells.size()) << device << " page " << c.page;
            for (size_t i = 0; i < c.cells.size(); ++i) {
                const Cell& cell = c.cells[i];
                const auto& frame = shown->frames()[i];
                const std::string where =
                    std::string(device) + " page " + c.page + " frame " + std::to_string(i);
                EXPECT_DOUBLE_EQ(frame.x, shown->marge0() + m + cell.column * (cw + m)) << where;
                EXPECT_DOUBLE_EQ(frame.y, m + cell.row * (ch + m)) << where;
                EXPECT_DOUBLE_EQ(frame.width, cell.columns * cw + (cell.columns - 1) * m) << where;
                EXPECT_DOUBLE_EQ(frame.height, cell.rows * ch + (cell.rows - 1) * m) << where;
            }
        }
    }
}

TEST_F(LessonPagesTest, PrevAndNextPageThroughAGroupAndStopAtItsEnds) {
    startPages("iphone8");
    openGroup({"17", "18", "21"});
    auto pages = contenu();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->position(), 0);
    EXPECT_FALSE(button("btPrev").visible());
    EXPECT_TRUE(button("btNext").visible());
    auto first = page();
    const RubPath current = *app->history()->returnCurrent();
    tapButton("btNext");
    EXPECT_EQ(pages->position(), 1);
    EXPECT_TRUE(button("btPrev").visible());
    EXPECT_TRUE(button("btNext").visible());
    tapButton("btNext");
    EXPECT_EQ(pages->position(), 2);
    EXPECT_FALSE(button("btNext").visible());
    EXPECT_NE(page(), first);
    // Paging leaves the history and the header alone.
    EXPECT_EQ(*app->history()->returnCurrent(), current);
    tapButton("btPrev");
    tapButton("btPrev");
    EXPECT_EQ(pages->position(), 0);
    EXPECT_EQ(page(), first);
    EXPECT_FALSE(button("btPrev").visible());
    // A group of one page shows neither button.
    openGroup({"19"});
    EXPECT_FALSE(button("btPrev").visible());
    EXPECT_FALSE(button("btNext").visible());
}

TEST_F(LessonPagesTest, OnlyATextTallerThanItsBandScrollsAndItsZoneIsTheBand) {
    startPages("iphone8");
    openGroup({"7"});
    const auto& tall = page()->frames()[1];
    ASSERT_TRUE(tall.text);
    ASSERT_TRUE(tall.scroller);
    const double band = tall.height - tall.text->y();
    EXPECT_GT(tall.text->height(), band);
    EXPECT_TRUE(tall.view->scrollRect());
    // A drag inside the band moves the text, and it comes to rest inside its bounds.
    const double x = tall.x + tall.width / 2;
    const double top = tall.y + app->header()->currentHeigth + tall.text->y();
    const double restY = tall.text->y();
    h->drag(x, top + band - 20, x, top + 20, 300);
    wait();
    EXPECT_LT(tall.text->y(), restY);
    EXPECT_GE(tall.text->y(), restY - (tall.text->height() - band) - 0.5);
    // A text that fits has no scroller and no clipping.
    openGroup({"1"});
    const auto& fits = page()->frames()[1];
    ASSERT_TRUE(fits.text);
    EXPECT_FALSE(fits.scroller);
    EXPECT_FALSE(fits.view->scrollRect());
}

TEST_F(LessonPagesTest, AFrameTapHandsItsMediumToThePlayer) {
    startPages("iphone8");
    struct Case {
        std::vector<std::string> group;
        size_t frame;
        const char* type;
        const char* link;
        const char* picture;
    };
    const std::vector<Case> cases = {
        {{"1"}, 0, "son", "page1\\formes.mp3", "page1\\formes.jpg"},
        {{"22"}, 0, "son", "page22\\vehicules-prioritaires.mp3", ""},
        {{"3"}, 0, "img", "page3\\emplacement.jpg", nullptr},
        {{"10", "10b"}, 0, "son", "page10\\panonceaux.mp3", "page10\\panonceaux.jpg"},
    };
    for (const Case& c : cases) {
        CoursManager::currentMediaImgRef.reset();
        openGroup(c.group);
        const auto& frame = page()->frames()[c.frame];
        EXPECT_EQ(frame.mode, c.type);
        auto fd = frame.view->getChildByName("fd");
        auto box = fd->getBounds(&h->stage());
        h->tap(box.x + box.width / 2, box.y + box.height - 4);
        wait();
        EXPECT_EQ(CoursManager::currentMediaType, c.type) << c.link;
        EXPECT_EQ(CoursManager::currentMediaLink, c.link);
        if (c.picture) {
            EXPECT_EQ(CoursManager::currentMediaImgRef, c.picture) << c.link;
        } else {
            EXPECT_FALSE(CoursManager::currentMediaImgRef) << "an img tap leaves the picture alone";
        }
        AppData::popupPlayer->close();
        wait();
    }
    // A text frame takes no tap.
    openGroup({"1"});
    CoursManager::currentMediaLink.reset();
    const auto& text = page()->frames()[1];
    auto box = text.view->getBounds(&h->stage());
    h->tap(box.x + box.width / 2, box.y + box.height / 2);
    wait();
    EXPECT_FALSE(CoursManager::currentMediaLink);
}

TEST_F(LessonPagesTest, ThumbnailsComeFromThePackAtHalfSizeOnAHandset) {
    startPages("iphone8");
    openGroup({"1"});
    const auto& frame = page()->frames()[0];
    ASSERT_TRUE(frame.thumbnail);
    auto holder = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(frame.thumbnail);
    ASSERT_TRUE(holder);
    auto loader = holder->getChildAt(0);
    auto overlay = holder->getChildByName("bmpSurIm");
    ASSERT_TRUE(loader && overlay);
    // formes-mini.jpg is 600 x 258 pixels.
    EXPECT_NEAR(loader->width(), 600 * AppData::ratio / 2, 0.5);
    EXPECT_NEAR(overlay->height(), loader->height(), 0.5);
    EXPECT_NEAR(loader->x(), (frame.width - loader->width()) / 2, 0.5);
    // The thumbnail taller than its frame is cut 2 px above the frame's bottom.
    openGroup({"16"});
    const auto& tall = page()->frames()[0];
    ASSERT_TRUE(tall.thumbnail);
    ASSERT_TRUE(tall.thumbnail->scrollRect());
    EXPECT_DOUBLE_EQ(tall.thumbnail->scrollRect()->height, tall.height - 2);
}

TEST_F(LessonPagesTest, SnapshotsOfTheSixLayoutsOnAHandset) {
    startPages("iphone8");
    // One page of each layout, with its thumbnails decoded.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "page-rows-handset.png"},       {"4", "page-columns-handset.png"},
        {"9", "page-whole-handset.png"},      {"7", "page-row-cells-handset.png"},
        {"14", "page-cells-row-handset.png"}, {"11", "page-four-handset.png"},
    };
    for (const auto& [id, file] : cases) {
        openGroup({id});
        ASSERT_TRUE(h->settle());
        h->advance(50);
        auto result =
            platform::Snapshot::compareStage(h->stage(), std::string(ROADCODE_TEST_DATA) + "/" + file);
        EXPECT_TRUE(result.ok) << file << ": " << result.message;
    }
}

}  // namespace
}  // namespace rubs
