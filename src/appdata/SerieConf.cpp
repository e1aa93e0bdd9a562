#include "src/appdata/SerieConf.h"

#include <optional>
#include <string>

#include "platform/core/TraceLog.h"
#include "platform/data/NumberText.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/PackFolder.h"
#include "src/data/DataFixe.h"

namespace appdata {

namespace {

using platform::Value;

// What one mode writes: nothing where a field is empty (the template's value stays).
struct ModeSettings {
    const char* mode;
    const char* internaltype;  // null: the value of histoMode
    bool packPath;             // the series' own path, else the generated path
    bool recordedId;           // the series id is the history entry's
    bool preferences;          // corrFinUniq and outilTjrsCorrigerDefault from the preferences
    bool exam;                 // corrFinUniq and questionSuivanteAuto set to 1
    bool replay;               // historique set to 1
};

constexpr ModeSettings kModes[] = {
    {"base", "base", true, false, true, false, false},
    {"oral", "oral", true, false, true, false, false},
    {"piege", "piege", true, false, true, false, false},
    {"recyclage", "recyclage", true, false, true, false, false},
    {"thema", "thema", false, false, true, false, false},
    {"exam", "exam", false, false, false, true, false},
    {"histoS", "base", true, true, false, false, true},
    {"histoO", "oral", true, true, false, false, true},
    {"histoP", "piege", true, true, false, false, true},
    {"histoR", "recyclage", true, true, false, false, true},
    {"histo", nullptr, false, false, false, false, true},
};

const ModeSettings* settingsOf(const std::string& mode) {
    for (const ModeSettings& settings : kModes) {
        if (mode == settings.mode) {
            return &settings;
        }
    }
    return nullptr;
}

// Sets `valeur` of the first `data` entry of the section whose `cle` is the key; a key the
// template lacks is skipped.
void write(platform::XmlDocument& conf, const char* section, const char* key, const std::string& value) {
    for (const platform::XmlElement& each : conf.root().children(section)) {
        platform::XmlElement entry = each.childWithAttribute("data", "cle", key);
        if (entry) {
            entry.setAttribute("valeur", value);
            return;
        }
    }
    platform::trace("engine configuration: the template has no " + std::string(section) + "/" + key);
}

std::string assetsPath() {
    return AppData::relativePath + "Assets" + platform::NumberText::format(AppData::appVersionRef) + "/s/";
}

platform::Result<Value> recordedSeriesId() {
    std::shared_ptr<CurrentUserData> profile = AppData::currentUserData();
    if (!profile) {
        return platform::Error{"no-profile", "no active profile"};
    }
    const Value& history = profile->obStats.get("tabSerieHistoBase");
    const double at = AppData::idSerieSelected.asNumber(-1);
    if (!AppData::idSerieSelected.isNumber() || at < 0 || at >= static_cast<double>(history.size())) {
        return platform::Error{"no-history-entry",
                               "no history entry at " + AppData::idSerieSelected.debugString()};
    }
    return history.at(static_cast<std::size_t>(at)).get("s");
}

}  // namespace

platform::XmlDocument SerieConf::copyOf(const platform::XmlDocument& document) {
    const platform::XmlElement root = document.root();
    platform::XmlDocument copy = platform::XmlDocument::create(root.name());
    for (const auto& [name, value] : root.attributes()) {
        copy.root().setAttribute(name, value);
    }
    for (const platform::XmlElement& child : root.children()) {
        copy.root().appendCopy(child);
    }
    return copy;
}

platform::Result<platform::XmlDocument> SerieConf::getXmlSerieConf() {
    platform::XmlDocument conf = copyOf(data::DataFixe::serieBaseConf());
    const ModeSettings* settings = settingsOf(AppData::modeSerie);
    if (!settings) {
        return conf;
    }
    std::string path = assetsPath();
    if (settings->packPath) {
        platform::Result<Value> id = settings->recordedId ? recordedSeriesId() : AppData::idSerieSelected;
        if (!id) {
            platform::trace("error: engine configuration: " + id.error().describe());
            return id.error();
        }
        const std::optional<std::string> text = PackFolder::packIdText(*id);
        if (!text || !PackFolder::isKnownPackId(*text)) {
            platform::trace("error: engine configuration: no series has the id " + id->debugString());
            return platform::Error{"bad-pack-id", "no series has the id " + id->debugString()};
        }
        path += "s" + *text + "/";
    }
    write(conf, "infoserie", "internaltype",
          settings->internaltype ? settings->internaltype : AppData::histoMode);
    write(conf, "setting", "urlBaseDiapos", path);
    if (settings->preferences) {
        std::shared_ptr<CurrentUserData> profile = AppData::currentUserData();
        const Value none;
        const Value& pref = profile ? profile->obPref : none;
        const bool examMode = pref.get("testMode").isString() && pref.get("testMode").text() == "exam";
        const bool alwaysCorr = pref.get("alwaysCorr").isBoolean() && pref.get("alwaysCorr").asBool();
        write(conf, "setting", "corrFinUniq", examMode ? "1" : "0");
        write(conf, "setting", "outilTjrsCorrigerDefault", alwaysCorr ? "1" : "0");
    }
    if (settings->exam) {
        write(conf, "setting", "corrFinUniq", "1");
        write(conf, "setting", "questionSuivanteAuto", "1");
    }
    if (settings->replay) {
        write(conf, "setting", "historique", "1");
    }
    return conf;
}

}  // namespace appdata
