#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/TraceLog.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/Headless.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/RecordFiles.h"

namespace appdata {
namespace {

using platform::Value;

// A storage folder holding profile 1 with a history of the given length, selected.
class ProfileWithHistory {
  public:
    explicit ProfileWithHistory(int historySize) {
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
        AppData::getUserList();
        (void)AppData::createUser("hello", "");
        (void)AppData::setCurrentUserData(1);
        CurrentUserData& user = *AppData::currentUserData();
        Value& history = user.obStats.edit("tabSerieHistoBase");
        for (int i = 0; i < historySize; ++i) {
            Value entry = Value::object();
            entry.set("typeserie", "base");
            entry.set("s", i % 45 + 1);
            entry.set("fautes", i % 9);
            entry.set("intitule", "Série n° " + std::to_string(i % 45 + 1));
            entry.set("dateRea", platform::VirtualClock::kDefaultEpochMs - 1000000 + i);
            history.push(std::move(entry));
        }
        for (const std::string& code : AppData::themeCodeBaseSerie) {
            Value counter = Value::object();
            counter.set("id", code);
            counter.set("nbb", 100);
            counter.set("nbg", 900);
            user.obStats.edit("tabPctThema").push(std::move(counter));
        }
        (void)RecordFiles::write("u/1/stats", user.obStats);
        (void)AppData::setCurrentUserData(1);
    }
    ~ProfileWithHistory() {
        AppData::reset();
        platform::setStorageRoots(platform::StorageRoots());
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

  private:
    std::string _root;
};

// The answer record of a 40-question mock exam with 4 wrong answers.
Value examRun() {
    Value record = Value::object();
    for (int i = 1; i <= 40; ++i) {
        Value entry = Value::object();
        entry.set("idDiapoInterne", "d" + std::to_string(i * 37 % 1000));
        entry.set("themecode", AppData::themeCodeBaseSerie[static_cast<std::size_t>(i) % 10]);
        entry.set("brps", "AC");
        entry.set("reponseUtilisateur", i % 10 == 0 ? "A" : "AC");
        entry.set("reponseUtilisateurBool", Value::array({true, false, i % 10 != 0, false}));
        entry.set("reponseCorrecte", i % 10 != 0);
        entry.set("badEcouteQ", i % 7 == 0);
        record.set(std::to_string(i), std::move(entry));
    }
    return record;
}

// Records one mock exam on a profile whose history holds range(0) entries: every update and
// the three record files, without (Arg 1: with) the flush to disk. The history is put back after
// each run so that its length stays the same.
void BM_PushStats40Questions(benchmark::State& state) {
    platform::testing::Headless host(100, 100);
    ProfileWithHistory storage(static_cast<int>(state.range(0)));
    RecordFiles::setDurability(state.range(1) != 0 ? platform::AtomicFile::Durability::Sync
                                                   : platform::AtomicFile::Durability::NoSync);
    CurrentUserData& user = *AppData::currentUserData();
    const Value perso = user.obPerso;
    const Value stats = user.obStats;
    const Value run = examRun();
    for (auto _ : state) {
        Value record = run;
        benchmark::DoNotOptimize(user.pushStats(record, "exam", 1).ok());
        state.PauseTiming();
        user.obPerso = perso;
        user.obStats = stats;
        host.advance(1);
        state.ResumeTiming();
    }
    RecordFiles::setDurability(platform::AtomicFile::Durability::Sync);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PushStats40Questions)
    ->ArgsProduct({{250, 1000, 4000, 16000}, {0}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushStats40Questions)->Args({1000, 1})->Unit(benchmark::kMicrosecond);

// Selects profile 1 again: its three record files read and decoded, range(0) history entries.
void BM_SelectProfile(benchmark::State& state) {
    platform::testing::Headless host(100, 100);
    ProfileWithHistory storage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppData::setCurrentUserData(1).ok());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectProfile)
    ->RangeMultiplier(4)
    ->Range(250, 16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace appdata
