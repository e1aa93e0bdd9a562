#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/data/Value.h"
#include "platform/data/XmlDocument.h"

namespace qcmdata {

// Read-only accessor of a run's engine configuration: keyed settings in the sections
// "infoserie", "setting" and "echangemethodes", and the theme display names of "themesref".
//
// A value is typed by its entry's `type`: "Boolean" gives false for the text "0" only and true
// for any other text; "int" gives the text read as a decimal number, truncated toward zero (0
// when it is not a number); anything else gives the text. A key that is missing gives the empty
// text, which a flag test reads as false and a number read as 0.
class Config {
  public:
    // The answer time of a question, in whole seconds.
    static constexpr const char* ANSWER_TIME_KEY = "tempsReponseGlobal";

    // Parses the configuration text and writes the whole document to the trace log. Text that
    // is not well-formed XML gives the parser's error; an answer time (ANSWER_TIME_KEY) that
    // reads as zero or less gives an error "bad-setting" that names the key.
    static platform::Result<Config> parse(std::string_view pData);

    platform::Value getInfoSerie(std::string_view pRef) const;
    platform::Value getSetting(std::string_view pRef) const;
    // The value is the entry's `serveur` attribute: the name of a remote method.
    platform::Value getEchangeMethodes(std::string_view pRef) const;
    // The same look-up as getInfoSerie.
    platform::Value getUserInfo(std::string_view pRef) const;
    // The display name of a theme code, or the empty text.
    std::string getThemesDescByRef(std::string_view pRef) const;

    // The parsed document, as it was read.
    const platform::XmlDocument& conf() const { return _conf; }

    // The typing rule of one entry, from its value text and its type text.
    static platform::Value typedValue(std::string_view valueText, std::string_view typeText);
    // A text read as a decimal number and truncated toward zero into 32 bits (clamped at the
    // ends of the range); 0 when the text is not a decimal number.
    static int decimalToInt(std::string_view text) { return decimalInt(text).value_or(0); }
    // The same, with nothing when the text is not a decimal number.
    static std::optional<int> decimalInt(std::string_view text);

  private:
    struct Entry {
        std::string value;
        std::string type;
    };
    using Section = std::map<std::string, Entry, std::less<>>;

    explicit Config(platform::XmlDocument conf);
    platform::Status checkAnswerTime() const;
    void readSection(const std::string& sectionName, const char* valueAttribute, Section& into);
    static platform::Value lookUp(const Section& section, std::string_view key);

    platform::XmlDocument _conf;
    Section _infoSerie;
    Section _setting;
    Section _echangeMethodes;
    std::map<std::string, std::string, std::less<>> _themes;
};

}  // namespace qcmdata
