#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "src/appdata/AppData.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/display/RubId.h"
#include "tests/src/shell/AppFixture.h"

namespace rubs::testing {

// The started application, with what the screen tests do on it: move to a path, find the screen
// shown at a depth of the main tree, tap a part, take the screen tree off the stage and back as
// the shell does around a quiz, and count the launch requests the screens send.
class ScreenFixture : public shell::testing::AppFixture {
  protected:
    void go(const tirvel::display::RubPath& path, bool noHisto = false) {
        auto moved = nav().goRub(std::make_shared<tirvel::display::RubPath>(path), noHisto);
        ASSERT_TRUE(moved) << moved.error().describe();
        wait();
    }
    template <class T>
    std::shared_ptr<T> shown(size_t depth) {
        tirvel::display::IRubPtr at = app->mainRubManager();
        for (size_t i = 0; i < depth && at; ++i) {
            at = at->getCurrentInternalRub();
        }
        return std::dynamic_pointer_cast<T>(at);
    }
    void tapOn(const platform::DisplayObject& part) {
        platform::Rectangle bounds = part.getBounds(&h->stage());
        h->tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    void roundTripTree() {
        auto tree = app->mainRubManager();
        auto* parent = tree->parent();
        const int index = parent->getChildIndex(tree.get());
        parent->removeChild(tree.get());
        parent->addChildAt(tree, index);
        wait();
    }
    int launches = 0;
    void countLaunches() {
        // Ahead of the shell, and kept from it: these tests are about the screens' requests,
        // not about the pack checks and the run that the shell starts from them.
        nav().addEventListener(appdata::AppData::ON_QCM_LAUNCH_REQUEST,
                               [this](platform::Event& event) {
                                   ++launches;
                                   event.stopImmediatePropagation();
                               },
                               {true, 1, this, {}});
    }
};

}  // namespace rubs::testing
