#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ContentPacks.h"
#include "platform/device/Random.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/Headless.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/PackFolder.h"
#include "src/appdata/QuestionCatalogue.h"
#include "src/data/CatalogueParts.h"
#include "src/data/DataFixe.h"

namespace {

using appdata::AppData;
using appdata::QuestionCatalogue;
using content::LoadedPack;
using qcmdata::Diapo;

// Every question of every pack, by pack and id, as the pack's series gives it.
std::map<std::string, std::map<std::string, std::string>> packQuestions() {
    std::map<std::string, std::map<std::string, std::string>> questions;
    for (const content::PackId& id : content::allPackIds()) {
        std::optional<LoadedPack> loaded = content::loadPack(id.id);
        if (!loaded) {
            continue;
        }
        for (const Diapo& diapo : loaded->serie.diapos()) {
            questions[id.id][diapo.diapoid] = content::questionContent(diapo.element);
        }
    }
    return questions;
}

// What the learner reads of a question: its lead, its lines and its answers.
std::string wording(const platform::XmlElement& diapo) {
    std::string text = diapo.attribute("q_txt");
    for (const platform::XmlElement& q : diapo.children("q")) {
        for (const auto& [name, value] : q.attributes()) {
            text += "|" + value;
        }
    }
    return text;
}

TEST(CatalogueTest, TheCompiledCatalogueHoldsEveryQuestionOnceAsItsPackHasIt) {
    std::array<platform::XmlElement, data::CatalogueParts::kCount> roots;
    for (std::size_t part = 0; part < roots.size(); ++part) {
        roots[part] = data::DataFixe::cataloguePart(part);
    }
    ASSERT_TRUE(data::CatalogueParts::check(roots).ok())
        << data::CatalogueParts::check(roots).error().describe();

    const auto questions = packQuestions();
    std::set<std::string> catalogued;
    std::set<std::string> contents;
    int heldBeyondSeries = 0;
    for (std::size_t part = 0; part < roots.size(); ++part) {
        for (const platform::XmlElement& diapo : roots[part].children("diapo")) {
            const std::string id = diapo.attribute("diapoid");
            const std::string refdb = diapo.attribute("refdb");
            SCOPED_TRACE("question " + id + " of pack " + refdb);
            EXPECT_EQ(data::CatalogueParts::partOfPack(refdb), part);
            EXPECT_TRUE(catalogued.insert(id).second);
            // A question's content is catalogued once, so a drawn test never shows it twice.
            EXPECT_TRUE(contents.insert(wording(diapo)).second) << "the same question is catalogued twice";
            const std::string content = content::questionContent(diapo);
            // The pack it names plays it exactly as catalogued (same texts, letters and media),
            // or, for the first packs, holds its media beyond its series.
            auto pack = questions.find(refdb);
            ASSERT_NE(pack, questions.end()) << "no such pack";
            auto entry = pack->second.find(id);
            if (entry != pack->second.end()) {
                EXPECT_EQ(entry->second, content);
                continue;
            }
            ++heldBeyondSeries;
            std::optional<LoadedPack> loaded = content::loadPack(refdb);
            ASSERT_TRUE(loaded);
            const Diapo held = Diapo::fromElement(diapo);
            const std::string voice = Diapo::packFileName(held.qSound);
            auto rows = loaded->pack.questionRows(Diapo::packFileName(held.questionMedia()),
                                                  Diapo::packFileName(held.rAnim), voice);
            ASSERT_TRUE(rows.ok()) << rows.error().describe();
            EXPECT_EQ(rows->size(), voice.empty() ? 2u : 3u);
        }
    }
    EXPECT_GT(heldBeyondSeries, 0);
    // And every question of the packs is catalogued.
    for (const auto& [pack, ids] : questions) {
        for (const auto& [id, ignored] : ids) {
            EXPECT_TRUE(catalogued.count(id)) << id << " of pack " << pack;
        }
    }
}

// A pack folder holding some of the built packs, with the data store set up as after start-up
// and a first profile.
class GeneratedTestFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::StorageRoots roots(_storage.path(), _storage.path() + "/installed");
        ASSERT_TRUE(roots.create().ok());
        platform::setStorageRoots(roots);
        AppData::reset();
        QuestionCatalogue::reset();
        data::DataFixe::reset();
        _folder = _storage / "packs";
        std::filesystem::create_directories(_folder);
        AppData::fileDirectory = _folder;
        AppData::mediaDB = true;
        ASSERT_TRUE(AppData::createUser("essai", "").ok());
        ASSERT_TRUE(AppData::setCurrentUserData(1).ok());
    }

    void TearDown() override {
        AppData::reset();
        QuestionCatalogue::reset();
        data::DataFixe::reset();
        platform::setStorageRoots(platform::StorageRoots());
    }

    void addPacks(const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            std::filesystem::copy_file(content::packPath(id), _folder + "/s" + id + ".db",
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // The generated series read back, with every question's media checked in its own pack.
    std::vector<std::string> readDrawn(const std::string& text) {
        auto serie = qcmdata::SerieXml::parse(text);
        EXPECT_TRUE(serie.ok()) << (serie.ok() ? "" : serie.error().describe());
        std::vector<std::string> ids;
        if (!serie.ok()) {
            return ids;
        }
        for (const Diapo& diapo : serie->diapos()) {
            ids.push_back(diapo.diapoid);
            auto pack = appdata::SeriePack::open(_folder + "/s" + diapo.refdb + ".db");
            EXPECT_TRUE(pack.ok()) << diapo.diapoid << " names pack " << diapo.refdb;
            if (!pack.ok()) {
                continue;
            }
            const std::string voice = Diapo::packFileName(diapo.qSound);
            auto rows = pack->questionRows(Diapo::packFileName(diapo.questionMedia()),
                                           Diapo::packFileName(diapo.rAnim), voice);
            EXPECT_TRUE(rows.ok());
            EXPECT_EQ(rows.ok() ? rows->size() : 0u, voice.empty() ? 2u : 3u) << diapo.diapoid;
        }
        return ids;
    }

    platform::testing::Headless _headless;
    TempFolder _storage;
    std::string _folder;
};

TEST_F(GeneratedTestFixture, AMockExamFromTheFirstFivePacksHasFortyDistinctQuestions) {
    addPacks({"1", "2", "3", "4", "5"});
    AppData::modeSerie = "exam";
    ASSERT_TRUE(appdata::PackFolder::checkDbSerie(1));
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        platform::Random::seed(seed);
        auto exam = QuestionCatalogue::getSerieExam();
        ASSERT_TRUE(exam.ok()) << exam.error().describe();
        const std::vector<std::string> ids = readDrawn(*exam);
        EXPECT_EQ(ids.size(), 40u);
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 40u);
    }
}

// With the fewest packs the application accepts, a thematic test on any one theme can be drawn.
TEST_F(GeneratedTestFixture, FromTheFirstFivePacksEachThemeAloneGivesAThematicTest) {
    addPacks({"1", "2", "3", "4", "5"});
    AppData::modeSerie = "thema";
    ASSERT_TRUE(appdata::PackFolder::checkDbSerie(1));
    for (const std::string& code : content::themeCodes()) {
        AppData::tabThemeIdSelected = {code};
        for (std::uint64_t seed = 0; seed < 30; ++seed) {
            SCOPED_TRACE("theme " + code + ", seed " + std::to_string(seed));
            platform::Random::seed(seed);
            auto test = QuestionCatalogue::getSerieThema();
            ASSERT_TRUE(test.ok()) << test.error().describe();
            const std::vector<std::string> drawn = readDrawn(*test);
            EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 20u);
        }
    }
}

TEST_F(GeneratedTestFixture, WithEveryPackEachThemeGivesAThematicTest) {
    std::vector<std::string> ids;
    for (const content::PackId& id : content::allPackIds()) {
        ids.push_back(id.id);
    }
    addPacks(ids);
    AppData::modeSerie = "thema";
    ASSERT_TRUE(appdata::PackFolder::checkDbSerie(1));
    platform::Random::seed(7);
    for (const std::string& code : content::themeCodes()) {
        SCOPED_TRACE("theme " + code);
        AppData::tabThemeIdSelected = {code};
        auto test = QuestionCatalogue::getSerieThema();
        ASSERT_TRUE(test.ok()) << test.error().describe();
        const std::vector<std::string> drawn = readDrawn(*test);
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 20u);
    }
}

}  // namespace
