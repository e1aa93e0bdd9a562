#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/Snapshot.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/modules/ResultatQcm.h"
#include "src/qcm/MainQcm.h"
#include "src/qcmdata/Coaching.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/SerieXml.h"
#include "src/qcmdata/User.h"

namespace modules {
namespace {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;
using platform::Value;
using qcm::MainQcm;

const char* const kThemes[] = {"L", "C", "R", "U", "D", "P", "M", "S", "E"};

// A results screen over the layout's real clips, for a series of N questions whose themes
// cycle through kThemes, with the given questions answered wrong.
class ResultatQcmTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQcm::reset(); }
    void TearDown() override { MainQcm::reset(); }

    void useLayout(const std::string& layout, int width, int height, double ratio = 1) {
        MainQcm::isTabletLayout = layout == "tablet";
        MainQcm::ratio = ratio;
        MainQcm::defaultFont = "HelveticaNeue";
        MainQcm::defaultBoldFont = "HelveticaNeue-Bold";
        h.stage().setScreenSize(width, height);
        MainQcm::appW = width;
        MainQcm::appH = height;
        library = std::make_unique<platform::Library>();
        for (const char* document :
             {"ecranResultat.svg", "resultBtBm.svg", "resultBandThem.svg", "resultRollOv.svg"}) {
            auto bytes = platform::FileSystem::readBytes(std::string(ROADCODE_SOURCE_DIR) + "/assets/" +
                                                         layout + "/" + document);
            ASSERT_TRUE(bytes) << bytes.error().describe();
            auto added = library->addDocumentBytes(*bytes);
            ASSERT_TRUE(added) << added.error().describe();
        }
    }

    static std::string serieText(int n, const std::string& themes, const std::string& extraCode = {}) {
        std::string text = "<morvanixml><info themes=\"" + themes + "\"/>";
        for (int i = 1; i <= n; ++i) {
            std::string code = kThemes[(i - 1) % 9];
            if (i == 1 && !extraCode.empty()) {
                code = extraCode;
            }
            text += "<diapo nodiapo=\"" + std::to_string(i) + "\" themecode=\"" + code + "\" brps=\"A\"/>";
        }
        return text + "</morvanixml>";
    }

    // Builds the screen as the question loop does, in its call order.
    void build(int n, std::vector<int> wrong, const std::string& advice = {}, bool showThemes = true,
               std::vector<int> missing = {}, const std::string& themes = "L,C,R,U,D,P,M,S,E",
               const std::string& extraCode = {}) {
        auto serie = qcmdata::SerieXml::parse(serieText(n, themes, extraCode));
        ASSERT_TRUE(serie.ok()) << serie.error().describe();
        xml = std::make_shared<qcmdata::SerieXml>(std::move(serie.value()));
        user = std::make_shared<qcmdata::User>("Lou");
        user->statistiques = Value::object();
        for (int i = 1; i <= n; ++i) {
            if (std::find(missing.begin(), missing.end(), i) != missing.end()) {
                continue;
            }
            Value entry = Value::object();
            entry.set("reponseCorrecte", std::find(wrong.begin(), wrong.end(), i) == wrong.end());
            user->statistiques.set(std::to_string(i), entry);
        }
        std::string conf =
            "<conf><infoserie><data cle=\"typeResult\" valeur=\"Série 4\"/>"
            "<data cle=\"internaltype\" valeur=\"base\"/></infoserie><setting>"
            "<data cle=\"resultAffThemes\" valeur=\"" +
            std::string(showThemes ? "1" : "0") + "\" type=\"Boolean\"/></setting><themesref>";
        for (const char* code : kThemes) {
            conf += std::string("<theme themecode=\"") + code + "\" nom=\"Thème " + code + "\"/>";
        }
        auto config = qcmdata::Config::parse(conf + "</themesref></conf>");
        ASSERT_TRUE(config.ok());
        auto made = library->createAs<DisplayObjectContainer>("ecranResultat");
        ASSERT_TRUE(made);
        clip = *made;
        h.stage().addChild(clip);
        screen = std::make_unique<ResultatQcm>(*library, xml, user, clip,
                                               std::make_shared<qcmdata::Config>(std::move(config.value())),
                                               nullptr, nullptr, advice);
        for (const char* type : {"corrErr", "corrAll", "backToDiapoDemande", "quitFromResult",
                                 "goStatsFromResult", "qcm_showHelp", "qcm_showShare"}) {
            events.watch(*screen, type);
        }
        screen->makeGrilleInteractive();
        screen->makeThemes(showThemes);
        screen->makeTotal();
        screen->makeCoaching();
        screen->adaptSurfaceToStage(MainQcm::appW > MainQcm::appH);
    }

    void tapOn(const DisplayObject& part) {
        platform::Rectangle bounds = part.getBounds(&h.stage());
        h.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    std::shared_ptr<TextField> text(const std::string& path, const char* name) {
        auto parent = screen->part(path);
        return parent ? parent->child<TextField>(name) : nullptr;
    }
    bool shows(const DisplayObjectContainer& mc, const char* name) {
        auto part = mc.getChildByName(name);
        return part && part->visible();
    }
    std::string helpPage() const { return MainQcm::helpID.at(1).asString(); }

    platform::testing::Headless h{320, 480, 30};
    std::unique_ptr<platform::Library> library;
    std::shared_ptr<qcmdata::SerieXml> xml;
    std::shared_ptr<qcmdata::User> user;
    std::shared_ptr<DisplayObjectContainer> clip;
    std::unique_ptr<ResultatQcm> screen;
    platform::testing::EventRecorder events;
};

TEST_F(ResultatQcmTest, GridHasOneNumberedCellPerQuestionMarkedRightOrWrong) {
    struct Case {
        const char* layout;
        int width, height, n;
        int perRow, lastRowY;
    };
    // 40 questions: 7 rows of 6 (4 on the last) on a handset, 8 rows of 5 in tablet portrait, 5
    // rows of 8 in tablet landscape.
    for (const Case& c : {Case{"handset", 320, 480, 20, 6, 3}, Case{"handset", 320, 480, 39, 6, 6},
                          Case{"handset", 320, 480, 40, 6, 6}, Case{"tablet", 768, 1004, 40, 5, 7},
                          Case{"tablet", 1024, 748, 40, 8, 4}, Case{"tablet", 768, 1004, 39, 5, 7}}) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.width) + " n=" + std::to_string(c.n));
        useLayout(c.layout, c.width, c.height);
        build(c.n, {2, 17});
        ASSERT_EQ(static_cast<int>(screen->cells().size()), c.n);
        EXPECT_EQ(screen->cellsPerRow(), c.perRow);
        const auto& cells = screen->cells();
        EXPECT_EQ(cells[0].mc->child<TextField>("tfNumQ")->text(), "01");
        EXPECT_EQ(cells[9].mc->child<TextField>("tfNumQ")->text(), "10");
        EXPECT_TRUE(shows(*cells[1].mc, "bad"));
        EXPECT_FALSE(shows(*cells[1].mc, "good"));
        EXPECT_TRUE(shows(*cells[2].mc, "good"));
        EXPECT_FALSE(shows(*cells[0].mc, "rollOv"));
        const double rowPitch = cells[c.perRow].mc->y() - cells[0].mc->y();
        EXPECT_GT(rowPitch, 0);
        EXPECT_DOUBLE_EQ(cells.back().mc->y(), c.lastRowY * rowPitch);
        EXPECT_DOUBLE_EQ(cells[1].mc->y(), 0);
        // The review buttons lie below the cells and inside the screen.
        auto corrAll = screen->part("mcGrille/btCorrAll");
        platform::Rectangle last = cells.back().mc->getBounds(&h.stage());
        platform::Rectangle button = corrAll->getBounds(&h.stage());
        EXPECT_GT(button.y, last.y + last.height - 1);
        EXPECT_LE(button.y + button.height, c.height);
        h.stage().removeChildren();
    }
}

TEST_F(ResultatQcmTest, HandsetGapsFillTheWidthAndShrinkOnShortScreens) {
    // Six cells of 40 between two margins of 23: gaps of (320 - 46 - 240) / 5 = 6, rows 4 apart.
    useLayout("handset", 320, 480);
    build(45, {});
    EXPECT_EQ(screen->horizontalGap(), 6);
    EXPECT_EQ(screen->verticalGap(), 4);
    EXPECT_DOUBLE_EQ(screen->cells()[44].mc->x(), 2 * (40 + 6));
    EXPECT_DOUBLE_EQ(screen->cells()[44].mc->y(), 7 * (36 + 4));
    h.stage().removeChildren();

    // A wide, short screen: (480 - 46 - 240) / 5 = 38 and 36 apart, too tall for 7 rows: 6.
    useLayout("handset", 480, 400);
    build(40, {});
    EXPECT_EQ(screen->horizontalGap(), 38);
    EXPECT_EQ(screen->verticalGap(), 6);
}

TEST_F(ResultatQcmTest, EachControlSendsItsEvent) {
    useLayout("tablet", 1024, 748);
    build(40, {3});
    struct Case {
        const char* path;
        const char* event;
    };
    for (const Case& c :
         {Case{"headerResult/btQuit", "quitFromResult"},
          Case{"headerResult/ctIco/btGoStats", "goStatsFromResult"},
          Case{"headerResult/ctIco/btHelp", "qcm_showHelp"}, Case{"mcGrille/btCorrAll", "corrAll"},
          Case{"mcGrille/btCorrErr", "corrErr"}, Case{"mcGrille/btShare", "qcm_showShare"}}) {
        SCOPED_TRACE(c.path);
        events.clear();
        tapOn(*screen->part(c.path));
        EXPECT_EQ(events.types(), std::vector<std::string>{c.event});
    }
    events.clear();
    tapOn(*screen->cells()[6].mc);
    EXPECT_EQ(events.types(), std::vector<std::string>{"backToDiapoDemande"});
    EXPECT_EQ(screen->diapoHistoBack(), 7);
}

TEST_F(ResultatQcmTest, ShareShowsOnlyOnTabletsForFortyQuestionsOrMore) {
    struct Case {
        const char* layout;
        int width, height, n;
        bool shown;
    };
    for (const Case& c : {Case{"tablet", 1024, 748, 40, true}, Case{"tablet", 1024, 748, 39, false},
                          Case{"tablet", 1024, 748, 20, false}, Case{"handset", 320, 480, 40, false}}) {
        useLayout(c.layout, c.width, c.height);
        build(c.n, {});
        EXPECT_EQ(screen->part("mcGrille/btShare")->visible(), c.shown) << c.layout << " " << c.n;
        h.stage().removeChildren();
    }
}

TEST_F(ResultatQcmTest, TotalCountsEveryWrongOrMissingAnswerWhateverTheThemes) {
    struct Case {
        std::vector<int> wrong;
        std::vector<int> missing;
        std::string themes;
        std::string firstCode;
        int total;
        const char* text;
    };
    const Case cases[] = {
        {{}, {}, "L,C,R,U,D,P,M,S,E", "", 0, "Résultat: 0 faute"},
        {{4}, {}, "L,C,R,U,D,P,M,S,E", "", 1, "Résultat: 1 faute"},
        {{4, 5}, {}, "L,C,R,U,D,P,M,S,E", "", 2, "Résultat: 2 fautes"},
        // A question without entry counts as a fault.
        {{4}, {9}, "L,C,R,U,D,P,M,S,E", "", 2, "Résultat: 2 fautes"},
        // A code missing from the list, a code listed twice, a question of two themes.
        {{1, 2}, {}, "C,C,R,U,D,P,M,S,E", "", 2, "Résultat: 2 fautes"},
        {{1}, {}, "L,C,R,U,D,P,M,S,E", "L,C", 1, "Résultat: 1 faute"},
    };
    useLayout("handset", 320, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MainQcm::fautesTot = -1;
        build(20, c.wrong, {}, true, c.missing, c.themes, c.firstCode);
        EXPECT_EQ(screen->total(), c.total);
        EXPECT_EQ(MainQcm::fautesTot, c.total);
        EXPECT_EQ(text("mcGrille", "tf")->text(), c.text);
        EXPECT_EQ(screen->part("mcGrille/btCorrErr")->visible(), c.total > 0);
        h.stage().removeChildren();
    }
}

TEST_F(ResultatQcmTest, BandsCountFaultsPerThemeAndHighlightTheirQuestions) {
    useLayout("handset", 320, 480);
    // Question 1 belongs to L and C; themes cycle L, C, R... so C holds 1, 2, 11, 20.
    build(20, {2, 11, 3}, {}, true, {}, "L,C,R,U,D,P,M,S,E", "L,C");
    const auto& bands = screen->bands();
    ASSERT_EQ(bands.size(), 9u);
    EXPECT_EQ(bands[1].tabDiapRefTh, (std::vector<int>{1, 2, 11, 20}));
    EXPECT_EQ(bands[1].faults, 2);
    EXPECT_EQ(bands[1].mc->child<TextField>("tfNomT")->text(), "Thème C");
    EXPECT_EQ(bands[1].mc->child<TextField>("tfNbFautes")->text(), "2");
    EXPECT_TRUE(shows(*bands[0].mc->child<DisplayObjectContainer>("fond"), "bande1"));
    EXPECT_TRUE(shows(*bands[1].mc->child<DisplayObjectContainer>("fond"), "bande0"));
    // The faults column: the separator 52 units from the band's right end, the count and the
    // heading to its right.
    const double w = 320 - 2 * 9;
    EXPECT_DOUBLE_EQ(bands[1].refPosXSepar, 52);
    auto separ = bands[1].mc->child<DisplayObjectContainer>("fond")->getChildByName("separ");
    EXPECT_DOUBLE_EQ(separ->x(), w - 52);
    EXPECT_GT(bands[1].mc->getChildByName("tfNbFautes")->x(), separ->x());
    EXPECT_DOUBLE_EQ(text("mcThemes/mcTf", "tfLegende1")->x(), w - 52 + 5);

    tapOn(*screen->part("footerMenu/btTheme"));
    EXPECT_EQ(screen->selectedTab(), 1);
    EXPECT_EQ(helpPage(), "5");
    EXPECT_TRUE(screen->part("mcThemes")->visible());
    EXPECT_FALSE(screen->part("mcGrille")->visible());

    tapOn(*bands[1].mc);
    EXPECT_EQ(screen->selectedTab(), 0);
    EXPECT_EQ(helpPage(), "4");
    EXPECT_TRUE(screen->part("mcGrille")->visible());
    for (const auto& cell : screen->cells()) {
        const bool lit = cell.id == 1 || cell.id == 2 || cell.id == 11 || cell.id == 20;
        EXPECT_EQ(shows(*cell.mc, "rollOv"), lit) << cell.id;
    }
    EXPECT_TRUE(shows(*bands[1].mc, "rollOv"));
}

TEST_F(ResultatQcmTest, TabsSwitchPanesAndSetTheHelpPage) {
    useLayout("handset", 320, 480);
    build(20, {1});
    EXPECT_EQ(screen->selectedTab(), 0);
    struct Case {
        const char* tab;
        int index;
        const char* page;
        const char* pane;
    };
    for (const Case& c : {Case{"btCoatch", 2, "6", "mcConseils"}, Case{"btTheme", 1, "5", "mcThemes"},
                          Case{"btGrid", 0, "4", "mcGrille"}}) {
        tapOn(*screen->part(std::string("footerMenu/") + c.tab));
        EXPECT_EQ(screen->selectedTab(), c.index);
        EXPECT_EQ(helpPage(), c.page);
        for (const char* pane : {"mcGrille", "mcThemes", "mcConseils"}) {
            EXPECT_EQ(screen->part(pane)->visible(), std::string(pane) == c.pane) << c.tab << " " << pane;
        }
        EXPECT_DOUBLE_EQ(screen->part(std::string("footerMenu/") + c.tab)->getChildByName("fd")->alpha(),
                         0.6);
    }
}

TEST_F(ResultatQcmTest, WithoutThemesTheBandsCountButDoNotShow) {
    useLayout("handset", 320, 480);
    build(20, {1, 2}, {}, false);
    EXPECT_EQ(text("mcThemes", "tf")->text(), "Résultat");
    EXPECT_EQ(screen->total(), 2);
    EXPECT_EQ(screen->scroller(), nullptr);
    for (const auto& band : screen->bands()) {
        EXPECT_EQ(band.mc->parent(), nullptr);
    }
}

TEST_F(ResultatQcmTest, AdviceShowsTheMainTextAndTheFirstRemark) {
    useLayout("handset", 320, 480);
    struct Case {
        std::string advice;
        std::string first;
        std::string second;  // empty: the second box is hidden
    };
    const Case cases[] = {
        {"Bravo.", "Bravo.", ""},
        {"Bravo.\n\n Écoutez jusqu'au bout.\n\n Lisez tout.", "Bravo.", "Écoutez jusqu'au bout."},
        {"\n\n Écoutez jusqu'au bout.", "", "Écoutez jusqu'au bout."},
    };
    for (const Case& c : cases) {
        build(20, {}, c.advice);
        EXPECT_EQ(text("mcConseils/mcComment0", "tfComment")->text(), c.first);
        auto second = screen->part("mcConseils/mcComment1");
        EXPECT_EQ(second->visible(), !c.second.empty());
        if (!c.second.empty()) {
            EXPECT_EQ(text("mcConseils/mcComment1", "tfComment")->text(), c.second);
            auto first = screen->part("mcConseils/mcComment0");
            EXPECT_DOUBLE_EQ(second->y(), first->y() + first->getChildByName("fd")->height() + 2);
        }
        h.stage().removeChildren();
    }
}

TEST_F(ResultatQcmTest, AdvicePositionsAreScaledOnce) {
    useLayout("handset", 640, 960, 2);
    build(20, {}, "Bravo.");
    EXPECT_DOUBLE_EQ(screen->part("mcConseils/mcComment0")->x(), 18);
    EXPECT_DOUBLE_EQ(screen->part("mcConseils/mcComment0")->y(), 86 * 2);
}

TEST_F(ResultatQcmTest, AScreenWithoutItsPartsIsBuiltWithoutThem) {
    useLayout("handset", 320, 480);
    auto serie = qcmdata::SerieXml::parse(serieText(3, "L"));
    ASSERT_TRUE(serie.ok());
    auto bare = std::make_shared<DisplayObjectContainer>();
    ResultatQcm bareScreen(*library, std::make_shared<qcmdata::SerieXml>(std::move(serie.value())), nullptr,
                           bare, nullptr, nullptr);
    bareScreen.makeGrilleInteractive();
    bareScreen.makeThemes(true);
    bareScreen.makeTotal();
    bareScreen.makeCoaching();
    bareScreen.adaptSurfaceToStage(true);
    EXPECT_EQ(bareScreen.total(), 3);
}

TEST_F(ResultatQcmTest, TabletTurnsBetweenFiveAndEightCellsPerRowKeepingTheTab) {
    useLayout("tablet", 1024, 748);
    build(40, {1});
    tapOn(*screen->part("footerMenu/btCoatch"));
    EXPECT_EQ(screen->cellsPerRow(), 8);
    h.stage().setScreenSize(768, 1004);
    MainQcm::appW = 768;
    MainQcm::appH = 1004;
    screen->adaptSurfaceToStage(false);
    EXPECT_EQ(screen->cellsPerRow(), 5);
    EXPECT_EQ(screen->selectedTab(), 2);
    platform::Rectangle button = screen->part("mcGrille/btCorrAll")->getBounds(&h.stage());
    EXPECT_LE(button.y + button.height, 1004);
    EXPECT_LE(screen->part("footerMenu")->x() + screen->part("footerMenu")->width(), 768);
}

TEST_F(ResultatQcmTest, Snapshots) {
    struct Case {
        const char* layout;
        int width, height;
        std::vector<int> wrong;
        const char* file;
    };
    for (const Case& c :
         {Case{"handset", 640, 960, {2, 9, 33}, "results-handset-3.png"},
          Case{"tablet", 1024, 748, {1, 4, 7, 12, 18, 22, 29, 35, 40}, "results-tablet-9.png"}}) {
        useLayout(c.layout, c.width, c.height, std::string(c.layout) == "handset" ? 2 : 1);
        build(40, c.wrong, qcmdata::Coaching::advice("base", static_cast<int>(c.wrong.size()), 0, 0));
        auto result =
            platform::Snapshot::compareStage(h.stage(), std::string(ROADCODE_TEST_DATA) + "/" + c.file);
        EXPECT_TRUE(result.ok) << result.message;
        h.stage().removeChildren();
    }
}

}  // namespace
}  // namespace modules
