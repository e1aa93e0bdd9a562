// Headless scripts: any text is read or refused with a line number, and what is read keeps to
// the reader's promises (finite numbers within a day of waiting, plain screenshot names).
#include "hosts/common/Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto steps = hosts::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!steps) {
        if (steps.error().message.rfind("line ", 0) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    for (const auto& step : *steps) {
        for (double n : step.numbers) {
            if (!std::isfinite(n) || std::fabs(n) > 1e8) {
                __builtin_trap();
            }
        }
        if (step.kind == hosts::ScriptStep::Kind::Screenshot &&
            (step.text.find('/') != std::string::npos || step.text.empty() || step.text[0] == '.')) {
            __builtin_trap();
        }
    }
    return 0;
}
