#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageRoots.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/rubs/DossierP.h"
#include "src/rubs/UserManager.h"
#include "src/shell/Popup.h"
#include "tests/src/rubs/ScreenFixture.h"

namespace rubs {
namespace {

using appdata::AppData;
using platform::FileSystem;
using platform::TextField;
using platform::Value;

std::vector<int> listedIds() {
    std::vector<int> ids;
    for (const Value& user : AppData::getUserList().elements()) {
        ids.push_back(user.get("id").asInt());
    }
    return ids;
}

std::string listedName(int id) {
    for (const Value& user : AppData::getUserList().elements()) {
        if (user.get("id").asInt() == id) {
            return user.get("username").asString();
        }
    }
    return "<unlisted>";
}

std::string storagePath(const std::string& relative) {
    return platform::storageRoots().inApplicationStorage(relative);
}

class ProfileScreensTest : public testing::ScreenFixture {
  protected:
    shell::Popup& popup() { return *AppData::popupMenuRef; }
    bool dialogShown() { return popup().stage() != nullptr; }
    // The listeners the dialog holds besides the shell's own, which are there from the start.
    size_t dialogListeners() { return popup().listenerCount(); }
    std::shared_ptr<platform::DisplayObject> dialogButton(const char* name) {
        return popup().ct()->getChildByName(name);
    }
    void answer(const char* button) {
        tapOn(*dialogButton(button));
        wait(100);
    }
    void typeName(const std::string& name) {
        auto input = popup().nameInput();
        h->stage().setFocus(input);
        input->setText("");
        TextField::sendTextInput(h->stage(), name);
    }
    std::shared_ptr<UserManager> picker() {
        go({1});
        return shown<UserManager>(1);
    }
    // Taps a profile row on the left part (its account) or the right part (the main menu).
    void tapRow(const UserManager::Row& row, bool right) {
        platform::Rectangle b = row.clip->getBounds(&h->stage());
        const double x = right ? b.x + b.width - 10 : b.x + 10;
        h->tap(x, b.y + b.height / 2);
        wait();
    }
    // The path shown, its ids joined with "/".
    std::string path() {
        std::string out;
        for (const Value& id : AppData::currentRubId.elements()) {
            out += (out.empty() ? "" : "/") + id.asString();
        }
        return out;
    }
    // A finished run in the active profile's history and its answer record, as a recording
    // leaves them.
    void recordRun(const char* kind, double dateRea) {
        auto user = AppData::currentUserData();
        Value entry = Value::object();
        entry.set("typeserie", kind);
        entry.set("s", 1);
        entry.set("fautes", 3);
        entry.set("intitule", "Série 1");
        entry.set("dateRea", dateRea);
        Value history = user->obStats.get("tabSerieHistoBase");
        history.push(entry);
        user->obStats.set("tabSerieHistoBase", history);
        const std::string folder = "u/" + std::to_string(AppData::currentUserId) + "/";
        ASSERT_TRUE(AppData::writeObjectOnAppStorage(folder + "stats", user->obStats));
        ASSERT_TRUE(AppData::writeObjectOnAppStorage(
            folder + "histoqcm/" + std::to_string(static_cast<long long>(dateRea)), Value::object()));
    }
};

TEST_F(ProfileScreensTest, CreatingProfilesUpToThreeThenTheAddRowGoes) {
    start("iphone8");
    auto screen = picker();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->rows().size(), 1u);
    ASSERT_TRUE(screen->addRow());
    const size_t idle = dialogListeners();

    // The name is trimmed; the keyboard focus is in the dialog's input on a handset.
    tapOn(*screen->addRow());
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(h->stage().focus(), popup().nameInput());
    typeName("  Léa  ");
    answer("bt1");
    EXPECT_FALSE(dialogShown());
    ASSERT_EQ(screen->rows().size(), 2u);
    EXPECT_EQ(screen->rows()[1].clip->child<TextField>("tfName")->text(), "Léa");
    EXPECT_EQ(listedName(2), "Léa");
    EXPECT_EQ(dialogListeners(), idle);
    // The add row moved under the new row.
    EXPECT_GT(screen->addRow()->y(), screen->rows()[1].clip->y());

    // A blank name is refused and the dialog stays, asking still; cancelling creates nothing.
    tapOn(*screen->addRow());
    typeName("   ");
    answer("bt1");
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 2}));
    answer("bt0");
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(dialogListeners(), idle);

    // The third profile: the add row leaves at once, and a fourth is refused.
    tapOn(*screen->addRow());
    typeName("Hugo");
    answer("bt1");
    EXPECT_EQ(screen->rows().size(), 3u);
    EXPECT_FALSE(screen->addRow());
    screen->onBtCreateNewUserPressed();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ProfileScreensTest, ATapSelectsTheProfileAndOpensTheMenuOrTheAccount) {
    start("iphone8");
    ASSERT_TRUE(AppData::createUser("Léa"));
    auto screen = picker();
    ASSERT_EQ(screen->rows().size(), 2u);

    // A press lights the part under the finger; the release puts it out.
    const UserManager::Row& second = screen->rows()[1];
    platform::Rectangle b = second.clip->getBounds(&h->stage());
    h->press(b.x + b.width - 10, b.y + b.height / 2);
    EXPECT_TRUE(second.clip->getChildByName("sel2")->visible());
    EXPECT_FALSE(second.clip->getChildByName("sel1")->visible());
    h->release(b.x + b.width - 10, b.y + b.height / 2);
    EXPECT_FALSE(second.clip->getChildByName("sel2")->visible());
    wait();
    EXPECT_EQ(AppData::currentUserId, 2);
    EXPECT_EQ(path(), "2");

    screen = picker();
    tapRow(screen->rows()[0], false);
    EXPECT_EQ(AppData::currentUserId, 1);
    EXPECT_EQ(path(), "7");
    auto account = shown<DossierP>(1);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->nameInput()->text(), "hello");
    EXPECT_EQ(account->title()->text(), DossierP::kHandsetTitle);
}

// The tablet layout: its own artwork, the title of the account as drawn, and the name input of
// the create dialog left without the keyboard focus.
TEST_F(ProfileScreensTest, TheTabletLayoutBuildsBothScreensFromItsArtwork) {
    start("ipad");
    auto screen = picker();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->rows().size(), 1u);
    ASSERT_TRUE(screen->addRow());
    tapOn(*screen->addRow());
    ASSERT_TRUE(dialogShown());
    EXPECT_NE(h->stage().focus(), popup().nameInput());
    typeName("Zoé");
    answer("bt1");
    ASSERT_EQ(screen->rows().size(), 2u);
    EXPECT_EQ(listedName(2), "Zoé");

    tapRow(screen->rows()[1], false);
    EXPECT_EQ(AppData::currentUserId, 2);
    auto account = shown<DossierP>(1);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->nameInput()->text(), "Zoé");
    EXPECT_EQ(account->title()->text(), "Votre compte");
    EXPECT_EQ(account->info()->text(), "0 test\n0 test thématique\n0 examen blanc\n");
}

TEST_F(ProfileScreensTest, TheAccountCountsTheTestsOfEachKind) {
    struct Case {
        std::vector<const char*> kinds;
        const char* lines;
    };
    const Case cases[] = {
        {{}, "0 test\n0 test thématique\n0 examen blanc\n"},
        {{"base", "base", "thema", "exam", "oral"},
         "2 tests\n1 test thématique\n1 examen blanc\n1 test oral\n"},
        {{"exam", "exam", "piege", "piege", "piege", "histo"},
         "0 test\n0 test thématique\n2 examens blancs\n3 tests pièges\n"},
        {{"recyclage", "oral", "oral"},
         "0 test\n0 test thématique\n0 examen blanc\n2 tests orals\n1 test recyclage\n"},
    };
    for (const Case& c : cases) {
        Value history = Value::array();
        for (const char* kind : c.kinds) {
            Value entry = Value::object();
            entry.set("typeserie", kind);
            history.push(entry);
        }
        EXPECT_EQ(DossierP::infoText(DossierP::makeNbS(history)), c.lines) << c.lines;
    }
}

TEST_F(ProfileScreensTest, TheAccountShowsTheActiveProfilesRecords) {
    start("iphone8");
    recordRun("base", 1.7e12);
    recordRun("exam", 1.7e12 + 1000);
    go({7});
    auto account = shown<DossierP>(1);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->info()->text(), "1 test\n0 test thématique\n1 examen blanc\n");
}

TEST_F(ProfileScreensTest, RenamingSavesOnLeavingTrimmedAndABlankNameKeepsThePrevious) {
    start("iphone8");
    go({1});
    go({7});
    auto account = shown<DossierP>(1);
    ASSERT_TRUE(account);
    auto field = account->nameInput();

    // Edited, then Back without leaving the field: saved as the screen leaves.
    h->stage().setFocus(field);
    field->setText("");
    TextField::sendTextInput(h->stage(), " Lou ");
    EXPECT_TRUE(account->toReg());
    nav().goBack();
    wait();
    EXPECT_EQ(listedName(1), "Lou");
    EXPECT_EQ(AppData::readObjectOnAppStorage("u/1/perso")->get("username").asString(), "Lou");
    auto screen = shown<UserManager>(1);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->rows()[0].clip->child<TextField>("tfName")->text(), "Lou");

    // A blank name, the field then left: the previous name stays and shows again.
    go({7});
    h->stage().setFocus(field);
    field->setText("");
    TextField::sendTextInput(h->stage(), " ");
    h->stage().setFocus(nullptr);
    EXPECT_EQ(field->text(), "Lou");
    EXPECT_EQ(listedName(1), "Lou");
    EXPECT_EQ(AppData::readObjectOnAppStorage("u/1/perso")->get("username").asString(), "Lou");
}

TEST_F(ProfileScreensTest, DeletingRemovesTheProfileAndItsFilesAndTouchesNoOther) {
    start("iphone8");
    recordRun("base", 1.7e12);
    ASSERT_TRUE(AppData::createUser("Léa"));
    ASSERT_TRUE(AppData::createUser("Hugo"));
    for (int id : {2, 3}) {
        ASSERT_TRUE(AppData::setCurrentUserData(id));
        recordRun("thema", 1.7e12 + id);
    }
    auto bytesOf = [](const std::string& relative) {
        return FileSystem::readText(storagePath(relative)).valueOr("<missing>");
    };
    const std::vector<std::string> kept = {"u/1/perso", "u/1/stats", "u/1/pref",
                                           "u/3/perso", "u/3/stats", "u/3/histoqcm/1700000000003"};
    std::vector<std::string> before;
    for (const std::string& file : kept) {
        before.push_back(bytesOf(file));
    }
    auto screen = picker();
    ASSERT_EQ(screen->rows().size(), 3u);
    tapRow(screen->rows()[1], false);
    auto account = shown<DossierP>(1);
    ASSERT_TRUE(account);
    const size_t idle = dialogListeners();
    // A name edit still pending when the deletion comes.
    h->stage().setFocus(account->nameInput());
    TextField::sendTextInput(h->stage(), "x");
    ASSERT_TRUE(account->toReg());

    // "Annuler" deletes nothing, and the dialog keeps no listener of the screen.
    tapOn(*account->deleteButton());
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(popup().ct()->child<TextField>("tfDescription")->text(), DossierP::kDeleteQuestion);
    answer("bt0");
    EXPECT_EQ(dialogListeners(), idle);
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(FileSystem::exists(storagePath("u/2/perso")));

    tapOn(*account->deleteButton());
    answer("bt1");
    wait();
    EXPECT_EQ(dialogListeners(), idle);
    EXPECT_EQ(listedIds(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(FileSystem::exists(storagePath("u/2")));
    // The first profile still listed is the active one, under its own name: the pending edit
    // went with the deleted profile.
    EXPECT_EQ(AppData::currentUserId, 1);
    EXPECT_EQ(AppData::currentUserData()->idUser, 1);
    EXPECT_EQ(listedName(1), "hello");
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(bytesOf(kept[i]), before[i]) << kept[i];
    }
    // Back on the picker, which no longer lists it.
    EXPECT_EQ(path(), "1");
    screen = shown<UserManager>(1);
    ASSERT_EQ(screen->rows().size(), 2u);
    EXPECT_EQ(screen->rows()[1].id, 3);
    ASSERT_TRUE(screen->addRow());
}

// The registry cannot be written: the profile's files stay, since the registry on disk still
// lists it, and the learner is told.
TEST_F(ProfileScreensTest, AFailedDeletionKeepsTheFilesAndSaysSo) {
    start("iphone8");
    recordRun("base", 1.7e12);
    ASSERT_TRUE(AppData::createUser("Léa"));
    auto screen = picker();
    tapRow(screen->rows()[0], false);
    auto account = shown<DossierP>(1);
    ASSERT_TRUE(account);
    // A folder where the registry lies: it cannot be replaced, whoever runs the test.
    const std::string registry = storagePath("u/udata");
    std::filesystem::remove(registry);
    std::filesystem::create_directories(std::filesystem::path(registry) / "keep");

    tapOn(*account->deleteButton());
    answer("bt1");
    EXPECT_TRUE(FileSystem::exists(storagePath("u/1/stats")));
    EXPECT_TRUE(FileSystem::exists(storagePath("u/1/histoqcm/1700000000000")));
    ASSERT_TRUE(dialogShown()) << "the learner is told";
    EXPECT_NE(popup().ct()->child<TextField>("tfDescription")->text().find("n'a pas pu être entièrement"),
              std::string::npos);
    std::filesystem::remove_all(registry);
}

TEST_F(ProfileScreensTest, WithNoProfileLeftThePickerOffersOnlyCreationAndAsksOnIOS) {
    start("iphone8");
    go({1});
    go({7});
    auto account = shown<DossierP>(1);
    tapOn(*account->deleteButton());
    answer("bt1");
    wait(300);
    auto screen = shown<UserManager>(1);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(listedIds().empty());
    EXPECT_TRUE(screen->rows().empty());
    ASSERT_TRUE(screen->addRow());
    EXPECT_EQ(screen->addRow()->y(), 0);
    EXPECT_FALSE(FileSystem::exists(storagePath("u/1")));
    // The create dialog opens by itself half a second after the list was built.
    wait(400);
    EXPECT_TRUE(dialogShown());
    typeName("Inès");
    answer("bt1");
    EXPECT_EQ(listedName(2), "Inès");
    EXPECT_EQ(screen->rows().size(), 1u);
    // The deleted profile gives way to the new one.
    EXPECT_EQ(AppData::currentUserId, 2);

    // Gone from the stage before the half second, the picker opens nothing.
    go({7});
    tapOn(*shown<DossierP>(1)->deleteButton());
    answer("bt1");
    screen = shown<UserManager>(1);
    ASSERT_TRUE(screen && screen->firstUserWaitPending());
    nav().goRub(tirvel::display::makeRubPath({2}));
    wait();
    EXPECT_FALSE(screen->firstUserWaitPending());
    EXPECT_FALSE(dialogShown());
}

}  // namespace
}  // namespace rubs
