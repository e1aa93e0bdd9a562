#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/XmlDocument.h"
#include "platform/data/XmlElement.h"
#include "src/data/CatalogueParts.h"

namespace data {

// Data compiled into the application as XML: the engine configuration template with the theme
// display names, the help texts of both layouts, the road-sign categories, the six parts of the question
// catalogue, and the live catalogue `fullDiapoXML` that the catalogue rebuild fills from the packs present.
// Everything is class-wide and read on the event loop only.
class DataFixe {
  public:
    DataFixe() = delete;

    // The engine configuration template. Read-only: a run works on a copy.
    static const platform::XmlDocument& serieBaseConf();
    // The `nom` of the template's `themesref` theme whose `themecode` is the code exactly; the
    // empty text when there is none.
    static std::string themeName(std::string_view themecode);

    // The help document of a layout: `help` elements keyed by their `id`, each holding the HTML
    // text of that help key. The two layouts file different screens under some keys.
    static const platform::XmlDocument& helpData(bool tabletLayout);
    // The HTML text of the first help element whose id is the key; empty when there is none.
    static std::string helpText(std::string_view key, bool tabletLayout);

    // The road-sign categories in strip order: the root's `cat` children, each with the
    // attributes `id` (1 to 15, the number of its category file) and `urlP` (the class name of its
    // icon, see PanneauxAssets) and the child `titre`, the category's title.
    static const platform::XmlDocument& mainPanneauxXML();

    // The roots of the catalogue parts, whose `diapo` children are the questions of one group
    // of packs (see CatalogueParts).
    static platform::XmlElement diapoXMLfree() { return cataloguePart(0); }
    static platform::XmlElement diapoXML6_25() { return cataloguePart(1); }
    static platform::XmlElement diapoXML26_45() { return cataloguePart(2); }
    static platform::XmlElement diapoXMLspeOrales() { return cataloguePart(3); }
    static platform::XmlElement diapoXMLspeRecyclage() { return cataloguePart(4); }
    static platform::XmlElement diapoXMLspePieges() { return cataloguePart(5); }
    static platform::XmlElement cataloguePart(std::size_t part);
    // The questions of a part whose `refdb` is exactly the text, in the part's order.
    static const std::vector<platform::XmlElement>& partQuestions(std::size_t part, std::string_view refdb);
    // Puts other parts in place of the compiled-in ones, in the order of CatalogueParts::names().
    // Parts that are not well-formed or break the catalogue's rules are refused as a whole
    // ("xml-parse", "bad-catalogue", ...) and the parts in place stay.
    static platform::Status loadCatalogueParts(
        const std::array<std::string_view, CatalogueParts::kCount>& texts);

    // The live catalogue: the root `fulldiapos`, whose children are the questions of the packs
    // present. It is only changed through setFullDiapoXML, which keeps the look-ups below in step.
    static platform::XmlElement fullDiapoXML();
    static void setFullDiapoXML(platform::XmlDocument catalogue);
    // The live questions whose whole `themecode` is the code, in catalogue order.
    static const std::vector<platform::XmlElement>& questionsOfTheme(std::string_view themecode);
    // The first live question, in catalogue order, with this `diapoid`; invalid when none.
    static platform::XmlElement questionById(std::string_view diapoid);

    // The compiled-in parts and an empty live catalogue again; for tests.
    static void reset();
};

}  // namespace data
