/*
 * Checks that AtomicFile::replaceText leaves either the old file or the new one, whole, by making
 * single steps of the replacement fail. A hook that sees each step returns an errno value to fail
 * it or 0 to let it go on. The hook is static state of AtomicFile, so a test has to remove it
 * before others write.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/TempFolder.h"

namespace platform {
namespace {

using Step = AtomicFile::Step;

class AtomicFileTest : public ::testing::Test {
  protected:
    // The hooks capture locals of the test by reference. Clearing here also covers a test that an
    // ASSERT ended early, after which the hook would refer to dead variables.
    void TearDown() override { AtomicFile::setFaultHook({}); }
    TempFolder tmp;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndCreatesItsFolder) {
    std::string record = tmp / "u/1/stats";
    ASSERT_TRUE(AtomicFile::replaceText(record, "a long first version of the record").ok());
    // The second text is shorter than the first, so any leftover tail would show.
    ASSERT_TRUE(AtomicFile::replaceText(record, "short").ok());
    EXPECT_EQ(FileSystem::readText(record).valueOr(""), "short");
    EXPECT_EQ(FileSystem::list(tmp / "u/1").valueOr({}), std::vector<std::string>{"stats"});
}

// Fail each step in turn: before the rename the old file must be whole, after it the new one,
// and no temporary file may stay behind.
TEST_F(AtomicFileTest, AFailedStepNeverLeavesAPartialRecord) {
    // The two texts differ in letter and length, so a mixture or a cut-off file equals neither.
    const std::string oldText(5000, 'o');
    const std::string newText(7000, 'n');
    const Step steps[] = {Step::CreateTemp, Step::Write,  Step::SyncFile,
                          Step::CloseTemp,  Step::Rename, Step::SyncFolder};
    for (Step failing : steps) {
        for (int err : {EIO, ENOSPC}) {
            std::string record = tmp / "perso";
            // Restores the old text each round, because the SyncFolder rounds end with the new one
            // in place.
            ASSERT_TRUE(AtomicFile::replaceText(record, oldText).ok());
            int stepsSeen = 0;
            AtomicFile::setFaultHook([&](Step step) {
                ++stepsSeen;
                return step == failing ? err : 0;
            });
            Status status = AtomicFile::replaceText(record, newText);
            AtomicFile::setFaultHook({});

            SCOPED_TRACE(static_cast<int>(failing));
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(status.error().code, err == ENOSPC ? "no-space" : "io");
            // Holds only while the enum counts from 0 in the order the steps run: Rename comes
            // fifth, has value 4 and must be the last of 5 steps seen.
            EXPECT_EQ(stepsSeen, static_cast<int>(failing) + 1) << "no step runs after the failed one";
            // Once the rename is done, a failed folder sync is still reported as an error,
            // although readers already see the new text.
            const bool renamed = failing == Step::SyncFolder;
            EXPECT_EQ(FileSystem::readText(record).valueOr(""), renamed ? newText : oldText);
            EXPECT_EQ(FileSystem::list(tmp.path()).valueOr({}), std::vector<std::string>{"perso"});
        }
    }
}

TEST_F(AtomicFileTest, WithoutSyncTheFlushStepsAreSkipped) {
    std::vector<Step> seen;
    AtomicFile::setFaultHook([&](Step step) {
        seen.push_back(step);
        return 0;
    });
    ASSERT_TRUE(AtomicFile::replaceText(tmp / "pref", "x", AtomicFile::Durability::NoSync).ok());
    EXPECT_EQ(seen, (std::vector<Step>{Step::CreateTemp, Step::Write, Step::CloseTemp, Step::Rename}));
}

TEST_F(AtomicFileTest, AFolderThatIsAFileFailsWithTheCause) {
    ASSERT_TRUE(FileSystem::writeText(tmp / "u", "not a folder").ok());
    Status status = AtomicFile::replaceText(tmp / "u/udata", "x");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().code, "not-directory");
    EXPECT_NE(status.error().message.find("Not a directory"), std::string::npos);
}

}  // namespace
}  // namespace platform
