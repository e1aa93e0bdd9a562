/*
 * Checks how a quiz launch finds its series, cleans the video folder and ends when it cannot
 * start. A mode and an id are placed in the AppData store, then the launcher is asked either for
 * the series alone or for a whole launch. Two tests walk a table of cases on one store, so
 * history, packs and catalogue left by one row are still there for the next, and the order of the
 * rows matters. Packs are real database files in the fixture's temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LauncherFixture.h"
#include "platform/media/AudioMixer.h"
#include "platform/storage/FileSystem.h"
#include "src/qcmdata/SerieXml.h"
#include "tests/src/appdata/PackFixture.h"

namespace qcm::testing {
namespace {

using appdata::AppData;
using platform::Value;

// Adds to the fixture a question catalogue and records of drawn tests, whose question ids follow
// one pattern, the theme code, a dash and a number, as in "L-1".
class QcmLauncherTest : public LauncherFixture {
  protected:
    // Every theme of a mock exam, enough of each for a thematic test, as the live catalogue.
    static void useCatalogue(int pPerTheme = 24) {
        std::vector<ThemeQuestions> themes;
        for (const std::string& code : AppData::themeCodeBaseSerie) {
            // The prefix ties the ids to the theme, so a test can tell from "L-" alone that a
            // question came from theme L.
            themes.push_back({code, pPerTheme, code + "-"});
        }
        setLiveCatalogue(themes);
    }

    // A replay of position 0 stands for the run recorded last.
    static Value replayPosition(const std::string& pMode, const Value& pId) {
        // Only a replay at 0 is translated; other modes and ids pass unchanged, so 4 stays 4. With
        // two runs in the history, 0 becomes 1. The run must be recorded before this is called.
        if (!pMode.starts_with("histo") || pId.asInt() != 0) {
            return pId;
        }
        const Value& history = AppData::currentUserData()->obStats.get("tabSerieHistoBase");
        return Value(static_cast<int>(history.size()) - 1);
    }

    static std::string firstId(const std::string& pXml) {
        auto serie = qcmdata::SerieXml::parse(pXml);
        // Slides are numbered from 1. A series that cannot be parsed or has no question gives an
        // empty text, which fails the caller's search for an id.
        return serie && serie->size() > 0 ? serie->diapo(1)->diapoid : std::string();
    }

    // The record of a run on three of the catalogue's questions, in the history at position 0.
    void recordGeneratedRun(const std::string& pMode) {
        Value answers = Value::object();
        for (int n = 1; n <= 3; ++n) {
            Value entry = Value::object();
            // The ids match those of useCatalogue(), so the store can find the questions again
            // when the run is replayed.
            entry.set("idDiapoInterne", Value("L-" + std::to_string(n)));
            entry.set("themecode", Value("L"));
            entry.set("brps", Value("A"));
            entry.set("reponseUtilisateur", Value("A"));
            entry.set("reponseUtilisateurBool", Value::array({true, false, false, false}));
            entry.set("reponseCorrecte", Value(true));
            answers.set(std::to_string(n), entry);
        }
        ASSERT_TRUE(AppData::currentUserData()->pushStats(answers, pMode, Value(0)).ok());
    }
};

// Each row sets mode and id, asks serieForMode() for the series and checks the first question's id
// or the error. No quiz is started.
TEST_F(QcmLauncherTest, SourceOfTheSeriesByMode) {
    writeXmlPack("7", serieXml(3, "base7"));
    writeXmlPack("10001", serieXml(2, "oral1", "10001"));
    writeXmlPack("p1", serieXml(2, "trap1", "p1"));
    writeXmlPack("10011", serieXml(2, "recy1", "10011"));
    // Opens as a pack but holds no question; pack 9 below has two, numbered 1 and 3, so its gap
    // breaks the 1 to N rule. No pack 12 is written.
    writeXmlPack("8", serieXml(0));
    writeXmlPack("9",
                 "<morvanixml><diapo nodiapo=\"1\" diapoid=\"a\" brps=\"A\"/><diapo nodiapo=\"3\" "
                 "diapoid=\"b\" brps=\"A\"/></morvanixml>");
    useCatalogue();

    struct Case {
        const char* what;
        std::string mode;
        Value id;
        std::function<void()> prepare;
        // The first question's id, or the error code.
        std::string first;
        bool isHisto;
        int replayed;  // entries of the replay record
    };
    // The replay of series 7 expects "base7" although the record names its first question "n7-t1":
    // the questions come from the pack. The damaged replay records 2 answers for 3 questions, so
    // entry 3 is missing. Position 4 lies beyond the three runs recorded by the earlier rows. The
    // mock exam expects just "-", as its first theme is not fixed.
    const Case cases[] = {
        {"numbered series from its pack", "base", Value(7), {}, "base7", false, 0},
        {"oral series", "oral", Value(10001), {}, "oral1", false, 0},
        {"trap series by its text id", "piege", Value("p1"), {}, "trap1", false, 0},
        {"refresher series", "recyclage", Value(10011), {}, "recy1", false, 0},
        {"thematic test drawn", "thema", Value(0), [] { AppData::tabThemeIdSelected = {"L"}; }, "L-", false,
         0},
        {"mock exam drawn", "exam", Value(0), {}, "-", false, 0},
        {"replay of a generated test, rebuilt by the store", "histo", Value(0),
         [this] { recordGeneratedRun("thema"); }, "L-1", true, 3},
        {"replay of a numbered series, read from the recorded pack", "histoS", Value(0),
         [this] { recordRun(Value(7), "base", 3); }, "base7", true, 3},
        {"missing pack", "base", Value(12), {}, "!", false, 0},
        {"a pack id that is none", "base", Value("../u"), {}, "!bad-pack-id", false, 0},
        {"series without a question", "base", Value(8), {}, "!bad-serie", false, 0},
        {"questions that do not run 1 to N", "base", Value(9), {}, "!bad-serie", false, 0},
        {"thematic test that cannot be drawn", "thema", Value(0),
         [] {
             AppData::tabThemeIdSelected = {"L", "C"};
             setLiveCatalogue({{"L", 3, "L-"}});
         },
         "!not-enough-questions", false, 0},
        {"replay whose record misses a question of the series", "histoS", Value(0),
         [this] { recordRun(Value(7), "base", 2); }, "!replay-record-damaged", false, 0},
        {"replay without a history entry", "histoS", Value(4), {}, "!no-history-entry", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the full catalogue, which one row replaces with 3 questions. It must come
        // before prepare, or it would undo that row's change.
        useCatalogue();
        if (c.prepare) {
            c.prepare();
        }
        AppData::setSerieIdAndMode(replayPosition(c.mode, c.id), c.mode);
        auto serie = QcmLauncher::serieForMode();
        // A leading "!" marks an expected failure: "!bad-serie" asks for the code "bad-serie",
        // while "!" alone accepts any error code.
        if (c.first.starts_with("!")) {
            ASSERT_FALSE(serie.ok());
            if (c.first.size() > 1) {
                EXPECT_EQ(serie.error().code, c.first.substr(1));
            }
            continue;
        }
        ASSERT_TRUE(serie.ok()) << serie.error().describe();
        EXPECT_NE(firstId(serie->xml).find(c.first), std::string::npos) << firstId(serie->xml);
        EXPECT_EQ(serie->isHisto, c.isHisto);
        if (c.isHisto) {
            // The record's entries are keyed by question number from 1, so for 3 answers the key
            // "3" must hold an object.
            EXPECT_TRUE(serie->replayRecord.get(std::to_string(c.replayed)).isObject());
        }
    }
}

// Plain files go whatever their extension, notes.txt included; the marker, the subfolder and the
// link stay.
TEST_F(QcmLauncherTest, TheVideoFolderKeepsItsMarkerAndWhatIsNotAFile) {
    const std::string videos = packs + "/v";
    for (const char* name : {".nomedia", "q3.mp4", "r3ar.mp4", "notes.txt"}) {
        ASSERT_TRUE(platform::FileSystem::writeText(videos + "/" + name, "x").ok());
    }
    std::filesystem::create_directory(videos + "/kept");
    ASSERT_TRUE(platform::FileSystem::writeText(root + "/outside.mp4", "x").ok());
    // The link points at an existing file outside the folder, so the test would notice if cleaning
    // followed it and removed the target.
    std::filesystem::create_symlink(root + "/outside.mp4", videos + "/link.mp4");

    ASSERT_TRUE(QcmLauncher::cleanTmpVideosDir(videos).ok());
    auto left = platform::FileSystem::list(videos);
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, (std::vector<std::string>{".nomedia", "kept", "link.mp4"}));
    EXPECT_TRUE(platform::FileSystem::exists(root + "/outside.mp4"));
    // No folder, or no pack folder chosen yet: nothing to do.
    EXPECT_TRUE(QcmLauncher::cleanTmpVideosDir(packs + "/none").ok());
    EXPECT_TRUE(QcmLauncher::cleanTmpVideosDir("").ok());
}

TEST_F(QcmLauncherTest, NoVideoIsDeletedWhileThePackFolderIsNotChosen) {
    // A folder name that is not absolute is not a chosen pack folder: nothing is resolved
    // against the working folder.
    const std::filesystem::path here = std::filesystem::current_path();
    // From here "packs-here/v" does lead to a real folder with a video, so resolving the relative
    // name would delete the file and fail the test.
    std::filesystem::current_path(root);
    ASSERT_TRUE(platform::FileSystem::createDirectories("packs-here/v").ok());
    ASSERT_TRUE(platform::FileSystem::writeText("packs-here/v/q3.mp4", "x").ok());
    AppData::fileDirectory = "packs-here";
    useCatalogue();
    AppData::tabThemeIdSelected = {"L"};
    // A drawn test takes its questions from the catalogue, so the launch can succeed without a
    // usable pack folder.
    AppData::setSerieIdAndMode(Value(0), "thema");
    launch();
    EXPECT_TRUE(launcher->appQcm) << "a drawn test starts";
    EXPECT_TRUE(platform::FileSystem::exists(root + "/packs-here/v/q3.mp4"));
    // The working folder belongs to the whole process; it is put back before the fixture deletes
    // root.
    std::filesystem::current_path(here);
}

// The same launcher is launched again for each row, so a failure must also leave it ready for the
// next try.
TEST_F(QcmLauncherTest, AFailedLaunchClosesAtOnceAndSaysWhy) {
    // The dialog's request goes into the same recorder as the launcher's events, which makes their
    // relative order visible.
    heard.watch(*AppData::popupMenuRef, shell::Popup::ON_SHOW_RQT);
    ASSERT_TRUE(platform::FileSystem::writeText(packs + "/v/q3.mp4", "x").ok());
    struct Case {
        const char* what;
        std::string mode;
        Value id;
        std::function<void()> prepare;
        std::string text;  // a part of the dialog's text
        bool keepsThemes;
    };
    // Each row breaks one thing: too few questions, no pack, an empty series, a pack whose table
    // has lost its row, a record date that is text, or a replayed question gone from the
    // catalogue. The expected text is only a part of the message.
    const Case cases[] = {
        {"thematic test that cannot be drawn", "thema", Value(0),
         [] {
             AppData::tabThemeIdSelected = {"L"};
             setLiveCatalogue({{"L", 3, "L-"}});
         },
         "Certains thèmes ont un nombre limité de questions", true},
        {"missing pack", "base", Value(12), {}, "n'a pas pu être ouvert", false},
        {"damaged series", "base", Value(8), [this] { writeXmlPack("8", serieXml(0)); }, "endommagé", false},
        {"pack without its series row", "base", Value(11),
         [this] {
             writeXmlPack("11", serieXml(2));
             auto db = platform::SqlConnection::openReadWrite(packs + "/s11.db");
             ASSERT_TRUE(db->execute("DELETE FROM serie").ok());
         },
         "n'a pas pu être ouvert", false},
        {"replay whose record date is not a number", "histoS", Value(0),
         [this] {
             recordRun(Value(7), "base", 3);
             auto profile = AppData::currentUserData();
             Value& history = profile->obStats.edit("tabSerieHistoBase");
             // Changes the newest entry, the one replayPosition() picks for id 0.
             history.edit(history.size() - 1).set("dateRea", Value("../../perso"));
         },
         "illisibles", false},
        {"mock exam that cannot be drawn", "exam", Value(0),
         [] {
             setLiveCatalogue({{"L", 3, "L-"}});
         },
         "pas assez de questions", false},
        {"replay of a question that left the catalogue", "histo", Value(0),
         [this] {
             recordRun(Value(0), "thema", 2);
             setLiveCatalogue({});
         },
         "ne sont plus disponibles", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is compared whole below, so events of the previous row must go first.
        heard.clear();
        // The first row leaves this true; without the reset the next rows would fail their check
        // for false.
        AppData::noIniThema = false;
        if (c.prepare) {
            c.prepare();
        }
        AppData::setSerieIdAndMode(replayPosition(c.mode, c.id), c.mode);
        launch();
        // The shell hears the close before the dialog asks to show.
        EXPECT_EQ(heard.types(),
                  (std::vector<std::string>{QcmLauncher::QCM_QUIT, shell::Popup::ON_SHOW_RQT}));
        // Nothing of the quiz may remain on the launcher, neither a child on display nor the quiz
        // object.
        EXPECT_EQ(launcher->numChildren(), 0);
        EXPECT_FALSE(launcher->appQcm);
        EXPECT_EQ(AppData::noIniThema, c.keepsThemes);
        EXPECT_TRUE(popupShows());
        // A launch that fails must leave the video folder as it was.
        EXPECT_TRUE(platform::FileSystem::exists(packs + "/v/q3.mp4"));
        auto* text = AppData::popupMenuRef->ct()->child<platform::TextField>("tfDescription").get();
        ASSERT_TRUE(text);
        EXPECT_NE(text->text().find(c.text), std::string::npos) << text->text();
        if (c.keepsThemes) {
            auto* title = AppData::popupMenuRef->ct()->child<platform::TextField>("tfTitre").get();
            EXPECT_EQ(title->text(), QcmLauncher::kThemaTitle);
        }
        // popupShows() only tests whether the dialog is on the stage, so it is taken off here;
        // otherwise the next row would pass on this row's dialog.
        h.stage().removeChild(AppData::popupMenuRef);
    }
}

}  // namespace
}  // namespace qcm::testing
