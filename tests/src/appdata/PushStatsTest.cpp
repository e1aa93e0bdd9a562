/*
 * Checks what CurrentUserData::pushStats makes of a finished run: a history entry and counters in
 * obStats, done or recent lists in obPerso, and a file of answers under u/1/histoqcm. The tests
 * mostly build a run with runOf or answerRecord, record it under a type and a series id, then
 * compare memory with the files read back from storage. Tests that loop over cases call TearDown
 * and SetUp by hand, because recordings add up within one profile. A write hook stands in for a
 * failing disk, and the last test takes its run from qcmdata::User to cover the way from recorder
 * to file.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/testing/EventRecorder.h"
#include "src/qcmdata/User.h"
#include "tests/src/appdata/ProfileStorage.h"

namespace appdata {
namespace {

using platform::Value;

// The accessors look the profile up again at every call, so they go on working after a test has
// torn down and set up in the middle of a loop.
class PushStatsTest : public ProfileStorage {
  protected:
    // Called by the test body too, after TearDown, so it has to end with a started application
    // every time.
    void SetUp() override {
        ProfileStorage::SetUp();
        startUp();
    }

    CurrentUserData& user() { return *profile(); }

    // Refers into the live obStats and is no copy: a later pushStats changes what the caller sees
    // through it.
    const Value& history() { return user().obStats.get("tabSerieHistoBase"); }
    // Needs at least one entry, since with an empty history size() - 1 is no valid index. Call it
    // after a recording that succeeded.
    const Value& lastEntry() { return history().at(history().size() - 1); }

    // The history entry holds no path; the run time in dateRea is the link to the answers. A
    // dateRea of 1234 leads to u/1/histoqcm/1234.
    std::string answerFileOf(const Value& entry) {
        return "u/1/histoqcm/" + std::to_string(entry.get("dateRea").asInt64());
    }
};

// Records the same small run under every type and checks what the type decides: the title, the
// counter, the list that grows, and whether theme counters are kept.
TEST_F(PushStatsTest, EachTestTypeHasItsTitleCounterAndLists) {
    struct Case {
        const char* type;
        Value seriesId;
        bool tablet;
        const char* title;
        const char* counter;
        // Every row names exactly one of doneList and recentList and leaves the other null:
        // numbered series are ticked off as done, while drawn tests remember their questions.
        const char* doneList;
        const char* recentList;
        bool themeCounters;
    };
    // The title number comes from the id: 10004 gives 4, 10013 gives 3 and the text "p3" gives 3.
    // Base 46, and a trap series given as the number 3 instead of text, get number 0 but are still
    // recorded.
    const Case cases[] = {
        {"base", 12, false, "Série n° 12", "s", "tabSeriePerformed", nullptr, true},
        {"base", 46, false, "Série n° 0", "s", "tabSeriePerformed", nullptr, true},
        {"oral", 10004, false, "Oral n° 4", "or", "tabSerieOralPerformed", nullptr, false},
        {"oral", 10004, true, "Questions orales n° 4", "or", "tabSerieOralPerformed", nullptr, false},
        {"piege", "p3", false, "Pièges n° 3", "pi", "tabSeriePiegePerformed", nullptr, false},
        {"piege", 3, false, "Pièges n° 0", "pi", "tabSeriePiegePerformed", nullptr, false},
        {"recyclage", 10013, false, "Recyclage n° 3", "re", "tabSerieRecyclagePerformed", nullptr, false},
        {"thema", 1, false, "Thématique", "th", nullptr, "lastDiapUseInThema", false},
        {"exam", 1, false, "Examen", "ex", nullptr, "lastDiapUseInBlanc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The lists and counters must start empty for each row, or the exact sizes below would
        // include the rows before.
        TearDown();
        SetUp();
        // Must be set before the recording, because the title is stored in the history entry: the
        // two rows with id 10004 differ in nothing but this flag and their title.
        AppData::isTabletLayout = c.tablet;
        Value run = runOf(4, 1, "L");
        ASSERT_TRUE(user().pushStats(run, c.type, c.seriesId).ok());
        const Value entry = lastEntry();
        EXPECT_EQ(entry.get("typeserie").asString(), c.type);
        EXPECT_TRUE(entry.get("s").strictEquals(c.seriesId));
        EXPECT_EQ(entry.get("fautes").asInt(), 1);
        EXPECT_EQ(entry.get("intitule").asString(), c.title);
        EXPECT_EQ(user().obStats.get("perfomed").get(c.counter).asInt(), 1);
        // All four lists are read, not just the expected one, so a run filed under a second type
        // as well would show.
        for (const char* list : {"tabSeriePerformed", "tabSerieOralPerformed", "tabSeriePiegePerformed",
                                 "tabSerieRecyclagePerformed"}) {
            const bool expected = c.doneList != nullptr && std::string(list) == c.doneList;
            EXPECT_EQ(user().obPerso.get(list).size(), expected ? 1u : 0u) << list;
        }
        if (c.doneList != nullptr) {
            const Value done = user().obPerso.get(c.doneList).at(0);
            EXPECT_TRUE(done.get("id").strictEquals(c.seriesId));
            // One fault is within the limit of five, so the series counts as passed.
            EXPECT_TRUE(done.get("reussi").strictEquals(Value(true)));
        }
        for (const char* list : {"lastDiapUseInThema", "lastDiapUseInBlanc"}) {
            // A recent list takes one id a question, hence 4 for this run of four.
            const bool expected = c.recentList != nullptr && std::string(list) == c.recentList;
            EXPECT_EQ(user().obPerso.get(list).size(), expected ? 4u : 0u) << list;
        }
        // All four questions carry the code L, so a type with theme counters ends up with a single
        // entry.
        EXPECT_EQ(user().obStats.get("tabPctThema").size(), c.themeCounters ? 1u : 0u);
        // What is in memory is what is on disk.
        EXPECT_TRUE(record("u/1/perso").strictEquals(user().obPerso));
        EXPECT_TRUE(record("u/1/stats").strictEquals(user().obStats));
        // The comparison is with run as pushStats left it. For the oral rows that includes the
        // theme codes changed from L to oL.
        EXPECT_TRUE(record(answerFileOf(entry)).strictEquals(run));
    }
}

// Tries both sides of the limit, 5 and 6, and the two ends, no fault and all 40 questions wrong.
TEST_F(PushStatsTest, PassedWithFiveFaultsNotWithSix) {
    for (int faults : {0, 5, 6, 40}) {
        SCOPED_TRACE(faults);
        TearDown();
        SetUp();
        Value run = runOf(40, faults);
        ASSERT_TRUE(user().pushStats(run, "base", 7).ok());
        EXPECT_EQ(lastEntry().get("fautes").asInt(), faults);
        // A failed series gets its done entry as well, with reussi false, so at(0) exists for all
        // four fault counts.
        EXPECT_TRUE(
            user().obPerso.get("tabSeriePerformed").at(0).get("reussi").strictEquals(Value(faults <= 5)));
    }
}

// Of the three answers one is missing, one wrong and one right. Just the wrong one counts, so
// fautes is 1; treating the missing one as wrong would give 2.
TEST_F(PushStatsTest, AnAbsentAnswerIsNoFault) {
    Value run = answerRecord({{"a", "L", std::nullopt}, {"b", "L", false}, {"c", "L", true}});
    ASSERT_TRUE(user().pushStats(run, "base", 1).ok());
    EXPECT_EQ(lastEntry().get("fautes").asInt(), 1);
}

// Repeats of a series share one done entry, whose reussi can rise from false to true but does not
// fall back. In the second sequence nine faults alone would fail, yet the entry stays true from
// the run with two.
TEST_F(PushStatsTest, ASeriesOncePassedStaysPassed) {
    struct Step {
        int faults;
        bool reussi;
    };
    const std::vector<std::vector<Step>> sequences = {
        {{6, false}, {2, true}},
        {{2, true}, {9, true}},
        {{6, false}, {7, false}, {5, true}},
    };
    for (const auto& steps : sequences) {
        // A new profile for each sequence, but not for each step: the steps have to build on one
        // another.
        TearDown();
        SetUp();
        for (const Step& step : steps) {
            Value run = runOf(10, step.faults);
            ASSERT_TRUE(user().pushStats(run, "base", 7).ok());
            const Value& done = user().obPerso.get("tabSeriePerformed");
            ASSERT_EQ(done.size(), 1u);
            EXPECT_TRUE(done.at(0).get("reussi").strictEquals(Value(step.reussi))) << step.faults;
        }
    }
}

// The numbers 5 and 5.0 are the same series, the text "5" is another, and id 0 gets no done entry.
// Four recordings therefore leave two done entries, while the history, which takes every run, has
// four.
TEST_F(PushStatsTest, DoneEntriesMatchByKindAndValue) {
    Value run = runOf(2, 0);
    ASSERT_TRUE(user().pushStats(run, "base", 5).ok());
    ASSERT_TRUE(user().pushStats(run, "base", 5.0).ok());
    ASSERT_TRUE(user().pushStats(run, "base", "5").ok());
    ASSERT_TRUE(user().pushStats(run, "base", 0).ok());
    const Value& done = user().obPerso.get("tabSeriePerformed");
    ASSERT_EQ(done.size(), 2u);
    EXPECT_TRUE(done.at(0).get("id").strictEquals(Value(5)));
    EXPECT_TRUE(done.at(1).get("id").strictEquals(Value("5")));
    EXPECT_EQ(history().size(), 4u);
}

// Reads the done list from disk, so the id must stay the text "p3" through writing and reading
// too. Eight faults are over the limit, so reussi is false.
TEST_F(PushStatsTest, ATrapSeriesIsStoredUnderItsTextId) {
    Value run = runOf(10, 8);
    ASSERT_TRUE(user().pushStats(run, "piege", "p3").ok());
    const Value done = record("u/1/perso").get("tabSeriePiegePerformed");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done.at(0).get("id").strictEquals(Value("p3")));
    EXPECT_TRUE(done.at(0).get("reussi").strictEquals(Value(false)));
    EXPECT_TRUE(lastEntry().get("s").strictEquals(Value("p3")));
}

// Takes away the done list and the counter of one type before recording. Both must come back with
// this run as their first, so the list has size 1 and the counter is 1.
TEST_F(PushStatsTest, KindListsAbsentFromAnOldRecordAreCreated) {
    user().obPerso.remove("tabSerieRecyclagePerformed");
    user().obStats.edit("perfomed").remove("re");
    Value run = runOf(3, 0);
    ASSERT_TRUE(user().pushStats(run, "recyclage", 10013).ok());
    EXPECT_EQ(user().obPerso.get("tabSerieRecyclagePerformed").size(), 1u);
    EXPECT_EQ(user().obStats.get("perfomed").get("re").asInt(), 1);
    EXPECT_EQ(lastEntry().get("intitule").asString(), "Recyclage n° 3");
}

// pushStats changes the caller's record: L becomes oL and PS becomes oPS, while oC already has its
// prefix and is not given a second one. The answer file gets the changed codes, and neither theme
// counters nor recent lists are touched.
TEST_F(PushStatsTest, AnOralTestPrefixesItsThemeCodesInPlace) {
    Value run = answerRecord({{"a", "L", false}, {"b", "oC", true}, {"c", "PS", true}});
    ASSERT_TRUE(user().pushStats(run, "oral", 10004).ok());
    EXPECT_EQ(run.get("1").get("themecode").asString(), "oL");
    EXPECT_EQ(run.get("2").get("themecode").asString(), "oC");
    EXPECT_EQ(run.get("3").get("themecode").asString(), "oPS");
    EXPECT_EQ(record(answerFileOf(lastEntry())).get("1").get("themecode").asString(), "oL");
    EXPECT_EQ(user().obStats.get("tabPctThema").size(), 0u);
    EXPECT_EQ(user().obPerso.get("lastDiapUseInThema").size(), 0u);
    EXPECT_EQ(user().obPerso.get("lastDiapUseInBlanc").size(), 0u);
}

TEST_F(PushStatsTest, RecentQuestionsKeepTheLast120AndMoveRepeatsToTheEnd) {
    Value older = Value::array();
    for (int i = 1; i <= 110; ++i) {
        older.push("old" + std::to_string(i));
    }
    // Five questions of the test were seen before, at the front, in the middle and last.
    const std::pair<std::size_t, const char*> seen[] = {
        {0, "q1"}, {1, "q2"}, {49, "q10"}, {50, "q11"}, {109, "q20"}};
    for (const auto& [at, id] : seen) {
        // Overwrites in place, so the list keeps its 110 ids: old1, old2, old50, old51 and old110
        // give way to ids of the test.
        older.edit(at) = Value(id);
    }
    user().obPerso.set("lastDiapUseInThema", older);
    Value run = runOf(20, 3);
    ASSERT_TRUE(user().pushStats(run, "thema", 1).ok());
    const Value& recent = user().obPerso.get("lastDiapUseInThema");
    // Of the 110 older ids 105 are not in the test. With its 20 questions that makes 125, five
    // over the limit, so old3 to old7 drop out from the front.
    ASSERT_EQ(recent.size(), 120u);
    for (int i = 1; i <= 20; ++i) {
        // The index runs from 100 to 119: the test's questions close the list in their own order,
        // including the five that stood elsewhere before.
        EXPECT_EQ(recent.at(99 + i).asString(), "q" + std::to_string(i));
    }
    std::unordered_set<std::string> distinct;
    for (const Value& id : recent.elements()) {
        distinct.insert(id.asString());
    }
    EXPECT_EQ(distinct.size(), 120u);
    // The five oldest that were not in the test went.
    EXPECT_EQ(recent.at(0).asString(), "old8");
    EXPECT_EQ(user().obStats.get("tabPctThema").size(), 0u);
    EXPECT_TRUE(lastEntry().get("s").strictEquals(Value(1)));
}

// A question with several codes counts for each of them: the wrong "L,C" adds one nbb to L and one
// to C. In "L,,", the empty pieces are skipped and L counts once. A missing answer still creates
// the entry for U, with both counters at 0.
TEST_F(PushStatsTest, ThemeCountersCountEachCodeOfAQuestion) {
    Value run = answerRecord({{"a", "L,C", false},
                              {"b", "R", true},
                              {"c", "C", true},
                              {"d", "U", std::nullopt},
                              {"e", "L,,", true}});
    ASSERT_TRUE(user().pushStats(run, "base", 2).ok());
    const Value& counters = user().obStats.get("tabPctThema");
    struct Expected {
        const char* id;
        int nbb;
        int nbg;
    };
    // In the order in which the codes first come up in the run, which is also the order of the
    // stored entries.
    const Expected expected[] = {{"L", 1, 1}, {"C", 1, 1}, {"R", 0, 1}, {"U", 0, 0}};
    // Has to stop the test on a mismatch, because the loop below indexes expected by the size of
    // counters.
    ASSERT_EQ(counters.size(), std::size(expected));
    for (std::size_t i = 0; i < counters.size(); ++i) {
        EXPECT_EQ(counters.at(i).get("id").asString(), expected[i].id);
        EXPECT_EQ(counters.at(i).get("nbb").asInt(), expected[i].nbb) << expected[i].id;
        EXPECT_EQ(counters.at(i).get("nbg").asInt(), expected[i].nbg) << expected[i].id;
    }
    Value exam = answerRecord({{"x", "C", false}});
    ASSERT_TRUE(user().pushStats(exam, "exam", 1).ok());
    // Index 1 is C. The exam adds its wrong answer to the entry left by the base run, 1 + 1 = 2.
    EXPECT_EQ(user().obStats.get("tabPctThema").at(1).get("nbb").asInt(), 2);
}

// The last two values of a row are the listening flags. The first one goes true, false, false,
// missing and gives comportement 1 nbb and 2 nbg; the second goes false, true, missing, missing
// and gives attention 1 and 1.
TEST_F(PushStatsTest, ListeningCountersCountOnlyFlagsThatAreThere) {
    Value run = answerRecord({
        {"a", "L", false, true, false},
        {"b", "L", false, false, true},
        {"c", "L", true, false, std::nullopt},
        {"d", "L", std::nullopt, std::nullopt, std::nullopt},
    });
    // An empty array counts on neither side, so comportement stays at 1 and 2. An array with
    // elements would count as nbb, as the last test of this fixture shows.
    run.edit("4").set("badEcouteQ", Value::array());
    ASSERT_TRUE(user().pushStats(run, "piege", "p1").ok());
    EXPECT_EQ(user().obStats.get("comportement").get("nbb").asInt(), 1);
    EXPECT_EQ(user().obStats.get("comportement").get("nbg").asInt(), 2);
    EXPECT_EQ(user().obStats.get("attention").get("nbb").asInt(), 1);
    EXPECT_EQ(user().obStats.get("attention").get("nbg").asInt(), 1);
}

TEST_F(PushStatsTest, TheAnswerRecordIsNamedByTheRunTime) {
    Value run = runOf(2, 0);
    ASSERT_TRUE(user().pushStats(run, "base", 1).ok());
    const Value& dateRea = lastEntry().get("dateRea");
    // The virtual clock has not been moved, so the run time is known exactly.
    EXPECT_EQ(dateRea.asInt64(), platform::VirtualClock::kDefaultEpochMs);
    EXPECT_EQ(filesIn("u/1/histoqcm"), std::vector<std::string>{std::to_string(dateRea.asInt64())});
    // Read back from disk, the time is a whole number whose text is the file name.
    const Value stored = record("u/1/stats").get("tabSerieHistoBase").at(0).get("dateRea");
    EXPECT_TRUE(stored.isDouble());
    EXPECT_EQ(stored.asString(), filesIn("u/1/histoqcm").front());
}

// The clock stands still here, so the recordings cannot rely on it for distinct names. The first
// run takes the present time, and the later ones have to move on to a time whose file does not
// exist yet.
TEST_F(PushStatsTest, RunsInTheSameMillisecondNeverShareAFile) {
    // The three runs differ in their last argument and in their faults, so a file holding another
    // run's answers would not compare equal.
    Value first = runOf(2, 0, "L", "a");
    Value second = runOf(2, 1, "L", "b");
    ASSERT_TRUE(user().pushStats(first, "base", 1).ok());
    ASSERT_TRUE(user().pushStats(second, "base", 2).ok());
    // A stray file from elsewhere is not overwritten either.
    writeRecord("u/1/histoqcm/" + std::to_string(platform::VirtualClock::kDefaultEpochMs + 2), Value("keep"));
    Value third = runOf(2, 2, "L", "c");
    ASSERT_TRUE(user().pushStats(third, "base", 3).ok());
    ASSERT_EQ(history().size(), 3u);
    std::unordered_set<std::int64_t> times;
    for (const Value& entry : history().elements()) {
        times.insert(entry.get("dateRea").asInt64());
        EXPECT_TRUE(exists(answerFileOf(entry)));
    }
    EXPECT_EQ(times.size(), 3u);
    EXPECT_TRUE(record(answerFileOf(history().at(0))).strictEquals(first));
    EXPECT_TRUE(record(answerFileOf(history().at(1))).strictEquals(second));
    EXPECT_TRUE(record(answerFileOf(history().at(2))).strictEquals(third));
    EXPECT_EQ(
        record("u/1/histoqcm/" + std::to_string(platform::VirtualClock::kDefaultEpochMs + 2)).asString(),
        "keep");
}

// Fail each of the three writes of a recording in turn: the history on disk never names an
// answer record that is missing, and the records on disk are always whole.
TEST_F(PushStatsTest, AFailedWriteNeverLeavesTheHistoryPointingAtNothing) {
    // Failing the first write must leave no mark in memory, so obPerso and obStats may change only
    // once it has succeeded. Failing the second or third also returns an error, but by then memory
    // holds the new run.
    for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        TearDown();
        SetUp();
        Value before = runOf(2, 0);
        ASSERT_TRUE(user().pushStats(before, "base", 1).ok());
        _headless.advance(10);
        // Copies, not references: they must keep the state from before the failing call to be
        // worth comparing.
        const Value persoBefore = user().obPerso;
        const Value statsBefore = user().obStats;
        // Begins after the good recording, so the message looked for can come only from the
        // failing one.
        platform::testing::TraceCapture trace;
        failNthWrite(failing);
        Value run = runOf(2, 1);
        EXPECT_FALSE(user().pushStats(run, "base", 2).ok());
        EXPECT_TRUE(trace.contains("not written"));
        // An empty function takes the hook away; the recording made further down must reach the
        // disk again.
        platform::AtomicFile::setFaultHook({});

        const Value stats = record("u/1/stats");
        for (const Value& entry : stats.get("tabSerieHistoBase").elements()) {
            EXPECT_TRUE(exists(answerFileOf(entry))) << entry.debugString();
        }
        record("u/1/perso");
        if (failing == 1) {
            // Nothing was recorded: memory and disk still hold the previous run only.
            EXPECT_TRUE(user().obPerso.strictEquals(persoBefore));
            EXPECT_TRUE(user().obStats.strictEquals(statsBefore));
            EXPECT_EQ(filesIn("u/1/histoqcm").size(), 1u);
        } else {
            // Memory is ahead; the next recording writes it all.
            EXPECT_EQ(history().size(), 2u);
            Value next = runOf(2, 0);
            ASSERT_TRUE(user().pushStats(next, "base", 3).ok());
            EXPECT_TRUE(record("u/1/stats").strictEquals(user().obStats));
            EXPECT_TRUE(record("u/1/perso").strictEquals(user().obPerso));
        }
    }
}

TEST_F(PushStatsTest, HostileRecordsDoNotStopTheRecording) {
    // Members of the wrong kind, as a damaged or foreign writer could leave them.
    user().obPerso.set("tabSeriePerformed", "none");
    // The exam run brings q1 and q2: q1 moves to the end instead of doubling and q2 is new. The
    // two entries that are no text stay, which gives 3 + 1 = 4.
    user().obPerso.set("lastDiapUseInBlanc", Value::array({Value(3), Value::object(), Value("q1")}));
    user().obStats.set("tabPctThema", Value::array({Value("L"), Value::object()}));
    user().obStats.set("comportement", 12);
    user().obStats.edit("perfomed").set("s", "many");
    Value entry = Value::object();
    entry.set("typeserie", "base");
    entry.set("dateRea", "not a time");
    entry.set("fautes", "three");
    user().obStats.edit("tabSerieHistoBase").push(entry);

    platform::testing::TraceCapture trace;
    Value run = answerRecord({{"q1", "L", false}, {"q2", "L", true}});
    run.edit("2").set("themecode", 7);
    run.set("extra", "not a question");
    // Neither this member nor "extra" is an object, so neither counts as a question or as a fault.
    run.set("3", 5);
    ASSERT_TRUE(user().pushStats(run, "base", 1).ok());
    ASSERT_TRUE(user().pushStats(run, "exam", 1).ok());
    EXPECT_TRUE(trace.contains("\"tabSeriePerformed\""));
    EXPECT_EQ(user().obPerso.get("tabSeriePerformed").size(), 1u);
    // Two questions in each of the two recordings make 4; the number 12 that stood here was
    // replaced by a pair of counters.
    EXPECT_EQ(user().obStats.get("comportement").get("nbg").asInt(), 4);
    // The text "many" is no count, so counting starts again from zero and the base run makes it 1.
    EXPECT_EQ(user().obStats.get("perfomed").get("s").asInt(), 1);
    EXPECT_EQ(user().obPerso.get("lastDiapUseInBlanc").size(), 4u);
    // The foreign history entry is kept as it was.
    EXPECT_EQ(history().size(), 3u);
    EXPECT_EQ(history().at(0).get("fautes").asString(), "three");
    EXPECT_EQ(lastEntry().get("fautes").asInt(), 1);

    Value notARecord = Value("x");
    EXPECT_FALSE(user().pushStats(notARecord, "base", 1).ok());
    Value empty = Value::object();
    EXPECT_FALSE(user().pushStats(empty, "histoS", 1).ok());
    // The foreign entry and the two good recordings; the two refused calls added nothing.
    EXPECT_EQ(history().size(), 3u);
}

TEST_F(PushStatsTest, RecordsSurviveARestart) {
    Value run = runOf(20, 2, "D", "t");
    ASSERT_TRUE(user().pushStats(run, "thema", 1).ok());
    // Copied before the restart, so that the comparison is between the old state and the one
    // loaded from disk.
    const Value perso = user().obPerso;
    const Value stats = user().obStats;
    restart();
    EXPECT_TRUE(user().obPerso.strictEquals(perso));
    EXPECT_TRUE(user().obStats.strictEquals(stats));
}

// The main road: the recorder's own record goes to the recording, and the run goes on with the
// prefixed codes that the file holds.
TEST_F(PushStatsTest, TheRecordersRecordIsStoredAndPrefixedInPlace) {
    qcmdata::User recorder("Lou");
    for (int question = 1; question <= 3; ++question) {
        // This pushStats belongs to the recorder and sets one field of one question; the one
        // called on user() takes the whole record.
        recorder.pushStats(question, "idDiapoInterne", "o" + std::to_string(question));
        recorder.pushStats(question, "themecode", question == 2 ? "oM" : "M");
        recorder.pushStats(question, "reponseCorrecte", question != 3);
        // Counted once a question, whatever the length of the array: three questions with three
        // elements each give an nbb of 3, not 9.
        recorder.pushStats(question, "badEcouteQ", Value::array({Value("son"), Value(0), Value(9000)}));
    }
    // getStatsToSend has to hand out the recorder's own record and not a copy, since the prefixes
    // written by the recording are looked for in recorder.statistiques.
    ASSERT_TRUE(user().pushStats(recorder.getStatsToSend(), "oral", 10001).ok());
    EXPECT_EQ(recorder.statistiques.get("1").get("themecode").asString(), "oM");
    EXPECT_EQ(recorder.statistiques.get("2").get("themecode").asString(), "oM");
    EXPECT_TRUE(record(answerFileOf(lastEntry())).strictEquals(recorder.statistiques));
    EXPECT_EQ(lastEntry().get("fautes").asInt(), recorder.nbFautes());
    EXPECT_EQ(user().obStats.get("comportement").get("nbb").asInt(), 3);
    EXPECT_EQ(lastEntry().get("intitule").asString(), "Oral n° 1");
}

}  // namespace
}  // namespace appdata
