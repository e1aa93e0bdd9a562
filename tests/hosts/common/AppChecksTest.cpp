#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "hosts/common/AppChecks.h"
#include "hosts/common/AppStart.h"
#include "hosts/common/HostSetup.h"
#include "hosts/common/QcmWiring.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/PackFolder.h"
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
                 Case{"pref testMode pedago", ""},
                 Case{"pref alwaysCorr false", ""},
                 Case{"pref testMode exam", "the preference testMode is pedago, not exam"},
                 Case{"pref testMode", "pref takes two words"},
                 Case{"done 1 passed", "the series 1 is not in tabSeriePerformed"},
                 Case{"done p3 failed", "the series p3 is not in tabSeriePiegePerformed"},
                 Case{"done 46 passed", "done takes a series id"},
                 Case{"done 10012 won", "done takes a series id"},
                 Case{"partial 12", "no partial download of the pack 12"},
                 Case{"partial ../u", "partial takes a pack id"},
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

        // The done lists as the recorder writes them: numbers for numbered series, texts for traps.
        platform::Value perso = profile->obPerso;
        platform::Value passed = platform::Value::object();
        passed.set("id", 10012);
        passed.set("reussi", true);
        perso.edit("tabSerieRecyclagePerformed").push(passed);
        platform::Value trap = platform::Value::object();
        trap.set("id", "p3");
        trap.set("reussi", false);
        perso.edit("tabSeriePiegePerformed").push(trap);
        ASSERT_TRUE(AppData::writeObjectOnAppStorage(
                        appdata::CurrentUserData::recordPath(profile->idUser, "perso"), perso)
                        .ok());
        EXPECT_TRUE(checks.check("done 10012 passed").ok());
        EXPECT_TRUE(checks.check("done p3 failed").ok());
        platform::Status marked = checks.check("done 10012 failed");
        ASSERT_FALSE(marked.ok());
        EXPECT_NE(marked.error().message.find("marked passed"), std::string::npos) << marked.error().message;

        auto partial = appdata::PackFolder::entryPath("s12.tmp");
        ASSERT_TRUE(partial);
        std::ofstream(*partial) << "some bytes";
        EXPECT_TRUE(checks.check("partial 12").ok());
        platform.stage().removeChildren();
    }
    QcmWiring::unwire();
    AppData::reset();
    shell::LayoutAssets::reset();
    platform::setStorageRoots(platform::StorageRoots());
}

// A resumed download is a request of the file whose range starts past byte 0; a first request, a
// range from 0 or a request of another file is not.
TEST(AppChecks, ResumedLooksForARangeRequestPastTheFirstByte) {
    const std::string first =
        R"({"fault": null, "headers": [["Host", "x"]], "method": "GET", "path": "/a/s12.db"})";
    const std::string fromZero =
        R"({"fault": null, "headers": [["Range", "bytes=0-"]], "method": "GET", "path": "/a/s12.db"})";
    const std::string other =
        R"({"fault": null, "headers": [["Range", "bytes=500-"]], "method": "GET", "path": "/a/s13.db"})";
    const std::string resumed =
        R"({"fault": null, "headers": [["Range", "bytes=65536-"]], "method": "GET", "path": "/a/s12.db"})";
    EXPECT_TRUE(AppChecks::checkResumed({first, other, resumed}, "a/s12.db").ok());
    platform::Status never = AppChecks::checkResumed({first, fromZero, other}, "a/s12.db");
    ASSERT_FALSE(never.ok());
    EXPECT_NE(never.error().message.find("asked for a/s12.db 2 times, never from past its first byte"),
              std::string::npos)
        << never.error().message;
    EXPECT_FALSE(AppChecks::checkResumed({}, "a/s12.db").ok());
}

}  // namespace
}  // namespace hosts
