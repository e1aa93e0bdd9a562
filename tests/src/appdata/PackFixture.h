/*
 * Gives the tests built on it a temporary storage root and resets the process-wide stores before
 * and after each one. SetUp creates the root and points the platform's storage at it, and TearDown
 * undoes this and removes the folder. The helpers then fill the pack folder with bare files,
 * databases made from SQL or a pack from the builder. They resolve names through
 * AppData::fileDirectory, so a folder must be chosen first. The free functions at the end build a
 * question catalogue in memory and install it as the live one.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/XmlDocument.h"
#include "platform/device/DeviceProfile.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/Headless.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/QuestionCatalogue.h"
#include "src/data/DataFixe.h"
#include "tools/packbuilder/PackBuilder.h"

// Fresh storage folders under a temporary root, and the data store, the compiled-in data and the
// catalogue at their start values.
class PackFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadcode-packs-XXXXXX").string();
        // mkdtemp replaces the six X in place and creates the folder, so the pattern must be a
        // writable string that ends with them.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        platform::StorageRoots roots(_root, _root + "/installed");
        ASSERT_TRUE(roots.create().ok());
        platform::setStorageRoots(roots);
        resetAll();
    }

    void TearDown() override {
        resetAll();
        // The platform's roots are put back before the folder goes, so they no longer name it once
        // it is removed. The error code passed to remove_all keeps a failed removal from throwing
        // during teardown.
        platform::setStorageRoots(platform::StorageRoots());
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    // These stores are static and outlive a test. Resetting at both ends keeps values from leaking
    // in from an earlier suite or out to a later one.
    static void resetAll() {
        appdata::AppData::reset();
        appdata::QuestionCatalogue::reset();
        data::DataFixe::reset();
    }

    // The platform flags the shell sets from a device profile.
    static void useDevice(const std::string& preset) {
        const platform::DeviceProfile device = *platform::DeviceProfile::preset(preset);
        appdata::AppData::isIOS = device.ios;
        // Set for each device that is not iOS, so "android-small" gets it as well as
        // "android-tablet".
        appdata::AppData::isAndroTab = !device.ios;
    }

    // A chosen pack folder with packs in use, as after start-up.
    std::string usePackFolder() {
        const std::string folder = _root + "/packs";
        EXPECT_TRUE(platform::FileSystem::createDirectories(folder).ok());
        // Set directly, without PackFolder::ini, so the folder starts empty: no v subfolder and no
        // probe file.
        appdata::AppData::fileDirectory = folder;
        // While this is false the pack checks answer true without looking at the file, and a test
        // of damaged packs would prove nothing.
        appdata::AppData::mediaDB = true;
        return folder;
    }

    // The folder is read at each call, so a test that changes AppData::fileDirectory midway
    // redirects the helpers that use this too.
    std::string inPacks(const std::string& name) const {
        return platform::Path::join(appdata::AppData::fileDirectory, name);
    }
    bool packExists(const std::string& name) const { return platform::FileSystem::exists(inPacks(name)); }
    void touch(const std::string& name, const std::string& text = "") const {
        ASSERT_TRUE(platform::FileSystem::writeText(inPacks(name), text).ok());
    }
    std::vector<std::string> packFolderNames() const {
        // A folder that cannot be listed gives the same empty vector as an empty folder.
        auto names = platform::FileSystem::list(appdata::AppData::fileDirectory);
        return names ? *names : std::vector<std::string>();
    }

    // A database made by the given statements, for packs the builder would refuse to make.
    void makeDatabase(const std::string& name, const std::vector<std::string>& statements) const {
        auto db = platform::SqlConnection::openReadWrite(inPacks(name));
        ASSERT_TRUE(db.ok()) << db.error().describe();
        // The statements run in order on one connection, and the first that fails ends the helper,
        // so a table must come before its rows.
        for (const std::string& sql : statements) {
            ASSERT_TRUE(db->execute(sql).ok()) << sql;
        }
    }

    // The fixture series 12 packed by the pack builder, then stored under the given name.
    void buildSeriePack(const std::string& name) const {
        // Built outside the pack folder and then moved in, so the folder only ever holds the
        // finished file. The content is series 12 even when the name is s5.db or sp4.db.
        const std::string built = _root + "/built.db";
        auto made = tools::PackBuilder::buildSerie(fixture("serie12"), built);
        ASSERT_TRUE(made.ok()) << made.error().describe();
        ASSERT_TRUE(platform::FileSystem::move(built, inPacks(name)).ok());
    }

    // The fixture folders live beside this header, whichever suite includes it.
    static std::string fixture(const std::string& name) {
        return std::string(ROADCODE_SOURCE_DIR) + "/tests/src/appdata/data/" + name;
    }

    // The active profile, created as at a first start.
    std::shared_ptr<appdata::CurrentUserData> startProfile() {
        // A second call in the same test adds no user: it finds the list filled and selects 1
        // again.
        if (appdata::AppData::getUserList().size() == 0) {
            EXPECT_TRUE(appdata::AppData::createUser("hello", "").ok());
        }
        EXPECT_TRUE(appdata::AppData::setCurrentUserData(1).ok());
        return appdata::AppData::currentUserData();
    }

    platform::testing::Headless _headless;
    std::string _root;
};

// Questions of one theme for a live catalogue: ids prefix1..prefixN.
struct ThemeQuestions {
    std::string themecode;
    int count;
    std::string prefix;
    // Used twice, as the refdb attribute and in the image path: "1" gives s1/q3.jpg for the third
    // question.
    std::string refdb = "1";
};

// A theme with count 2 and prefix "l-" gives the ids l-1 and l-2. Numbering restarts at 1 for each
// theme, so themes need different prefixes to keep their ids distinct. In each question A is the
// right answer, B is the wrong one, and C and D are empty.
inline platform::XmlDocument catalogueOf(const std::vector<ThemeQuestions>& themes) {
    platform::XmlDocument catalogue = platform::XmlDocument::create("fulldiapos");
    for (const ThemeQuestions& theme : themes) {
        for (int n = 1; n <= theme.count; ++n) {
            platform::XmlElement diapo = catalogue.root().appendChild("diapo");
            diapo.setAttribute("diapoid", theme.prefix + std::to_string(n));
            diapo.setAttribute("themecode", theme.themecode);
            diapo.setAttribute("brps", "A");
            diapo.setAttribute("refdb", theme.refdb);
            diapo.setAttribute("q_image", "s" + theme.refdb + "/q" + std::to_string(n) + ".jpg");
            platform::XmlElement line = diapo.appendChild("q");
            line.setAttribute("txt", "Question " + theme.prefix + std::to_string(n));
            for (const char* letter : {"A", "B", "C", "D"}) {
                // The letters are compared as std::string, because comparing two C strings with ==
                // would compare addresses.
                line.setAttribute(
                    letter, letter == std::string("A") ? "OUI" : (letter == std::string("B") ? "NON" : ""));
            }
        }
    }
    return catalogue;
}

// Lasts until the next reset of DataFixe, which the fixture does at the end of the test.
inline void setLiveCatalogue(const std::vector<ThemeQuestions>& themes) {
    data::DataFixe::setFullDiapoXML(catalogueOf(themes));
}
