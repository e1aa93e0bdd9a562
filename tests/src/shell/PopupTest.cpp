/*
 * Checks the application's general dialog, which either shows a message or, when show gets no
 * message, asks for a name. The fixture puts it on the stage on ON_SHOW_RQT and takes it off on
 * ON_VALID or ON_ABORT, so the tests read from its stage whether it is open. Events are recorded
 * in order, and typed text goes through the stage's focused field. The tests cover the colours,
 * the wrapping, the rules for a name, the keyboard focus and the layout on both kinds of device.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/text/TextField.h"
#include "src/shell/Popup.h"

namespace shell {
namespace {

using platform::DisplayObjectContainer;
using platform::TextField;
using shell::testing::DialogFixture;

class PopupTest : public DialogFixture {
  protected:
    void make(const std::string& layout, double ratio = 1) {
        useLayout(layout, ratio);
        load("spPop.svg");
        auto made = Popup::create(*library);
        ASSERT_TRUE(made) << made.error().describe();
        popup = *made;
        host(*popup, Popup::ON_SHOW_RQT, {Popup::ON_VALID, Popup::ON_ABORT});
        // The recorder listens to the show request as well as both answers, so a test can compare
        // the whole exchange as one list.
        for (const char* type : {Popup::ON_SHOW_RQT, Popup::ON_VALID, Popup::ON_ABORT}) {
            events.watch(*popup, type);
        }
    }
    std::shared_ptr<DisplayObjectContainer> button(const char* name) const {
        return popup->ct()->child<DisplayObjectContainer>(name);
    }
    std::shared_ptr<TextField> field(const char* name) const { return popup->ct()->child<TextField>(name); }
    uint32_t confirmColour() const {
        // Two nested children bear the same name here, and the colour is read from the transform
        // of the inner one.
        return button("bt1")
            ->child<DisplayObjectContainer>("fd")
            ->getChildByName("fd")
            ->colorTransform()
            .color();
    }
    // A format without a colour reads as 0.
    uint32_t titleColour() const { return field("tfTitre")->getTextFormat().color.value_or(0); }
    bool shown() const { return popup->stage() != nullptr; }
    void typeName(const std::string& text) {
        // The text input is handed to the stage, not to a field, so the name entry must have the
        // focus before anything is typed.
        h.stage().setFocus(popup->nameInput());
        TextField::sendTextInput(h.stage(), text);
    }

    std::shared_ptr<Popup> popup;
};

TEST_F(PopupTest, ButtonsAnswerAndTheModeChoosesTheColours) {
    struct Case {
        bool alert;
        uint32_t title;
        uint32_t confirm;
        const char* tapped;
        const char* answer;
    };
    // Two rows cover both modes and both buttons: bt1 confirms in a plain dialog, bt0 cancels in
    // an alert.
    const Case cases[] = {
        {false, Popup::kTitleColor, Popup::kConfirmColor, "bt1", Popup::ON_VALID},
        {true, Popup::kAlertTitleColor, Popup::kAlertConfirmColor, "bt0", Popup::ON_ABORT},
    };
    make("handset");
    for (const Case& c : cases) {
        events.clear();
        popup->show("Suppression du compte", "Annuler", "Supprimer", "Souhaitez-vous vraiment supprimer",
                    c.alert);
        ASSERT_TRUE(shown());
        EXPECT_EQ(titleColour(), c.title);
        EXPECT_EQ(confirmColour(), c.confirm);
        EXPECT_EQ(field("tfTitre")->text(), "Suppression du compte");
        EXPECT_EQ(button("bt1")->child<TextField>("tf")->text(), "Supprimer");
        tapOn(*button(c.tapped));
        // The whole list is compared, so a second answer to one tap would fail as well.
        EXPECT_EQ(events.types(), (std::vector<std::string>{Popup::ON_SHOW_RQT, c.answer}));
        EXPECT_FALSE(shown());
    }
}

TEST_F(PopupTest, AMessageHidesTheNameEntryAndIsWrappedInsideTheBox) {
    make("handset", 2);
    popup->show("Chargement", "Annuler", "Charger",
                "Au premier lancement, il est nécessaire de charger les tests.");
    auto message = field("tfDescription");
    auto box = popup->ct()->getChildByName("box");
    EXPECT_TRUE(message->visible());
    EXPECT_FALSE(popup->nameInput()->visible());
    // The message keeps a margin of 10 on both sides: in a box 300 wide it gets 280 and starts 10
    // to the right of the box's edge.
    EXPECT_DOUBLE_EQ(message->width(), box->width() - 20);
    EXPECT_DOUBLE_EQ(message->x(), box->x() + 10);
    // More than one line shows that the text was wrapped at that width and not left to run out of
    // the box.
    EXPECT_GT(message->numLines(), 1);
    auto label = button("bt1")->child<TextField>("tf");
    EXPECT_NEAR(label->x(), (button("bt1")->getChildByName("fd")->width() - label->width()) / 2, 1e-9);
}

TEST_F(PopupTest, TheCancelButtonCanBeHidden) {
    make("handset");
    popup->show("Ajouter un autre thème", "", "Ok", "Certains thèmes ont un nombre limité de questions.",
                false, true);
    // The last argument of show hides bt0. It holds for that call alone: the next one leaves it
    // out and the button is back.
    EXPECT_FALSE(button("bt0")->visible());
    tapOn(*button("bt1"));
    EXPECT_EQ(events.count(Popup::ON_VALID), 1);
    popup->show("Chargement", "Annuler", "Charger", "Message");
    EXPECT_TRUE(button("bt0")->visible());
}

TEST_F(PopupTest, TheNameIsTrimmedAndABlankNameDoesNotConfirm) {
    make("handset");
    // Without a message the dialog switches to the name entry and hides the description.
    popup->show("Créer un nouvel utilisateur", "Annuler", "Valider");
    EXPECT_TRUE(popup->nameInput()->visible());
    EXPECT_FALSE(field("tfDescription")->visible());
    EXPECT_EQ(field("tfPseudo")->text(), "Pseudo");

    // The first tap tries an empty entry, the second one three blanks, which trim to nothing.
    // Neither may confirm or close the dialog.
    tapOn(*button("bt1"));
    typeName("   ");
    tapOn(*button("bt1"));
    EXPECT_EQ(events.count(Popup::ON_VALID), 0);
    EXPECT_TRUE(shown());

    // The blanks are removed first, so the entry holds just the new text. The spaces around the
    // name are trimmed and the one inside it stays.
    popup->nameInput()->setText("");
    typeName("  Léa Martin ");
    tapOn(*button("bt1"));
    EXPECT_EQ(events.count(Popup::ON_VALID), 1);
    EXPECT_EQ(popup->pseudo, "Léa Martin");

    // The next use starts from a cleared entry, and a blank name never brings the last one back.
    popup->show("Créer un nouvel utilisateur", "Annuler", "Valider");
    // The dialog was closed with a valid name, so a tap on the emptied entry must neither reuse
    // that name nor raise the count above 1.
    EXPECT_EQ(popup->nameInput()->text(), "");
    tapOn(*button("bt1"));
    EXPECT_EQ(events.count(Popup::ON_VALID), 1);
    EXPECT_TRUE(shown());
}

TEST_F(PopupTest, EnterConfirmsOnlyFromTheFocusedNameEntry) {
    make("handset");
    // In message mode there is no name entry in use, so Enter must not stand in for the confirm
    // button.
    popup->show("Chargement", "Annuler", "Charger", "Message");
    h.key(platform::Keyboard::ENTER);
    EXPECT_EQ(events.count(Popup::ON_VALID), 0);

    popup->show("Créer un nouvel utilisateur", "Annuler", "Valider");
    // The name entry is on display but has no focus, which is enough to make Enter do nothing.
    h.stage().setFocus(nullptr);
    h.key(platform::Keyboard::ENTER);
    EXPECT_EQ(events.count(Popup::ON_VALID), 0);

    typeName("Sam");
    h.key(platform::Keyboard::ENTER);
    EXPECT_EQ(events.count(Popup::ON_VALID), 1);
    EXPECT_EQ(popup->pseudo, "Sam");
    // Confirming also gives up the focus, so the closed entry receives no further keys.
    EXPECT_EQ(h.stage().focus(), nullptr);
    EXPECT_FALSE(shown());
}

TEST_F(PopupTest, ClosingGivesTheFocusBackSoAStrayEnterConfirmsNothingLater) {
    make("handset");
    popup->show("Créer un nouvel utilisateur", "Annuler", "Valider");
    typeName("Sam");
    // Cancelling while the entry has the focus must release it; otherwise the Enter below could
    // reach the entry and confirm the deletion.
    tapOn(*button("bt0"));
    EXPECT_EQ(h.stage().focus(), nullptr);
    popup->show("Suppression du compte", "Annuler", "Supprimer", "Souhaitez-vous vraiment supprimer", true);
    h.key(platform::Keyboard::ENTER);
    EXPECT_EQ(events.count(Popup::ON_VALID), 0);
}

TEST_F(PopupTest, TabletTakesTheTypedNameAndEmptiesTheMail) {
    make("tablet");
    // The address is filled in beforehand so that its clearing can be seen.
    popup->mail = "lea@example.org";
    popup->show("Créer un nouvel utilisateur", "Annuler", "Valider");
    EXPECT_EQ(field("tfPseudo")->text(), "Nom du profil");
    typeName(" Léa ");
    tapOn(*button("bt1"));
    EXPECT_EQ(popup->pseudo, "Léa");
    EXPECT_EQ(popup->mail, "");
}

TEST_F(PopupTest, OnlyTheHandsetIphoneXMovesTheContentDown) {
    struct Case {
        const char* layout;
        bool iphoneX;
        double shift;
    };
    // The shift is the difference between two popups of one layout, so the rest of the layout's
    // placement cancels out: 200 for the handset with the flag, 0 for the two other rows.
    const Case cases[] = {{"handset", false, 0}, {"handset", true, 200}, {"tablet", true, 0}};
    for (const Case& c : cases) {
        useLayout(c.layout);
        // A fresh library per row keeps the designs of one layout apart from those of the next.
        platform::Library designs;
        load("spPop.svg", designs);
        auto plain = Popup::create(designs);
        ASSERT_TRUE(plain);
        // The flag changes between the two calls of create, which is when the content gets its
        // place.
        appdata::AppData::isIphoneX = c.iphoneX;
        auto moved = Popup::create(designs);
        ASSERT_TRUE(moved);
        EXPECT_DOUBLE_EQ((*moved)->ct()->y() - (*plain)->ct()->y(), c.shift) << c.layout;
    }
}

TEST_F(PopupTest, ShownTwiceItStaysOneDialogWithTheSecondContent) {
    make("handset");
    popup->show("Chargement", "Annuler", "Charger", "Premier message");
    popup->show("Chargement", "Annuler", "Démarrer", "Chargement terminé avec succès");
    // The second show arrives while the dialog is open, and it must reuse the popup on the stage
    // instead of adding another child.
    EXPECT_EQ(h.stage().numChildren(), 1);
    EXPECT_EQ(h.stage().getChildAt(0), popup);
    EXPECT_EQ(field("tfDescription")->text(), "Chargement terminé avec succès");
}

TEST_F(PopupTest, AnOpenDialogFollowsTheStageSize) {
    make("handset");
    // The shell rewrites the application size on every resize, before the open dialog hears it.
    h.stage().addEventListener(platform::Event::RESIZE, [this](platform::Event&) {
        // The dialog is laid out from these two values, so they must hold the new size before it
        // handles the same resize event.
        appdata::AppData::appW = h.stage().stageWidth();
        appdata::AppData::appH = h.stage().stageHeight();
    });
    popup->show("Chargement", "Annuler", "Charger", "Message");
    h.stage().setScreenSize(480, 320);
    auto fd = popup->getChildByName("fd");
    EXPECT_DOUBLE_EQ(fd->width(), 480);
    EXPECT_DOUBLE_EQ(fd->height(), 320);
    // The content is centred in the new width: its left edge is at 240 minus half its own width.
    EXPECT_NEAR(popup->ct()->x(), 480 / 2.0 - popup->ct()->width() / 2, 1e-9);
}

TEST_F(PopupTest, ASymbolWithoutOneOfItsPartsIsRefused) {
    useLayout("handset");
    const std::string document = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1">
      <defs><symbol id="spPop" rc:class="spPop"><rect rc:name="fd" width="10" height="10"/></symbol></defs></svg>)";
    // The document itself must load, so that the refusal below comes from create finding parts
    // missing and not from unreadable input.
    ASSERT_TRUE(library->addDocumentBytes(std::vector<uint8_t>(document.begin(), document.end())));
    EXPECT_FALSE(Popup::create(*library));
}

}  // namespace
}  // namespace shell
