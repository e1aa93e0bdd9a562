#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/Snapshot.h"
#include "platform/testing/EventRecorder.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/data/DataFixe.h"
#include "src/rubs/Panneaux.h"
#include "tests/src/rubs/PanneauxFixture.h"

namespace rubs {
namespace {

using appdata::AppData;

// The grid's columns for a width, as the catalogue lays them out.
TEST(PanneauxGrid, PlacesTheColumnsOfBothLayouts) {
    struct Case {
        double width, ratio;
        bool tablet;
        double cell;
        std::vector<double> columns;
    };
    const Case cases[] = {
        {640, 2, false, 160, {24, 240, 456}},
        {750, 2, false, 160, {24, 204, 384, 564}},
        {768, 1, true, 114, {39, 173, 307, 441, 575}},
        {1024, 1, true, 114, {33, 167, 301, 435, 569, 703, 837}},
        // Room for one column on a handset: it stands in the middle.
        {320, 2, false, 160, {80}},
        {100, 2, false, 160, {-30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const Panneaux::Grid grid = Panneaux::gridFor(c.width, c.ratio, c.tablet);
        ASSERT_EQ(grid.columns, static_cast<int>(c.columns.size()));
        for (size_t i = 0; i < c.columns.size(); ++i) {
            EXPECT_EQ(grid.place(static_cast<int>(i), c.cell, c.cell).x, c.columns[i]);
        }
        // The next row starts again at the first column, one cell and one row gap lower.
        const platform::Point below = grid.place(grid.columns, c.cell, c.cell);
        EXPECT_EQ(below.x, c.columns[0]);
        EXPECT_EQ(below.y, grid.baseY + c.cell + grid.rowGap);
    }
}

TEST(PanneauxGrid, TwentyEightSignsInThreeColumnsFillTenRows) {
    const Panneaux::Grid grid = Panneaux::gridFor(640, 2, false);
    const platform::Point last = grid.place(27, 160, 160);
    EXPECT_EQ(last.x, 24);
    EXPECT_EQ(last.y, 30 + 9 * (160 + 30));
}

class PanneauxTest : public testing::PanneauxFixture {
  protected:
    void openCatalogue(const std::string& device = "iphone8") {
        startOn(device);
        go({5});
        ASSERT_TRUE(catalogue());
    }
    platform::TextField& catName() { return catNameOf(*catalogue()); }
    static platform::TextField& catNameOf(const Panneaux& screen) {
        return *screen.nameBar()->child<platform::TextField>("tfCatName");
    }
};

TEST_F(PanneauxTest, FirstShowsTheHintUnderTheStripOfCategories) {
    writeCategory(1, signs(3));
    openCatalogue();
    auto screen = catalogue();
    const double r = AppData::ratio;
    ASSERT_EQ(screen->icons().size(), data::DataFixe::mainPanneauxXML().root().children("cat").size());
    for (size_t i = 0; i < screen->icons().size(); ++i) {
        const auto& icon = screen->icons()[i];
        EXPECT_DOUBLE_EQ(icon.cell->x(), i * 78 * r);
        EXPECT_DOUBLE_EQ(icon.cell->scaleX(), 0.66 * r);
        EXPECT_FALSE(icon.idCat.empty());
        EXPECT_FALSE(icon.titreCat.empty());
    }
    EXPECT_EQ(screen->hint()->parent(), screen->grid().get());
    EXPECT_EQ(screen->nameBar()->parent(), nullptr);
    // The hint's wording wraps onto two lines, both shown.
    auto& hintTf = *screen->hint()->child<platform::TextField>("tf");
    EXPECT_EQ(hintTf.numLines(), 2);
    EXPECT_GE(hintTf.height(), hintTf.textHeight());
    // A release on the hint opens nothing.
    tapOn(*screen->hint());
    wait();
    EXPECT_EQ(catalogue(), screen);
}

TEST_F(PanneauxTest, ACategoryFillsTheGridUnderItsTitle) {
    writeCategory(1, signs(7));
    openCatalogue();
    chooseCategory(0);
    auto screen = catalogue();
    const double r = AppData::ratio;
    EXPECT_EQ(screen->hint()->parent(), nullptr);
    EXPECT_EQ(catName().text(), screen->icons()[0].titreCat);
    ASSERT_EQ(screen->cells().size(), 7u);
    ASSERT_EQ(AppData::currentPanneauxCat.panneaux.size(), 7u);
    EXPECT_EQ(AppData::currentPanneauxCat.panneaux[6].attribute("url"), "a07__swf");
    // 750 px at ratio 2: four columns of 160 px cells.
    const Panneaux::Grid grid = Panneaux::gridFor(750, r, false);
    for (size_t i = 0; i < 7; ++i) {
        const auto& cell = *screen->cells()[i];
        const platform::Point at = grid.place(static_cast<int>(i), cell.width(), cell.height());
        EXPECT_DOUBLE_EQ(cell.x(), at.x) << i;
        EXPECT_DOUBLE_EQ(cell.y(), at.y) << i;
        EXPECT_DOUBLE_EQ(cell.scaleX(), 0.8 * r);
    }
    EXPECT_DOUBLE_EQ(screen->cells()[3]->x(), 564);
    // The grid starts right under the bar, which holds its title with a margin above and under.
    auto& tf = catName();
    auto fd = screen->nameBar()->getChildByName("fd");
    EXPECT_DOUBLE_EQ(fd->height(), tf.height() + 2 * tf.y());
    // (the scroller keeps the grid on whole pixels)
    EXPECT_NEAR(screen->grid()->y(), screen->nameBar()->y() + screen->nameBar()->height(), 0.5);

    // A release on the strip between two icons reads nothing and leaves the grid in place.
    writeCategory(1, signs(2));
    const platform::Rectangle first = screen->icons()[0].cell->getBounds(&h->stage());
    const platform::Rectangle second = screen->icons()[1].cell->getBounds(&h->stage());
    const double gridY = screen->grid()->y();
    h->tap((first.right() + second.x) / 2, first.y + first.height / 2);
    land();
    EXPECT_EQ(screen->cells().size(), 7u);
    EXPECT_DOUBLE_EQ(screen->grid()->y(), gridY);
}

// The longest shipped title, on a handset 320 units wide.
TEST_F(PanneauxTest, ATitleThatWrapsGrowsTheBarAndTheGridFollows) {
    for (int id = 1; id <= 15; ++id) {
        writeCategory(id, signs(2));
    }
    openCatalogue("android-small");
    auto screen = catalogue();
    size_t longest = 0;
    for (size_t i = 0; i < screen->icons().size(); ++i) {
        if (screen->icons()[i].titreCat.size() > screen->icons()[longest].titreCat.size()) {
            longest = i;
        }
    }
    chooseCategory(longest == 0 ? 1 : 0);
    ASSERT_EQ(catName().numLines(), 1);
    const double oneLine = screen->nameBar()->height();
    chooseCategory(longest);
    ASSERT_EQ(catName().text(), screen->icons()[longest].titreCat);
    ASSERT_EQ(catName().numLines(), 2) << catName().text();
    EXPECT_NEAR(screen->nameBar()->height(), oneLine + catName().getLineMetrics(1).height, 1);
    // (the scroller keeps the grid on whole pixels)
    EXPECT_NEAR(screen->grid()->y(), screen->nameBar()->y() + screen->nameBar()->height(), 0.5);
    EXPECT_DOUBLE_EQ(screen->cells()[0]->y(), Panneaux::gridFor(AppData::appW, AppData::ratio, false).baseY);
}

TEST_F(PanneauxTest, ATapOnTheFifthSignOpensItsDetail) {
    auto list = signs(7);
    list[4].nom = "Virage à gauche";
    writeCategory(1, list);
    openCatalogue();
    chooseCategory(0);
    tapOn(*catalogue()->cells()[4]);
    wait();
    EXPECT_EQ(AppData::currentPanneauxId, 4);
    ASSERT_TRUE(detail());
    EXPECT_EQ(detail()->currentId(), 4);
    EXPECT_EQ(detail()->titre()->text(), "Virage à gauche");
}

// Only the read asked for last lands: a tap on another icon, a sign opened or the screen left
// drops the reads in flight; a file that cannot be read or parsed leaves the category shown.
TEST_F(PanneauxTest, OnlyTheReadAskedForLastChangesTheCategoryShown) {
    enum class Then { OtherIcon, Leave, Malformed, Missing };
    struct Case {
        const char* name;
        Then then;
    };
    for (const Case c : {Case{"another icon tapped before the read lands", Then::OtherIcon},
                         Case{"the catalogue left before the read lands", Then::Leave},
                         Case{"a file that is not well-formed", Then::Malformed},
                         Case{"a file that is missing", Then::Missing}}) {
        SCOPED_TRACE(c.name);
        writeCategory(1, signs(3));
        writeCategory(2, signs(5));
        writeFile(3, "<panneaux><panneau url=\"a01__swf\"><nom>Coupé");
        openCatalogue();
        chooseCategory(0);
        auto screen = catalogue();
        const std::string shownTitle = catName().text();
        const auto shownList = AppData::currentPanneauxCat.document;
        switch (c.then) {
            case Then::OtherIcon:
                tapOn(*screen->icons()[2].cell);
                tapOn(*screen->icons()[1].cell);
                land();
                EXPECT_EQ(catName().text(), screen->icons()[1].titreCat);
                EXPECT_EQ(screen->cells().size(), 5u);
                EXPECT_EQ(AppData::currentPanneauxCat.panneaux.size(), 5u);
                continue;
            case Then::Leave:
                tapOn(*screen->icons()[1].cell);
                go({2});
                land();
                break;
            case Then::Malformed: {
                platform::testing::TraceCapture traces;
                chooseCategory(2);
                EXPECT_TRUE(traces.contains("its file is not well-formed"));
                break;
            }
            case Then::Missing:
                chooseCategory(3);
                break;
        }
        EXPECT_EQ(catNameOf(*screen).text(), shownTitle);
        EXPECT_EQ(screen->cells().size(), 3u);
        EXPECT_EQ(screen->grid()->numChildren(), 3);
        EXPECT_EQ(AppData::currentPanneauxCat.document, shownList);
    }
}

TEST_F(PanneauxTest, ASignOpenedBeforeAReadLandsKeepsItsList) {
    writeCategory(1, signs(3));
    writeCategory(2, signs(6));
    openCatalogue();
    chooseCategory(0);
    auto screen = catalogue();
    const auto list = AppData::currentPanneauxCat.document;
    tapOn(*screen->icons()[1].cell);
    tapOn(*screen->cells()[2]);
    land();
    wait();
    ASSERT_TRUE(detail());
    EXPECT_EQ(AppData::currentPanneauxCat.document, list);
    EXPECT_EQ(detail()->currentId(), 2);
    // The last sign of its own category: nothing to the right.
    EXPECT_FALSE(detail()->nextPanneau());
}

TEST_F(PanneauxTest, ComingBackShowsTheSameCategoryScrolledAsItWas) {
    writeCategory(1, signs(28));
    openCatalogue();
    chooseCategory(0);
    auto screen = catalogue();
    h->drag(375, 1100, 375, 500, 600);
    wait();
    // The release that ends the drag opens nothing.
    ASSERT_EQ(catalogue(), screen);
    const double scrolled = screen->grid()->y();
    ASSERT_LT(scrolled, screen->nameBar()->y());
    tapOn(*screen->cells()[20]);
    wait();
    ASSERT_TRUE(detail());
    nav().goBack();
    wait();
    EXPECT_EQ(catalogue(), screen);
    EXPECT_EQ(screen->cells().size(), 28u);
    EXPECT_DOUBLE_EQ(screen->grid()->y(), scrolled);
}

// Tablet: a turn lays the grid out again for the new width.
TEST_F(PanneauxTest, ATabletTurnLaysTheGridOutAgain) {
    writeCategory(1, signs(12));
    openCatalogue("ipad");
    chooseCategory(0);
    auto screen = catalogue();
    const double r = AppData::ratio;
    auto columns = [&] {
        int n = 0;
        for (const auto& cell : screen->cells()) {
            n += cell->y() == screen->cells()[0]->y();
        }
        return n;
    };
    const int before = columns();
    EXPECT_EQ(before, Panneaux::gridFor(AppData::appW, r, true).columns);
    ASSERT_TRUE(h->rotate(platform::StageOrientation::RotatedLeft));
    wait();
    EXPECT_EQ(columns(), Panneaux::gridFor(AppData::appW, r, true).columns);
    EXPECT_GT(columns(), before);
    const Panneaux::Grid grid = Panneaux::gridFor(AppData::appW, r, true);
    // Placed by the cell symbol's 95 units at 1.2 × ratio, whatever their pictures cover.
    for (size_t i = 0; i < screen->cells().size(); ++i) {
        const platform::Point at = grid.place(static_cast<int>(i), 114 * r, 114 * r);
        EXPECT_DOUBLE_EQ(screen->cells()[i]->x(), at.x) << i;
        EXPECT_DOUBLE_EQ(screen->cells()[i]->y(), at.y) << i;
    }
}

// The catalogue on the danger signs and the detail screen of one of them, in both layouts and,
// on a handset, in landscape.
TEST_F(PanneauxTest, Snapshots) {
    struct Case {
        const char* device;
        int sign;  // below 0: the catalogue
        bool landscape;
        const char* file;
    };
    const Case cases[] = {{"iphone8", -1, false, "signs-catalogue-handset.png"},
                          {"ipad", -1, false, "signs-catalogue-tablet.png"},
                          {"iphone8", 13, false, "signs-detail-handset.png"},
                          {"ipad", 13, false, "signs-detail-tablet.png"},
                          {"iphone8", 9, true, "signs-detail-landscape.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        useShippedCategory(1);
        openCatalogue(c.device);
        chooseCategory(0);
        if (c.sign >= 0) {
            tapOn(*catalogue()->cells()[static_cast<size_t>(c.sign)]);
            wait();
            land();
            ASSERT_TRUE(detail());
        }
        if (c.landscape) {
            ASSERT_TRUE(h->rotate(platform::StageOrientation::RotatedLeft));
            wait(500);
        }
        auto result =
            platform::Snapshot::compareStage(h->stage(), std::string(ROADCODE_TEST_DATA) + "/" + c.file);
        EXPECT_TRUE(result.ok) << c.file << ": " << result.message;
    }
}

}  // namespace
}  // namespace rubs
