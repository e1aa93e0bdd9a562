// Reads AMF3 from the fuzzer's bytes; whatever reads must write, read back the same, and write the
// same bytes again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/core/TraceLog.h"
#include "platform/data/Amf3Reader.h"
#include "platform/data/Amf3Writer.h"
#include "platform/data/Value.h"

namespace {

using platform::Value;

// Strict equality, except that NaN matches NaN: a round trip keeps NaN, which equals nothing.
bool same(const Value& a, const Value& b) {
    if ((a.isNumber() && b.isNumber()) || (a.isDate() && b.isDate())) {
        const double x = a.asNumber(NAN);
        const double y = b.asNumber(NAN);
        return (std::isnan(x) && std::isnan(y)) || a.strictEquals(b);
    }
    if (a.type() != b.type()) {
        return false;
    }
    if (!a.isArray() && !a.isObject()) {
        return a.strictEquals(b);
    }
    if (a.className() != b.className() || a.size() != b.size() || a.members().size() != b.members().size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a.at(i), b.at(i))) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.members().size(); ++i) {
        if (a.members()[i].name != b.members()[i].name || !same(a.members()[i].value, b.members()[i].value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::TraceLog::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    // A smaller expansion bound than the default keeps each run quick.
    const platform::Amf3Limits limits{64, std::size_t{1} << 20};
    platform::Result<Value> first = platform::Amf3Reader::decode(std::span(data, size), limits);
    if (!first.ok()) {
        return 0;
    }
    platform::Result<std::vector<std::uint8_t>> bytes = platform::Amf3Writer::encode(*first);
    if (!bytes.ok()) {
        std::abort();
    }
    platform::Result<Value> second = platform::Amf3Reader::decode(*bytes, limits);
    if (!second.ok() || !same(*first, *second)) {
        std::abort();
    }
    platform::Result<std::vector<std::uint8_t>> again = platform::Amf3Writer::encode(*second);
    if (!again.ok() || *again != *bytes) {
        std::abort();
    }
    return 0;
}
