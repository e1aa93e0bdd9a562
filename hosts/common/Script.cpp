#include "hosts/common/Script.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace hosts {
namespace {

// The range a number of a step must lie in.
struct Range {
    double min;
    double max;
};

constexpr Range kCoordinate{-100000, 100000};
constexpr Range kDuration{0, 24.0 * 3600 * 1000};  // a day of virtual time at most
constexpr Range kGesture{0, 600000};
constexpr Range kSettle{1, 3600 * 1000};
constexpr Range kScale{0.01, 100};
constexpr Range kScreen{1, 8192};
constexpr size_t kMaxNameLength = 100;
constexpr Range kRepeat{1, 1000};
constexpr Range kBytes{0, 1e9};
// The steps of a whole script once its repeated blocks are played out.
constexpr size_t kMaxSteps = 200000;

enum class Words { None, One, Rest, FileName, Path };

struct Form {
    ScriptStep::Kind kind;
    std::vector<Range> numbers;
    // A trailing number that may be left out, with its value then.
    bool lastOptional = false;
    double defaultValue = 0;
    Words words = Words::None;
};

const std::map<std::string, Form>& forms() {
    using K = ScriptStep::Kind;
    const Range c = kCoordinate;
    static const std::map<std::string, Form> table = {
        {"wait", {K::Wait, {kDuration}}},
        {"settle", {K::Settle, {kSettle}, true, static_cast<double>(kDefaultSettleMs)}},
        {"tap", {K::Tap, {c, c}}},
        {"press", {K::Press, {c, c}}},
        {"move", {K::Move, {c, c}}},
        {"release", {K::Release, {c, c}}},
        {"drag", {K::Drag, {c, c, c, c, kGesture}}},
        {"pinch", {K::Pinch, {c, c, kScale, kGesture}}},
        {"key", {K::Key, {}, false, 0, Words::One}},
        {"type", {K::Type, {}, false, 0, Words::Rest}},
        {"rotate", {K::Rotate, {}, false, 0, Words::One}},
        {"resize", {K::Resize, {kScreen, kScreen}}},
        {"fullscreen", {K::FullScreen, {}, false, 0, Words::One}},
        {"background", {K::Background, {}}},
        {"foreground", {K::Foreground, {}}},
        {"serve", {K::Serve, {}, false, 0, Words::Path}},
        {"stall", {K::Stall, {kBytes}, false, 0, Words::Path}},
        {"screenshot", {K::Screenshot, {}, false, 0, Words::FileName}},
        {"launch", {K::Launch, {}, false, 0, Words::Rest}},
        {"expect", {K::Expect, {}, false, 0, Words::Rest}},
        {"await", {K::Await, {}, false, 0, Words::Rest}},
        {"go", {K::Go, {}, false, 0, Words::Rest}},
        {"over", {K::Over, {}, false, 0, Words::Rest}},
        {"restart", {K::Restart, {}}},
        {"file", {K::File, {}, false, 0, Words::Rest}},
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

std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// A name that stays one file inside the output folder.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') {
        return false;
    }
    for (unsigned char ch : name) {
        if (!std::isalnum(ch) && ch != '.' && ch != '_' && ch != '-') {
            return false;
        }
    }
    return true;
}

// A series id and a series mode, as a choice screen stores them.
bool isLaunchChoice(const std::string& text) {
    static const std::set<std::string> modes = {"base",  "oral",   "piege",  "recyclage", "thema", "exam",
                                                "histo", "histoS", "histoO", "histoP",    "histoR"};
    std::istringstream words(text);
    std::string id, mode, extra;
    if (!(words >> id >> mode) || (words >> extra) || !modes.contains(mode) || id.empty() || id.size() > 5) {
        return false;
    }
    const bool trap = id[0] == 'p';
    const std::string digits = trap ? id.substr(1) : id;
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), ::isdigit)) {
        return false;
    }
    const int n = std::stoi(digits);
    return trap ? n <= 12 : n <= 10013;
}

// Screen ids separated by spaces: each of letters, digits and dots, as the screen map writes them.
bool isScreenPath(const std::string& text) {
    std::istringstream words(text);
    std::string id;
    int count = 0;
    while (words >> id) {
        if (++count > 8 || id.size() > 12 || !std::all_of(id.begin(), id.end(), [](unsigned char ch) {
                return std::isalnum(ch) || ch == '.';
            })) {
            return false;
        }
    }
    return count > 0;
}

// "present" or "absent", then a relative path of plain names: nothing outside the storage.
bool isFileCheck(const std::string& text) {
    std::istringstream words(text);
    std::string expect, path, extra;
    if (!(words >> expect >> path) || (words >> extra) || (expect != "present" && expect != "absent")) {
        return false;
    }
    std::istringstream parts(path);
    std::string part;
    int count = 0;
    while (std::getline(parts, part, '/')) {
        if (!isPlainFileName(part)) {
            return false;
        }
        ++count;
    }
    return count > 0 && path.back() != '/';
}

// A path inside the served folder: letters, digits, '.', '_', '-' and '/', no ".." part.
bool isServedPath(const std::string& path) {
    if (path.empty() || path.size() > 200 || path[0] == '/' || path.find("..") != std::string::npos) {
        return false;
    }
    return std::all_of(path.begin(), path.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '.' || ch == '_' || ch == '-' || ch == '/';
    });
}

// Reads one number word; the whole word must be a number.
bool readNumber(std::istringstream& words, double& value) {
    std::string word;
    if (!(words >> word)) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && end != word.c_str();
}

}  // namespace

platform::Result<std::vector<ScriptStep>> parseScript(const std::string& text) {
    std::vector<ScriptStep> steps;
    // The open repeat blocks, innermost last: where each block's steps start, its count, its
    // line and its check.
    struct Block {
        size_t start;
        size_t count;
        int line;
        // The check that ends the rounds early; empty for a plain repeat.
        std::string until;
    };
    std::vector<Block> blocks;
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
        auto bad = [&](const std::string& why) {
            return platform::Result<std::vector<ScriptStep>>::failure(
                "script", "line " + std::to_string(lineNo) + ": " + why + ": " + line);
        };
        if (verb == "repeat") {
            double count = 0;
            std::string extra;
            if (!readNumber(words, count) || count != std::floor(count) || count < kRepeat.min ||
                count > kRepeat.max) {
                return bad("repeat takes a whole count between 1 and 1000");
            }
            std::string until;
            if (words >> extra) {
                std::getline(words, until);
                until = trim(until);
                if (extra != "until" || until.empty()) {
                    return bad("repeat takes a count and an optional until CHECK");
                }
            }
            blocks.push_back({steps.size(), static_cast<size_t>(count), lineNo, until});
            continue;
        }
        if (verb == "end") {
            if (blocks.empty()) {
                return bad("end without a repeat");
            }
            if (!(words >> std::ws).eof()) {
                return bad("unexpected words at the end");
            }
            const Block block = blocks.back();
            blocks.pop_back();
            const std::vector<ScriptStep> body(steps.begin() + static_cast<std::ptrdiff_t>(block.start),
                                               steps.end());
            // A block with a check has one more step a round, and the check once more at the end.
            const size_t round = body.size() + (block.until.empty() ? 0 : 1);
            if (block.start + round * block.count + 1 > kMaxSteps) {
                return bad("the repeated steps would pass " + std::to_string(kMaxSteps) + " steps");
            }
            steps.resize(block.start);
            steps.reserve(block.start + round * block.count + 1);
            for (size_t n = 0; n < block.count; ++n) {
                if (!block.until.empty()) {
                    // Skips the rest of this round and the rounds after it.
                    const double skip = static_cast<double>(round * (block.count - n) - 1);
                    steps.push_back({ScriptStep::Kind::Until, {skip}, block.until, block.line});
                }
                steps.insert(steps.end(), body.begin(), body.end());
            }
            if (!block.until.empty()) {
                steps.push_back({ScriptStep::Kind::Expect, {}, block.until, block.line});
            }
            continue;
        }
        auto it = forms().find(verb);
        if (it == forms().end()) {
            return bad("unknown step");
        }
        const Form& form = it->second;
        ScriptStep step{form.kind, {}, {}, lineNo};
        const size_t count = form.numbers.size();
        for (size_t i = 0; i < count; ++i) {
            double v = 0;
            bool optional = form.lastOptional && i + 1 == count;
            if (optional && (words >> std::ws).eof()) {
                step.numbers.push_back(form.defaultValue);
                break;
            }
            if (!readNumber(words, v)) {
                return bad("expected " + std::to_string(count) + " numbers");
            }
            const Range& range = form.numbers[i];
            if (!std::isfinite(v) || v < range.min || v > range.max) {
                return bad("number " + std::to_string(i + 1) + " must lie between " + numberText(range.min) +
                           " and " + numberText(range.max));
            }
            step.numbers.push_back(v);
        }
        std::string rest;
        std::getline(words, rest);
        rest = trim(rest);
        if (form.words == Words::None) {
            if (!rest.empty()) {
                return bad("unexpected words at the end");
            }
        } else if (rest.empty()) {
            return bad("expected a word after the step");
        } else if (form.words == Words::One && rest.find_first_of(" \t") != std::string::npos) {
            return bad("expected one word after the step");
        } else if (form.words == Words::FileName && !isPlainFileName(rest)) {
            return bad("a screenshot name is a plain file name of letters, digits, '.', '_' and '-'");
        } else if (form.kind == ScriptStep::Kind::Launch && !isLaunchChoice(rest)) {
            return bad("launch takes a series id (1 to 10013, or p1 to p12) and a mode");
        } else if (form.kind == ScriptStep::Kind::Stall && !isServedPath(rest)) {
            return bad("stall takes a byte count and a path of letters, digits, '.', '_', '-' and '/'");
        } else if ((form.kind == ScriptStep::Kind::Go || form.kind == ScriptStep::Kind::Over) &&
                   !isScreenPath(rest)) {
            return bad("a screen path is up to 8 ids of letters, digits and dots, separated by spaces");
        } else if (form.kind == ScriptStep::Kind::File && !isFileCheck(rest)) {
            return bad("file takes present or absent and a relative path of plain names");
        }
        step.text = rest;
        steps.push_back(std::move(step));
    }
    if (!blocks.empty()) {
        return platform::Result<std::vector<ScriptStep>>::failure(
            "script", "line " + std::to_string(blocks.back().line) + ": repeat without an end");
    }
    return steps;
}

}  // namespace hosts
