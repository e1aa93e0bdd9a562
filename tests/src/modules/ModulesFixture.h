#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "src/qcm/MainQcm.h"

namespace modules::testing {

// A headless stage of a layout's design size (times the ratio) standing for the quiz host: the
// run's class-wide fields set as the launcher sets them, and the layout's library.
class ModulesFixture : public ::testing::Test {
  protected:
    void useLayout(const std::string& layout, double ratio = 1) {
        qcm::MainQcm::reset();
        const bool tablet = layout == "tablet";
        qcm::MainQcm::isTabletLayout = tablet;
        h.stage().setScreenSize(static_cast<int>((tablet ? 1024 : 320) * ratio),
                                static_cast<int>((tablet ? 748 : 480) * ratio));
        qcm::MainQcm::setAppDim(h.stage().stageWidth(), h.stage().stageHeight(), ratio, "HelveticaNeue",
                                "HelveticaNeue-Bold");
        qcm::MainQcm::refStage = h.stagePtr();
        library = std::make_unique<platform::Library>();
        _layout = layout;
    }
    // One clip document of the layout's assets.
    void load(const std::string& document) {
        loadFile(std::string(ROADCODE_SOURCE_DIR) + "/assets/" + _layout + "/" + document);
    }
    // A test-only clip document of this folder's data.
    void loadTestDocument(const std::string& document) {
        loadFile(std::string(ROADCODE_TEST_DATA) + "/" + document);
    }
    std::shared_ptr<platform::MovieClip> make(const std::string& className) {
        auto made = library->createAs<platform::MovieClip>(className);
        EXPECT_TRUE(made) << made.error().describe();
        return made ? *made : nullptr;
    }
    void tapOn(const platform::DisplayObject& part) {
        platform::Rectangle bounds = part.getBounds(&h.stage());
        h.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    void TearDown() override { qcm::MainQcm::reset(); }

    platform::testing::Headless h{320, 480, 30};
    std::unique_ptr<platform::Library> library = std::make_unique<platform::Library>();
    platform::testing::EventRecorder events;

  private:
    void loadFile(const std::string& path) {
        auto bytes = platform::FileSystem::readBytes(path);
        ASSERT_TRUE(bytes) << bytes.error().describe();
        auto added = library->addDocumentBytes(*bytes);
        ASSERT_TRUE(added) << added.error().describe();
    }

    std::string _layout = "handset";
};

}  // namespace modules::testing
