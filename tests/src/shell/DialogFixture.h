#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "src/appdata/AppData.h"

namespace shell::testing {

// A headless stage of the layout's design size and a library with the layout's dialogs; the
// tests stand in for the shell, which adds a dialog on its show request and removes it on its
// answer or close request.
class DialogFixture : public ::testing::Test {
  protected:
    void useLayout(const std::string& layout, double ratio = 1) {
        appdata::AppData::reset();
        appdata::AppData::isTabletLayout = layout == "tablet";
        appdata::AppData::ratio = ratio;
        // The fonts as the shell sets them at start-up.
        appdata::AppData::defaultFont = "HelveticaNeue";
        appdata::AppData::defaultBoldFont = "HelveticaNeue-Bold";
        const bool tablet = layout == "tablet";
        h.stage().setScreenSize(static_cast<int>((tablet ? 1024 : 320) * ratio),
                                static_cast<int>((tablet ? 748 : 480) * ratio));
        appdata::AppData::appW = h.stage().stageWidth();
        appdata::AppData::appH = h.stage().stageHeight();
        _layout = layout;
        library = std::make_unique<platform::Library>();
    }
    void load(const std::string& document) { load(document, *library); }
    // Every document, sound and bitmap of the layout's folder.
    void loadLayout() {
        auto added = library->addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/" + _layout);
        ASSERT_TRUE(added) << added.error().describe();
    }
    void load(const std::string& document, platform::Library& into) {
        const std::string path = std::string(ROADCODE_SOURCE_DIR) + "/assets/" + _layout + "/" + document;
        auto bytes = platform::FileSystem::readBytes(path);
        ASSERT_TRUE(bytes) << bytes.error().describe();
        auto added = into.addDocumentBytes(*bytes);
        ASSERT_TRUE(added) << added.error().describe();
    }
    // The shell's part: the dialog goes on top on its show request and away on the others.
    void host(platform::DisplayObjectContainer& dialog, const std::string& show,
              std::initializer_list<const char*> closes) {
        dialog.addEventListener(
            show, [this, &dialog](platform::Event&) { h.stage().addChild(dialog.sharedFromThis()); });
        for (const char* close : closes) {
            dialog.addEventListener(close,
                                    [this, &dialog](platform::Event&) { h.stage().removeChild(&dialog); });
        }
    }
    void tapOn(const platform::DisplayObject& part) {
        platform::Rectangle bounds = part.getBounds(&h.stage());
        h.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    void TearDown() override { appdata::AppData::reset(); }

    platform::testing::Headless h{320, 480, 30};
    // Made anew for each layout, so that one test can build the dialogs of several layouts.
    std::unique_ptr<platform::Library> library = std::make_unique<platform::Library>();
    platform::testing::EventRecorder events;

  private:
    std::string _layout = "handset";
};

}  // namespace shell::testing
