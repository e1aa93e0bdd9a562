#include "src/shell/ScreenMap.h"

#include <memory>

#include "platform/data/XmlDocument.h"
#include "src/data/DataCours.h"

namespace shell {
namespace {

using tirvel::display::RubNode;

// One `rub` element; an empty backtitle or footer argument leaves the attribute out.
struct Rub {
    const char* id;
    const char* maintitle;
    const char* backtitle;
    const char* footer;
    const char* classRub;
    const char* classTween;
};

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string open(const Rub& rub) {
    std::string text = "<rub id=\"" + escaped(rub.id) + "\" maintitle=\"" + escaped(rub.maintitle) + "\"";
    if (rub.backtitle) {
        text += " backtitle=\"" + escaped(rub.backtitle) + "\"";
    }
    if (rub.footer) {
        text += " footer=\"" + escaped(rub.footer) + "\"";
    }
    return text + " classRub=\"" + escaped(rub.classRub) + "\" classTween=\"" + escaped(rub.classTween) +
           "\"";
}

std::string leaf(const Rub& rub) {
    return open(rub) + "/>";
}

std::string parent(const Rub& rub, const std::vector<Rub>& children) {
    std::string text = open(rub) + ">";
    for (const Rub& child : children) {
        text += leaf(child);
    }
    return text + "</rub>";
}

// The six kinds of test under the test section: children 1 to 6 of a plain container on a
// handset, children 0 to 5 of the test hub on a tablet; the footer keys are the same.
std::vector<Rub> testScreens(bool tablet) {
    const char* base = ScreenMap::kTransiAppBase;
    std::vector<Rub> screens = {
        {"1", "Séries", nullptr, "3.1", "rubs.SerieBase", base},
        {"2", "Thémathiques", nullptr, "3.2", "rubs.SerieThema", base},
        {"3", "Examen blanc", nullptr, "3.3", "rubs.Exam", base},
        {"4", "Questions orales", nullptr, "3.4", "rubs.SerieOral", base},
        {"5", "Pièges", nullptr, "3.5", "rubs.SeriePiege", base},
        {"6", "Recyclage", nullptr, "3.6", "rubs.SerieRecyclage", base},
    };
    if (tablet) {
        static const char* const kTabletIds[] = {"0", "1", "2", "3", "4", "5"};
        for (size_t i = 0; i < screens.size(); ++i) {
            screens[i].id = kTabletIds[i];
        }
    }
    return screens;
}

std::string testSection(bool tablet) {
    const char* base = ScreenMap::kTransiAppBase;
    if (tablet) {
        return parent({"3", "Les Tests", nullptr, "3.0", "rubs.MainMenuTestType", base}, testScreens(true));
    }
    std::vector<Rub> children = {{"0", "Les Tests", nullptr, "3.0", "rubs.MainMenuTestType", base}};
    for (const Rub& screen : testScreens(false)) {
        children.push_back(screen);
    }
    return parent({"3", "MainMenuTestType", "Retour", "3", "tirvel.display.RubManager", base}, children);
}

std::string statistics() {
    const char* null = ScreenMap::kRubTransitionNull;
    return parent({"6", "Statistiques", nullptr, "6", "rubs.StatsContainer", ScreenMap::kTransiAppBase},
                  {{"1", "Statistiques", nullptr, "6.1", "rubs.StatsHisto", null},
                   {"2", "Statistiques", nullptr, "6.2", "rubs.StatsProgress", null},
                   {"3", "Statistiques", nullptr, "6.3", "rubs.StatsThema", null},
                   {"4", "Statistiques", nullptr, "6.4", "rubs.StatsComportement", null}});
}

platform::Result<platform::XmlDocument> parseTree(const std::string& text, const char* what) {
    auto parsed = platform::XmlDocument::parse(text);
    if (!parsed) {
        return platform::Result<platform::XmlDocument>::failure(
            "corrupt", std::string(what) + ": " + parsed.error().describe());
    }
    return parsed;
}

// Puts the tree's root in place of the list's child with that id.
platform::Status graft(platform::XmlElement list, const char* id, const platform::XmlDocument& tree,
                       const char* what) {
    for (const platform::XmlElement& rub : list.children("rub")) {
        if (rub.attribute("id") == id) {
            if (!list.replaceChild(rub, tree.root())) {
                return platform::Status::failure("corrupt", std::string(what) + " could not be grafted");
            }
            return platform::Status::success();
        }
    }
    return platform::Status::failure("corrupt", std::string("the screen map has no screen ") + id);
}

}  // namespace

std::string ScreenMap::declaredText(bool tabletLayout) {
    const char* base = kTransiAppBase;
    const char* null = kRubTransitionNull;
    std::string text = "<structure><conf/><rubriques classTween=\"" + std::string(null) + "\">";
    text += leaf({"1", "Morvani", "Comptes", "1", "rubs.UserManager", kRubTransitionSpecialIni});
    text += leaf({"2", "Morvani", "Retour", "2", "rubs.MainMenu", base});
    text += testSection(tabletLayout);
    // Placeholders of the lesson trees, replaced by the graft.
    text += leaf({"4", "", nullptr, "4", "rubs.CoursManager", base});
    text += leaf({"5", "Les panneaux", "Retour", "5", "rubs.Panneaux", kRubTransitionPanneaux});
    text += statistics();
    text += leaf({"7", "Mon compte", nullptr, "7", "rubs.DossierP", base});
    text += leaf({"8", "Préférences", nullptr, "8", "rubs.Prefs", base});
    text += leaf({"9", "Définition", nullptr, "9", "rubs.PanneauxFull", kRubTransitionPanneaux});
    text += leaf({"10", "", nullptr, "10", "rubs.CoursContenu", base});
    text += leaf({"11", "Vidéo", nullptr, "10", "rubs.CoursVideoPlayer", base});
    text += leaf({"12", "son", nullptr, "10", "rubs.CoursSoundPlayer", base});
    text += "</rubriques><surrub classTween=\"" + std::string(kRubTransitionSurRubBase) + "\">";
    text += leaf({"1", "Préférences", nullptr, nullptr, "rubs.Prefs", null});
    text += leaf({"2", "FullImg", nullptr, nullptr, "rubs.CoursImgPlayer", null});
    text += leaf({"3", "Son", nullptr, nullptr, "rubs.CoursSoundPlayer", null});
    text += leaf({"4", "Aide", nullptr, nullptr, "rubs.Help", null});
    text += "</surrub><fond classTween=\"" + std::string(null) + "\">";
    text += leaf({"1", "", nullptr, nullptr, "tirvel.display.RubManager", null});
    text += leaf({"2", "", nullptr, nullptr, "BackgroundMain", null});
    return text + "</fond></structure>";
}

platform::Result<ScreenMap> ScreenMap::declare(bool tabletLayout) {
    using R = platform::Result<ScreenMap>;
    auto declared = parseTree(declaredText(tabletLayout), "screen map");
    if (!declared) {
        return declared.error();
    }
    auto menus = parseTree(data::DataCours::structure(), "lesson menus");
    if (!menus) {
        return menus.error();
    }
    auto pages = parseTree(data::DataCours::lecours(), "lesson pages");
    if (!pages) {
        return pages.error();
    }
    platform::XmlElement rubriques = declared->root().child("rubriques");
    if (auto done = graft(rubriques, "4", *menus, "the lesson menus"); !done) {
        return done.error();
    }
    if (auto done = graft(rubriques, "10", *pages, "the lesson pages"); !done) {
        return done.error();
    }
    auto document = std::make_shared<const platform::XmlDocument>(std::move(declared).value());
    platform::XmlElement root = document->root();
    return R(ScreenMap(RubNode(std::move(document), root)));
}

RubNode ScreenMap::returnRubData(const tirvel::display::RubPath& path) const {
    RubNode node = rubriques();
    if (path.empty()) {
        return RubNode();
    }
    for (const tirvel::display::RubId& id : path) {
        std::vector<RubNode> found = node.rubsWithId(id.text());
        if (found.empty()) {
            return RubNode();
        }
        node = found.front();
    }
    return node;
}

}  // namespace shell
