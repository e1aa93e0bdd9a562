#include <gtest/gtest.h>

#include <functional>

#include "AppFixture.h"
#include "platform/text/TextField.h"
#include "src/lessons/GestCoursMenu.h"
#include "src/shell/Footer.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/PopHelp.h"
#include "src/tirvel/appManager/HistoryManager.h"
#include "src/tirvel/appManager/RubManagerEvent.h"
#include "src/tirvel/display/RubManager.h"

namespace shell {
namespace {

using appdata::AppData;
using shell::testing::AppFixture;
using tirvel::display::makeRubPath;
using tirvel::display::RubNode;
using tirvel::display::RubPath;

class NavigationTest : public AppFixture {
  protected:
    // The screens shown along a tree from its container, one a level.
    static int depthShown(const tirvel::display::IRubPtr& root, size_t levels) {
        tirvel::display::IRubPtr at = root;
        int depth = 0;
        for (size_t i = 0; i < levels; ++i) {
            at = at ? at->getCurrentInternalRub() : nullptr;
            if (!at || !at->sprite()->stage()) {
                return depth;
            }
            ++depth;
        }
        return depth;
    }
    // Every path of a tree list, parents first.
    static void collect(const RubNode& list, const RubPath& above, std::vector<RubPath>& out) {
        for (const RubNode& rub : list.rubs()) {
            RubPath path = above;
            path.emplace_back(rub.attribute("id"));
            out.push_back(path);
            collect(rub, path, out);
        }
    }
    std::string title() { return app->header()->title()->text(); }
    std::string backLabel() {
        return app->header()->backButton()->visible() ? app->header()->backLabel()->text() : "-";
    }
    void go(const RubPath& path, bool noHisto = false) {
        auto moved = nav().goRub(std::make_shared<RubPath>(path), noHisto);
        ASSERT_TRUE(moved) << moved.error().describe();
        wait();
    }
};

TEST_F(NavigationTest, EveryPathOfBothMapsOpensAScreen) {
    for (const char* device : {"iphone8", "ipad"}) {
        start(device);
        std::vector<RubPath> paths;
        collect(app->screenMap().rubriques(), {}, paths);
        for (const RubPath& path : paths) {
            auto moved = nav().goRub(std::make_shared<RubPath>(path));
            ASSERT_TRUE(moved) << device << " " << tirvel::display::joinRubPath(path) << ": "
                               << moved.error().describe();
            wait(600);
            // The tablet's lesson menus show in the side menu: screen "4" shows no child.
            const bool sideMenu = std::string(device) == "ipad" && path.front().text() == "4";
            const size_t depth = sideMenu ? 1 : path.size();
            EXPECT_EQ(depthShown(app->mainRubManager(), depth), static_cast<int>(depth))
                << device << " " << tirvel::display::joinRubPath(path);
        }
        std::vector<RubPath> over;
        collect(app->screenMap().surrub(), {}, over);
        for (const RubPath& path : over) {
            auto shown = nav().showSurRub(std::make_shared<RubPath>(path));
            ASSERT_TRUE(shown) << device << " over-layer " << tirvel::display::joinRubPath(path);
            wait(600);
            EXPECT_EQ(depthShown(nav().surRub(), 1), 1)
                << device << " over-layer " << tirvel::display::joinRubPath(path);
        }
        TearDown();
    }
}

TEST_F(NavigationTest, TitlesAndBackLabelsAlongAWalk) {
    start("iphone8");
    struct Step {
        std::function<void()> move;
        const char* title;
        const char* back;  // "-": no back button
    };
    const Step steps[] = {
        {[] {}, "Morvani", "-"},
        {[&] {
             go({3, 0});
         },
         "Les Tests", "Retour"},
        {[&] {
             go({3, 1});
         },
         "Séries", "Les Tests"},
        {[&] {
             ASSERT_TRUE(nav().goBack());
             wait();
         },
         "Les Tests", "Retour"},
        {[&] {
             ASSERT_TRUE(nav().goBack());
             wait();
         },
         "Morvani", "-"},
        {[&] { go({5}); }, "Les panneaux", "Retour"},
        {[&] { go({9}); }, "Définition", "Retour"},
        // Without history: the back entry is still the one below the current entry.
        {[&] {
             go({"6", "1"}, true);
         },
         "Statistiques", "Retour"},
        {[&] {
             go({"4", "0"});
         },
         "Sommaire", "Définition"},
        {[&] {
             go({"10", "10b"}, true);
         },
         "Distance et longueur", "Définition"},
        // A path that names no screen: no title; the back entry [4, 0] has its own back label.
        {[&] { go({99}); }, "", "Retour"},
    };
    for (const Step& step : steps) {
        step.move();
        EXPECT_EQ(title(), step.title) << step.title;
        EXPECT_EQ(backLabel(), step.back) << step.title;
    }
}

TEST_F(NavigationTest, AForcedTitleLastsOneMove) {
    start("android-small");
    go({5});
    app->header()->forceTitle("Panneaux de danger", "Catégories");
    go({9});
    EXPECT_EQ(title(), "Panneaux de danger");
    EXPECT_EQ(backLabel(), "Catégories");
    app->header()->dispatchEvent(Header::BACK_REQUEST);
    wait();
    EXPECT_EQ(title(), "Les panneaux");
    EXPECT_EQ(backLabel(), "Retour");
}

TEST_F(NavigationTest, TheLessonFooterAndTheBackgroundFollowThePath) {
    start("iphone8");
    auto homeShown = [&] {
        auto shown = app->backgroundLayer()->getCurrentInternalRub();
        return shown && shown->sprite()->stage() &&
               !std::dynamic_pointer_cast<tirvel::display::RubManager>(shown)->getCurrentInternalRub() &&
               shown->sprite()->numChildren() > 0;
    };
    EXPECT_TRUE(homeShown());
    EXPECT_FALSE(app->footerCours()->visible());
    go({"10", "3"}, true);
    EXPECT_TRUE(app->footerCours()->visible());
    EXPECT_FALSE(homeShown());
    go({1});
    EXPECT_FALSE(app->footerCours()->visible());
    EXPECT_TRUE(homeShown());
    EXPECT_EQ(AppData::currentRubId.debugString(), platform::Value::array({1}).debugString());
}

// A screen that asks for another move while it is being shown: the inner move's reaction runs
// first and the outer one last, so everything ends on the outer path.
TEST_F(NavigationTest, ANestedMoveEndsOnTheOuterPath) {
    prepare("iphone8");
    bool asked = false;
    tirvel::display::ClassRegistry::instance().registerRub("rubs.Panneaux", [&](const RubNode& node) {
        auto screen = std::make_shared<tirvel::display::RubManager>(node);
        screen->addEventListener(
            platform::Event::ADDED_TO_STAGE, [&asked, raw = screen.get()](platform::Event& e) {
                if (e.target() == raw && !asked) {
                    asked = true;
                    raw->dispatchEvent(tirvel::appManager::RubManagerEvent(
                        tirvel::appManager::RubManagerEvent::MAIN_GORUB, makeRubPath({9})));
                }
            });
        return screen;
    });
    launch();
    go({5});
    ASSERT_TRUE(asked);
    EXPECT_EQ(AppData::currentRubId.debugString(), platform::Value::array({5}).debugString());
    EXPECT_EQ(title(), "Les panneaux");
}

TEST_F(NavigationTest, TheHeaderRequests) {
    start("ipad");
    go({3, 0});
    app->header()->dispatchEvent(Header::ON_GOSTATS_REQUEST);
    wait();
    EXPECT_EQ(AppData::currentRubId.debugString(), platform::Value::array({"6", "1"}).debugString());
    // Without history: back still leads to where the statistics were asked from.
    EXPECT_EQ(backLabel(), "Retour");
    app->header()->dispatchEvent(Header::SHOW_PREF);
    wait();
    EXPECT_EQ(depthShown(nav().surRub(), 1), 1);
    EXPECT_TRUE(nav().surRub()->sprite()->stage());
}

}  // namespace
}  // namespace shell
