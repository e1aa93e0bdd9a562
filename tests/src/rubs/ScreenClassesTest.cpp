#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/tirvel/display/ClassRegistry.h"
#include "src/tirvel/display/RubManager.h"
#include "tests/src/rubs/ScreenFixture.h"

namespace rubs {
namespace {

using appdata::AppData;
using tirvel::display::ClassRegistry;
using tirvel::display::RubNode;

// Every screen node of the three trees, at every depth, the grafted lesson trees included.
void eachScreenNode(const RubNode& list, const std::function<void(const RubNode&)>& visit) {
    for (const RubNode& rub : list.rubs()) {
        visit(rub);
        eachScreenNode(rub, visit);
    }
}

// The texts shown anywhere under the object.
void collectTexts(const platform::DisplayObject& object, std::string& texts) {
    if (const auto* field = dynamic_cast<const platform::TextField*>(&object)) {
        texts += field->text() + "\n";
    }
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            collectTexts(*child, texts);
        }
    }
}

class ScreenClassesTest : public testing::ScreenFixture {};

// Each class name of both layouts' maps makes its screen from its node: no path stops at a name
// without a class, and no screen stands in for one not built ("coming soon").
TEST_F(ScreenClassesTest, EveryClassOfBothScreenMapsIsABuiltScreen) {
    const char* players[] = {"rubs.CoursVideoPlayer", "rubs.CoursSoundPlayer", "rubs.CoursImgPlayer"};
    for (const char* device : {"iphone8", "ipad"}) {
        start(device);
        std::map<std::string, RubNode> firstNodeOfClass;
        const shell::ScreenMap& map = app->screenMap();
        for (const RubNode& list : {map.rubriques(), map.surrub(), map.fond()}) {
            eachScreenNode(
                list, [&](const RubNode& rub) { firstNodeOfClass.emplace(rub.attribute("classRub"), rub); });
        }
        for (const char* player : players) {
            EXPECT_TRUE(firstNodeOfClass.count(player)) << device << ": the map names " << player;
        }
        for (const auto& [className, node] : firstNodeOfClass) {
            const std::string where = std::string(device) + " " + className;
            auto screen = ClassRegistry::instance().createRub(className, node);
            ASSERT_TRUE(screen) << where << ": " << screen.error().describe();
            h->stage().addChild(*screen);
            (*screen)->setSize(AppData::appW, AppData::appH);
            wait(100);
            std::string texts;
            collectTexts(**screen, texts);
            EXPECT_EQ(texts.find("Bientôt"), std::string::npos) << where << " shows: " << texts;
            h->stage().removeChild(screen->get());
        }
        TearDown();
    }
}

// The lesson page container's players, which nothing opens, are plain containers: opened, they
// show nothing of their own, and they have no child screen to move to.
TEST_F(ScreenClassesTest, TheLessonPlayerScreensShowNothingOfTheirOwn) {
    start("iphone8");
    for (tirvel::display::RubId id : {11, 12}) {
        go({id});
        auto player = shown<tirvel::display::RubManager>(1);
        ASSERT_TRUE(player) << id.text();
        EXPECT_EQ(player->numChildren(), 0) << id.text();
        tirvel::display::RubPath further{1};
        auto moved = player->goRub(further);
        ASSERT_TRUE(moved);
        EXPECT_FALSE(*moved) << id.text();
    }
}

}  // namespace
}  // namespace rubs
