/*
 * Compares small pictures with PNG references in a scratch folder, covering storing, matching,
 * reporting differences and a change of size. An environment variable decides whether a compare
 * may store its picture, so the tests set it around the storing call alone and unset it before the
 * compares they want judged. Both tests share the fixture's options, whose output folder receives
 * the actual and diff pictures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Snapshot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct SnapshotFolder : ::testing::Test {
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process reuse the path, so leftovers are removed first.
        root = fs::path(::testing::TempDir()) / ("snapshot-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        options.outputDir = (root / "out").string();
        // A value inherited from the shell would let the first compare store a reference instead
        // of failing.
        unsetenv(Snapshot::UPDATE_VARIABLE);
    }
    void TearDown() override {
        unsetenv(Snapshot::UPDATE_VARIABLE);
        fs::remove_all(root);
    }
    // Paints the top left 3 by 3 block of a white 8 by 6 picture, so two corner colours can differ
    // in at most 9 pixels.
    std::shared_ptr<BitmapData> picture(uint32_t corner) {
        auto bd = BitmapData::create(8, 6, false, 0xFFFFFFFF).value();
        bd->fillRect({0, 0, 3, 3}, corner);
        return bd;
    }
    fs::path root;
    SnapshotOptions options;
};

TEST_F(SnapshotFolder, StoresOnlyWhenAskedAndComparesWithinTheTolerance) {
    std::string stored = (root / "pic.png").string();
    SnapshotResult missing = Snapshot::compare(*picture(0xFF102030), stored, options);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(fs::exists(stored)) << "never written without the variable";
    EXPECT_NE(missing.message.find(Snapshot::UPDATE_VARIABLE), std::string::npos);

    setenv(Snapshot::UPDATE_VARIABLE, "1", 1);
    SnapshotResult written = Snapshot::compare(*picture(0xFF102030), stored, options);
    EXPECT_TRUE(written.ok && written.updated);
    unsetenv(Snapshot::UPDATE_VARIABLE);

    EXPECT_TRUE(Snapshot::compare(*picture(0xFF102030), stored, options).ok);
    // Red goes from 0x10 to 0x12 and blue from 0x30 to 0x32, so both are off by exactly 2 and the
    // limit itself must pass.
    EXPECT_TRUE(Snapshot::compare(*picture(0xFF122032), stored, options).ok)
        << "within the default tolerance of 2";

    SnapshotResult differs = Snapshot::compare(*picture(0xFFFF0000), stored, options);
    EXPECT_FALSE(differs.ok);
    EXPECT_EQ(differs.differentPixels, 9);
    EXPECT_TRUE(fs::exists(root / "out" / "pic.actual.png"));
    auto diff = Snapshot::loadPng((root / "out" / "pic.diff.png").string());
    ASSERT_TRUE(diff.ok());
    EXPECT_EQ((*diff)->getPixel32(1, 1), 0xFFFF0000u) << "differing pixels are red";
    // Pixel (6, 5) is in the white area both pictures share, so the diff must not mark it.
    EXPECT_NE((*diff)->getPixel32(6, 5), 0xFFFF0000u);

    // The count is inclusive too: the 9 differing pixels that failed above now pass.
    options.maxDifferentPixels = 9;
    EXPECT_TRUE(Snapshot::compare(*picture(0xFFFF0000), stored, options).ok);
}

TEST_F(SnapshotFolder, ASizeChangeFails) {
    std::string stored = (root / "size.png").string();
    setenv(Snapshot::UPDATE_VARIABLE, "1", 1);
    Snapshot::compare(*picture(0xFF000000), stored, options);
    unsetenv(Snapshot::UPDATE_VARIABLE);
    auto bigger = BitmapData::create(9, 6, false, 0xFFFFFFFF).value();
    SnapshotResult r = Snapshot::compare(*bigger, stored, options);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("size"), std::string::npos);
}

}  // namespace
}  // namespace platform
