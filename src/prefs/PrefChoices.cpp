#include "src/prefs/PrefChoices.h"

#include "platform/core/TraceLog.h"
#include "platform/data/Value.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"

namespace prefs {

using appdata::AppData;

void PrefChoices::load() {
    _touched = false;
    auto user = AppData::currentUserData();
    const platform::Value none;
    const platform::Value& pref = user ? user->obPref : none;
    const platform::Value& mode = pref.get("testMode");
    _testMode = mode.isString() && mode.text() == kExam ? kExam : kPedago;
    const platform::Value& tick = pref.get("alwaysCorr");
    _alwaysCorr = tick.isBoolean() && tick.asBool();
}

void PrefChoices::pickMode(const std::string& mode) {
    _testMode = mode == kExam ? kExam : kPedago;
    _touched = true;
}

void PrefChoices::toggleAlwaysCorr() {
    _alwaysCorr = !_alwaysCorr;
    _touched = true;
}

platform::Status PrefChoices::save() {
    if (!_touched) {
        return platform::Status::success();
    }
    auto user = AppData::currentUserData();
    if (!user) {
        platform::trace("error: preferences: no active profile to save them in");
        return platform::Status::failure("no-profile", "no active profile");
    }
    const platform::Value before = user->obPref;
    if (!user->obPref.isObject()) {
        user->obPref = platform::Value::object();
    }
    user->obPref.set("testMode", _testMode);
    user->obPref.set("alwaysCorr", _alwaysCorr);
    if (platform::Status saved = user->changePrefs(); !saved) {
        user->obPref = before;
        platform::trace("error: preferences not saved: " + saved.error().describe());
        return saved;
    }
    _touched = false;
    return platform::Status::success();
}

}  // namespace prefs
