/*
 * Runs FileSystem on real files in a temporary folder and checks contents, listings and errors,
 * then checks how StorageRoots lays out its folders. Each failure is expected to carry a short
 * code for programs and a message with the system's cause.
 */
#include <gtest/gtest.h>

#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/TempFolder.h"

namespace platform {
namespace {

TEST(FileSystem, WriteCreatesFoldersAndReadsBack) {
    TempFolder tmp;
    // None of these folders exists yet; writeText has to create the whole chain.
    std::string file = tmp / "u/1/histoqcm/1767603600000";
    ASSERT_TRUE(FileSystem::writeText(file, "first").ok());
    ASSERT_TRUE(FileSystem::writeText(file, "second, longer").ok());
    EXPECT_EQ(FileSystem::readText(file).valueOr(""), "second, longer");
    EXPECT_TRUE(FileSystem::isDirectory(tmp / "u/1/histoqcm"));
    EXPECT_FALSE(FileSystem::isDirectory(file));
    EXPECT_EQ(FileSystem::size(file).valueOr(0), 14u);
    // The time is in milliseconds: the same moment in seconds would be a thousand times smaller
    // and fail this bound.
    EXPECT_GT(FileSystem::modificationTimeMs(file).valueOr(0), 1600000000000);

    // Zero bytes at the start and in the middle show that lengths are kept and no string function
    // cuts the data.
    const Bytes blob = {0x00, 0xFF, 0x0C, 0x00, 0x7F};
    ASSERT_TRUE(FileSystem::writeBytes(tmp / "blob", blob).ok());
    EXPECT_EQ(FileSystem::readBytes(tmp / "blob").valueOr({}), blob);
}

TEST(FileSystem, ErrorsSayWhatFailedAndWhy) {
    TempFolder tmp;
    ASSERT_TRUE(FileSystem::writeText(tmp / "plain", "x").ok());
    struct Case {
        Status status;
        std::string code;
        std::string cause;
    };
    auto missing = FileSystem::readText(tmp / "absent");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, "not-found");
    EXPECT_NE(missing.error().message.find("No such file or directory"), std::string::npos);
    EXPECT_NE(missing.error().message.find("absent"), std::string::npos);

    // The calls run here, from top to bottom, while the array is built; the loop only looks at
    // their results. The false in the last move forbids replacing, so an existing target is an
    // error.
    const Case cases[] = {
        {FileSystem::writeText(tmp / "plain/child", "x"), "not-directory", "Not a directory"},
        {FileSystem::createDirectories(tmp / "plain/sub"), "not-directory", "Not a directory"},
        {FileSystem::removeFile(tmp / "absent"), "not-found", "No such file"},
        {FileSystem::move(tmp / "absent", tmp / "other"), "not-found", "No such file"},
        {FileSystem::move(tmp / "plain", tmp / "plain", false), "exists", "File exists"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.status.ok()) << c.code;
        EXPECT_EQ(c.status.error().code, c.code);
        EXPECT_NE(c.status.error().message.find(c.cause), std::string::npos) << c.status.error().message;
    }
    // A folder is no file to read, and this has its own code, distinct from a path that is
    // missing.
    EXPECT_EQ(FileSystem::readBytes(tmp.path()).error().code, "is-directory");
    EXPECT_EQ(FileSystem::list(tmp / "absent").error().code, "not-found");
}

TEST(FileSystem, ListMoveAndDelete) {
    TempFolder tmp;
    std::string db = tmp / "db";
    for (const char* name : {"s2.tmp", "s12.db", "scours.cdb", "v/.nomedia"}) {
        // Each file holds its own name, so after a move the content tells which file it was. The
        // entry "v/.nomedia" also creates the folder v.
        ASSERT_TRUE(FileSystem::writeText(db + "/" + name, name).ok());
    }
    // The listing is sorted by character, which puts s12.db before s2.tmp, and does not go into
    // folders: v appears, .nomedia does not.
    EXPECT_EQ(FileSystem::list(db).valueOr({}),
              (std::vector<std::string>{"s12.db", "s2.tmp", "scours.cdb", "v"}));

    // A finished download replaces the pack of the same name.
    ASSERT_TRUE(FileSystem::writeText(db + "/s2.db", "old pack").ok());
    ASSERT_TRUE(FileSystem::move(db + "/s2.tmp", db + "/s2.db").ok());
    EXPECT_FALSE(FileSystem::exists(db + "/s2.tmp"));
    // The content is the download's old name and not "old pack", so the move replaced the target,
    // as it does when no third argument is given.
    EXPECT_EQ(FileSystem::readText(db + "/s2.db").valueOr(""), "s2.tmp");

    ASSERT_TRUE(FileSystem::removeFile(db + "/s12.db").ok());
    ASSERT_TRUE(FileSystem::removeTree(db + "/v").ok());
    // removeTree took v although it still held .nomedia.
    EXPECT_EQ(FileSystem::list(db).valueOr({}), (std::vector<std::string>{"s2.db", "scours.cdb"}));
    EXPECT_TRUE(FileSystem::removeTree(db + "/v").ok()) << "removing what is gone is no error";
}

TEST(StorageRoots, FoldersLieUnderTheChosenRoot) {
    TempFolder tmp;
    // The installed root is only joined into paths in this test; create() is checked for the three
    // writable folders.
    StorageRoots roots(tmp.path(), "/opt/roadcode/share");
    ASSERT_TRUE(roots.create().ok());
    EXPECT_TRUE(FileSystem::isDirectory(roots.applicationStorage()));
    EXPECT_TRUE(FileSystem::isDirectory(roots.cache()));
    EXPECT_TRUE(FileSystem::isDirectory(roots.documents()));
    EXPECT_EQ(roots.inApplicationStorage("u/udata"), tmp.path() + "/storage/u/udata");
    // The trailing slash of the argument is dropped, so the result is in normal form.
    EXPECT_EQ(roots.inCache("morvani/code/db/"), tmp.path() + "/cache/morvani/code/db");
    EXPECT_EQ(roots.inInstalled("Assets4/p/get_panos_1.xml"),
              "/opt/roadcode/share/Assets4/p/get_panos_1.xml");

    ::setenv("XDG_DATA_HOME", (tmp / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", (tmp / "home").c_str(), 1);
    // XDG_DATA_HOME is absolute and is used as given. The XDG rules say to ignore a relative path,
    // so the cache falls back to .cache under HOME.
    auto desktop = StorageRoots::forDesktop("roadcode", "/usr/share/roadcode");
    ASSERT_TRUE(desktop.ok());
    EXPECT_EQ(desktop->applicationStorage(), tmp.path() + "/data/roadcode/storage");
    EXPECT_EQ(desktop->cache(), tmp.path() + "/home/.cache/roadcode");
}

}  // namespace
}  // namespace platform
