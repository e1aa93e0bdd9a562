/*
 * Runs StorageMigrations::update2018 over prepared pack folders and checks which files remain and
 * which flags the registry holds. The update has three steps, each with its own flag in u/udata: a
 * step whose flag is already true is skipped, and a step that succeeds records its flag. The cases
 * preset the flags to isolate one step, run them together or skip them. Other tests cover Android,
 * a missing registry, and a step that fails halfway and is repeated.
 */
#include <set>

#include "PackFixture.h"
#include "src/appdata/RecordFiles.h"
#include "src/appdata/StorageMigrations.h"

namespace appdata {
namespace {

using platform::Value;

class StorageMigrationsTest : public PackFixture {
  protected:
    void SetUp() override {
        PackFixture::SetUp();
        // The steps do nothing on an Android device, and they fail without a registry, which
        // startProfile provides.
        useDevice("iphone8");
        usePackFolder();
        startProfile();
    }

    // The file is read again on each call, so a check after the update sees what was stored, not a
    // value kept in memory.
    Value registry() const { return RecordFiles::read("u/udata").valueOr(Value()); }

    void recordFlags(const std::vector<const char*>& flags) const {
        // The flags are added to the record as read; writing a new object would lose members such
        // as tabUsers.
        Value udata = registry();
        for (const char* flag : flags) {
            udata.set(flag, true);
        }
        ASSERT_TRUE(RecordFiles::write("u/udata", udata).ok());
    }

    std::vector<std::string> flagsRecorded() const {
        std::vector<std::string> flags;
        const Value udata = registry();
        // The flags are visited in the order in which the steps run, which lets the result be
        // compared directly with kAllFlags. Only a boolean true counts as recorded.
        for (const char* flag : {StorageMigrations::kRenumberFlag, StorageMigrations::kClearPacksFlag,
                                 StorageMigrations::kOldPacksFlag}) {
            if (udata.get(flag).strictEquals(Value(true))) {
                flags.push_back(flag);
            }
        }
        return flags;
    }

    std::set<std::string> packs() const {
        std::set<std::string> names;
        for (const std::string& name : packFolderNames()) {
            if (name != "v") {
                names.insert(name);
            }
        }
        return names;
    }

    // The names are spelled out instead of taken from the constants, so renaming a constant fails
    // here. Installed registries hold these names, and under a new one a finished step would run
    // again.
    const std::vector<std::string> kAllFlags = {"update042018", "update16042018", "update24102018d"};
};

TEST_F(StorageMigrationsTest, TheStepsOnTheirExamples) {
    struct Case {
        const char* what;
        std::vector<const char*> flagsBefore;
        std::set<std::string> before;
        std::set<std::string> after;
    };
    // In the second case only the renumbering runs: s1 becomes s10001 and s146 becomes s100146, so
    // 100 is put in front of the number, padded to two digits, and 10000 is not added. s40 and s45
    // are deleted, while s20 and the .tmp file stay. In the first case the same step runs, but the
    // next one then clears the renamed pack too.
    const Case cases[] = {
        {"a first start after an old install", {}, {"s1.db", "s40.db"}, {}},
        {"renumbering and removal alone",
         {"update16042018", "update24102018d"},
         {"s1.db", "s40.db", "s146.db", "s12.db", "s10012.db", "s20.db", "s45.db", "s12.tmp"},
         {"s10001.db", "s100146.db", "s10012.db", "s20.db", "s12.tmp"}},
        {"packs and partial downloads go, the lesson pack stays",
         {"update042018", "update24102018d"},
         {"s3.db", "sp2.db", "s7.tmp", "scours.cdb", "writeTest.txt"},
         {"scours.cdb", "writeTest.txt"}},
        {"old trap, refresher and lesson packs",
         {"update042018", "update16042018"},
         {"s10003.db", "s10011.db", "s10070.db", "s100146.db", "sp2.db", "scours.cdb", "s10012.tmp",
          "s10070.tmp"},
         {"s10003.db", "sp2.db", "s10070.tmp"}},
        {"every step done before",
         {"update042018", "update16042018", "update24102018d"},
         {"s1.db", "s40.db", "scours.cdb", "s3.tmp"},
         {"s1.db", "s40.db", "scours.cdb", "s3.tmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(AppData::fileDirectory);
        ASSERT_TRUE(platform::FileSystem::createDirectories(AppData::fileDirectory + "/v").ok());
        // The registry outlives the folder between cases, so flags left by the previous case are
        // removed before this case's own are set.
        Value udata = registry();
        for (const std::string& flag : kAllFlags) {
            udata.remove(flag);
        }
        ASSERT_TRUE(RecordFiles::write("u/udata", udata).ok());
        recordFlags(c.flagsBefore);
        for (const std::string& name : c.before) {
            // Each file contains its own original name, which shows after a rename where the
            // content came from.
            touch(name, name);
        }
        EXPECT_TRUE(StorageMigrations::update2018().ok());
        EXPECT_EQ(packs(), c.after);
        EXPECT_EQ(flagsRecorded(), kAllFlags);
        if (c.after.contains("s10012.db")) {
            EXPECT_EQ(*platform::FileSystem::readText(inPacks("s10012.db")), "s12.db")
                << "moved over the old file";
        }
    }
}

TEST_F(StorageMigrationsTest, TheRegistryKeepsItsOtherMembers) {
    touch("s1.db");
    const Value users = registry().get("tabUsers");
    ASSERT_TRUE(StorageMigrations::update2018().ok());
    EXPECT_TRUE(registry().get("tabUsers").strictEquals(users));
    EXPECT_EQ(AppData::getUserList().size(), 1u);
}

TEST_F(StorageMigrationsTest, NothingRunsOnAndroidOrWithoutARegistry) {
    const std::set<std::string> before = {"s1.db", "s40.db", "scours.cdb", "s3.tmp"};
    for (const std::string& name : before) {
        touch(name);
    }
    useDevice("android-small");
    // Skipping on Android counts as success but records no flag.
    EXPECT_TRUE(StorageMigrations::update2018().ok());
    EXPECT_EQ(packs(), before);
    EXPECT_TRUE(flagsRecorded().empty());

    useDevice("iphone8");
    std::filesystem::remove(_root + "/storage/u/udata");
    // Without a registry the update fails before touching a pack, and it does not create a new
    // registry.
    EXPECT_FALSE(StorageMigrations::update2018().ok());
    EXPECT_EQ(packs(), before);
    EXPECT_FALSE(std::filesystem::exists(_root + "/storage/u/udata"));
}

// A step that fails leaves its flag unwritten and runs again at the next start.
TEST_F(StorageMigrationsTest, AFailedStepStopsAndRunsAgain) {
    touch("s1.db");
    // A folder with something in it cannot be deleted as a pack.
    ASSERT_TRUE(platform::FileSystem::writeText(inPacks("s40.db/inside"), "").ok());
    EXPECT_FALSE(StorageMigrations::update2018().ok());
    EXPECT_TRUE(flagsRecorded().empty());
    // s1.db has already been renamed when the deletion of s40.db fails. Finished work is not
    // undone, so a step must cope with its own partial results when it runs again.
    EXPECT_EQ(packs(), (std::set<std::string>{"s10001.db", "s40.db"}));

    std::filesystem::remove_all(inPacks("s40.db"));
    ASSERT_TRUE(platform::FileSystem::writeText(inPacks("s7.tmp/inside"), "").ok());
    EXPECT_FALSE(StorageMigrations::update2018().ok());
    // The renumbering now succeeds and keeps its flag although the next step fails. That step has
    // already deleted s10001.db and stops at the s7.tmp folder, so the next start resumes there.
    EXPECT_EQ(flagsRecorded(), (std::vector<std::string>{"update042018"}));
    EXPECT_EQ(packs(), (std::set<std::string>{"s7.tmp"}));

    std::filesystem::remove_all(inPacks("s7.tmp"));
    EXPECT_TRUE(StorageMigrations::update2018().ok());
    EXPECT_EQ(flagsRecorded(), kAllFlags);
}

}  // namespace
}  // namespace appdata
