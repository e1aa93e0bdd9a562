/*
 * Checks which folder is chosen for packs on each device, and how the packs in it are listed,
 * checked and deleted. A test first lays out folders and files, then calls PackFolder, and then
 * compares both the answer and what is left on disk. The disk matters as much as the answer: a
 * damaged pack is refused and deleted, while one that cannot be judged is refused and kept. The
 * calls are steered by static values in AppData, such as the folder, the platform flags, mediaDB
 * and modeSerie, so these are set before each call.
 */
#include <unistd.h>

#include "PackFixture.h"
#include "src/appdata/PackFolder.h"
#include "src/appdata/StorageMigrations.h"

namespace appdata {
namespace {

using platform::FileSystem;
using platform::Value;

class PackFolderTest : public PackFixture {
  protected:
    // The three places a pack folder can end up in. The paths are written out here and not asked
    // of PackFolder, so a change of location shows up as a failure.
    std::string shared() const { return _root + "/documents/Android/data/fr.roadcode.code/code/db"; }
    std::string privateFolder() const { return _root + "/storage/code/db"; }
    std::string cache() const { return _root + "/cache/morvani/code/db"; }
};

TEST_F(PackFolderTest, ChoiceOfThePackFolder) {
    // The state of the candidate folder before ini runs. The candidate is the shared folder on
    // Android and the cache folder on iOS.
    enum class Before { Nothing, WritableFolder, UnwritableFolder };
    struct Case {
        const char* device;
        Before before;
        const char* chosen;  // "private", "shared" or "cache"
        // Whether writeTest.txt with its text is in the candidate folder afterwards. It is false
        // when that folder did not exist before, even on iOS, where ini then creates and uses it.
        bool probeWritten;
    };
    // Taken together, Android uses the shared folder only if it already exists and can be written,
    // and otherwise the private one. iOS ends in the cache folder in each case.
    const Case cases[] = {
        // A fresh install uses the private folder even though shared storage is writable.
        {"android-small", Before::Nothing, "private", false},
        {"android-small", Before::WritableFolder, "shared", true},
        {"android-small", Before::UnwritableFolder, "private", false},
        {"android-tablet", Before::WritableFolder, "shared", true},
        {"iphone8", Before::Nothing, "cache", false},
        {"iphone8", Before::WritableFolder, "cache", true},
        // iOS keeps its cache folder even when the probe fails.
        {"iphone8", Before::UnwritableFolder, "cache", false},
        {"ipad", Before::Nothing, "cache", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " before " + std::to_string(static_cast<int>(c.before)));
        std::filesystem::remove_all(_root + "/documents/Android");
        std::filesystem::remove_all(_root + "/cache/morvani");
        std::filesystem::remove_all(_root + "/storage/code");
        // The reset comes before useDevice, which sets the platform flags that a later reset would
        // clear. With the three folders removed above, no case sees the result of the one before.
        AppData::reset();
        useDevice(c.device);
        const std::string candidate = AppData::isIOS ? cache() : shared();
        if (c.before != Before::Nothing) {
            ASSERT_TRUE(FileSystem::createDirectories(candidate).ok());
        }
        if (c.before == Before::UnwritableFolder) {
            // The probe file cannot be written where a folder of its name stands.
            ASSERT_TRUE(FileSystem::createDirectories(candidate + "/writeTest.txt").ok());
        }

        PackFolder::ini();

        // The last branch takes each name other than "private" and "shared" as the cache folder.
        const std::string expected = c.chosen == std::string("private")  ? privateFolder()
                                     : c.chosen == std::string("shared") ? shared()
                                                                         : cache();
        EXPECT_EQ(AppData::fileDirectory, expected);
        EXPECT_TRUE(FileSystem::isDirectory(expected + "/v"));
        // Android's media scanner skips a folder that holds .nomedia, so the marker is expected
        // there and must be absent on iOS.
        EXPECT_EQ(FileSystem::exists(expected + "/v/.nomedia"), !AppData::isIOS);
        auto probe = FileSystem::readText(candidate + "/writeTest.txt");
        // In the unwritable case a folder bears this name, so reading it as text fails and the
        // comparison is false, as the table expects.
        EXPECT_EQ(probe.ok() && *probe == "writeTest", c.probeWritten);
        if (c.before == Before::Nothing && !AppData::isIOS) {
            EXPECT_FALSE(FileSystem::exists(shared())) << "the shared folder is never made";
        }
    }
}

TEST_F(PackFolderTest, TheFolderOfAnEarlierInstallKeepsItsPacks) {
    useDevice("android-small");
    ASSERT_TRUE(FileSystem::createDirectories(shared()).ok());
    ASSERT_TRUE(FileSystem::writeText(shared() + "/s3.db", "").ok());
    PackFolder::ini();
    AppData::mediaDB = true;
    auto missing = PackFolder::getTestsListToDL();
    ASSERT_TRUE(missing.ok());
    // Of 70 packs on offer only s3.db is present, which leaves 69; a count of 70 would mean that
    // ini had chosen another folder. The empty file is enough, because the list goes by file
    // names.
    EXPECT_EQ(missing->size(), 69u);
}

TEST_F(PackFolderTest, NoFolderWhenNoneCanBeMade) {
    useDevice("android-small");
    // A file stands where the private folder would go.
    ASSERT_TRUE(FileSystem::writeText(_root + "/storage/code", "in the way").ok());
    // A folder cannot be created below a plain file, and no shared folder exists to use instead.
    // The path then stays empty, which is what the later checks recognise as not ready.
    PackFolder::ini();
    EXPECT_EQ(AppData::fileDirectory, "");
    EXPECT_FALSE(PackFolder::isReady());
    AppData::mediaDB = true;
    EXPECT_FALSE(PackFolder::checkDbSerie(5));
    EXPECT_EQ(PackFolder::getTestsListToDL().error().code, "not-ready");
}

// Before the folder is chosen no check touches a file, and none looks in the working folder.
TEST_F(PackFolderTest, ChecksBeforeTheFolderIsChosenAnswerNotReady) {
    // This folder holds bait. If a check followed a relative path from here, it would find s5.db
    // damaged and delete it, or count s1.db as present.
    const std::string work = _root + "/work";
    ASSERT_TRUE(FileSystem::createDirectories(work).ok());
    ASSERT_TRUE(FileSystem::writeText(work + "/s5.db", "damaged").ok());
    ASSERT_TRUE(FileSystem::writeText(work + "/s1.db", "").ok());
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(work.c_str()), 0);
    // The profile is created before its file is read, so there are bytes to compare with once the
    // migration has been refused.
    startProfile();
    auto udataBefore = FileSystem::readBytes(_root + "/storage/u/udata");
    AppData::mediaDB = true;
    AppData::isIOS = true;
    // None of these is an absolute path. The value "." is the sharpest case, since it resolves to
    // the very folder that holds the bait.
    for (const char* folder : {"", "work", "."}) {
        SCOPED_TRACE(folder);
        AppData::fileDirectory = folder;
        AppData::modeSerie = "base";
        EXPECT_FALSE(PackFolder::checkDbSerie(5));
        EXPECT_FALSE(PackFolder::checkDbSerie());
        EXPECT_FALSE(PackFolder::checkDbIntegrity(5));
        // The other mode must refuse as well. The catalogue, the download list and the migration
        // return a result, so they can name the reason where checkDbSerie only answers false.
        AppData::modeSerie = "thema";
        EXPECT_FALSE(PackFolder::checkDbSerie(1));
        EXPECT_EQ(QuestionCatalogue::doFullXML().error().code, "not-ready");
        EXPECT_EQ(PackFolder::getTestsListToDL().error().code, "not-ready");
        EXPECT_EQ(StorageMigrations::update2018().error().code, "not-ready");
    }
    ASSERT_EQ(::chdir(previous), 0);
    // No trace may remain: no pack id recorded, the damaged bait still in place and the profile
    // file the same byte for byte.
    EXPECT_TRUE(AppData::tabIdSerieDb.empty());
    EXPECT_EQ(*FileSystem::readText(work + "/s5.db"), "damaged");
    EXPECT_EQ(FileSystem::readBytes(_root + "/storage/u/udata").value(), udataBefore.value());
}

TEST_F(PackFolderTest, PresenceCheckOfOneSeriesPack) {
    // What is put under the pack's name before the check. None places nothing, and the case then
    // has no file name.
    enum class Pack { None, Built, Text, Empty, NoXmlRow, OtherTable, NoFiletypeColumn, Folder, Partial };
    struct Case {
        const char* what;
        Pack pack;
        const char* file;
        Value id;
        bool answer;
        bool fileKept;
    };
    // The cases form three groups. A good pack passes whether its id is 5, "5" or 5.0. A file of
    // the right name that is no usable pack is refused and deleted. An id that names no pack, such
    // as "../s5" or 5.5, is refused without touching the s5.db that lies there. The null id stands
    // apart: it answers true with no pack at all.
    const Case cases[] = {
        {"a pack made by the builder", Pack::Built, "s5.db", 5, true, true},
        {"the id as text", Pack::Built, "s5.db", "5", true, true},
        {"the id as a whole double", Pack::Built, "s5.db", 5.0, true, true},
        {"a trap pack", Pack::Built, "sp4.db", "p4", true, true},
        {"a text file", Pack::Text, "s5.db", 5, false, false},
        {"an empty file", Pack::Empty, "s5.db", 5, false, false},
        {"the table without an xml row", Pack::NoXmlRow, "s5.db", 5, false, false},
        {"another table", Pack::OtherTable, "s5.db", 5, false, false},
        {"a missing column", Pack::NoFiletypeColumn, "s5.db", 5, false, false},
        {"a folder of the pack's name", Pack::Folder, "s5.db", 5, false, true},
        {"only the partial download", Pack::Partial, "s7.tmp", 7, false, true},
        {"no pack", Pack::None, "", 5, false, true},
        {"a null id", Pack::None, "", Value::null(), true, true},
        {"an id that is no pack", Pack::Text, "s5.db", "5.db", false, true},
        {"a path as id", Pack::Text, "s5.db", "../s5", false, true},
        {"series 46", Pack::Text, "s46.db", 46, false, true},
        {"a fraction", Pack::Text, "s5.db", 5.5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that keep their file would otherwise pass it on to the next one, so the folder is
        // emptied and made again.
        std::filesystem::remove_all(_root + "/packs");
        usePackFolder();
        const std::string file = c.file;
        switch (c.pack) {
            case Pack::None:
                break;
            case Pack::Built:
                buildSeriePack(file);
                break;
            case Pack::Text:
                // An SQLite file starts with "SQLite format 3" and a zero byte. This text matches
                // the first 15 bytes and differs at the 16th.
                touch(file, "SQLite format 3? no, a text file\n");
                break;
            // Both cases write an empty file and differ by name: s5.db is judged as a pack and
            // deleted, while s7.tmp is an unfinished download and must stay.
            case Pack::Empty:
            case Pack::Partial:
                touch(file);
                break;
            // The table has the right columns, so the refusal rests on the missing xml row alone.
            case Pack::NoXmlRow:
                makeDatabase(
                    file,
                    {"CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, filedata BLOB)",
                     "INSERT INTO serie VALUES ('q1.mp3', 'mp3', 1, x'00')"});
                break;
            case Pack::OtherTable:
                makeDatabase(file, {"CREATE TABLE other (filetype TEXT, filedata BLOB)"});
                break;
            case Pack::NoFiletypeColumn:
                makeDatabase(file, {"CREATE TABLE serie (filename TEXT, filelength INTEGER, filedata BLOB)"});
                break;
            case Pack::Folder:
                ASSERT_TRUE(FileSystem::createDirectories(inPacks(file)).ok());
                break;
        }
        EXPECT_EQ(PackFolder::checkDbSerie(c.id), c.answer);
        // Without a name the path would be that of the folder itself, so there is no file to look
        // for.
        if (!file.empty()) {
            EXPECT_EQ(packExists(file), c.fileKept);
        }
    }
}

TEST_F(PackFolderTest, APackInUseIsKeptWhenTheProbeCannotReadIt) {
    usePackFolder();
    buildSeriePack("s5.db");
    // Another connection holds the pack locked: the probe fails as busy, not as damaged.
    auto holder = platform::SqlConnection::openReadWrite(inPacks("s5.db"));
    ASSERT_TRUE(holder.ok());
    // In exclusive locking mode SQLite keeps its file lock even after COMMIT. That is why the
    // holder has to be closed before the last check can succeed.
    ASSERT_TRUE(holder->execute("PRAGMA locking_mode = EXCLUSIVE").ok());
    ASSERT_TRUE(holder->execute("BEGIN EXCLUSIVE").ok());
    // False here means that the pack could not be read now. Deleting on each failed probe would
    // lose a good pack that another connection is using.
    EXPECT_FALSE(PackFolder::checkDbIntegrity(5));
    EXPECT_TRUE(packExists("s5.db"));
    ASSERT_TRUE(holder->execute("COMMIT").ok());
    holder->close();
    EXPECT_TRUE(PackFolder::checkDbIntegrity(5));
}

TEST_F(PackFolderTest, PacksAreNotCheckedWhileTheyAreNotInUse) {
    usePackFolder();
    AppData::mediaDB = false;
    touch("s5.db", "damaged");
    // With mediaDB false the answer is true and the damaged file stays, so true does not prove
    // that a pack is good.
    EXPECT_TRUE(PackFolder::checkDbSerie(5));
    EXPECT_TRUE(packExists("s5.db"));
}

TEST_F(PackFolderTest, AFolderThatCannotBeListedFailsTheCheck) {
    usePackFolder();
    // The path is absolute but was never created. The error is therefore "not-found", as opposed
    // to "not-ready" for a folder that has not been chosen.
    AppData::fileDirectory = _root + "/packs/missing";
    for (const char* mode : {"base", "thema"}) {
        AppData::modeSerie = mode;
        EXPECT_FALSE(PackFolder::checkDbSerie(5)) << mode;
    }
    EXPECT_EQ(PackFolder::getTestsListToDL().error().code, "not-found");
}

TEST_F(PackFolderTest, PacksToDownload) {
    usePackFolder();
    auto all = PackFolder::getTestsListToDL();
    ASSERT_TRUE(all.ok());
    // The order is fixed by group: 45 entries come before 10001 and ten more before p1. A load-all
    // fetches in this order, so a change here changes what is loaded first.
    ASSERT_EQ(all->size(), 70u);
    EXPECT_TRUE(all->front().strictEquals(Value(1)));
    EXPECT_TRUE(all->at(45).strictEquals(Value(10001)));
    EXPECT_TRUE(all->at(55).strictEquals(Value("p1")));
    EXPECT_TRUE(all->back().strictEquals(Value(10013)));

    // Six files, of which four count: s12.tmp is unfinished and scours.cdb is the lesson pack,
    // which is not in this list. That leaves 70 - 4 = 66, with 12 still among them.
    for (const char* name : {"s1.db", "sp1.db", "s10013.db", "s12.tmp", "scours.cdb", "s2.db"}) {
        touch(name);
    }
    auto missing = PackFolder::getTestsListToDL();
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->size(), 66u);
    for (const Value& id : *missing) {
        for (const Value& present : {Value(1), Value(2), Value("p1"), Value(10013)}) {
            EXPECT_FALSE(id.strictEquals(present)) << id.debugString();
        }
    }
    EXPECT_TRUE(missing->front().strictEquals(Value(3)));
    EXPECT_TRUE(std::any_of(missing->begin(), missing->end(),
                            [](const Value& id) { return id.strictEquals(Value(12)); }));

    for (const std::string& id : PackFolder::knownPackIds()) {
        touch(PackFolder::packFileName(id));
    }
    // Nothing missing is a successful, empty list and not an error.
    EXPECT_TRUE(PackFolder::getTestsListToDL()->empty());
}

TEST_F(PackFolderTest, PackIdsAndFileNames) {
    // One more than the 70 packs of the download list: the lesson pack is known too.
    EXPECT_EQ(PackFolder::knownPackIds().size(), 71u);
    EXPECT_EQ(PackFolder::packFileName("12"), "s12.db");
    EXPECT_EQ(PackFolder::packFileName("p4"), "sp4.db");
    EXPECT_EQ(PackFolder::packFileName("cours"), "scours.cdb");
    struct Stem {
        const char* name;
        const char* stem;
        int number;
    };
    // The stem drops the leading s and the extensions, so s7.db.tmp gives 7. The number is 0 for
    // stems that are not all digits, such as p3 or cours, and for names without a stem, such as
    // the v subfolder, so 0 means no numbered series.
    const Stem stems[] = {{"s12.db", "12", 12},
                          {"sp3.db", "p3", 0},
                          {"s10001.db", "10001", 10001},
                          {"s100146.db", "100146", 100146},
                          {"scours.cdb", "cours", 0},
                          {"s7.db.tmp", "7", 7},
                          {".db", "", 0},
                          {"v", "", 0}};
    for (const Stem& s : stems) {
        EXPECT_EQ(PackFolder::stemOf(s.name), s.stem) << s.name;
        EXPECT_EQ(PackFolder::packNumber(PackFolder::stemOf(s.name)), s.number) << s.name;
    }
}

}  // namespace
}  // namespace appdata
