#include "hosts/common/AppChecks.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "hosts/common/AppStart.h"
#include "platform/data/NumberText.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/PackFolder.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/MainQcmEngine.h"
#include "src/qcm/launcher/QcmLauncher.h"
#include "src/shell/MainApp.h"
#include "src/tirvel/display/RubManager.h"

namespace hosts {
namespace {

using platform::Status;
using platform::Value;

Status failed(const std::string& why) {
    return Status::failure("expect", why);
}

// "rubs::SerieThema" as "rubs.SerieThema", the screen map's spelling of class names.
std::string className(const tirvel::display::IRub& screen) {
    int status = 0;
    char* raw = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : typeid(screen).name();
    std::free(raw);
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) {
        name.replace(at, 2, ".");
    }
    return name;
}

// The number of questions an answer record holds: the members "1" to "n", each an object.
int questionCount(const Value& record) {
    int n = 0;
    while (record.get(std::to_string(n + 1)).isObject()) {
        ++n;
    }
    return n;
}

// The done list a series id belongs to, by the ranges of the four kinds; empty for another id.
std::string doneListOf(const std::string& id) {
    const bool trap = !id.empty() && id[0] == 'p';
    const std::string digits = trap ? id.substr(1) : id;
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return {};
    }
    const int n = std::stoi(digits);
    if (trap) {
        return n >= 1 && n <= 12 ? "tabSeriePiegePerformed" : "";
    }
    if (n >= 1 && n <= 45) {
        return "tabSeriePerformed";
    }
    if (n >= 10001 && n <= 10010) {
        return "tabSerieOralPerformed";
    }
    return n >= 10011 && n <= 10013 ? "tabSerieRecyclagePerformed" : "";
}

// A record value as a script writes it: a text as it is, a Boolean as true or false, a number
// in its shortest decimal form.
std::string valueText(const Value& value) {
    if (value.isBoolean()) {
        return value.asBool() ? "true" : "false";
    }
    if (value.isNumber()) {
        return platform::NumberText::format(value.asNumber());
    }
    return value.isString() ? value.asString() : "(not a text)";
}

// One of the active profile's record files, read from the disk.
platform::Result<Value> profileRecord(const char* file) {
    std::shared_ptr<appdata::CurrentUserData> profile = appdata::AppData::currentUserData();
    if (!profile) {
        return platform::Result<Value>::failure("expect", "no profile is loaded");
    }
    platform::Result<Value> record =
        appdata::AppData::readObjectOnAppStorage(appdata::CurrentUserData::recordPath(profile->idUser, file));
    if (!record) {
        return platform::Result<Value>::failure(
            "expect",
            std::string("the profile's ") + file + " file cannot be read: " + record.error().describe());
    }
    return record;
}

bool readCount(std::istringstream& words, int& count) {
    std::string word;
    if (!(words >> word) || word.empty() || word.size() > 6 ||
        word.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    count = std::stoi(word);
    return true;
}

}  // namespace

AppChecks::AppChecks(platform::Platform& platform) : _platform(platform) {}

Status AppChecks::check(const std::string& text) const {
    std::istringstream words(text);
    std::string what, arg, extra;
    words >> what;
    if (what == "screen" || what == "run") {
        if (!(words >> arg) || (words >> extra)) {
            return failed(what + " takes one word");
        }
        return what == "screen" ? checkScreen(arg) : checkRun(arg);
    }
    if (what == "results") {
        if (words >> extra) {
            return failed("results takes no word");
        }
        return checkResults();
    }
    int count = 0;
    if (what == "packs") {
        if (!readCount(words, count) || (words >> extra)) {
            return failed("packs takes a count");
        }
        return checkPacks(count);
    }
    if (what == "history") {
        if (!readCount(words, count)) {
            return failed("history takes a count and an optional test type");
        }
        words >> arg;
        if (words >> extra) {
            return failed("history takes a count and an optional test type");
        }
        return checkHistory(count, arg);
    }
    if (what == "done" || what == "pref") {
        if (!(words >> arg >> extra)) {
            return failed(what + " takes two words");
        }
        std::string more;
        if (words >> more) {
            return failed(what + " takes two words");
        }
        return what == "done" ? checkDone(arg, extra) : checkPref(arg, extra);
    }
    if (what == "partial") {
        if (!(words >> arg) || (words >> extra)) {
            return failed("partial takes a pack id");
        }
        return checkPartial(arg);
    }
    return failed("unknown check " + what +
                  "; checks: screen, run, results, packs, history, done, pref, partial");
}

Status AppChecks::checkScreen(const std::string& wanted) const {
    std::shared_ptr<shell::MainApp> app = runningApp(_platform);
    if (!app || !app->mainRubManager()) {
        return failed("the application shows no screen");
    }
    if (app->runOnDisplay()) {
        return wanted == "run" ? Status::success() : failed("a quiz run is on the display, not " + wanted);
    }
    std::shared_ptr<tirvel::display::IRub> screen = app->mainRubManager()->getCurrentInternalRub();
    while (screen && screen->getCurrentInternalRub()) {
        screen = screen->getCurrentInternalRub();
    }
    const std::string shown = screen ? className(*screen) : "no screen";
    return shown == wanted ? Status::success() : failed("the screen shown is " + shown + ", not " + wanted);
}

Status AppChecks::checkRun(const std::string& mode) const {
    std::shared_ptr<shell::MainApp> app = runningApp(_platform);
    if (!app || !app->runOnDisplay()) {
        return failed("no quiz run is on the display");
    }
    const std::string& current = appdata::AppData::modeSerie;
    return current == mode ? Status::success()
                           : failed("the run on the display is a " + current + " run, not " + mode);
}

Status AppChecks::checkResults() const {
    std::shared_ptr<shell::MainApp> app = runningApp(_platform);
    if (!app || !app->runOnDisplay()) {
        return failed("no quiz run is on the display");
    }
    // The application's launcher shows the engine's own launcher as its display.
    auto launcher = app->qcmLauncher()
                        ? std::dynamic_pointer_cast<qcm::QcmLauncher>(app->qcmLauncher()->display())
                        : nullptr;
    const std::shared_ptr<qcm::MainQcmEngine> engine =
        launcher && launcher->appQcm ? launcher->appQcm->engine : nullptr;
    if (!engine) {
        return failed("the run on the display has no question loop");
    }
    return engine->etatAct == qcm::MainQcmEngine::ECRAN_RESULT
               ? Status::success()
               : failed("the run shows its step \"" + engine->etatAct + "\", not its results");
}

Status AppChecks::checkPacks(int count) {
    platform::Result<std::vector<Value>> missing = appdata::PackFolder::getTestsListToDL();
    if (!missing) {
        return failed("the pack folder cannot be listed: " + missing.error().describe());
    }
    // Every known pack id but the lessons' is a series pack.
    const int known = static_cast<int>(appdata::PackFolder::knownPackIds().size()) - 1;
    const int present = known - static_cast<int>(missing->size());
    return present == count ? Status::success()
                            : failed(std::to_string(present) + " series packs are in the pack folder, not " +
                                     std::to_string(count));
}

Status AppChecks::checkHistory(int count, const std::string& type) {
    std::shared_ptr<appdata::CurrentUserData> profile = appdata::AppData::currentUserData();
    if (!profile) {
        return failed("no profile is loaded");
    }
    const int id = profile->idUser;
    platform::Result<Value> stats =
        appdata::AppData::readObjectOnAppStorage(appdata::CurrentUserData::recordPath(id, "stats"));
    if (!stats) {
        return failed("the statistics file cannot be read: " + stats.error().describe());
    }
    int found = 0;
    for (const Value& entry : stats->get("tabSerieHistoBase").elements()) {
        if (!type.empty() && entry.get("typeserie").asString() != type) {
            continue;
        }
        ++found;
        const std::string date = platform::NumberText::format(entry.get("dateRea").asNumber());
        platform::Result<Value> record = appdata::AppData::readObjectOnAppStorage(
            appdata::CurrentUserData::recordPath(id, "histoqcm/" + date));
        if (!record) {
            return failed("the answer record of the test of " + date +
                          " cannot be read: " + record.error().describe());
        }
        const int questions = questionCount(*record);
        const int faults = entry.get("fautes").asInt(-1);
        if (questions == 0 || faults < 0 || faults > questions) {
            return failed("the test of " + date + " holds " + std::to_string(questions) + " questions and " +
                          std::to_string(faults) + " faults");
        }
    }
    const std::string kind = type.empty() ? "" : " " + type;
    return found == count ? Status::success()
                          : failed("the history holds " + std::to_string(found) + kind + " tests, not " +
                                   std::to_string(count));
}

Status AppChecks::checkDone(const std::string& id, const std::string& mark) {
    const std::string list = doneListOf(id);
    if (list.empty() || (mark != "passed" && mark != "failed")) {
        return failed("done takes a series id and passed or failed");
    }
    platform::Result<Value> perso = profileRecord("perso");
    if (!perso) {
        return perso.error();
    }
    // The lists hold numbers for numbered series and texts for trap series.
    const Value wanted = id[0] == 'p' ? Value(id) : Value(static_cast<double>(std::stoi(id)));
    for (const Value& entry : perso->get(list).elements()) {
        if (entry.get("id").strictEquals(wanted)) {
            const bool passed = entry.get("reussi").isBoolean() && entry.get("reussi").asBool();
            return passed == (mark == "passed") ? Status::success()
                                                : failed("the series " + id + " is marked " +
                                                         (passed ? "passed" : "failed") + " in " + list);
        }
    }
    return failed("the series " + id + " is not in " + list);
}

Status AppChecks::checkPref(const std::string& key, const std::string& value) {
    platform::Result<Value> pref = profileRecord("pref");
    if (!pref) {
        return pref.error();
    }
    const std::string found = valueText(pref->get(key));
    return found == value ? Status::success()
                          : failed("the preference " + key + " is " + found + ", not " + value);
}

Status AppChecks::checkPartial(const std::string& id) {
    if (!appdata::PackFolder::isKnownPackId(id)) {
        return failed("partial takes a pack id");
    }
    platform::Result<std::string> path = appdata::PackFolder::entryPath("s" + id + ".tmp");
    if (!path) {
        return failed("the pack folder is not ready: " + path.error().describe());
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    if (ec || size == 0) {
        return failed("no partial download of the pack " + id + " lies in the pack folder");
    }
    return Status::success();
}

Status AppChecks::checkResumed(const std::vector<std::string>& requestLog, const std::string& file) {
    const std::string path = R"("path": "/)" + file + R"(")";
    const std::string range = R"(["Range", "bytes=)";
    int asked = 0;
    for (const std::string& line : requestLog) {
        if (line.find(path) == std::string::npos) {
            continue;
        }
        ++asked;
        const size_t at = line.find(range);
        if (at == std::string::npos) {
            continue;
        }
        const size_t first = at + range.size();
        const size_t digits = line.find_first_not_of("0123456789", first);
        if (digits != first && digits != std::string::npos && line[digits] == '-' &&
            line.find_first_not_of('0', first) < digits) {
            return Status::success();
        }
    }
    return failed("the content server was asked for " + file + " " + std::to_string(asked) +
                  " times, never from past its first byte");
}

}  // namespace hosts
