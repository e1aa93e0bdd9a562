#include <gtest/gtest.h>

#include <string>

#include "hosts/common/AppChecks.h"
#include "hosts/common/AppStart.h"
#include "hosts/common/HostSetup.h"
#include "hosts/common/QcmWiring.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/shell/LayoutAssets.h"

namespace hosts {
namespace {

using appdata::AppData;

// The checks of a script's "expect" step on the application started on an empty device: what
// holds there passes, and each check that does not hold says what it found instead.
TEST(AppChecks, EachCheckSaysWhatItFoundWhenItDoesNotHold) {
    TempFolder out;
    HostOptions options;
    options.device = *platform::DeviceProfile::preset("iphone8");
    options.outDir = out.path();
    AppData::reset();
    shell::LayoutAssets::reset();
    ASSERT_TRUE(applyServiceOptions(options, true).ok());
    {
        HostRuntime runtime(options.device, true);
        platform::Platform& platform = runtime.platform();
        startApplication(platform);
        platform.loop().advance(3000);
        ASSERT_TRUE(platform.loop().settle(10000).ok());
        platform.loop().advance(1000);
        AppChecks checks(platform);

        struct Case {
            const char* check;
            const char* found;  // empty when the check holds
        };
        for (const Case& c : {
                 Case{"screen rubs.MainMenu", ""},
                 Case{"packs 0", ""},
                 Case{"history 0", ""},
                 Case{"history 0 exam", ""},
                 Case{"screen rubs.Exam", "the screen shown is rubs.MainMenu, not rubs.Exam"},
                 Case{"screen run", "the screen shown is rubs.MainMenu, not run"},
                 Case{"run base", "no quiz run is on the display"},
                 Case{"packs 70", "0 series packs are in the pack folder, not 70"},
                 Case{"history 1", "the history holds 0 tests, not 1"},
                 Case{"history 2 thema", "the history holds 0 thema tests, not 2"},
                 Case{"history -1", "history takes a count"},
                 Case{"history 1 thema exam", "history takes a count"},
                 Case{"packs", "packs takes a count"},
                 Case{"screen", "screen takes one word"},
                 Case{"colour red", "unknown check colour"},
             }) {
            SCOPED_TRACE(c.check);
            platform::Status status = checks.check(c.check);
            if (std::string(c.found).empty()) {
                EXPECT_TRUE(status.ok()) << status.error().describe();
            } else {
                ASSERT_FALSE(status.ok());
                EXPECT_NE(status.error().message.find(c.found), std::string::npos) << status.error().message;
            }
        }

        // A history entry whose answer record is missing is a fault the check reports.
        std::shared_ptr<appdata::CurrentUserData> profile = AppData::currentUserData();
        ASSERT_TRUE(profile);
        platform::Value entry = platform::Value::object();
        entry.set("typeserie", "exam");
        entry.set("fautes", 3);
        entry.set("dateRea", 1700000000000.0);
        platform::Value stats = profile->obStats;
        stats.edit("tabSerieHistoBase").push(entry);
        ASSERT_TRUE(AppData::writeObjectOnAppStorage(
                        appdata::CurrentUserData::recordPath(profile->idUser, "stats"), stats)
                        .ok());
        platform::Status missing = checks.check("history 1 exam");
        ASSERT_FALSE(missing.ok());
        EXPECT_NE(
            missing.error().message.find("the answer record of the test of 1700000000000 cannot be read"),
            std::string::npos)
            << missing.error().message;
        platform.stage().removeChildren();
    }
    QcmWiring::unwire();
    AppData::reset();
    shell::LayoutAssets::reset();
    platform::setStorageRoots(platform::StorageRoots());
}

}  // namespace
}  // namespace hosts
