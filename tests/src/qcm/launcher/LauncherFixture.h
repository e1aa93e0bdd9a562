#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/Library.h"
#include "platform/data/Amf3Writer.h"
#include "platform/display/Stage.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/QuestionCatalogue.h"
#include "src/data/DataFixe.h"
#include "src/qcm/ConfirmQuit.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/MainQcmEngine.h"
#include "src/qcm/launcher/QcmLauncher.h"
#include "src/shell/Header.h"
#include "src/shell/PopShare.h"
#include "src/shell/Popup.h"
#include "tests/src/qcm/QcmViewsFakes.h"
#include "tools/packbuilder/PackBuilder.h"

namespace qcm::testing {

// The application around one quiz launch, headless: a profile on a temporary storage root, a
// chosen pack folder, the handset library with the shell's dialog, share popup and header made
// from it (the test stands in for the shell, which puts a popup on top on its show request), the
// views faked, and a launcher on the stage as the shell makes it.
class LauncherFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadcode-launch-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        platform::StorageRoots roots(root, root + "/installed");
        ASSERT_TRUE(roots.create().ok());
        platform::setStorageRoots(roots);
        resetAll();
        platform::AudioMixer::setCurrent(&mixer);
        useApplication();
    }

    void TearDown() override {
        launcher.reset();
        platform::AudioMixer::setCurrent(nullptr);
        resetAll();
        platform::setStorageRoots(platform::StorageRoots());
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static void resetAll() {
        appdata::AppData::reset();
        appdata::QuestionCatalogue::reset();
        data::DataFixe::reset();
        MainQcm::reset();
    }

    // The store as the shell leaves it at start-up, with profile 1 selected.
    void useApplication() {
        using appdata::AppData;
        AppData::refStage = h.stagePtr();
        AppData::appW = h.stage().stageWidth();
        AppData::appH = h.stage().stageHeight();
        AppData::ratio = 1;
        AppData::defaultFont = "HelveticaNeue";
        AppData::defaultBoldFont = "HelveticaNeue-Bold";
        packs = root + "/packs";
        ASSERT_TRUE(platform::FileSystem::createDirectories(packs + "/v").ok());
        AppData::fileDirectory = packs;
        ASSERT_TRUE(AppData::createUser("Lou", "").ok());
        ASSERT_TRUE(AppData::setCurrentUserData(1).ok());
        AppData::mediaDB = true;
        AppData::currentRubId = platform::Value::array({"6", "1"});

        library = std::make_unique<platform::Library>();
        auto added = library->addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/handset");
        ASSERT_TRUE(added) << added.error().describe();
        // Stand-ins for the views' clips, while the layout's library lacks them.
        if (!library->hasClass("mc_ZoneTexteCl")) {
            auto stand = platform::FileSystem::readBytes(std::string(ROADCODE_SOURCE_DIR) +
                                                         "/tests/src/qcm/data/engine-clips.svg");
            ASSERT_TRUE(stand);
            ASSERT_TRUE(library->addDocumentBytes(*stand));
        }

        auto popup = shell::Popup::create(*library);
        ASSERT_TRUE(popup) << popup.error().describe();
        AppData::popupMenuRef = *popup;
        auto share = shell::PopShare::create(*library);
        ASSERT_TRUE(share) << share.error().describe();
        AppData::popupShareRef = *share;
        auto header = shell::Header::create(*library);
        ASSERT_TRUE(header) << header.error().describe();
        AppData::headerMenuRef = *header;
        for (platform::DisplayObjectContainer* popupView :
             {static_cast<platform::DisplayObjectContainer*>(AppData::popupMenuRef.get()),
              static_cast<platform::DisplayObjectContainer*>(AppData::popupShareRef.get())}) {
            popupView->addEventListener(shell::Popup::ON_SHOW_RQT, [this, popupView](platform::Event&) {
                h.stage().addChild(popupView->sharedFromThis());
            });
        }
        launcher = std::make_shared<QcmLauncher>(*library, views);
        h.stage().addChild(launcher);
        for (const char* type :
             {QcmLauncher::QCM_QUIT, QcmLauncher::QCM_QUIT_AND_GOSTATS, QcmLauncher::SHOW_HELP}) {
            heard.watch(*launcher, type);
        }
        // The host's own events, on their way down to it.
        for (const char* type : {MainQcm::QCM_ENGINE_READY, MainQcm::QCM_SENDS_STATS_REQUEST}) {
            heard.watch(*launcher, type, true);
        }
    }

    // The fixture series 7 (a still with a voice-over, a still, a video) packed by the pack
    // builder into the pack folder, under its own id.
    void buildSerie7() {
        const std::string source = root + "/serie7";
        std::filesystem::remove_all(source);
        std::filesystem::copy(std::string(ROADCODE_SOURCE_DIR) + "/tests/src/qcm/data/serie7", source);
        for (const char* voice : {"v1.mp3", "v3.mp3"}) {
            std::filesystem::copy_file(std::string(ROADCODE_MEDIA_SAMPLES) + "/narration.mp3",
                                       source + "/" + voice);
        }
        auto built = tools::PackBuilder::buildSerie(source, packs + "/s7.db");
        ASSERT_TRUE(built.ok()) << built.error().describe();
    }

    // A pack whose only row is the given series XML, as the builder stores it.
    void writeXmlPack(const std::string& pId, const std::string& pXml) const {
        const std::string path = packs + "/s" + pId + ".db";
        std::filesystem::remove(path);
        auto db = platform::SqlConnection::openReadWrite(path);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(
            db->execute(
                  "CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, filedata BLOB)")
                .ok());
        const auto amf = platform::Amf3Writer::encode(platform::Value(pXml)).value();
        ASSERT_TRUE(db->execute("INSERT INTO serie VALUES ('serie.xml', 'xml', ?, ?)",
                                {static_cast<int64_t>(amf.size()), amf})
                        .ok());
    }

    // A series of N one-line questions of theme L, numbered from 1, the first named pFirstId.
    static std::string serieXml(int pN, const std::string& pFirstId = "q1", const std::string& pRefdb = "7") {
        std::string text = "<morvanixml><info themes=\"L\"/>";
        for (int n = 1; n <= pN; ++n) {
            const std::string id = n == 1 ? pFirstId : "q" + std::to_string(n);
            text += "<diapo nodiapo=\"" + std::to_string(n) + "\" diapoid=\"" + id +
                    "\" themecode=\"L\" brps=\"A\" refdb=\"" + pRefdb + "\" q_image=\"s" + pRefdb +
                    "/q1.svg\" r_anim=\"s" + pRefdb +
                    "/r1ar.svg\"><q txt=\"Je\" A=\"passe\" B=\"cède\"/></diapo>";
        }
        return text + "</morvanixml>";
    }

    // A finished test in the profile's history, its answer record on disk: [id 7, 3 questions].
    void recordRun(const platform::Value& pSerieId, const std::string& pMode, int pQuestions) {
        platform::Value answers = platform::Value::object();
        for (int n = 1; n <= pQuestions; ++n) {
            platform::Value entry = platform::Value::object();
            entry.set("idDiapoInterne", platform::Value(n == 1 ? "n7-t1" : "q" + std::to_string(n)));
            entry.set("themecode", platform::Value("L"));
            entry.set("brps", platform::Value("A"));
            entry.set("reponseUtilisateur", platform::Value(n == 2 ? "B" : "A"));
            entry.set("reponseUtilisateurBool", platform::Value::array({n != 2, n == 2, false, false}));
            entry.set("reponseCorrecte", platform::Value(n != 2));
            answers.set(std::to_string(n), entry);
        }
        auto profile = appdata::AppData::currentUserData();
        ASSERT_TRUE(profile->pushStats(answers, pMode, pSerieId).ok());
    }

    QcmLauncher& launch() {
        launcher->loadSerieConfAndLaunch();
        return *launcher;
    }

    // Lets the asynchronous work under way land.
    void settle() {
        platform::Status settled = h.settle();
        ASSERT_TRUE(settled.ok()) << settled.error().describe();
    }

    bool popupShows() const {
        return appdata::AppData::popupMenuRef && appdata::AppData::popupMenuRef->stage() != nullptr;
    }

    platform::testing::Headless h{320, 480, 30};
    // Silent, on the virtual clock: the launcher gives its volume back at the close.
    platform::AudioMixer mixer{h.loop(), std::make_unique<platform::SilentAudioDevice>(h.loop())};
    std::string root;
    std::string packs;
    FakeQcmViews views;
    std::unique_ptr<platform::Library> library;
    std::shared_ptr<QcmLauncher> launcher;
    platform::testing::EventRecorder heard;
};

}  // namespace qcm::testing
