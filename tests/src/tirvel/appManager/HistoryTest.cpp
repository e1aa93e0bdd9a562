/*
 * Drives HistoryManager through back, forward and plain moves and checks its two stacks, its
 * current entry and the notices it sends. A move can take two steps: getBack() or getNext() pops
 * an entry and leaves a mark, then setCurrent() reads that mark to decide which stack receives the
 * entry being left. A setCurrent() without a mark is a plain move, which pushes the old entry on
 * the back stack and empties the next stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/EventRecorder.h"
#include "src/tirvel/appManager/HistoryManager.h"

namespace tirvel::appManager {
namespace {

using display::makeRubPath;
using display::RubPathPtr;

// Turns paths into text so that stacks can be compared by content; the manager itself compares
// pointers. The top of a stack comes last.
std::vector<std::string> texts(const std::vector<RubPathPtr>& stack) {
    std::vector<std::string> out;
    for (const auto& p : stack) {
        out.push_back(display::joinRubPath(*p));
    }
    return out;
}

class History : public ::testing::Test {
  protected:
    HistoryManager histo;
    platform::testing::EventRecorder notices;

    void SetUp() override {
        for (const char* type : {HistoryManager::BACK_AVAILABLE, HistoryManager::BACK_UNAVAILABLE,
                                 HistoryManager::NEXT_AVAILABLE, HistoryManager::NEXT_UNAVAILABLE}) {
            notices.watch(histo, type);
        }
    }
    void expectState(std::vector<std::string> back, const std::string& current,
                     std::vector<std::string> next) {
        EXPECT_EQ(texts(histo.returnTabHistoBackTest()), back);
        // Guards the dereference below. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        ASSERT_NE(histo.returnCurrent(), nullptr);
        EXPECT_EQ(display::joinRubPath(*histo.returnCurrent()), current);
        EXPECT_EQ(texts(histo.tabNext()), next);
    }
};

TEST_F(History, BackAndPlainMovesKeepTheTwoStacks) {
    auto home = makeRubPath({"2"});
    auto hub = makeRubPath({3, 0});
    auto series = makeRubPath({3, 1});
    histo.setCurrent(home);
    histo.setCurrent(hub);
    histo.setCurrent(series);
    expectState({"2", "3,0"}, "3,1", {});

    // getBack() takes 3,0 off the back stack, and the marked setCurrent() puts 3,1 on the next
    // stack instead of the back stack.
    histo.setCurrent(histo.getBack());
    expectState({"2"}, "3,0", {"3,1"});
    EXPECT_TRUE(histo.checkNextAvailable());

    // A plain move after going back drops the forward entry 3,1.
    histo.setCurrent(makeRubPath({5}));
    expectState({"2", "3,0"}, "5", {});
    EXPECT_FALSE(histo.checkNextAvailable());

    // Each change of the current entry is followed by the back notice, then the next notice.
    std::vector<std::string> expected = {HistoryManager::BACK_UNAVAILABLE, HistoryManager::NEXT_UNAVAILABLE,
                                         HistoryManager::BACK_AVAILABLE,   HistoryManager::NEXT_UNAVAILABLE,
                                         HistoryManager::BACK_AVAILABLE,   HistoryManager::NEXT_UNAVAILABLE,
                                         HistoryManager::BACK_AVAILABLE,   HistoryManager::NEXT_AVAILABLE,
                                         HistoryManager::BACK_AVAILABLE,   HistoryManager::NEXT_UNAVAILABLE};
    // Five setCurrent() calls account for the ten notices, so getBack() without arguments sent
    // none.
    EXPECT_EQ(notices.types(), expected);
}

TEST_F(History, NextMoveWalksForwardAgain) {
    auto a = makeRubPath({1});
    auto b = makeRubPath({2});
    histo.setCurrent(a);
    histo.setCurrent(b);
    // With true as second argument the move is completed in the same call, with no setCurrent() to
    // follow.
    histo.getBack(false, true);
    expectState({}, "1", {"2"});
    histo.getNext(false, true);
    expectState({"1"}, "2", {});
}

TEST_F(History, EntriesAreComparedByIdentity) {
    auto path = makeRubPath({4});
    histo.setCurrent(path);
    histo.setCurrent(path);
    EXPECT_TRUE(histo.returnTabHistoBackTest().empty());
    EXPECT_EQ(notices.records().size(), 2u);  // the second call sent nothing

    // Same content but another object, so it counts as a new entry and the old one goes on the
    // back stack.
    histo.setCurrent(makeRubPath({4}));
    EXPECT_EQ(histo.returnTabHistoBackTest().size(), 1u);
}

TEST_F(History, SameEntryAgainKeepsAPendingMark) {
    auto a = makeRubPath({1});
    auto b = makeRubPath({2});
    histo.setCurrent(a);
    histo.setCurrent(b);
    histo.getBack();
    histo.setCurrent(b);  // the current entry again: nothing happens
    EXPECT_TRUE(histo.isCurrentBack());
    // The mark left by getBack() is still there, so this counts as the back move and 2 lands on
    // the next stack.
    histo.setCurrent(a);
    expectState({}, "1", {"2"});
}

TEST_F(History, LookingAtTheTopChangesNothing) {
    // With true as first argument the call only looks: it pops nothing and leaves no mark, even
    // when the stack is empty.
    EXPECT_EQ(histo.getBack(true), nullptr);
    EXPECT_FALSE(histo.isCurrentBack());
    EXPECT_EQ(histo.getNext(true), nullptr);
    EXPECT_FALSE(histo.isCurrentNext());

    auto a = makeRubPath({1});
    histo.setCurrent(a);
    histo.setCurrent(makeRubPath({2}));
    EXPECT_EQ(histo.getBack(true), a);
    EXPECT_EQ(histo.returnTabHistoBackTest().size(), 1u);
    EXPECT_FALSE(histo.isCurrentBack());
}

TEST_F(History, PopOfAnEmptyStackReturnsNoneButMarks) {
    EXPECT_EQ(histo.getBack(), nullptr);
    EXPECT_TRUE(histo.isCurrentBack());
    EXPECT_EQ(histo.getNext(), nullptr);
    EXPECT_TRUE(histo.isCurrentNext());
    // The two marks exclude each other: getNext() has replaced the one set by getBack().
    EXPECT_FALSE(histo.isCurrentBack());
    histo.ini();
    EXPECT_FALSE(histo.isCurrentNext());
    EXPECT_EQ(histo.returnCurrent(), nullptr);
}

}  // namespace
}  // namespace tirvel::appManager
