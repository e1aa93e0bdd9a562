#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DialogFixture.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/Snapshot.h"
#include "platform/text/TextField.h"
#include "src/prefs/PopPrefs.h"
#include "src/shell/Header.h"

namespace shell {
namespace {

using appdata::AppData;
using platform::TextField;
using shell::testing::DialogFixture;

class HeaderTest : public DialogFixture {
  protected:
    void make(const std::string& layout, double ratio = 1) {
        useLayout(layout, ratio);
        load("mcHeader.svg");
        build();
    }
    void build() {
        auto made = Header::create(*library);
        ASSERT_TRUE(made) << made.error().describe();
        header = *made;
        h.stage().addChild(header);
        for (const char* type :
             {Header::BACK_REQUEST, Header::ON_GOHELP_REQUEST, Header::ON_GOSTATS_REQUEST}) {
            events.watch(*header, type);
        }
    }
    bool iconShown(const char* name) const { return header->icon(name)->visible(); }
    double titleSize() const { return header->title()->getTextFormat().size.value_or(0); }
    uint32_t titleColourAt(int index) const {
        return header->title()->getTextFormat(index, index + 1).color.value_or(0xABCDEF);
    }

    std::shared_ptr<Header> header;
};

TEST_F(HeaderTest, TheFooterKeyChoosesTheIcons) {
    struct Case {
        const char* key;
        bool help, pref, handsetStats, tabletStats;
    };
    const Case cases[] = {
        {"1", false, false, false, false},  {"3.0", true, true, false, true},
        {"3.4", true, true, false, true},   {"3.6", true, true, false, true},
        {"3.7", true, false, false, false}, {"", true, false, false, false},
        {"6.1", true, false, false, false},
    };
    for (const char* layout : {"handset", "tablet"}) {
        make(layout);
        const bool tablet = std::string(layout) == "tablet";
        for (const Case& c : cases) {
            header->setHeaderBt(c.key);
            EXPECT_EQ(iconShown("btHelp"), c.help) << layout << " " << c.key;
            EXPECT_EQ(iconShown("btPref"), c.pref) << layout << " " << c.key;
            EXPECT_EQ(iconShown("btStats"), tablet ? c.tabletStats : c.handsetStats)
                << layout << " " << c.key;
        }
        h.stage().removeChildren();
    }
}

TEST_F(HeaderTest, IconsAndTheBackButtonSendTheirRequests) {
    make("tablet");
    header->setHeaderBt("3.1");
    header->setData("Accueil", "Les séries");
    AppData::popupPrefRef = std::make_shared<prefs::PopPrefs>();
    tapOn(*header->icon("btHelp"));
    tapOn(*header->icon("btStats"));
    tapOn(*header->icon("btPref"));
    tapOn(*header->backButton());
    EXPECT_EQ(events.types(), (std::vector<std::string>{Header::ON_GOHELP_REQUEST, Header::ON_GOSTATS_REQUEST,
                                                        Header::BACK_REQUEST}));
    EXPECT_EQ(AppData::popupPrefRef->timesShown(), 1);

    // A hidden icon takes no tap.
    header->setHeaderBt("");
    events.clear();
    tapOn(*header->icon("btHelp"));
    header->icon("btHelp")->setVisible(false);
    platform::Rectangle stats = header->icon("btStats")->getBounds(&h.stage());
    h.tap(stats.x + stats.width / 2, stats.y + stats.height / 2);
    EXPECT_EQ(events.types(), (std::vector<std::string>{Header::ON_GOHELP_REQUEST}));
}

TEST_F(HeaderTest, TheFirstScreenHidesTheBackButtonAndKeepsItsRoomForTheTitle) {
    make("handset", 2);
    header->setData("", "Morvani", false);
    EXPECT_FALSE(header->backButton()->visible());
    auto bt = header->backButton();
    EXPECT_NEAR(header->title()->x(), bt->x() + bt->width() + 5, 1e-9);
    EXPECT_NEAR(header->title()->width(), 640 - 2 * (bt->x() + bt->width()), 1e-9);
}

TEST_F(HeaderTest, TheProductNameHasTwoColoursAndLaterTitlesTheLayoutsOwn) {
    for (const char* layout : {"handset", "tablet"}) {
        make(layout);
        header->setData("", Header::kProductName, false);
        EXPECT_EQ(titleColourAt(0), Header::kProductFirstColor) << layout;
        EXPECT_EQ(titleColourAt(6), Header::kProductSecondColor) << layout;
        header->setData("Accueil", "Les tests");
        const uint32_t later = std::string(layout) == "tablet" ? Header::kTabletTitleColorAfterProduct
                                                               : Header::kTitleColorAfterProduct;
        EXPECT_EQ(titleColourAt(0), later) << layout;
        EXPECT_EQ(titleColourAt(4), later) << layout;
        h.stage().removeChildren();
    }
}

TEST_F(HeaderTest, AForcedTitleLastsOneUpdate) {
    make("handset");
    header->setData("Accueil", "Les cours");
    header->forceTitle("La signalisation verticale", "Retour");
    EXPECT_EQ(header->title()->text(), "La signalisation verticale");
    EXPECT_EQ(header->backLabel()->text(), "Retour");
    header->setData("Les cours", "Chapitre 1");
    EXPECT_EQ(header->title()->text(), "La signalisation verticale");
    EXPECT_EQ(header->backLabel()->text(), "Retour");
    header->setData("Les cours", "Chapitre 2");
    EXPECT_EQ(header->title()->text(), "Chapitre 2");
    EXPECT_EQ(header->backLabel()->text(), "Les cours");

    // An empty forced title keeps the title shown; only the label changes.
    header->forceTitle("", "Retour");
    EXPECT_EQ(header->title()->text(), "Chapitre 2");
    EXPECT_EQ(header->backLabel()->text(), "Retour");

    // A back tap clears the mark: the screen it reaches shows its own titles.
    tapOn(*header->backButton());
    EXPECT_FALSE(header->titleForced());
    header->setData("Accueil", "Les cours");
    EXPECT_EQ(header->title()->text(), "Les cours");
}

TEST_F(HeaderTest, AWrappedTitleIsSmallerAndTheNextStartsAgainFromTheNormalSize) {
    struct Case {
        const char* layout;
        double wrapped;
    };
    for (const Case& c : {Case{"handset", 16 * 2}, Case{"tablet", 30 * 2}}) {
        make(c.layout, 2);
        header->setData("Retour",
                        "Les panneaux de danger, de priorité, d'interdiction, d'obligation, d'indication et "
                        "de direction, et les marques sur la chaussée qui les accompagnent");
        EXPECT_GT(header->title()->numLines(), 1) << c.layout;
        EXPECT_DOUBLE_EQ(titleSize(), c.wrapped) << c.layout;
        header->setData("Retour", "Les tests");
        EXPECT_DOUBLE_EQ(titleSize(), 22 * 2) << c.layout;
        h.stage().removeChildren();
    }
}

TEST_F(HeaderTest, TheQuizPreparationLaysOutTheLabelButHidesTheButton) {
    make("handset");
    header->setData("Retour", "Chargement", true, false, true);
    EXPECT_EQ(header->backLabel()->text(), "Retour");
    EXPECT_FALSE(header->backButton()->visible());
    EXPECT_EQ(header->title()->text(), "Chargement");
}

TEST_F(HeaderTest, TheBackLabelAndItsTouchZoneAreMeasuredInPixels) {
    for (double ratio : {1.0, 2.0, 3.0}) {
        make("handset", ratio);
        header->setData("Les panneaux", "Un panneau");
        auto label = header->backLabel();
        auto zone = header->backButton()->getChildByName("touchZone");
        EXPECT_DOUBLE_EQ(label->x(), std::floor(15 * ratio + 0.5)) << ratio;
        EXPECT_NEAR(zone->width(), std::floor(label->x() + label->width() + 11 * ratio), 1e-6) << ratio;
        h.stage().removeChildren();
    }
}

TEST_F(HeaderTest, PressingTheBackButtonDarkensItsLabelAndSlidingOffSendsNothing) {
    make("handset");
    header->setData("Accueil", "Les tests");
    platform::Rectangle bounds = header->backButton()->getBounds(&h.stage());
    h.press(bounds.x + 10, bounds.y + bounds.height / 2);
    EXPECT_EQ(header->backLabel()->getTextFormat().color, Header::kBackPressedColor);
    h.move(bounds.x + 10, bounds.y + bounds.height + 200);
    h.release(bounds.x + 10, bounds.y + bounds.height + 200);
    EXPECT_EQ(header->backLabel()->getTextFormat().color, Header::kBackReleasedColor);
    EXPECT_EQ(events.count(Header::BACK_REQUEST), 0);
}

TEST_F(HeaderTest, TheStatusStripCountsOnlyOnIos7) {
    struct Case {
        bool ios7;
        bool iphoneX;
        double ratio;
        int expected;
    };
    // The handset bar is drawn 44 units high with a 20-unit strip.
    const Case cases[] = {{false, false, 2, 88}, {true, false, 2, 128}, {true, true, 3, 132 + 132}};
    for (const Case& c : cases) {
        useLayout("handset", c.ratio);
        AppData::isIOS7p = c.ios7;
        AppData::isIphoneX = c.iphoneX;
        load("mcHeader.svg");
        build();
        EXPECT_EQ(header->currentHeigth, c.expected) << c.ios7 << c.iphoneX;
        h.stage().removeChildren();
    }
}

// A handset's titles: the long ones of the lesson pages under their "Retour" or with no back
// entry (help only), and the test screens' under the hub's label (help and preferences). The
// title's text ends left of every icon shown, at the ratio of each reference handset.
TEST_F(HeaderTest, AHandsetTitleEndsLeftOfTheIconsShown) {
    struct Case {
        const char* key;
        const char* back;
        std::vector<const char*> titles;
    };
    const std::vector<const char*> lessons = {"Formes et couleurs", "La signalisation temporaire",
                                              "Les panneaux de direction", "Les véhicules prioritaires",
                                              "Les panneaux de danger"};
    const Case cases[] = {{"", "Retour", lessons},
                          {"", "", lessons},
                          {"3.2", "Les tests", {"Tests thématiques", "Questions orales", "Examen blanc"}}};
    for (double ratio : {750.0 / 320, 1125.0 / 320, 720.0 / 320}) {
        make("handset", ratio);
        for (const Case& c : cases) {
            header->setHeaderBt(c.key);
            for (const char* title : c.titles) {
                SCOPED_TRACE(std::string(title) + " after \"" + c.back + "\", ratio " +
                             std::to_string(ratio));
                header->setData(c.back, title, c.back[0] != 0);
                const TextField& field = *header->title();
                double textRight = 0;
                for (int line = 0; line < field.numLines(); ++line) {
                    const platform::TextLineMetrics metrics = field.getLineMetrics(line);
                    textRight = std::max(textRight, metrics.x + metrics.width);
                }
                textRight += field.getBounds(&h.stage()).x;
                for (const char* icon : {"btHelp", "btPref", "btStats"}) {
                    if (iconShown(icon)) {
                        EXPECT_LE(textRight, header->icon(icon)->getBounds(&h.stage()).x) << icon;
                    }
                }
            }
        }
        h.stage().removeChildren();
    }
}

TEST_F(HeaderTest, SnapshotsOfBothLayouts) {
    struct Case {
        const char* layout;
        int width, height;
        const char* file;
    };
    for (const Case& c :
         {Case{"handset", 640, 90, "header-handset.png"}, Case{"tablet", 1024, 70, "header-tablet.png"}}) {
        make(c.layout, std::string(c.layout) == "handset" ? 2 : 1);
        header->setHeaderBt("3.1");
        header->setData("Accueil", "Les séries");
        auto result = platform::Snapshot::compareObject(*header, c.width, c.height,
                                                        std::string(ROADCODE_TEST_DATA) + "/" + c.file);
        EXPECT_TRUE(result.ok) << result.message;
        h.stage().removeChildren();
    }
}

}  // namespace
}  // namespace shell
