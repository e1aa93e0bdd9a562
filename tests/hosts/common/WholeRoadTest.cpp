#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hosts/common/AppStart.h"
#include "hosts/common/HeadlessRun.h"
#include "hosts/common/HostSetup.h"
#include "hosts/common/QcmWiring.h"
#include "platform/data/NumberText.h"
#include "platform/device/NativeApplication.h"
#include "platform/render/Renderer.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/AppData.h"
#include "src/shell/LayoutAssets.h"

namespace hosts {
namespace {

using appdata::AppData;

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The repository's whole-road script, played as the README runs it, with the content server
// on this build's packs; the run it stores is then read back from the profile files.
TEST(WholeRoad, TheScriptPlaysASeriesFromTheMenusToTheResultsAndBack) {
    TempFolder out;
    std::string script =
        readText(std::string(ROADCODE_SOURCE_DIR) + "/hosts/headless/scripts/whole-road.script");
    ASSERT_FALSE(script.empty());
    const std::string served = "serve build/content/server/www";
    const size_t at = script.find(served);
    ASSERT_NE(at, std::string::npos);
    script.replace(at, served.size(), "serve " + std::string(ROADCODE_CONTENT_DIR) + "/server/www");
    {
        std::ofstream copy(out / "whole-road.script");
        copy << script;
    }

    HostOptions options;
    options.device = *platform::DeviceProfile::preset("iphone8");
    options.scriptPath = out / "whole-road.script";
    options.outDir = out / "run";
    appdata::AppData::reset();
    shell::LayoutAssets::reset();
    {
        HostRuntime runtime(options.device, true);
        platform::Renderer renderer;
        startApplication(runtime.platform());
        EXPECT_EQ(runHeadless(runtime.platform(), renderer, options), 0);
        runtime.platform().stage().removeChildren();
    }
    EXPECT_FALSE(platform::NativeApplication::instance().exitRequested());
    for (const char* shot :
         {"01-main-menu", "02-download-offer", "04-first-question", "05-results", "06-back-to-the-menus"}) {
        EXPECT_TRUE(std::filesystem::exists(out / ("run/" + std::string(shot) + ".png"))) << shot;
    }

    // The finished run, as the profile files hold it.
    auto stats = AppData::readObjectOnAppStorage("u/1/stats");
    ASSERT_TRUE(stats) << stats.error().describe();
    const platform::Value& history = stats->get("tabSerieHistoBase");
    ASSERT_EQ(history.size(), 1u);
    const platform::Value& entry = history.at(0);
    EXPECT_EQ(entry.get("s").asInt(), 1);
    EXPECT_EQ(entry.get("typeserie").asString(), "base");
    const std::string date = platform::NumberText::format(entry.get("dateRea").asNumber());
    auto record = AppData::readObjectOnAppStorage("u/1/histoqcm/" + date);
    ASSERT_TRUE(record) << record.error().describe();
    for (int question = 1; question <= 40; ++question) {
        EXPECT_TRUE(record->get(std::to_string(question)).isObject()) << "question " << question;
    }
    EXPECT_GE(entry.get("fautes").asInt(-1), 0);

    QcmWiring::unwire();
    appdata::AppData::reset();
    shell::LayoutAssets::reset();
    platform::setStorageRoots(platform::StorageRoots());
}

}  // namespace
}  // namespace hosts
