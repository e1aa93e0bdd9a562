/*
 * Runs the whole application and checks how its shell places popups and the side menu among its
 * own children. Tests start a device, move with go or send a popup's events by hand, and then read
 * the child order, the visible flags and the current path. A popup joins as the top child when it
 * asks to be shown and leaves when it is answered. The lesson tests also depend on the file
 * scours.cdb in the application's folder, whose absence brings up the download popup.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/storage/FileSystem.h"
#include "platform/tween/Tween.h"
#include "src/appdata/PopLoad.h"
#include "src/events/MenuLeftEvent.h"
#include "src/lessons/GestCoursMenu.h"
#include "src/lessons/PopPlayer.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/PopHelp.h"
#include "src/shell/PopShare.h"
#include "src/shell/Popup.h"
#include "src/tirvel/appManager/HistoryManager.h"
#include "src/tirvel/appManager/RubManagerEvent.h"
#include "src/tirvel/display/RubManager.h"

namespace shell {
namespace {

using appdata::AppData;
using shell::testing::AppFixture;
using tirvel::display::RubPath;

class PopupHostingTest : public AppFixture {
  protected:
    // The last child is drawn on top, so with 5 children the popup must have index 4. The parent
    // is checked first, so the index is asked for children of the app alone.
    bool onTop(const platform::DisplayObject& popup) {
        return popup.parent() == app.get() && app->getChildIndex(&popup) == app->numChildren() - 1;
    }
    bool shown(const platform::DisplayObject& popup) { return popup.parent() == app.get(); }
    // The path is copied into a shared pointer for the navigation, and wait lets the move finish
    // before the caller checks anything. With noHisto the screen is shown without a history entry.
    void go(const RubPath& path, bool noHisto = false) {
        auto moved = nav().goRub(std::make_shared<RubPath>(path), noHisto);
        ASSERT_TRUE(moved) << moved.error().describe();
        wait();
    }
    std::string currentPath() { return AppData::currentRubId.debugString(); }
};

TEST_F(PopupHostingTest, EachPopupGoesOnTopWhenShownAndAwayWhenAnswered) {
    start("iphone8");
    Popup& popup = *AppData::popupMenuRef;
    PopShare& share = *AppData::popupShareRef;
    appdata::PopLoad& download = *AppData::popupDL;
    popup.show("Titre", "Annuler", "Ok", "Un message");
    EXPECT_TRUE(onTop(popup));
    share.show("Partager");
    EXPECT_TRUE(onTop(share));
    // Popups stack: the one shown earlier stays on display under the newer one.
    EXPECT_TRUE(shown(popup));
    // Shown again, a popup moves to the top.
    popup.show("Titre", "Annuler", "Ok", "Un message");
    EXPECT_TRUE(onTop(popup));
    // The events are sent straight from the popup, so what is tested is the shell's answer to them
    // and not the buttons.
    popup.dispatchEvent(Popup::ON_ABORT);
    EXPECT_FALSE(shown(popup));
    share.dispatchEvent(PopShare::ON_ABORT);
    EXPECT_FALSE(shown(share));
    download.show("5");
    EXPECT_TRUE(onTop(download));
    download.dispatchEvent(appdata::PopLoad::ON_ABORT);
    EXPECT_FALSE(shown(download));
    // Removing a popup that is not shown changes nothing.
    popup.dispatchEvent(Popup::ON_VALID);
    EXPECT_FALSE(shown(popup));
}

// The shell hears a popup's answer before any caller, so a caller may show the popup again
// from its own listener and it stays on display.
TEST_F(PopupHostingTest, ACallerThatShowsTheDialogAgainKeepsItShown) {
    start("android-small");
    Popup& popup = *AppData::popupMenuRef;
    int answers = 0;
    popup.addEventListener(Popup::ON_VALID, [&](platform::Event&) {
        // The count stops the loop. The first answer shows the dialog again, the second leaves it
        // closed; without the test of the count the dialog would come back after each answer.
        if (++answers == 1) {
            popup.show("Encore", "", "Ok", "Une seconde fois", false, true);
        }
    });
    popup.show("Titre", "", "Ok", "Une fois", false, true);
    popup.dispatchEvent(Popup::ON_VALID);
    EXPECT_TRUE(onTop(popup));
    popup.dispatchEvent(Popup::ON_VALID);
    EXPECT_FALSE(shown(popup));
    EXPECT_EQ(answers, 2);
}

TEST_F(PopupHostingTest, TheHelpOpensFromTheHeaderAndClosesOnAScreenChange) {
    start("iphone8");
    PopHelp& help = *AppData::popupHelp;
    go({5});
    app->header()->dispatchEvent(Header::ON_GOHELP_REQUEST);
    EXPECT_TRUE(onTop(help));
    EXPECT_EQ(help.currentKey(), "5");
    help.dispatchEvent(PopHelp::ON_CLOSE_RQT);
    EXPECT_FALSE(shown(help));
    app->header()->dispatchEvent(Header::ON_GOHELP_REQUEST);
    // No close event is sent here, so it is the screen change itself that takes the help away.
    go({9});
    EXPECT_FALSE(shown(help));
}

TEST_F(PopupHostingTest, TheLessonPlayerHidesTheChromeWhileItShows) {
    start("iphone8");
    go({"10", "2"}, true);
    lessons::PopPlayer& player = *AppData::popupPlayer;
    // A screen had asked for the full-screen landscape layout before the player opened.
    app->mainRubManager()->getCurrentInternalRub()->sprite()->dispatchEvent(
        platform::Event(AppData::ON_GO_ORIENTATION_LANDSCAPE));
    EXPECT_EQ(app->appManager()->y(), 0);
    player.show();
    EXPECT_TRUE(onTop(player));
    // The casts bring four different pointer types to one base type, which the initializer list
    // needs.
    for (const platform::DisplayObject* chrome :
         {static_cast<const platform::DisplayObject*>(app->header().get()),
          static_cast<const platform::DisplayObject*>(app->appManager().get()),
          static_cast<const platform::DisplayObject*>(app->background().get()),
          static_cast<const platform::DisplayObject*>(app->footerCours().get())}) {
        EXPECT_FALSE(chrome->visible());
    }
    player.close();
    EXPECT_FALSE(shown(player));
    EXPECT_TRUE(app->header()->visible());
    EXPECT_TRUE(app->appManager()->visible());
    EXPECT_TRUE(app->background()->visible());
    EXPECT_TRUE(app->footerCours()->visible());
    // The close puts the screens back under the header.
    EXPECT_EQ(app->appManager()->y(), app->header()->currentHeigth);
}

TEST_F(PopupHostingTest, FullScreenLandscapeRequestsOfAScreen) {
    start("android-small");
    go({9});
    // The screen's own sprite sends both requests. The shell answers them by moving the screens to
    // y 0 and hiding the chrome, then by undoing both.
    auto screen = app->mainRubManager()->getCurrentInternalRub()->sprite();
    screen->dispatchEvent(platform::Event(AppData::ON_GO_ORIENTATION_LANDSCAPE));
    EXPECT_EQ(app->appManager()->y(), 0);
    EXPECT_FALSE(app->header()->visible());
    EXPECT_FALSE(app->background()->visible());
    screen->dispatchEvent(platform::Event(AppData::ON_GO_ORIENTATION_DEFAULT));
    EXPECT_EQ(app->appManager()->y(), app->header()->currentHeigth);
    EXPECT_TRUE(app->header()->visible());
    EXPECT_TRUE(app->background()->visible());
}

TEST_F(PopupHostingTest, WithoutTheLessonPackEachEntryOffersItsDownload) {
    start("iphone8");
    appdata::PopLoad& download = *AppData::popupDL;
    // No scours.cdb has been written in this test, so entering the lessons brings up the download
    // popup with the purpose cours.
    go({"4", "0"});
    EXPECT_TRUE(onTop(download));
    EXPECT_EQ(AppData::refCurrentDL, "cours");
    // Closing the popup takes the learner out of the lessons.
    download.dispatchEvent(appdata::PopLoad::ON_ABORT);
    wait();
    EXPECT_FALSE(shown(download));
    EXPECT_EQ(currentPath(), platform::Value::array({"2"}).debugString());
    go({"4", "0"});
    EXPECT_TRUE(onTop(download));
    // A failed download offers to try again over the popup; cancelling goes back too.
    download.dispatchEvent(appdata::PopLoad::ON_ERROR);
    Popup& dialog = *AppData::popupMenuRef;
    EXPECT_TRUE(onTop(dialog));
    EXPECT_TRUE(shown(download));
    // Confirming the error dialog leads back to the download popup, which had stayed on display
    // beneath it.
    dialog.dispatchEvent(Popup::ON_VALID);
    EXPECT_TRUE(onTop(download));
    download.dispatchEvent(appdata::PopLoad::ON_COMPLETE);
    EXPECT_FALSE(shown(download));
    // The test writes no file, so it is the completion event that marks the lessons as loaded, and
    // the next entry no longer offers the download.
    EXPECT_TRUE(AppData::isCoursDbLoaded);
    go({"4", "1"});
    EXPECT_FALSE(shown(download));
}

TEST_F(PopupHostingTest, TheLessonPackInThePackFolderIsFound) {
    start("android-small");
    // With an empty folder name the path below would point to the root of the file system.
    ASSERT_FALSE(AppData::fileDirectory.empty());
    // The file is written after the start, so it must be looked for when the lessons are entered,
    // not just once at launch. Its four letters of content are enough for it to count as present.
    ASSERT_TRUE(platform::FileSystem::writeText(AppData::fileDirectory + "/scours.cdb", "pack"));
    go({"4", "0"});
    EXPECT_TRUE(AppData::isCoursDbLoaded);
    EXPECT_FALSE(shown(*AppData::popupDL));
}

class SideMenuTest : public PopupHostingTest {
  protected:
    MenuLeft& menu() { return *AppData::menuLeftRef; }
};

TEST_F(SideMenuTest, ItSlidesInAndIsNudgedWhenShownAgain) {
    start("ipad");
    menu().drawIt(300, 600);
    const double width = menu().width();
    // With a width of 0 the start and end of the slide would coincide and the positions below
    // would prove nothing.
    ASSERT_GT(width, 0);
    menu().showMe(true);
    EXPECT_TRUE(onTop(menu()));
    // The slide starts fully off the left edge. A menu 300 wide goes from -300 to 0 and is there
    // after 500 of advance; shown again while open, it is set back to -150 and returns within 250.
    EXPECT_EQ(menu().x(), -width);
    h->advance(200);
    EXPECT_GT(menu().x(), -width);
    EXPECT_LT(menu().x(), 0);
    h->advance(300);
    EXPECT_EQ(menu().x(), 0);
    menu().showMe(true);
    EXPECT_EQ(menu().x(), -width / 2);
    h->advance(250);
    EXPECT_EQ(menu().x(), 0);
    menu().showMe(false);
    EXPECT_FALSE(shown(menu()));
}

TEST_F(SideMenuTest, ItGoesUnderTheLessonPlayer) {
    start("ipad");
    menu().drawIt(300, 600);
    lessons::PopPlayer& player = *AppData::popupPlayer;
    player.show();
    menu().showMe(true);
    EXPECT_TRUE(onTop(player));
    // The menu still joins the display, but directly beneath the player: with the player at index
    // 9 the menu is at 8.
    EXPECT_EQ(app->getChildIndex(&menu()), app->getChildIndex(&player) - 1);
}

TEST_F(SideMenuTest, TheHandsetNeverShowsIt) {
    start("iphone8");
    menu().showMe(true);
    EXPECT_FALSE(shown(menu()));
}

TEST_F(SideMenuTest, TheMainMenuHidesIt) {
    start("ipad");
    menu().showMe(true);
    ASSERT_TRUE(shown(menu()));
    // Going to 5 first makes the move to 2 a real change of screen.
    go({5});
    go({2});
    EXPECT_FALSE(shown(menu()));
}

// On a lesson page in portrait the back button first brings the side menu, then goes back.
TEST_F(SideMenuTest, TheBackButtonOfALessonPageOpensTheMenuFirst) {
    start("ipad");
    ASSERT_TRUE(platform::FileSystem::writeText(AppData::fileDirectory + "/scours.cdb", "pack"));
    go({"4", "0"});
    // The lesson page is opened without a history entry, as the lesson driver does it.
    go({"10", "7"}, true);
    // A page pick hides the side menu in portrait.
    menu().showMe(false);
    ASSERT_FALSE(shown(menu()));
    // The first press is used up by opening the menu and leaves the path alone. The second one
    // leaves the lessons for 2, not for the summary at 4 and 0.
    app->header()->dispatchEvent(Header::BACK_REQUEST);
    wait();
    EXPECT_TRUE(shown(menu()));
    EXPECT_EQ(currentPath(), platform::Value::array({"10", "7"}).debugString());
    app->header()->dispatchEvent(Header::BACK_REQUEST);
    wait();
    EXPECT_EQ(currentPath(), platform::Value::array({"2"}).debugString());
}

TEST_F(SideMenuTest, LessonPicksReachTheDriverOnlyInTheLessons) {
    start("ipad");
    ASSERT_TRUE(platform::FileSystem::writeText(AppData::fileDirectory + "/scours.cdb", "pack"));
    auto& driver = *AppData::gestCoursMenuRef;
    go({"4", "0"});
    // Row 0 is picked below, so the menu must have at least one row by now.
    ASSERT_GT(menu().rowCount(), 0);
    // From the summary on, a pick moves through the driver.
    menu().setItem(0);
    wait();
    EXPECT_NE(currentPath(), platform::Value::array({"4", "0"}).debugString());
    go({5});
    // Outside the lessons the same pick must leave the learner on screen 5.
    menu().setItem(0);
    wait();
    EXPECT_EQ(currentPath(), platform::Value::array({5}).debugString());
    // The driver's own moves: lesson pages without history, menus with it.
    driver.dispatchEvent(tirvel::appManager::RubManagerEvent(tirvel::appManager::RubManagerEvent::MAIN_GORUB,
                                                             tirvel::display::makeRubPath({"4", "0"}), true));
    wait();
    EXPECT_EQ(currentPath(), platform::Value::array({"4", "0"}).debugString());
    // The last recorded screen was 5, so finding 4 here proves that the driver's move was entered
    // in the history.
    EXPECT_EQ(app->history()->returnCurrent()->front().text(), "4");
    // Without the third argument the move is not recorded: the front of the history stays 4 while
    // the screen goes on to 10 and 5.
    driver.dispatchEvent(tirvel::appManager::RubManagerEvent(tirvel::appManager::RubManagerEvent::MAIN_GORUB,
                                                             tirvel::display::makeRubPath({"10", "5"})));
    wait();
    EXPECT_EQ(app->history()->returnCurrent()->front().text(), "4");
}

}  // namespace
}  // namespace shell
