#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data/Amf3Reader.h"
#include "platform/data/Amf3Writer.h"
#include "platform/data/Value.h"

namespace platform {
namespace {

const char* const kTypes[] = {"base", "oral", "piege", "recyclage", "thema", "exam"};
const char* const kThemes[] = {"L", "C", "R", "U", "D", "PS", "P", "M", "S", "E"};

// A statistics record after 1,000 finished tests: one history entry of eight members per test.
Value statisticsRecord() {
    Value history = Value::array();
    for (int i = 0; i < 1000; ++i) {
        Value entry = Value::object();
        entry.set("typeserie", kTypes[i % 6]);
        entry.set("s", i % 6 == 2 ? Value("p" + std::to_string(i % 12 + 1)) : Value(i % 45 + 1));
        entry.set("fautes", i % 9);
        entry.set("intitule", "Série n° " + std::to_string(i % 45 + 1));
        entry.set("dateRea", 1700000000000.0 + i * 86400000.0);
        entry.set("duree", 600 + i % 300);
        entry.set("nbQuestions", 40);
        entry.set("themes", Value::array({kThemes[i % 10], kThemes[(i + 3) % 10], kThemes[(i + 7) % 10]}));
        history.push(std::move(entry));
    }
    Value themes = Value::array();
    for (const char* code : kThemes) {
        Value counter = Value::object();
        counter.set("id", code);
        counter.set("nbb", 120);
        counter.set("nbg", 880);
        themes.push(std::move(counter));
    }
    Value record = Value::object();
    record.set("tabSerieHistoBase", std::move(history));
    record.set("tabPctThema", std::move(themes));
    record.set("update042018", true);
    return record;
}

// The round trip must give back the same record, byte for byte; checked once, outside the timing.
void checkRoundTrip(const Value& record, const std::vector<std::uint8_t>& bytes) {
    Result<Value> back = Amf3Reader::decode(bytes);
    Result<std::vector<std::uint8_t>> again = back.ok() ? Amf3Writer::encode(*back) : back.error();
    if (!back.ok() || !back->strictEquals(record) || !again.ok() || *again != bytes) {
        std::fprintf(stderr, "AMF3 round trip of the statistics record is not exact\n");
        std::abort();
    }
}

void encodeStatistics(benchmark::State& state) {
    const Value record = statisticsRecord();
    std::size_t size = 0;
    for (auto _ : state) {
        Result<std::vector<std::uint8_t>> bytes = Amf3Writer::encode(record);
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
    checkRoundTrip(record, Amf3Writer::encode(record).value());
}
BENCHMARK(encodeStatistics)->Unit(benchmark::kMicrosecond);

void decodeStatistics(benchmark::State& state) {
    const Value record = statisticsRecord();
    const std::vector<std::uint8_t> bytes = Amf3Writer::encode(record).value();
    checkRoundTrip(record, bytes);
    for (auto _ : state) {
        Result<Value> value = Amf3Reader::decode(bytes);
        benchmark::DoNotOptimize(value);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(decodeStatistics)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
