#include <gtest/gtest.h>

#include <string>

#include "hosts/common/HostSetup.h"
#include "hosts/demo/DemoStage.h"
#include "platform/display/PointerInput.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

namespace hosts {
namespace {

using platform::DisplayObjectContainer;
using platform::DisplayObjectPtr;

// The stage child holding a text field with the given text.
DisplayObjectPtr pageTitled(platform::Stage& stage, const std::string& title) {
    for (int i = 0; i < stage.numChildren(); ++i) {
        auto page = std::dynamic_pointer_cast<DisplayObjectContainer>(stage.getChildAt(i));
        for (int j = 0; page && j < page->numChildren(); ++j) {
            auto field = std::dynamic_pointer_cast<platform::TextField>(page->getChildAt(j));
            if (field && field->text() == title) {
                return page;
            }
        }
    }
    return nullptr;
}

TEST(DemoStage, TheDrawingPageOpensOverEverythingAndClosesWithItsOwnButton) {
    HostRuntime runtime(*platform::DeviceProfile::preset("iphone8"), true);
    buildDemoStage(runtime.platform());
    platform::Stage& stage = runtime.platform().stage();
    auto tap = [&](double x, double y) {
        stage.input().pointerDown(x, y);
        stage.input().pointerUp(x, y);
        runtime.platform().loop().advance(100);
    };
    auto drawing = pageTitled(stage, "Dessin, liste et défilement");
    ASSERT_TRUE(drawing);
    const double w = stage.stageWidth();

    tap(w - 95, 147);  // "Dessin"
    EXPECT_TRUE(drawing->visible());
    EXPECT_EQ(stage.getChildIndex(drawing.get()), stage.numChildren() - 1);
    tap(w - 95, 55);  // its "Fermer", where the toolkit page's "Défilement" lies beneath
    EXPECT_FALSE(drawing->visible());
    EXPECT_FALSE(pageTitled(stage, "Défilement et boutons")) << "the tap went to the drawing page only";

    tap(w - 95, 55);  // the drawing page closed, "Défilement" answers again
    EXPECT_TRUE(pageTitled(stage, "Défilement et boutons"));
}

}  // namespace
}  // namespace hosts
