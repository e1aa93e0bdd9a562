#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/TraceLog.h"
#include "platform/data/XmlDocument.h"
#include "platform/device/Random.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/Headless.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/PackFolder.h"
#include "src/appdata/QuestionCatalogue.h"
#include "src/data/CatalogueParts.h"
#include "src/data/DataFixe.h"

namespace appdata {
namespace {

using platform::Value;

constexpr int kQuestions = 2000;
constexpr int kRecentPerTheme = 120;

// A pack folder holding all 70 series packs and the lesson pack, catalogue parts of 2,000
// questions spread over the series packs and the ten themes, and profile 1 whose recent lists
// name 120 questions of every theme.
class FullCatalogue {
  public:
    FullCatalogue() {
        platform::TraceLog::setEchoToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "roadcode-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        _root = pattern;
        platform::StorageRoots roots(_root, _root + "/installed");
        (void)roots.create();
        platform::setStorageRoots(roots);
        AppData::reset();
        QuestionCatalogue::reset();
        AppData::fileDirectory = _root + "/packs";
        AppData::mediaDB = true;
        (void)platform::FileSystem::createDirectories(AppData::fileDirectory + "/v");
        std::vector<std::string> packs;
        for (const std::string& id : PackFolder::knownPackIds()) {
            (void)platform::FileSystem::writeText(AppData::fileDirectory + "/" + PackFolder::packFileName(id),
                                                  "");
            if (id != "cours") {
                packs.push_back(id);
            }
        }
        loadParts(packs);
        (void)AppData::createUser("hello", "");
        (void)AppData::setCurrentUserData(1);
        Value recent = Value::array();
        for (int n = 0; n < kRecentPerTheme * 10; ++n) {
            recent.push("q" + std::to_string(n));
        }
        AppData::currentUserData()->obPerso.set("lastDiapUseInThema", recent);
        AppData::currentUserData()->obPerso.set("lastDiapUseInBlanc", recent);
        AppData::tabThemeIdSelected = AppData::themeCodeBaseSerie;
        (void)QuestionCatalogue::doFullXML();
    }

    ~FullCatalogue() {
        AppData::reset();
        QuestionCatalogue::reset();
        data::DataFixe::reset();
        platform::setStorageRoots(platform::StorageRoots());
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

  private:
    static void loadParts(const std::vector<std::string>& packs) {
        std::vector<platform::XmlDocument> documents;
        for (std::size_t part = 0; part < data::CatalogueParts::kCount; ++part) {
            documents.push_back(platform::XmlDocument::create("diapos"));
        }
        const std::vector<std::string>& codes = AppData::themeCodeBaseSerie;
        for (int n = 0; n < kQuestions; ++n) {
            const std::string& pack = packs[static_cast<std::size_t>(n) % packs.size()];
            platform::XmlElement diapo =
                documents[*data::CatalogueParts::partOfPack(pack)].root().appendChild("diapo");
            diapo.setAttribute("diapoid", "q" + std::to_string(n));
            diapo.setAttribute("themecode", codes[static_cast<std::size_t>(n) % codes.size()]);
            diapo.setAttribute("brps", "AC");
            diapo.setAttribute("refdb", pack);
            diapo.setAttribute("q_image", "s" + pack + "/q" + std::to_string(n) + ".jpg");
            diapo.setAttribute("q_anim", "");
            diapo.setAttribute("q_sound", "s" + pack + "/q" + std::to_string(n) + ".mp3");
            diapo.setAttribute("r_anim", "s" + pack + "/r" + std::to_string(n) + "ar.jpg");
            diapo.setAttribute("q_txt", "Dans cette situation :");
            diapo.setAttribute("r_txt", "La correction de la question, en une phrase ou deux.");
            for (int line = 0; line < 2; ++line) {
                platform::XmlElement q = diapo.appendChild("q");
                q.setAttribute("txt", "Je peux");
                q.setAttribute("A", "ralentir");
                q.setAttribute("B", "accélérer");
                q.setAttribute("C", "");
                q.setAttribute("D", "");
            }
        }
        std::vector<std::string> texts;
        for (const platform::XmlDocument& document : documents) {
            texts.push_back(document.toString());
        }
        std::array<std::string_view, data::CatalogueParts::kCount> views;
        std::copy(texts.begin(), texts.end(), views.begin());
        if (!data::DataFixe::loadCatalogueParts(views)) {
            std::abort();
        }
    }

    platform::testing::Headless _headless;
    std::string _root;
};

void BM_DoFullXml70Packs2000Questions(benchmark::State& state) {
    FullCatalogue catalogue;
    for (auto _ : state) {
        if (!QuestionCatalogue::doFullXML()) {
            state.SkipWithError("rebuild failed");
        }
    }
    state.counters["questions"] =
        static_cast<double>(data::DataFixe::fullDiapoXML().children("diapo").size());
}
BENCHMARK(BM_DoFullXml70Packs2000Questions)->Unit(benchmark::kMillisecond);

void BM_GetSerieThemaTenThemes(benchmark::State& state) {
    FullCatalogue catalogue;
    platform::Random::seed(1);
    for (auto _ : state) {
        auto serie = QuestionCatalogue::getSerieThema();
        if (!serie) {
            state.SkipWithError(serie.error().describe().c_str());
        }
        benchmark::DoNotOptimize(serie);
    }
}
BENCHMARK(BM_GetSerieThemaTenThemes)->Unit(benchmark::kMicrosecond);

void BM_GetSerieExam(benchmark::State& state) {
    FullCatalogue catalogue;
    platform::Random::seed(1);
    for (auto _ : state) {
        auto serie = QuestionCatalogue::getSerieExam();
        if (!serie) {
            state.SkipWithError(serie.error().describe().c_str());
        }
        benchmark::DoNotOptimize(serie);
    }
}
BENCHMARK(BM_GetSerieExam)->Unit(benchmark::kMicrosecond);

// The check before a generated test when nothing changed: a listing and a comparison.
void BM_CheckDbSerieUnchanged(benchmark::State& state) {
    FullCatalogue catalogue;
    AppData::modeSerie = "thema";
    for (auto _ : state) {
        benchmark::DoNotOptimize(PackFolder::checkDbSerie(1));
    }
}
BENCHMARK(BM_CheckDbSerieUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace appdata
