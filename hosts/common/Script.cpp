#include "hosts/common/Script.h"

#include <map>
#include <sstream>

namespace hosts {
namespace {

struct Form {
    ScriptStep::Kind kind;
    int numbers;
    bool text;
};

const std::map<std::string, Form>& forms() {
    using K = ScriptStep::Kind;
    static const std::map<std::string, Form> table = {
        {"wait", {K::Wait, 1, false}},
        {"tap", {K::Tap, 2, false}},
        {"press", {K::Press, 2, false}},
        {"move", {K::Move, 2, false}},
        {"release", {K::Release, 2, false}},
        {"drag", {K::Drag, 5, false}},
        {"pinch", {K::Pinch, 4, false}},
        {"key", {K::Key, 0, true}},
        {"type", {K::Type, 0, true}},
        {"rotate", {K::Rotate, 0, true}},
        {"background", {K::Background, 0, false}},
        {"foreground", {K::Foreground, 0, false}},
        {"screenshot", {K::Screenshot, 0, true}},
    };
    return table;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

platform::Result<std::vector<ScriptStep>> parseScript(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        std::string line = raw.substr(0, raw.find('#'));
        line = trim(line);
        if (line.empty()) {
            continue;
        }
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        auto it = forms().find(verb);
        auto bad = [&](const std::string& why) {
            return platform::Result<std::vector<ScriptStep>>::failure(
                "script", "line " + std::to_string(lineNo) + ": " + why + ": " + line);
        };
        if (it == forms().end()) {
            return bad("unknown step");
        }
        ScriptStep step{it->second.kind, {}, {}, lineNo};
        for (int i = 0; i < it->second.numbers; ++i) {
            double v;
            if (!(words >> v)) {
                return bad("expected " + std::to_string(it->second.numbers) + " numbers");
            }
            step.numbers.push_back(v);
        }
        std::string rest;
        std::getline(words, rest);
        rest = trim(rest);
        if (it->second.text) {
            if (rest.empty()) {
                return bad("expected a word after the step");
            }
            step.text = rest;
        } else if (!rest.empty()) {
            return bad("unexpected words at the end");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace hosts
