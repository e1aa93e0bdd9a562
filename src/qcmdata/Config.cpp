#include "src/qcmdata/Config.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/TraceLog.h"

namespace qcmdata {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

platform::Result<Config> Config::parse(std::string_view pData) {
    platform::Result<platform::XmlDocument> parsed = platform::XmlDocument::parse(pData);
    if (!parsed) {
        platform::trace("error: engine configuration: " + parsed.error().describe());
        return parsed.error();
    }
    Config config(std::move(parsed.value()));
    platform::trace("testXMLConf: " + config._conf.toString());
    if (platform::Status valid = config.checkAnswerTime(); !valid) {
        platform::trace("error: engine configuration: " + valid.error().describe());
        return valid.error();
    }
    return config;
}

// The answer countdown runs for this many whole seconds; at zero or less it would never run
// out, so such a configuration is refused here rather than by each reader of the key. A
// configuration without the key is left to its readers.
platform::Status Config::checkAnswerTime() const {
    auto at = _setting.find(ANSWER_TIME_KEY);
    if (at == _setting.end() || decimalToInt(at->second.value) > 0) {
        return platform::Status::success();
    }
    return platform::Status::failure("bad-setting", std::string("the setting ") + ANSWER_TIME_KEY +
                                                        " must be a number of seconds above 0, not \"" +
                                                        at->second.value + "\"");
}

Config::Config(platform::XmlDocument conf) : _conf(std::move(conf)) {
    readSection("infoserie", "valeur", _infoSerie);
    readSection("setting", "valeur", _setting);
    readSection("echangemethodes", "serveur", _echangeMethodes);
    for (const platform::XmlElement& section : _conf.root().children("themesref")) {
        for (const platform::XmlElement& theme : section.children("theme")) {
            _themes.try_emplace(theme.attribute("themecode"), theme.attribute("nom"));
        }
    }
}

// Each key is meant to occur once; when content repeats one, the first entry in document order
// holds, so that a repeated key can never merge two values into one.
void Config::readSection(const std::string& sectionName, const char* valueAttribute, Section& into) {
    for (const platform::XmlElement& section : _conf.root().children(sectionName)) {
        for (const platform::XmlElement& data : section.children("data")) {
            const std::string key = data.attribute("cle");
            auto [at, added] =
                into.try_emplace(key, Entry{data.attribute(valueAttribute), data.attribute("type")});
            if (!added) {
                platform::trace("engine configuration: key \"" + key + "\" repeated in " + sectionName +
                                "; the first one holds");
            }
        }
    }
}

platform::Value Config::lookUp(const Section& section, std::string_view key) {
    auto at = section.find(key);
    if (at == section.end()) {
        return platform::Value("");
    }
    return typedValue(at->second.value, at->second.type);
}

platform::Value Config::getInfoSerie(std::string_view pRef) const {
    return lookUp(_infoSerie, pRef);
}

platform::Value Config::getSetting(std::string_view pRef) const {
    return lookUp(_setting, pRef);
}

platform::Value Config::getEchangeMethodes(std::string_view pRef) const {
    return lookUp(_echangeMethodes, pRef);
}

platform::Value Config::getUserInfo(std::string_view pRef) const {
    return lookUp(_infoSerie, pRef);
}

std::string Config::getThemesDescByRef(std::string_view pRef) const {
    auto at = _themes.find(pRef);
    return at == _themes.end() ? std::string() : at->second;
}

platform::Value Config::typedValue(std::string_view valueText, std::string_view typeText) {
    if (typeText == "Boolean") {
        return platform::Value(valueText != "0");
    }
    if (typeText == "int") {
        return platform::Value(decimalToInt(valueText));
    }
    return platform::Value(valueText);
}

std::optional<int> Config::decimalInt(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    // Only plain decimal literals: no hexadecimal, no "inf" or "nan" words.
    for (char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
        if (!allowed) {
            return std::nullopt;
        }
    }
    double number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number, std::chars_format::general);
    if (text.empty() || stop != end) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // Beyond a double: too small when the exponent is negative, else too large for any int.
        const std::size_t e = text.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-') {
            return 0;
        }
        return text.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    if (error != std::errc() || !std::isfinite(number)) {
        return std::nullopt;
    }
    const double truncated = std::trunc(number);
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(truncated);
}

}  // namespace qcmdata
