/*
 * Checks how the question catalogue is built from its parts and the pack files present, how
 * thematic tests and mock exams are drawn from it, and how a recorded run is replayed. Helpers
 * write catalogue parts as XML and read a drawn series back through qcmdata::SerieXml, so results
 * are judged as parsed questions and not as text. The catalogue, the pack list, the mode and the
 * ticked themes are static state in DataFixe and AppData, so the order matters: load parts, touch
 * pack files, set the mode or themes, then rebuild or draw. Draws depend on platform::Random, so
 * tests seed it and repeat over many seeds. The replay tests first record a run through a profile,
 * then select its history entry.
 */
#include <algorithm>
#include <map>
#include <set>

#include "PackFixture.h"
#include "platform/data/Amf3Writer.h"
#include "platform/device/Random.h"
#include "src/appdata/PackFolder.h"
#include "src/qcmdata/SerieXml.h"

namespace appdata {
namespace {

using platform::Value;

// A question of a catalogue part; its part is the first one that holds its pack.
struct PartQuestion {
    std::string refdb;
    std::string diapoid;
    std::string themecode = "L";
};

// Gives a text for every part; one without questions gets a bare diapos root, so the loader still
// receives a full set. Questions keep their given order within a part, which the order checks on
// liveIds rely on. A question whose pack belongs to no part appears in no text.
std::array<std::string, data::CatalogueParts::kCount> partTexts(const std::vector<PartQuestion>& questions) {
    std::array<std::string, data::CatalogueParts::kCount> texts;
    for (std::size_t part = 0; part < data::CatalogueParts::kCount; ++part) {
        platform::XmlDocument document = platform::XmlDocument::create("diapos");
        for (const PartQuestion& question : questions) {
            if (data::CatalogueParts::partOfPack(question.refdb) == part) {
                platform::XmlElement diapo = document.root().appendChild("diapo");
                diapo.setAttribute("diapoid", question.diapoid);
                diapo.setAttribute("themecode", question.themecode);
                diapo.setAttribute("refdb", question.refdb);
                diapo.setAttribute("brps", "A");
            }
        }
        texts[part] = document.toString();
    }
    return texts;
}

// The views only point into texts, which ends with this function, so what the catalogue keeps
// after the call must be its own.
platform::Status loadParts(const std::vector<PartQuestion>& questions) {
    const auto texts = partTexts(questions);
    std::array<std::string_view, data::CatalogueParts::kCount> views;
    std::copy(texts.begin(), texts.end(), views.begin());
    return data::DataFixe::loadCatalogueParts(views);
}

// Keeps document order, because the rebuild tests compare the order of the packs as well as their
// questions.
std::vector<std::string> liveIds() {
    std::vector<std::string> ids;
    for (const platform::XmlElement& diapo : data::DataFixe::fullDiapoXML().children("diapo")) {
        ids.push_back(diapo.attribute("diapoid"));
    }
    return ids;
}

// A generated series as the engine reads it, with its question ids by number.
struct Drawn {
    std::vector<std::string> themes;
    std::vector<std::string> ids;  // by question number
    // Keyed by the whole themecode, so "L,C" would be a key of its own. A theme that was not drawn
    // has no key at all.
    std::map<std::string, int> perTheme;
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// parse it returns an empty Drawn, so the caller's comparisons fail in their turn.
Drawn read(const std::string& text) {
    auto serie = qcmdata::SerieXml::parse(text);
    EXPECT_TRUE(serie.ok()) << (serie ? "" : serie.error().describe()) << "\n" << text;
    Drawn drawn;
    if (!serie) {
        return drawn;
    }
    EXPECT_EQ(serie->document().root().name(), "morvanixml");
    // The info element has to come before the questions, not just be present.
    EXPECT_EQ(serie->document().root().children().front().name(), "info");
    drawn.themes = serie->themes();
    for (const qcmdata::Diapo& diapo : serie->diapos()) {
        drawn.ids.push_back(diapo.diapoid);
        ++drawn.perTheme[diapo.themecode];
    }
    return drawn;
}

class QuestionCatalogueTest : public PackFixture {};

TEST_F(QuestionCatalogueTest, RebuildFromThePacksPresent) {
    ASSERT_TRUE(loadParts({{"1", "a1"},
                           {"1", "a2"},
                           {"2", "b1"},
                           {"3", "c1"},
                           {"4", "d1"},
                           {"p1", "t1"},
                           {"p3", "t3"},
                           {"10001", "o1"},
                           {"12", "n1"},
                           {"7", "absent"}})
                    .ok());
    usePackFolder();
    // Traced to the pack list: sp1.db and sp3.db count as 0, s012.db as 12, and s99.db as 99
    // although no part has questions for it. The files scours.cdb and s6.tmp are no packs. Pack 7
    // has a question but no file, so "absent" must stay out.
    for (const char* name : {"s1.db", "s2.db", "s3.db", "s4.db", "sp1.db", "sp3.db", "s10001.db", "s99.db",
                             "scours.cdb", "s6.tmp", "s012.db"}) {
        touch(name);
    }
    ASSERT_TRUE(QuestionCatalogue::doFullXML().ok());
    // One number a pack file, sorted by decimal text; trap packs count 0, a pack of no part counts too.
    EXPECT_EQ(AppData::tabIdSerieDb, (std::vector<int>{0, 0, 1, 10001, 12, 2, 3, 4, 99}));
    // Pack by pack in listing order (s012.db finds its part but no question whose refdb is "012").
    EXPECT_EQ(liveIds(), (std::vector<std::string>{"a1", "a2", "o1", "b1", "c1", "d1", "t1", "t3"}));
    // Holds the pack names as text, where tabIdSerieDb holds numbers: p1 and p3, both 0 there,
    // stay apart here, and 012 keeps its leading zero.
    EXPECT_EQ(QuestionCatalogue::indexedPacks(),
              (std::vector<std::string>{"012", "1", "10001", "2", "3", "4", "99", "p1", "p3"}));
}

// No rebuild is asked for here: checkDbSerie has to do it by itself. The trap pack counts as a
// fifth pack, with number 0.
TEST_F(QuestionCatalogueTest, FivePacksWithATrapPackMeetTheLaunchRule) {
    ASSERT_TRUE(loadParts({{"1", "a1"}, {"p1", "t1"}}).ok());
    usePackFolder();
    for (const char* name : {"s1.db", "s2.db", "s3.db", "s4.db", "sp1.db"}) {
        touch(name);
    }
    AppData::modeSerie = "thema";
    EXPECT_TRUE(PackFolder::checkDbSerie(1));
    EXPECT_EQ(AppData::tabIdSerieDb, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(liveIds(), (std::vector<std::string>{"a1", "t1"}));
}

// The name s3.db.old is taken for pack 3 as well. The number is listed twice, once a file, but the
// questions of the pack go in once.
TEST_F(QuestionCatalogueTest, TwoFilesOfOnePackAddItsQuestionsOnce) {
    ASSERT_TRUE(loadParts({{"3", "c1"}, {"3", "c2"}}).ok());
    usePackFolder();
    touch("s3.db");
    touch("s3.db.old");
    ASSERT_TRUE(QuestionCatalogue::doFullXML().ok());
    EXPECT_EQ(AppData::tabIdSerieDb, (std::vector<int>{3, 3}));
    EXPECT_EQ(liveIds(), (std::vector<std::string>{"c1", "c2"}));
}

// The check rebuilds only when the pack files changed, and tells one trap pack from another.
TEST_F(QuestionCatalogueTest, TheCheckRebuildsWhenThePacksChange) {
    ASSERT_TRUE(loadParts({{"1", "a1"}, {"p2", "t2"}, {"p3", "t3"}}).ok());
    usePackFolder();
    touch("s1.db");
    touch("sp2.db");
    // Swaps the live catalogue for an empty one that carries a marker. A rebuild puts a new
    // document in its place, so a missing marker tells that a rebuild took place.
    auto markLive = [] {
        platform::XmlDocument marked = platform::XmlDocument::create("fulldiapos");
        marked.root().setAttribute("marked", "yes");
        data::DataFixe::setFullDiapoXML(std::move(marked));
    };
    auto rebuilt = [] { return !data::DataFixe::fullDiapoXML().hasAttribute("marked"); };
    for (const char* mode : {"thema", "exam", "histo"}) {
        SCOPED_TRACE(mode);
        AppData::modeSerie = mode;
        // This first check brings the catalogue in line with the files, so that the one after
        // markLive has no reason left to rebuild.
        ASSERT_TRUE(PackFolder::checkDbSerie(1));
        markLive();
        EXPECT_TRUE(PackFolder::checkDbSerie(1));
        EXPECT_FALSE(rebuilt()) << "nothing changed";
    }
    // The renamed pack leaves both the number of files and their numbers, 0 and 1, as they were.
    // Just the text names p2 and p3 show the change.
    ASSERT_TRUE(platform::FileSystem::move(inPacks("sp2.db"), inPacks("sp3.db")).ok());
    EXPECT_TRUE(PackFolder::checkDbSerie(1));
    EXPECT_TRUE(rebuilt()) << "another trap pack";
    EXPECT_EQ(liveIds(), (std::vector<std::string>{"a1", "t3"}));
    markLive();
    touch("s2.db");
    EXPECT_TRUE(PackFolder::checkDbSerie(1));
    EXPECT_TRUE(rebuilt()) << "one pack more";
    // A partial download or the lesson pack changes nothing.
    markLive();
    touch("s4.tmp");
    touch("scours.cdb");
    EXPECT_TRUE(PackFolder::checkDbSerie(1));
    EXPECT_FALSE(rebuilt());
}

TEST_F(QuestionCatalogueTest, AListingFailureLeavesTheCatalogueAsItWas) {
    ASSERT_TRUE(loadParts({{"1", "a1"}}).ok());
    usePackFolder();
    touch("s1.db");
    ASSERT_TRUE(QuestionCatalogue::doFullXML().ok());
    // The rebuild before this gives the test something to lose. The folder now named does not
    // exist, and the failed listing must be noticed before the pack list or the live catalogue is
    // emptied.
    AppData::fileDirectory += "/gone";
    EXPECT_EQ(QuestionCatalogue::doFullXML().error().code, "not-found");
    EXPECT_EQ(AppData::tabIdSerieDb, (std::vector<int>{1}));
    EXPECT_EQ(liveIds(), (std::vector<std::string>{"a1"}));
}

TEST_F(QuestionCatalogueTest, PartsThatBreakTheRulesAreRefused) {
    ASSERT_TRUE(loadParts({{"1", "a1"}}).ok());
    struct Case {
        const char* what;
        std::vector<PartQuestion> questions;
    };
    const Case cases[] = {
        {"a diapoid used twice in one part", {{"1", "same"}, {"2", "same"}}},
        {"a diapoid used in two parts", {{"1", "same"}, {"30", "same"}}},
    };
    for (const Case& c : cases) {
        platform::Status loaded = loadParts(c.questions);
        EXPECT_EQ(loaded.ok() ? "" : loaded.error().code, "bad-catalogue") << c.what;
        // The message must name the doubled id. If loading wrongly succeeds there is no error to
        // read, so npos is compared with npos and the check fails as well.
        EXPECT_NE(loaded.ok() ? std::string::npos : loaded.error().message.find("same"), std::string::npos)
            << c.what;
    }
    // A question whose refdb is a pack of another part, and one without theme.
    auto texts = partTexts({{"1", "a1"}});
    // Pack 1 belongs to part 0, as the last check of this test shows, so its question is out of
    // place in part 1.
    texts[1] = "<diapos><diapo diapoid=\"x\" themecode=\"L\" refdb=\"1\"/></diapos>";
    texts[2] = "<diapos><diapo diapoid=\"y\" refdb=\"30\"/></diapos>";
    std::array<std::string_view, data::CatalogueParts::kCount> views;
    std::copy(texts.begin(), texts.end(), views.begin());
    EXPECT_EQ(data::DataFixe::loadCatalogueParts(views).error().code, "bad-catalogue");
    // Cut off inside an element, so it cannot be parsed. The error expected is the parser's own,
    // although texts[2] still holds its question without theme.
    texts[1] = "<diapos><diapo";
    // The views must be taken again: assigning to texts[1] may have moved or shortened its
    // characters, and the old view would point at what was there before.
    std::copy(texts.begin(), texts.end(), views.begin());
    EXPECT_EQ(data::DataFixe::loadCatalogueParts(views).error().code, "xml-parse");
    // The parts in place stayed.
    EXPECT_EQ(data::DataFixe::partQuestions(0, "1").size(), 1u);
}

// Holds the program's own catalogue to the rules that the loader applies to test parts, so a
// faulty entry in the data shows up here.
TEST_F(QuestionCatalogueTest, TheCompiledInCatalogueKeepsItsRules) {
    std::array<platform::XmlElement, data::CatalogueParts::kCount> roots;
    for (std::size_t part = 0; part < roots.size(); ++part) {
        roots[part] = data::DataFixe::cataloguePart(part);
        EXPECT_EQ(roots[part].name(), "diapos") << data::CatalogueParts::names()[part];
    }
    EXPECT_TRUE(data::CatalogueParts::check(roots).ok());
    for (std::size_t part = 0; part < roots.size(); ++part) {
        for (const platform::XmlElement& diapo : roots[part].children("diapo")) {
            // Files every question back by its refdb: the part computed from the pack has to be
            // the one the question lies in.
            EXPECT_EQ(data::CatalogueParts::partOfPack(diapo.attribute("refdb")), part);
        }
    }
}

// Twenty questions are shared out evenly and the remainder goes to the first themes, one each. For
// six themes 20 / 6 is 3 with 2 left over, so two themes get 4 and four get 3; for seven it is 2
// with 6 left over.
TEST_F(QuestionCatalogueTest, ThematicCounts) {
    const std::map<std::size_t, std::vector<int>> cases = {
        {1, {20}},
        {3, {7, 7, 6}},
        {6, {4, 4, 3, 3, 3, 3}},
        {7, {3, 3, 3, 3, 3, 3, 2}},
        {8, {3, 3, 3, 3, 2, 2, 2, 2}},
        {10, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const auto& [n, counts] : cases) {
        EXPECT_EQ(QuestionCatalogue::themaCounts(n), counts) << n;
    }
}

TEST_F(QuestionCatalogueTest, ThematicTestsOverTheTickedThemes) {
    std::vector<ThemeQuestions> themes;
    for (const std::string& code : AppData::themeCodeBaseSerie) {
        // Thirty a theme is more than the 20 that a single ticked theme needs, so no case runs
        // short.
        themes.push_back({code, 30, code + "-"});
    }
    // Questions of several themes, or of a code that is no theme, never enter a drawn test.
    themes.push_back({"L,C", 30, "LC-"});
    themes.push_back({"X", 30, "X-"});
    themes.push_back({"oL", 30, "oL-"});
    setLiveCatalogue(themes);
    struct Case {
        std::vector<std::string> ticked;
        std::vector<std::string> themes;
        std::map<std::string, int> counts;
    };
    const Case cases[] = {
        {{"M"}, {"M"}, {{"M", 20}}},
        // The extras go to the first codes in display order, whatever the order of the ticks.
        {{"S", "L", "C"}, {"L", "C", "S"}, {{"L", 7}, {"C", 7}, {"S", 6}}},
        {{"E", "D", "C", "L", "R", "U", "PS"},
         {"L", "C", "R", "U", "D", "PS", "E"},
         {{"L", 3}, {"C", 3}, {"R", 3}, {"U", 3}, {"D", 3}, {"PS", 3}, {"E", 2}}},
        {AppData::themeCodeBaseSerie,
         AppData::themeCodeBaseSerie,
         {{"L", 2},
          {"C", 2},
          {"R", 2},
          {"U", 2},
          {"D", 2},
          {"PS", 2},
          {"P", 2},
          {"M", 2},
          {"S", 2},
          {"E", 2}}},
    };
    for (const Case& c : cases) {
        // The draw takes its themes from this static list, not from an argument.
        AppData::tabThemeIdSelected = c.ticked;
        // Themes and counts must be the same for every seed; the seed may change only which
        // questions come and in what order.
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            platform::Random::seed(seed);
            auto serie = QuestionCatalogue::getSerieThema();
            ASSERT_TRUE(serie.ok()) << serie.error().describe();
            const Drawn drawn = read(*serie);
            EXPECT_EQ(drawn.themes, c.themes);
            // Compares the whole map, so a drawn question with the code "L,C", "X" or "oL" would
            // add a key and fail the check.
            EXPECT_EQ(drawn.perTheme, c.counts);
            EXPECT_EQ(drawn.ids.size(), 20u);
            EXPECT_EQ(std::set<std::string>(drawn.ids.begin(), drawn.ids.end()).size(), 20u)
                << "a question twice";
        }
    }
}

TEST_F(QuestionCatalogueTest, RecentQuestionsAreAvoidedAndTakenBackInCatalogueOrder) {
    // The sizes set up four situations for a count of 20. L has 25 with 10 recent, so 15 are fresh
    // and 5 must be taken back; C has exactly 20, all recent; R has 19, one too few; U has 40 with
    // 20 recent, so the fresh ones are just enough.
    setLiveCatalogue({{"L", 25, "l"}, {"C", 20, "c"}, {"R", 19, "r"}, {"U", 40, "u"}});
    std::vector<std::string> recent;
    // Newest first in the list, so that catalogue order and age differ.
    for (int n = 10; n >= 1; --n) {
        recent.push_back("l" + std::to_string(n * 2));
    }
    for (int n = 1; n <= 20; ++n) {
        recent.push_back("c" + std::to_string(n));
    }
    for (int n = 1; n <= 20; ++n) {
        recent.push_back("u" + std::to_string(n));
    }
    std::set<std::string> expectedL;
    for (int n = 1; n <= 25; ++n) {
        // Of the recent l2, l4, ..., l20 the first five in catalogue order come back.
        if (n % 2 == 1 || n > 20 || n <= 10) {
            expectedL.insert("l" + std::to_string(n));
        }
    }
    // Checks the expectation itself: 13 odd numbers up to 25, then 22 and 24, then the five even
    // numbers up to 10.
    ASSERT_EQ(expectedL.size(), 20u);
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        platform::Random::seed(seed);
        // The first two lists run in parallel, a count for each theme, so this asks for 60
        // questions in all.
        auto serie = QuestionCatalogue::genereSerie({"L", "C", "U"}, {20, 20, 20}, recent);
        ASSERT_TRUE(serie.ok()) << serie.error().describe();
        const Drawn drawn = read(*serie);
        ASSERT_EQ(drawn.ids.size(), 60u);
        std::set<std::string> l;
        std::set<std::string> c;
        for (const std::string& id : drawn.ids) {
            (id[0] == 'l' ? l : c).insert(id);
            if (id[0] == 'u') {
                EXPECT_GT(std::stoi(id.substr(1)), 20) << "a recent question while others were left";
            }
        }
        // The set is the same for every seed: which recent questions come back is settled by
        // catalogue order and not by chance.
        EXPECT_EQ(l, expectedL);
        EXPECT_EQ(std::count_if(drawn.ids.begin(), drawn.ids.end(),
                                [](const std::string& id) { return id[0] == 'c'; }),
                  20)
            << "a theme of exactly its count, all recent, is taken whole";
    }
    // A theme with fewer questions than its count fails, recent or not.
    auto failed = QuestionCatalogue::genereSerie({"L", "R"}, {5, 20}, {});
    // L could easily give its 5, but one theme that falls short fails the whole series; the
    // message names that theme.
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code, "not-enough-questions");
    EXPECT_EQ(failed.error().message, "Nombre de diapo insuffisant pour ce theme: R");
}

TEST_F(QuestionCatalogueTest, EveryDrawIsASeriesNumberedFromOne) {
    setLiveCatalogue({{"L", 12, "l"}, {"C", 9, "c"}, {"R", 8, "r"}});
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        platform::Random::seed(seed);
        // Seven, seven and six make 20. Leaving out the recent l1 and c2 still leaves 11 questions
        // for L and 8 for C, so nothing has to be taken back.
        auto serie = QuestionCatalogue::genereSerie({"L", "C", "R"}, {7, 7, 6}, {"l1", "c2"});
        ASSERT_TRUE(serie.ok());
        auto parsed = qcmdata::SerieXml::parse(*serie);
        // The parser refuses a series whose numbers are not 1 to 20 once each, so a successful
        // parse is the check of the numbering.
        ASSERT_TRUE(parsed.ok()) << "question numbers are 1 to 20 each once";
        ASSERT_EQ(parsed->size(), 20);
        std::set<std::string> ids;
        for (const qcmdata::Diapo& diapo : parsed->diapos()) {
            EXPECT_TRUE(ids.insert(diapo.diapoid).second)
                << "seed " << seed << ": " << diapo.diapoid << " twice";
            EXPECT_TRUE(data::DataFixe::questionById(diapo.diapoid)) << diapo.diapoid;
            EXPECT_EQ(diapo.lines.size(), 1u) << "the whole question is copied";
        }
    }
    // The catalogue itself is not numbered by the draws.
    for (const platform::XmlElement& diapo : data::DataFixe::fullDiapoXML().children("diapo")) {
        EXPECT_FALSE(diapo.hasAttribute("nodiapo"));
    }
}

TEST_F(QuestionCatalogueTest, ADrawWithoutThemeIsRefused) {
    setLiveCatalogue({{"L", 30, "l"}});
    AppData::tabThemeIdSelected.clear();
    EXPECT_EQ(QuestionCatalogue::getSerieThema().error().code, "no-theme");
    // A theme is ticked now, but the catalogue has no question for it, so the error is the
    // shortage for X and no longer the missing theme.
    AppData::tabThemeIdSelected = {"X"};
    EXPECT_EQ(QuestionCatalogue::getSerieThema().error().message,
              "Nombre de diapo insuffisant pour ce theme: X");
}

TEST_F(QuestionCatalogueTest, MockExamCounts) {
    // Lowest and highest count for each theme, in the order of themeCodeBaseSerie. The lowest add
    // up to 31 and the highest to 45, so a total of 40 leaves the draw some freedom, but not for
    // every theme to move on its own.
    const std::vector<std::pair<int, int>> bounds = {{2, 4}, {8, 12}, {3, 5}, {5, 6}, {3, 4},
                                                     {1, 1}, {2, 3},  {3, 4}, {2, 3}, {2, 3}};
    std::vector<std::set<int>> seen(bounds.size());
    // Many seeds are needed for the last check, which wants to have met every possible count of
    // every theme.
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        platform::Random::seed(seed);
        const std::vector<int> counts = QuestionCatalogue::examCounts();
        ASSERT_EQ(counts.size(), bounds.size());
        int total = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            EXPECT_GE(counts[i], bounds[i].first) << AppData::themeCodeBaseSerie[i];
            EXPECT_LE(counts[i], bounds[i].second) << AppData::themeCodeBaseSerie[i];
            seen[i].insert(counts[i]);
            total += counts[i];
        }
        ASSERT_EQ(total, 40) << "seed " << seed;
    }
    // Every count within the bounds occurs.
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        // The counts seen are already known to lie within the bounds, so the size of the set is
        // enough: for 8 to 12 it must be 12 - 8 + 1 = 5.
        EXPECT_EQ(seen[i].size(), static_cast<std::size_t>(bounds[i].second - bounds[i].first + 1))
            << AppData::themeCodeBaseSerie[i];
    }
}

TEST_F(QuestionCatalogueTest, MockExams) {
    std::vector<ThemeQuestions> themes;
    for (const std::string& code : AppData::themeCodeBaseSerie) {
        // Fourteen is just enough to avoid the recent questions at every seed: C may need up to
        // 12, and without the recent C-1 and C-2 exactly 12 are left.
        themes.push_back({code, 14, code + "-"});
    }
    setLiveCatalogue(themes);
    auto profile = startProfile();
    // getSerieExam takes no argument and finds the recent questions in the started profile, which
    // has to be filled before the draws.
    profile->obPerso.set("lastDiapUseInBlanc", Value::array({"C-1", "C-2", "L-3"}));
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        platform::Random::seed(seed);
        auto exam = QuestionCatalogue::getSerieExam();
        ASSERT_TRUE(exam.ok()) << exam.error().describe();
        const Drawn drawn = read(*exam);
        EXPECT_EQ(drawn.themes, AppData::themeCodeBaseSerie);
        ASSERT_EQ(drawn.ids.size(), 40u);
        EXPECT_EQ(std::set<std::string>(drawn.ids.begin(), drawn.ids.end()).size(), 40u);
        // The bounds for this theme are 1 and 1, so its count does not depend on the seed.
        EXPECT_EQ(drawn.perTheme.at("PS"), 1);
        for (const char* recent : {"C-1", "C-2", "L-3"}) {
            EXPECT_EQ(std::count(drawn.ids.begin(), drawn.ids.end(), recent), 0) << recent;
        }
    }
    // A theme without questions makes the exam fail at once.
    themes.back().count = 0;
    setLiveCatalogue(themes);
    // E needs at least 2 questions in any exam, so the failure does not depend on how the counts
    // fall.
    EXPECT_EQ(QuestionCatalogue::getSerieExam().error().message,
              "Nombre de diapo insuffisant pour ce theme: E");
}

TEST_F(QuestionCatalogueTest, OnlyTheQuestionsOfThePacksPresentAreDrawn) {
    std::vector<PartQuestion> questions;
    // Seven packs of ten questions, of which five get a file below. That leaves 50 questions for a
    // draw of 20, while packs 2 and 9 must not show up.
    for (const char* pack : {"1", "2", "3", "7", "9", "20", "30"}) {
        for (int n = 1; n <= 10; ++n) {
            questions.push_back({pack, std::string(pack) + "-" + std::to_string(n), "L"});
        }
    }
    ASSERT_TRUE(loadParts(questions).ok());
    usePackFolder();
    for (const char* name : {"s1.db", "s3.db", "s7.db", "s20.db", "s30.db"}) {
        touch(name);
    }
    AppData::modeSerie = "thema";
    // Brings the live catalogue down to the packs that have files; the draws below read that
    // catalogue and not the parts.
    ASSERT_TRUE(PackFolder::checkDbSerie(1));
    AppData::tabThemeIdSelected = {"L"};
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        platform::Random::seed(seed);
        auto serie = QuestionCatalogue::getSerieThema();
        ASSERT_TRUE(serie.ok());
        auto parsed = qcmdata::SerieXml::parse(*serie);
        ASSERT_TRUE(parsed.ok());
        for (const qcmdata::Diapo& diapo : parsed->diapos()) {
            EXPECT_TRUE(diapo.refdb == "1" || diapo.refdb == "3" || diapo.refdb == "7" ||
                        diapo.refdb == "20" || diapo.refdb == "30")
                << diapo.refdb;
        }
    }
}

// Records runs through a real profile, so the history entry and the answer file that a replay
// reads are the ones pushStats writes.
class ReplayTest : public PackFixture {
  protected:
    void SetUp() override {
        PackFixture::SetUp();
        setLiveCatalogue({{"L", 5, "l"}, {"R", 5, "r"}, {"C", 5, "c"}});
        _profile = startProfile();
    }

    // Records a finished run as the quiz launcher does and selects its replay.
    void record(const std::string& type, const Value& seriesId,
                const std::vector<std::pair<std::string, std::string>>& questions) {
        // Builds the record in the shape pushStats expects: an object whose keys are the question
        // numbers as text, beginning with "1" for the first pair.
        Value answers = Value::object();
        for (std::size_t i = 0; i < questions.size(); ++i) {
            Value entry = Value::object();
            entry.set("idDiapoInterne", questions[i].first);
            entry.set("themecode", questions[i].second);
            entry.set("reponseCorrecte", true);
            answers.set(std::to_string(i + 1), std::move(entry));
        }
        // On failure this leaves only the helper and not the calling test, which then goes on with
        // no replay selected.
        ASSERT_TRUE(_profile->pushStats(answers, type, seriesId).ok());
        // A replay is chosen by the position of the run in the history, not by its series id, and
        // the newest run is the last one.
        const std::size_t last = _profile->obStats.get("tabSerieHistoBase").size() - 1;
        // Drawn tests are replayed as "histo", which rebuilds the series from its recorded
        // questions. The other types use "histoS", which leads back to the recorded series id.
        AppData::setSerieIdAndMode(static_cast<int>(last),
                                   type == "exam" || type == "thema" ? "histo" : "histoS");
        AppData::histoMode = type;
    }

    // Names the answer file of the newest run by the text of its dateRea, so call it while that
    // date is still the one the file was written under.
    std::string recordFile() const {
        const Value& history = _profile->obStats.get("tabSerieHistoBase");
        return "u/1/histoqcm/" + history.at(history.size() - 1).get("dateRea").asString();
    }

    // Assigned again by every SetUp. The damage functions capture this and not the profile, so
    // they work on the profile of their own round.
    std::shared_ptr<CurrentUserData> _profile;
};

// Questions and themes come back in the order of the run, not in display or catalogue order: R
// leads because r2 was the first question. The recorded answers are returned together with the
// series, under the same numbers.
TEST_F(ReplayTest, AReplayedExamComesBackInItsRecordedOrder) {
    record("exam", 0, {{"r2", "R"}, {"l4", "L"}, {"r1", "R"}, {"c5", "C"}});
    auto replay = QuestionCatalogue::getSerieHistoSpecial();
    ASSERT_TRUE(replay.ok()) << replay.error().describe();
    const Drawn drawn = read(replay->serie.text());
    EXPECT_EQ(drawn.themes, (std::vector<std::string>{"R", "L", "C"}));
    EXPECT_EQ(drawn.ids, (std::vector<std::string>{"r2", "l4", "r1", "c5"}));
    EXPECT_EQ(replay->answerRecord.get("2").get("idDiapoInterne").text(), "l4");
}

TEST_F(ReplayTest, AReplayedFixedSeriesGivesItsSeriesIdAndNoCatalogueQuestion) {
    // With an empty live catalogue, success proves that these replays look up no question in it;
    // x1 and x2 were not in it before either.
    data::DataFixe::setFullDiapoXML(platform::XmlDocument::create("fulldiapos"));
    record("piege", "p3", {{"x1", "U"}, {"x2", "U"}});
    for (const char* mode : {"histoS", "histoO", "histoP", "histoR"}) {
        AppData::modeSerie = mode;
        auto replay = QuestionCatalogue::getSerieHistoSpecial();
        ASSERT_TRUE(replay.ok()) << replay.error().describe();
        // The series is given as its id "p3", unchanged in kind, where a replayed exam gives the
        // XML text of a series.
        EXPECT_TRUE(replay->serie.strictEquals(Value("p3")));
        EXPECT_EQ(replay->answerRecord.get("1").get("idDiapoInterne").text(), "x1");
    }
}

TEST_F(ReplayTest, ReplaysThatCannotBeBuiltFailWithAMessage) {
    // Each row spoils one thing after a good recording and names the error code that the replay
    // must then return.
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* code;
    };
    const Case cases[] = {
        {"the answer record file is missing",
         [this] { std::filesystem::remove(_root + "/storage/" + recordFile()); }, "replay-record-missing"},
        {"the answer record file is damaged",
         [this] {
             ASSERT_TRUE(
                 platform::FileSystem::writeText(_root + "/storage/" + recordFile(), "\x0a\x0b garbage")
                     .ok());
         },
         "replay-record-damaged"},
        {"a question left the catalogue",
         [] {
             // The recorded run holds r2 and l4. With just the L questions left, r2 can no longer
             // be found.
             setLiveCatalogue({{"L", 5, "l"}});
         },
         "replay-question-missing"},
        {"no entry at the position", [] { AppData::idSerieSelected = 7; }, "no-history-entry"},
        {"a position that is no number", [] { AppData::idSerieSelected = "0"; }, "no-history-entry"},
        {"a date that is not a whole number",
         [this] { _profile->obStats.edit("tabSerieHistoBase").edit(0).set("dateRea", "../../udata"); },
         "replay-record-damaged"},
        {"a negative date",
         [this] { _profile->obStats.edit("tabSerieHistoBase").edit(0).set("dateRea", -5); },
         "replay-record-damaged"},
        {"a recorded series that is no pack",
         [this] {
             // record chose "histo" for the exam, which goes by the recorded questions. The mode
             // has to change so that the replay reads the series id spoiled on the next line.
             AppData::modeSerie = "histoS";
             _profile->obStats.edit("tabSerieHistoBase").edit(0).set("s", "../x");
         },
         "bad-pack-id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damage reaches files, the history and static selections, so every row needs a new
        // start and a new recording.
        TearDown();
        SetUp();
        record("exam", 0, {{"r2", "R"}, {"l4", "L"}});
        c.damage();
        auto replay = QuestionCatalogue::getSerieHistoSpecial();
        ASSERT_FALSE(replay.ok());
        // The codes tell the causes apart, so a replay that failed for some other reason would not
        // pass for the expected failure.
        EXPECT_EQ(replay.error().code, c.code);
        EXPECT_FALSE(replay.error().message.empty());
    }
}

}  // namespace
}  // namespace appdata
