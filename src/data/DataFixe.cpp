#include "src/data/DataFixe.h"

#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/core/TraceLog.h"
#include "src/data/CompiledXml.h"

namespace data {

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

using Questions = std::vector<platform::XmlElement>;

const Questions& noQuestions() {
    static const Questions none;
    return none;
}

platform::XmlDocument parseOrEmpty(std::string_view name, std::string_view rootName) {
    platform::Result<platform::XmlDocument> parsed = platform::XmlDocument::parse(CompiledXml::text(name));
    if (!parsed) {
        platform::trace("error: built-in " + std::string(name) + ": " + parsed.error().describe());
        return platform::XmlDocument::create(rootName);
    }
    return std::move(*parsed);
}

struct Template {
    platform::XmlDocument document = parseOrEmpty("serieBaseConf", "confserie");
    TextMap<std::string> themeNames;

    Template() {
        for (const platform::XmlElement& section : document.root().children("themesref")) {
            for (const platform::XmlElement& theme : section.children("theme")) {
                themeNames.emplace(theme.attribute("themecode"), theme.attribute("nom"));
            }
        }
    }
};

const Template& configurationTemplate() {
    static const Template conf;
    return conf;
}

struct Parts {
    std::vector<platform::XmlDocument> documents;
    std::array<TextMap<Questions>, CatalogueParts::kCount> byPack;

    platform::XmlElement root(std::size_t part) const {
        return part < documents.size() ? documents[part].root() : platform::XmlElement();
    }

    void index() {
        for (std::size_t part = 0; part < CatalogueParts::kCount; ++part) {
            byPack[part].clear();
            for (const platform::XmlElement& diapo : root(part).children("diapo")) {
                byPack[part][diapo.attribute("refdb")].push_back(diapo);
            }
        }
    }
};

// Parses and checks six parts; nothing when one of them fails.
platform::Result<Parts> readParts(const std::array<std::string_view, CatalogueParts::kCount>& texts) {
    Parts parts;
    std::array<platform::XmlElement, CatalogueParts::kCount> roots;
    for (std::size_t part = 0; part < CatalogueParts::kCount; ++part) {
        platform::Result<platform::XmlDocument> parsed = platform::XmlDocument::parse(texts[part]);
        if (!parsed) {
            return platform::Error{parsed.error().code, std::string(CatalogueParts::names()[part]) + ": " +
                                                            parsed.error().message};
        }
        parts.documents.push_back(std::move(*parsed));
        roots[part] = parts.documents.back().root();
    }
    if (platform::Status checked = CatalogueParts::check(roots); !checked) {
        return checked.error();
    }
    parts.index();
    return parts;
}

Parts compiledParts() {
    std::array<std::string_view, CatalogueParts::kCount> texts;
    for (std::size_t part = 0; part < CatalogueParts::kCount; ++part) {
        texts[part] = CompiledXml::text(CatalogueParts::names()[part]);
    }
    platform::Result<Parts> parts = readParts(texts);
    if (!parts) {
        // The build checks the same rules, so this only happens to a build that skipped them.
        platform::trace("error: built-in question catalogue refused: " + parts.error().describe());
        return Parts();
    }
    return std::move(*parts);
}

Parts& parts() {
    static Parts loaded = compiledParts();
    return loaded;
}

struct LiveCatalogue {
    platform::XmlDocument document = platform::XmlDocument::create("fulldiapos");
    TextMap<Questions> byTheme;
    TextMap<platform::XmlElement> byId;

    void index() {
        byTheme.clear();
        byId.clear();
        for (const platform::XmlElement& diapo : document.root().children("diapo")) {
            byTheme[diapo.attribute("themecode")].push_back(diapo);
            byId.emplace(diapo.attribute("diapoid"), diapo);
        }
    }
};

LiveCatalogue& live() {
    static LiveCatalogue catalogue;
    return catalogue;
}

}  // namespace

const platform::XmlDocument& DataFixe::serieBaseConf() {
    return configurationTemplate().document;
}

const platform::XmlDocument& DataFixe::mainPanneauxXML() {
    static const platform::XmlDocument categories = parseOrEmpty("mainPanneauxXML", "categories");
    return categories;
}

const platform::XmlDocument& DataFixe::helpData(bool tabletLayout) {
    static const platform::XmlDocument handset = parseOrEmpty("helpDataHandset", "helpData");
    static const platform::XmlDocument tablet = parseOrEmpty("helpDataTablet", "helpData");
    return tabletLayout ? tablet : handset;
}

std::string DataFixe::helpText(std::string_view key, bool tabletLayout) {
    return helpData(tabletLayout).root().childWithAttribute("help", "id", key).text();
}

std::string DataFixe::themeName(std::string_view themecode) {
    const auto& names = configurationTemplate().themeNames;
    const auto found = names.find(themecode);
    return found == names.end() ? std::string() : found->second;
}

platform::XmlElement DataFixe::cataloguePart(std::size_t part) {
    return parts().root(part);
}

const std::vector<platform::XmlElement>& DataFixe::partQuestions(std::size_t part, std::string_view refdb) {
    if (part >= CatalogueParts::kCount) {
        return noQuestions();
    }
    const auto& byPack = parts().byPack[part];
    const auto found = byPack.find(refdb);
    return found == byPack.end() ? noQuestions() : found->second;
}

platform::Status DataFixe::loadCatalogueParts(
    const std::array<std::string_view, CatalogueParts::kCount>& texts) {
    platform::Result<Parts> loaded = readParts(texts);
    if (!loaded) {
        platform::trace("error: question catalogue refused: " + loaded.error().describe());
        return loaded.error();
    }
    parts() = std::move(*loaded);
    return platform::Status::success();
}

platform::XmlElement DataFixe::fullDiapoXML() {
    return live().document.root();
}

void DataFixe::setFullDiapoXML(platform::XmlDocument catalogue) {
    live().document = std::move(catalogue);
    live().index();
}

const std::vector<platform::XmlElement>& DataFixe::questionsOfTheme(std::string_view themecode) {
    const auto& byTheme = live().byTheme;
    const auto found = byTheme.find(themecode);
    return found == byTheme.end() ? noQuestions() : found->second;
}

platform::XmlElement DataFixe::questionById(std::string_view diapoid) {
    const auto& byId = live().byId;
    const auto found = byId.find(diapoid);
    return found == byId.end() ? platform::XmlElement() : found->second;
}

void DataFixe::reset() {
    parts() = compiledParts();
    setFullDiapoXML(platform::XmlDocument::create("fulldiapos"));
}

}  // namespace data
