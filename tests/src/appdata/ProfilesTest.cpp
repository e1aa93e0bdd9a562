#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "platform/testing/EventRecorder.h"
#include "src/appdata/DataError.h"
#include "tests/src/appdata/ProfileStorage.h"

namespace appdata {
namespace {

using platform::Value;

using ProfilesTest = ProfileStorage;

std::vector<int> listedIds() {
    std::vector<int> ids;
    for (const Value& user : AppData::getUserList().elements()) {
        ids.push_back(user.get("id").asInt());
    }
    return ids;
}

TEST_F(ProfilesTest, FirstStartCreatesTheRegistryAndProfileOne) {
    const Value& list = AppData::getUserList();
    EXPECT_TRUE(AppData::mediaDB);
    EXPECT_EQ(list.size(), 0u);
    Value registry = record("u/udata");
    EXPECT_EQ(registry.get("idUniq").asInt(), 1);
    EXPECT_EQ(registry.get("tabUsers").size(), 0u);
    EXPECT_EQ(registry.get("mediaStore").asString(), "db");

    ASSERT_TRUE(AppData::createUser("hello", "").ok());
    registry = record("u/udata");
    EXPECT_EQ(registry.get("idUniq").asInt(), 2);
    ASSERT_EQ(registry.get("tabUsers").size(), 1u);
    EXPECT_EQ(registry.get("tabUsers").at(0).get("id").asInt(), 1);
    EXPECT_EQ(registry.get("tabUsers").at(0).get("username").asString(), "hello");
    EXPECT_FALSE(record("u/1/perso").has("update042018"));
    EXPECT_EQ(record("u/1/pref").get("testMode").asString(), "pedago");
    EXPECT_EQ(record("u/1/stats").get("perfomed").get("or").asInt(), 0);

    AppData::redrawHisto = false;
    ASSERT_TRUE(AppData::setCurrentUserData(1).ok());
    EXPECT_TRUE(AppData::redrawHisto);
    EXPECT_EQ(AppData::currentUserId, 1);
    ASSERT_NE(profile(), nullptr);
    EXPECT_EQ(profile()->idUser, 1);
    EXPECT_TRUE(record("u/1/perso").get("update042018").strictEquals(Value(true)));
    EXPECT_TRUE(record("u/1/stats").get("update042018").strictEquals(Value(true)));
    // The list handed out is the one the operations keep up to date.
    EXPECT_EQ(&AppData::getUserList(), &list);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(ProfilesTest, ASecondStartCreatesNothingAndWritesNothing) {
    startUp();
    const auto before = platform::FileSystem::modificationTimeMs(storagePath("u/1/perso"));
    const std::string udataBytes = *platform::FileSystem::readText(storagePath("u/udata"));
    restart();
    EXPECT_EQ(listedIds(), std::vector<int>{1});
    EXPECT_EQ(*platform::FileSystem::readText(storagePath("u/udata")), udataBytes);
    EXPECT_EQ(platform::FileSystem::modificationTimeMs(storagePath("u/1/perso")).valueOr(-1),
              before.valueOr(-2));
    EXPECT_EQ(filesIn("u/1"), (std::vector<std::string>{"perso", "pref", "stats"}));
    EXPECT_EQ(AppData::currentUserId, 1);
}

TEST_F(ProfilesTest, IdsOnlyGrow) {
    startUp();
    ASSERT_TRUE(AppData::createUser("deux").ok());
    ASSERT_TRUE(AppData::createUser("trois").ok());
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(AppData::removeUser(2).ok());
    ASSERT_TRUE(AppData::createUser("quatre").ok());
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(record("u/udata").get("idUniq").asInt(), 5);
    // The removed profile's files stay, and it can still be selected.
    ASSERT_TRUE(AppData::setCurrentUserData(2).ok());
    EXPECT_EQ(profile()->obPerso.get("username").asString(), "deux");
}

TEST_F(ProfilesTest, RemovingAnUnknownIdWritesNothing) {
    startUp();
    const std::string before = *platform::FileSystem::readText(storagePath("u/udata"));
    ASSERT_TRUE(AppData::removeUser(7).ok());
    EXPECT_EQ(*platform::FileSystem::readText(storagePath("u/udata")), before);
    EXPECT_EQ(listedIds(), std::vector<int>{1});
}

TEST_F(ProfilesTest, AfterEveryProfileIsRemovedTheNextStartMakesANewOne) {
    startUp();
    ASSERT_TRUE(AppData::createUser("deux").ok());
    ASSERT_TRUE(AppData::removeUser(1).ok());
    ASSERT_TRUE(AppData::removeUser(2).ok());
    restart();
    EXPECT_EQ(listedIds(), std::vector<int>{3});
    EXPECT_EQ(AppData::currentUserId, 3);
    EXPECT_EQ(profile()->obPerso.get("username").asString(), "hello");
    // Removing a profile from the registry leaves its records where they were.
    EXPECT_EQ(filesIn("u/1"), (std::vector<std::string>{"perso", "pref", "stats"}));
}

// A removed profile's folder goes through its own operation, which touches nothing else.
TEST_F(ProfilesTest, TheRecordsOfARemovedProfileAreDeletedWholeAndAlone) {
    startUp();
    ASSERT_TRUE(AppData::createUser("deux").ok());
    ASSERT_TRUE(AppData::createUser("trois").ok());
    writeRecord("u/2/histoqcm/1700000000000", Value::object());
    writeRecord("u/3/histoqcm/1700000000001", Value::object());
    const std::string registry = *platform::FileSystem::readText(storagePath("u/udata"));

    // Listed, or an id no profile can have: refused, nothing deleted.
    EXPECT_EQ(AppData::removeUserRecords(2).error().code, "listed");
    EXPECT_EQ(AppData::removeUserRecords(0).error().code, DataError::BAD_NAME);
    EXPECT_EQ(AppData::removeUserRecords(-3).error().code, DataError::BAD_NAME);
    EXPECT_TRUE(exists("u/2/histoqcm/1700000000000"));

    ASSERT_TRUE(AppData::removeUser(2).ok());
    const std::string afterRemoval = *platform::FileSystem::readText(storagePath("u/udata"));
    ASSERT_TRUE(AppData::removeUserRecords(2).ok());
    EXPECT_FALSE(exists("u/2"));
    EXPECT_EQ(filesIn("u"), (std::vector<std::string>{"1", "3", "udata"}));
    EXPECT_EQ(filesIn("u/3/histoqcm"), std::vector<std::string>{"1700000000001"});
    EXPECT_EQ(*platform::FileSystem::readText(storagePath("u/udata")), afterRemoval);
    EXPECT_NE(afterRemoval, registry);
    // Gone already: no error.
    EXPECT_TRUE(AppData::removeUserRecords(2).ok());
    // The id is never given again.
    ASSERT_TRUE(AppData::createUser("quatre").ok());
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 3, 4}));
}

TEST_F(ProfilesTest, RegistryMembersOfOthersSurviveEveryChange) {
    AppData::getUserList();
    Value registry = record("u/udata");
    registry.set("update16042018", true);
    registry.set("socialInvitCount", 4);
    writeRecord("u/udata", registry);
    startUp();
    ASSERT_TRUE(AppData::createUser("deux").ok());
    ASSERT_TRUE(AppData::removeUser(2).ok());
    ASSERT_TRUE(AppData::changeUserInfo("Lou", "").ok());
    registry = record("u/udata");
    EXPECT_TRUE(registry.get("update16042018").strictEquals(Value(true)));
    EXPECT_EQ(registry.get("socialInvitCount").asInt(), 4);
    EXPECT_EQ(registry.get("tabUsers").at(0).get("username").asString(), "Lou");
}

TEST_F(ProfilesTest, RenamingChangesTheProfileAndTheRegistry) {
    startUp();
    profile()->obPerso.set("usermail", "lou@example.org");
    ASSERT_TRUE(AppData::changeUserInfo("Lou", "").ok());
    const Value perso = record("u/1/perso");
    EXPECT_EQ(perso.get("username").asString(), "Lou");
    EXPECT_EQ(perso.get("usermail").asString(), "");
    EXPECT_EQ(AppData::getUserList().at(0).get("username").asString(), "Lou");
}

TEST_F(ProfilesTest, SelectingAMarkedProfileWritesNothing) {
    startUp();
    const std::string perso = *platform::FileSystem::readText(storagePath("u/1/perso"));
    const std::string stats = *platform::FileSystem::readText(storagePath("u/1/stats"));
    platform::AtomicFile::setFaultHook([](platform::AtomicFile::Step) { return EIO; });
    ASSERT_TRUE(AppData::setCurrentUserData(1).ok());
    EXPECT_EQ(*platform::FileSystem::readText(storagePath("u/1/perso")), perso);
    EXPECT_EQ(*platform::FileSystem::readText(storagePath("u/1/stats")), stats);
}

TEST_F(ProfilesTest, TheOneTimeResetEmptiesTheListsOnly) {
    startUp();
    Value perso = record("u/1/perso");
    perso.remove("update042018");
    perso.set("tabSeriePerformed", Value::array({Value(1)}));
    perso.set("lastDiapUseInBlanc", Value::array({Value("x")}));
    perso.set("tabSeriePiegePerformed", Value::array({Value(2)}));
    writeRecord("u/1/perso", perso);
    Value stats = record("u/1/stats");
    stats.edit("tabSerieHistoBase").push(Value::object());
    writeRecord("u/1/stats", stats);
    ASSERT_TRUE(AppData::setCurrentUserData(1).ok());
    perso = record("u/1/perso");
    for (const char* list : {"tabSeriePerformed", "tabSerieOralPerformed", "tabSeriePiegePerformed",
                             "tabSerieRecyclagePerformed", "lastDiapUseInThema", "lastDiapUseInBlanc"}) {
        EXPECT_TRUE(perso.get(list).isArray()) << list;
        EXPECT_EQ(perso.get(list).size(), 0u) << list;
    }
    EXPECT_EQ(record("u/1/stats").get("tabSerieHistoBase").size(), 1u);
}

TEST_F(ProfilesTest, TheTrapAndRefresherListsCanBeReset) {
    startUp();
    profile()->obPerso.remove("tabSeriePiegePerformed");
    profile()->obPerso.set("tabSerieRecyclagePerformed", Value::array({Value(10011)}));
    ASSERT_TRUE(profile()->updateNewTypeSeriePerformed().ok());
    const Value perso = record("u/1/perso");
    EXPECT_EQ(perso.get("tabSeriePiegePerformed").size(), 0u);
    EXPECT_TRUE(perso.get("tabSeriePiegePerformed").isArray());
    EXPECT_EQ(perso.get("tabSerieRecyclagePerformed").size(), 0u);
}

TEST_F(ProfilesTest, TheShareInvitationCounter) {
    AppData::getUserList();
    EXPECT_EQ(AppData::socialShareInvit().valueOr(0), 1);
    EXPECT_EQ(record("u/udata").get("socialInvitCount").asInt(), 1);
    EXPECT_EQ(AppData::socialShareInvit().valueOr(0), 2);
    EXPECT_EQ(AppData::socialShareInvit(true).valueOr(0), -1);
    const std::string before = *platform::FileSystem::readText(storagePath("u/udata"));
    EXPECT_EQ(AppData::socialShareInvit().valueOr(0), -1);
    EXPECT_EQ(*platform::FileSystem::readText(storagePath("u/udata")), before);
    ASSERT_TRUE(platform::FileSystem::removeFile(storagePath("u/udata")).ok());
    EXPECT_FALSE(AppData::socialShareInvit().ok());
}

TEST_F(ProfilesTest, StartUpCreatesProfileOneWhenItsFilesAreGone) {
    startUp();
    ASSERT_TRUE(AppData::createUser("deux").ok());
    ASSERT_TRUE(platform::FileSystem::removeTree(storagePath("u/1")).ok());
    restart();
    ASSERT_NE(profile(), nullptr);
    EXPECT_EQ(AppData::currentUserId, 1);
    EXPECT_EQ(profile()->obPerso.get("username").asString(), "hello");
    EXPECT_EQ(filesIn("u/1"), (std::vector<std::string>{"perso", "pref", "stats"}));
    EXPECT_TRUE(record("u/1/perso").get("update042018").strictEquals(Value(true)));
}

TEST_F(ProfilesTest, UndecodableRecordsAreKeptAsideAndTheProfileGoesOn) {
    startUp();
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},                                    // empty
        {0x0a, 0x0b, 0x01, 0x11},              // truncated object
        {0x09, 0xff, 0xff, 0xff, 0x7f},        // an array announcing millions of elements
        {0x04, 0x07},                          // a number, not a record
        {0x0a, 0x0b, 0x01, 0x01, 0x04, 0x01},  // trailing bytes
    };
    for (const auto& bytes : damaged) {
        writeBytes("u/1/stats", bytes);
        platform::testing::TraceCapture trace;
        ASSERT_TRUE(AppData::setCurrentUserData(1).ok());
        EXPECT_TRUE(trace.contains("kept aside as u/1/stats.damaged-"));
        EXPECT_EQ(profile()->obStats.get("tabSerieHistoBase").size(), 0u);
        EXPECT_TRUE(record("u/1/stats").get("comportement").isObject());
        _headless.advance(1);
    }
    int keptAside = 0;
    for (const std::string& name : filesIn("u/1")) {
        keptAside += name.starts_with("stats.damaged-") ? 1 : 0;
    }
    EXPECT_EQ(keptAside, static_cast<int>(damaged.size()));
    EXPECT_EQ(profile()->obPref.get("testMode").asString(), "pedago");
}

TEST_F(ProfilesTest, AProfileThatCannotBeReadIsNotSelected) {
    startUp();
    ASSERT_TRUE(AppData::createUser("deux").ok());
    // A folder where the record should be: not missing, not damaged, only unreadable.
    ASSERT_TRUE(platform::FileSystem::removeFile(storagePath("u/2/stats")).ok());
    ASSERT_TRUE(platform::FileSystem::createDirectories(storagePath("u/2/stats")).ok());
    const auto before = profile();
    EXPECT_FALSE(AppData::setCurrentUserData(2).ok());
    EXPECT_EQ(AppData::currentUserId, 1);
    EXPECT_EQ(profile(), before);
    EXPECT_TRUE(platform::FileSystem::isDirectory(storagePath("u/2/stats")));
    // Later writes still go to the profile that is loaded.
    Value run = runOf(2, 0);
    ASSERT_TRUE(profile()->pushStats(run, "base", 3).ok());
    EXPECT_EQ(record("u/1/stats").get("tabSerieHistoBase").size(), 1u);
}

TEST_F(ProfilesTest, ADamagedRegistryIsRebuiltFromTheProfileFolders) {
    startUp();
    ASSERT_TRUE(AppData::createUser("deux").ok());
    ASSERT_TRUE(AppData::createUser("trois").ok());
    ASSERT_TRUE(AppData::removeUser(3).ok());
    writeBytes("u/udata", {0x0a, 0x0b});
    platform::testing::TraceCapture trace;
    restart();
    EXPECT_TRUE(trace.contains("rebuilt from the profile folders"));
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(AppData::getUserList().at(1).get("username").asString(), "deux");
    ASSERT_TRUE(AppData::createUser("quatre").ok());
    EXPECT_EQ(listedIds().back(), 4);
    bool keptAside = false;
    for (const std::string& name : filesIn("u")) {
        keptAside = keptAside || name.starts_with("udata.damaged-");
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(ProfilesTest, HostileRegistryMembersNeverReuseAnId) {
    startUp();
    Value registry = record("u/udata");
    for (Value idUniq : {Value("abc"), Value(-5), Value(1), Value(0.5)}) {
        registry.set("idUniq", idUniq);
        writeRecord("u/udata", registry);
        AppData::reset();
        ASSERT_TRUE(AppData::createUser("x").ok());
        EXPECT_GT(AppData::getUserList().elements().back().get("id").asInt(), 1) << idUniq.debugString();
        EXPECT_EQ(record("u/1/perso").get("username").asString(), "hello");
        registry = record("u/udata");
    }
    // A registry whose list is not a list keeps its other members and is rebuilt.
    registry.set("tabUsers", "nope");
    registry.set("update24102018d", true);
    writeRecord("u/udata", registry);
    AppData::reset();
    EXPECT_EQ(AppData::getUserList().size(), 5u);
    EXPECT_TRUE(record("u/udata").get("update24102018d").strictEquals(Value(true)));
}

TEST_F(ProfilesTest, UnknownRecordMembersAreCarriedThrough) {
    startUp();
    Value perso = record("u/1/perso");
    perso.set("futureList", Value::array({Value("a"), Value(2)}));
    writeRecord("u/1/perso", perso);
    Value pref = record("u/1/pref");
    pref.set("sndEnabled", false);
    pref.set("zoom", 1.5);
    writeRecord("u/1/pref", pref);
    Value stats = record("u/1/stats");
    stats.set("badges", Value::object());
    writeRecord("u/1/stats", stats);
    restart();
    profile()->obPref.set("alwaysCorr", true);
    ASSERT_TRUE(profile()->changePrefs().ok());
    Value run = runOf(3, 1);
    ASSERT_TRUE(profile()->pushStats(run, "base", 4).ok());
    ASSERT_TRUE(AppData::changeUserInfo("Lou", "").ok());
    EXPECT_TRUE(record("u/1/perso").get("futureList").strictEquals(Value::array({Value("a"), Value(2)})));
    EXPECT_TRUE(record("u/1/pref").get("zoom").strictEquals(Value(1.5)));
    EXPECT_TRUE(record("u/1/pref").get("sndEnabled").strictEquals(Value(false)));
    EXPECT_TRUE(record("u/1/stats").get("badges").isObject());
}

TEST_F(ProfilesTest, RecordPathsCannotLeaveTheStorageFolder) {
    const char* unsafe[] = {
        "../outside", "u/../../outside", "/etc/passwd", "u//1", "u/./1", "u/1/", "", "u\\1", "u/1\n"};
    for (const char* path : unsafe) {
        EXPECT_EQ(AppData::writeObjectOnAppStorage(path, Value::object()).error().code, "bad-name") << path;
        EXPECT_EQ(AppData::readObjectOnAppStorage(path).error().code, "bad-name") << path;
    }
    ASSERT_TRUE(AppData::writeObjectOnAppStorage("u/9/histoqcm/17", Value::object()).ok());
    EXPECT_TRUE(AppData::readObjectOnAppStorage("u/9/histoqcm/17").ok());
    EXPECT_EQ(AppData::readObjectOnAppStorage("u/9/histoqcm/18").error().code, "not-found");
}

TEST_F(ProfilesTest, AFailedWriteLeavesThePreviousRecordWhole) {
    startUp();
    profile()->obPref.set("testMode", "exam");
    ASSERT_TRUE(profile()->changePrefs().ok());
    for (int err : {ENOSPC, EIO}) {
        profile()->obPref.set("testMode", "pedago");
        failNthWrite(1, err);
        EXPECT_FALSE(profile()->changePrefs().ok());
        EXPECT_EQ(record("u/1/pref").get("testMode").asString(), "exam");
        EXPECT_EQ(filesIn("u/1"), (std::vector<std::string>{"perso", "pref", "stats"}));
    }
}

// A write killed between its temporary file and the rename leaves that file beside the record;
// the next start removes such leftovers and nothing else.
TEST_F(ProfilesTest, StartUpRemovesWhatInterruptedWritesLeft) {
    startUp();
    writeRecord("u/1/histoqcm/1700000000000", Value::object());
    // Writers that die just before their rename, as a kill would stop them.
    for (const char* relative : {"u/udata", "u/1/stats", "u/1/histoqcm/1700000000000"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::AtomicFile::setFaultHook([](platform::AtomicFile::Step step) {
                if (step == platform::AtomicFile::Step::Rename) {
                    ::_exit(0);
                }
                return 0;
            });
            (void)platform::AtomicFile::replaceText(storagePath(relative), "half");
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> leftovers = filesIn("u/1");
    ASSERT_EQ(std::count_if(leftovers.begin(), leftovers.end(),
                            [](const std::string& name) { return name.rfind(".stats.tmp-", 0) == 0; }),
              1);
    // Names that only look alike, and this process's own temporary files, stay.
    const std::string own = ".perso.tmp-" + std::to_string(::getpid()) + "-77";
    const std::vector<std::string> kept = {"perso.tmp-12-3", ".perso.tmp-12-x", ".tmp-12-3",
                                           "perso.damaged-17", own};
    for (const std::string& name : kept) {
        writeBytes("u/1/" + name, {0x01});
    }
    const Value stats = record("u/1/stats");
    restart();
    EXPECT_EQ(filesIn("u"), (std::vector<std::string>{"1", "udata"}));
    std::vector<std::string> expected = kept;
    for (const char* name : {"histoqcm", "perso", "pref", "stats"}) {
        expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left = filesIn("u/1");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(filesIn("u/1/histoqcm"), (std::vector<std::string>{"1700000000000"}));
    EXPECT_TRUE(record("u/1/stats").strictEquals(stats));
    EXPECT_TRUE(record("u/1/histoqcm/1700000000000").isObject());
    EXPECT_EQ(listedIds(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace appdata
