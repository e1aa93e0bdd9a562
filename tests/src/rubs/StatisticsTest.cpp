#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "platform/render/Snapshot.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/rubs/StatsComportement.h"
#include "src/rubs/StatsContainer.h"
#include "src/rubs/StatsHisto.h"
#include "src/rubs/StatsProgress.h"
#include "src/rubs/StatsThema.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"
#include "src/tirvel/appManager/AppManager.h"
#include "tests/src/rubs/ScreenFixture.h"

namespace rubs {
namespace {

using appdata::AppData;
using platform::TextField;
using platform::Value;
using tirvel::display::RubPath;

// Milliseconds of a local date and time.
double localMs(int year, int month, int day, int hour = 12) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t)) * 1000;
}

Value run(const char* kind, int faults, const std::string& title = "Série", double date = 1.5e12) {
    Value e = Value::object();
    e.set("typeserie", kind);
    e.set("s", 1);
    e.set("fautes", faults);
    e.set("intitule", title);
    e.set("dateRea", date);
    return e;
}

Value pair(int good, int bad) {
    Value p = Value::object();
    p.set("nbg", good);
    p.set("nbb", bad);
    return p;
}

class StatisticsTest : public testing::ScreenFixture {
  protected:
    Value& stats() { return AppData::currentUserData()->obStats; }
    void setHistory(std::vector<Value> entries) {
        stats().set("tabSerieHistoBase", Value::array(std::move(entries)));
        AppData::redrawHisto = true;
    }
    static std::string text(const platform::DisplayObjectContainer& mc, const char* name) {
        auto tf = mc.child<TextField>(name);
        return tf ? tf->text() : "<none>";
    }
};

TEST_F(StatisticsTest, HistoryShowsTheNewestHundredRuns) {
    start("iphone8");
    std::vector<Value> entries;
    for (int i = 0; i < 150; ++i) {
        entries.push_back(run("base", i % 7, "Série " + std::to_string(i)));
    }
    setHistory(entries);
    go({6});
    auto histo = shown<StatsHisto>(2);
    ASSERT_TRUE(histo);
    ASSERT_EQ(histo->rows().size(), 100u);
    EXPECT_EQ(histo->rows().front()->id, 149);
    EXPECT_EQ(histo->rows().back()->id, 50);
    EXPECT_EQ(text(*histo->rows().front(), "tfName"), "Série 149");
    EXPECT_FALSE(AppData::redrawHisto);
    EXPECT_FALSE(histo->waitOverlay()->parent()) << "the overlay is gone";
}

TEST_F(StatisticsTest, RowTextsAndIcons) {
    struct Case {
        int faults;
        const char* text;
        bool passed;
    };
    const Case cases[] = {{0, "0 faute", true},
                          {1, "1 faute", true},
                          {2, "2 fautes", true},
                          {5, "5 fautes", true},
                          {6, "6 fautes", false}};
    start("iphone8");
    std::vector<Value> entries;
    for (const Case& c : cases) {
        entries.push_back(run("base", c.faults, "Série", localMs(2018, 12, 1)));
    }
    setHistory(entries);
    go({6});
    auto histo = shown<StatsHisto>(2);
    ASSERT_TRUE(histo);
    ASSERT_EQ(histo->rows().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const Case& c = cases[4 - i];
        const auto& row = *histo->rows()[i];
        EXPECT_EQ(text(row, "tfNbFautes"), c.text);
        EXPECT_EQ(row.getChildByName("mcGood") != nullptr, c.passed) << c.faults;
        EXPECT_EQ(row.getChildByName("mcBad") != nullptr, !c.passed) << c.faults;
        EXPECT_EQ(text(row, "tfDate"), "01/12/2018");
    }
}

TEST_F(StatisticsTest, DatesThatCannotBeRealShowNothing) {
    EXPECT_EQ(StatsHisto::dateText(Value(localMs(2019, 3, 9))), "09/03/2019");
    for (Value odd : {Value(-1.0), Value(1e300), Value(std::nan("")), Value("2019"), Value()}) {
        EXPECT_EQ(StatsHisto::dateText(odd), "") << odd.debugString();
    }
}

TEST_F(StatisticsTest, ReplayMapping) {
    struct Case {
        const char* kind;
        const char* mode;
        const char* histoMode;
    };
    const Case cases[] = {{"base", "histoS", ""},      {"oral", "histoO", ""},
                          {"piege", "histoP", ""},     {"recyclage", "histoR", ""},
                          {"thema", "histo", "thema"}, {"exam", "histo", "exam"}};
    start("iphone8");
    countLaunches();
    std::vector<Value> entries;
    for (const Case& c : cases) {
        entries.push_back(run(c.kind, 3));
    }
    entries.push_back(run("mystery", 3));
    setHistory(entries);
    go({6});
    auto histo = shown<StatsHisto>(2);
    ASSERT_TRUE(histo);
    for (size_t i = 0; i < 6; ++i) {
        AppData::histoMode = "";
        launches = 0;
        // Row 0 is the newest, the unknown kind.
        tapOn(*histo->rows()[6 - i]);
        EXPECT_EQ(launches, 1) << cases[i].kind;
        EXPECT_EQ(AppData::modeSerie, cases[i].mode);
        EXPECT_EQ(AppData::histoMode, cases[i].histoMode);
        EXPECT_TRUE(AppData::idSerieSelected.strictEquals(Value(static_cast<int>(i))));
    }
    launches = 0;
    tapOn(*histo->rows()[0]);
    EXPECT_EQ(launches, 0) << "an unknown kind gives no replay";
}

TEST_F(StatisticsTest, RebuildOnlyAfterANewRun) {
    start("iphone8");
    setHistory({run("base", 1)});
    go({6});
    auto histo = shown<StatsHisto>(2);
    ASSERT_TRUE(histo);
    auto first = histo->rows().front();
    // A replay leaves redrawHisto unset: the same rows come back.
    roundTripTree();
    EXPECT_EQ(histo->rows().front(), first);
    // A stored run sets it: the new run shows at the top.
    stats().set("tabSerieHistoBase", Value::array({run("base", 1), run("exam", 9, "Examen")}));
    AppData::redrawHisto = true;
    roundTripTree();
    ASSERT_EQ(histo->rows().size(), 2u);
    EXPECT_EQ(text(*histo->rows().front(), "tfName"), "Examen");
}

TEST_F(StatisticsTest, AnEmptyHistoryShowsItsMessage) {
    start("iphone8");
    countLaunches();
    setHistory({});
    go({6});
    auto histo = shown<StatsHisto>(2);
    ASSERT_TRUE(histo);
    ASSERT_TRUE(histo->emptyRow());
    EXPECT_TRUE(histo->rows().empty());
    tapOn(*histo->emptyRow());
    EXPECT_EQ(launches, 0);
    auto fd = histo->emptyRow()->getChildByName("fd");
    auto tf = histo->emptyRow()->getChildByName("tfNbFautes");
    EXPECT_NEAR(tf->x() + tf->width() / 2, fd->width() / 2, 0.5);
}

TEST_F(StatisticsTest, ProgressGraphPointsFromTheHistory) {
    std::vector<Value> entries;
    for (int i = 0; i < 20; ++i) {
        entries.push_back(run("base", i));
        entries.push_back(run("thema", 30));
    }
    entries.push_back(run("exam", 40));
    // Handset: the last 16 of the drawn kinds.
    const std::vector<int> handset = StatsProgress::selectFaults(Value::array(entries), 16);
    ASSERT_EQ(handset.size(), 16u);
    EXPECT_EQ(handset.front(), 5);
    EXPECT_EQ(handset.back(), 40);
    EXPECT_EQ(StatsProgress::selectFaults(Value::array(entries), 27).size(), 21u);
    EXPECT_TRUE(StatsProgress::selectFaults(Value::array({run("oral", 2)}), 16).empty());

    start("iphone8");
    setHistory({run("base", 0), run("oral", 7), run("exam", 40)});
    go({6, 2});
    auto graph = shown<StatsProgress>(2);
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->points().size(), 2u);
    EXPECT_DOUBLE_EQ(graph->points()[0].second, 0);
    EXPECT_DOUBLE_EQ(graph->points()[1].first, graph->separTest);
    EXPECT_DOUBLE_EQ(graph->points()[1].second, 4 * graph->separ10Points);
    EXPECT_EQ(graph->separ10Points, 140);
    EXPECT_EQ(graph->separTest, graph->maxWidth / 16);
}

TEST_F(StatisticsTest, ThemeRatesInFixedOrder) {
    EXPECT_EQ(StatsThema::percentOf(2, 1), 66);
    EXPECT_EQ(StatsThema::percentOf(29, 71), 29);
    EXPECT_EQ(StatsThema::percentOf(0, 3), 0);
    EXPECT_EQ(StatsThema::percentOf(3, 0), 100);
    EXPECT_FALSE(StatsThema::percentOf(0, 0));

    start("iphone8");
    Value rates = Value::array();
    auto add = [&](const char* code, int good, int bad) {
        Value e = pair(good, bad);
        e.set("id", code);
        rates.push(std::move(e));
    };
    add("E", 3, 0);
    add("X", 5, 5);
    add("C", 0, 0);
    add("L", 2, 1);
    stats().set("tabPctThema", rates);
    go({6, 3});
    auto thema = shown<StatsThema>(2);
    ASSERT_TRUE(thema);
    ASSERT_EQ(thema->rows().size(), 2u);
    EXPECT_EQ(thema->rows()[0].code, "L");
    EXPECT_EQ(thema->rows()[1].code, "E");
    EXPECT_EQ(text(*thema->rows()[0].mc, "tfPct"), "66 % ");
    auto red = thema->rows()[0].mc->getChildByName("fdRed");
    auto green = thema->rows()[0].mc->getChildByName("fdGreen");
    EXPECT_NEAR(green->width(), red->width() * 2 / 3, 1e-6);
}

TEST_F(StatisticsTest, ListeningAdviceBranches) {
    struct Case {
        int good, bad;
        int percent;
        bool happy;
        int sentence;  // 0 first, 1 middle, 2 last
    };
    const Case cases[] = {{75, 25, 75, false, 0}, {76, 24, 76, false, 1}, {89, 11, 89, false, 1},
                          {90, 10, 90, true, 1},  {91, 9, 91, true, 2},   {179, 21, 89, false, 1},
                          {0, 0, 0, false, 0}};
    start("iphone8");
    for (const Case& c : cases) {
        stats().set("comportement", pair(c.good, c.bad));
        stats().set("attention", pair(c.good, c.bad));
        go({6, 4});
        auto advice = shown<StatsComportement>(2);
        ASSERT_TRUE(advice);
        const auto& art = *advice->artwork();
        EXPECT_EQ(text(art, "tfPctComportement"), std::to_string(c.percent) + "%");
        auto face = art.child<platform::DisplayObjectContainer>("emoticonAttention");
        EXPECT_EQ(face->getChildByName("good")->visible(), c.happy) << c.good;
        const int p = c.percent;
        EXPECT_EQ(text(art, "tfComportement"), StatsComportement::questionAdvice(p));
        EXPECT_EQ(text(art, "tfAttention"), StatsComportement::correctionAdvice(p));
        EXPECT_EQ(std::string(StatsComportement::questionAdvice(p)).substr(0, 5),
                  std::string(c.sentence == 0   ? "Il es"
                              : c.sentence == 1 ? "Ecout"
                                                : "C'est"));
        go({6, 1}, true);
    }
}

TEST_F(StatisticsTest, HandsetTabsAndTabletSideMenu) {
    start("iphone8");
    go({6});
    auto container = shown<StatsContainer>(1);
    ASSERT_TRUE(container);
    tapOn(*container->tab(2));
    wait();
    EXPECT_TRUE(shown<StatsThema>(2));
    EXPECT_DOUBLE_EQ(container->tab(2)->getChildByName("fd")->alpha(), 0.5);
    go({2});
    go({6});
    EXPECT_TRUE(shown<StatsHisto>(2)) << "a new entry opens on the history";
    EXPECT_DOUBLE_EQ(container->tab(0)->getChildByName("fd")->alpha(), 0.5);
    TearDown();

    start("ipad");
    go({6, 1});
    auto& menu = *app->menuLeft();
    EXPECT_EQ(menu.idMenu, "stats");
    EXPECT_EQ(app->header()->title()->text(), "Les statistiques");
    menu.setItem(3);
    wait();
    EXPECT_TRUE(shown<StatsComportement>(2));
    EXPECT_EQ(app->header()->title()->text(), "Les statistiques");
}

TEST_F(StatisticsTest, Snapshots) {
    struct Case {
        const char* device;
        RubPath path;
        const char* file;
    };
    // Handset: the section's entry, then its tab; tablet: the side menu's path.
    const Case cases[] = {{"iphone8", {0}, "histo-handset.png"},  {"iphone8", {1}, "progress-handset.png"},
                          {"iphone8", {2}, "themes-handset.png"}, {"iphone8", {3}, "advice-handset.png"},
                          {"ipad", {6, 1}, "histo-tablet.png"},   {"ipad", {6, 2}, "progress-tablet.png"},
                          {"ipad", {6, 3}, "themes-tablet.png"},  {"ipad", {6, 4}, "advice-tablet.png"}};
    for (const Case& c : cases) {
        start(c.device);
        std::vector<Value> entries;
        const int faults[] = {12, 9, 8, 10, 6, 5, 7, 3, 4, 2};
        for (int i = 0; i < 10; ++i) {
            entries.push_back(run(i % 3 == 2 ? "exam" : "base", faults[i],
                                  i % 3 == 2 ? "Examen blanc" : "Série 4", localMs(2019, 3, 1 + i)));
        }
        setHistory(entries);
        Value rates = Value::array();
        int k = 0;
        for (const char* code : {"L", "C", "R", "U", "D", "PS", "P", "M", "S", "E"}) {
            Value e = pair(10 + 3 * k, 12 - k);
            e.set("id", code);
            rates.push(std::move(e));
            ++k;
        }
        stats().set("tabPctThema", rates);
        stats().set("comportement", pair(87, 13));
        stats().set("attention", pair(95, 5));
        if (std::string(c.device) == "iphone8") {
            go({6});
            auto container = shown<StatsContainer>(1);
            ASSERT_TRUE(container);
            tapOn(*container->tab(static_cast<int>(c.path[0].isNumber() ? std::stoi(c.path[0].text()) : 0)));
            wait();
        } else {
            go(c.path);
        }
        auto result =
            platform::Snapshot::compareStage(h->stage(), std::string(ROADCODE_TEST_DATA) + "/" + c.file);
        EXPECT_TRUE(result.ok) << c.file << ": " << result.message;
        TearDown();
    }
}

}  // namespace
}  // namespace rubs
