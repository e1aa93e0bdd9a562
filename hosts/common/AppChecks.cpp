#include "hosts/common/AppChecks.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "hosts/common/AppStart.h"
#include "platform/data/NumberText.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/PackFolder.h"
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
    return failed("unknown check " + what + "; checks: screen, run, packs, history");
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

}  // namespace hosts
