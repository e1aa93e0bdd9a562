#include "src/data/LessonCheck.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/data/CatalogueParts.h"

namespace data {

namespace {

using platform::XmlElement;

constexpr const char* kError = "bad-lessons";

struct Faults {
    std::string first;
    void add(const std::string& where, const std::string& rule) {
        if (first.empty()) {
            first = where + ": " + rule;
        }
    }
};

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// An id compared as a number when it is one, so that "4" and "04" are the same screen.
std::string idKey(const std::string& id) {
    if (auto number = CatalogueParts::wholeNumber(id)) {
        return "#" + std::to_string(*number);
    }
    return id;
}

void checkScreen(const XmlElement& rub, const std::string& where, const char* classRub, bool withBack,
                 Faults& faults) {
    for (const char* name : {"id", "maintitle", "classRub", "classTween"}) {
        if (rub.attribute(name).empty()) {
            faults.add(where, std::string("no ") + name);
        }
    }
    if (rub.attribute("classRub") != classRub) {
        faults.add(where, std::string("classRub is not ") + classRub);
    }
    if (withBack && !rub.hasAttribute("backtitle")) {
        faults.add(where, "no backtitle");
    }
    if (withBack && !rub.hasAttribute("footer")) {
        faults.add(where, "no footer");
    }
    if (!withBack && (rub.hasAttribute("backtitle") || rub.hasAttribute("footer"))) {
        faults.add(where, "a page has no backtitle or footer");
    }
}

void checkRoot(const XmlElement& root, const char* id, const char* classRub, const char* what,
               Faults& faults) {
    const std::string where = std::string(what) + " root";
    if (root.name() != "rub" || root.attribute("id") != id) {
        faults.add(where, std::string("the root is the rub \"") + id + "\"");
    }
    if (root.attribute("classRub") != classRub || root.attribute("maintitle").empty() ||
        root.attribute("classTween").empty()) {
        faults.add(where, std::string("needs maintitle, classTween and classRub \"") + classRub + "\"");
    }
    if (root.attribute("footer") != id) {
        faults.add(where, std::string("its footer is \"") + id + "\"");
    }
    if (root.hasAttribute("backtitle")) {
        faults.add(where, "has no backtitle");
    }
}

// The children of a root: all `rub`, ids unique.
std::map<std::string, XmlElement> screensOf(const XmlElement& root, const char* what, Faults& faults) {
    std::map<std::string, XmlElement> byId;
    std::set<std::string> keys;
    for (const XmlElement& child : root.children()) {
        if (child.name() != "rub") {
            faults.add(what, "unexpected element <" + child.name() + ">");
            continue;
        }
        const std::string id = child.attribute("id");
        if (!keys.insert(idKey(id)).second) {
            faults.add(std::string(what) + " " + id, "id used twice");
        }
        byId.emplace(id, child);
    }
    return byId;
}

bool isPageId(const std::string& id) {
    size_t digits = 0;
    while (digits < id.size() && id[digits] >= '0' && id[digits] <= '9') {
        ++digits;
    }
    if (digits == 0) {
        return false;
    }
    if (digits == id.size()) {
        return true;
    }
    return digits + 1 == id.size() && id.back() >= 'a' && id.back() <= 'z';
}

std::vector<std::string> splitGroup(const std::string& group) {
    std::vector<std::string> ids;
    size_t start = 0;
    while (true) {
        const size_t comma = group.find(',', start);
        ids.push_back(group.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return ids;
        }
        start = comma + 1;
    }
}

void checkMenus(const std::map<std::string, XmlElement>& menus,
                const std::map<std::string, XmlElement>& pages, Faults& faults) {
    if (!menus.count("0")) {
        faults.add("menus", "no summary menu \"0\"");
    }
    std::map<std::string, int> named;
    for (const auto& [id, menu] : menus) {
        const std::string where = "menu " + id;
        checkScreen(menu, where, "rubs.CoursMenu", true, faults);
        std::set<std::string> rowIds;
        const std::vector<XmlElement> rows = menu.children();
        if (rows.empty()) {
            faults.add(where, "has no rows");
        }
        for (const XmlElement& row : rows) {
            const std::string rowId = row.attribute("id");
            const std::string at = where + ", row " + rowId;
            if (row.name() != "item") {
                faults.add(where, "unexpected element <" + row.name() + ">");
                continue;
            }
            if (row.attribute("titre").empty() || rowId.empty()) {
                faults.add(at, "a row has a titre and an id");
            }
            if (!rowIds.insert(rowId).second) {
                faults.add(at, "row id used twice in the menu");
            }
            const std::string type = row.attribute("type");
            if (type == "menu") {
                if (rowId == "0" || !menus.count(rowId)) {
                    faults.add(at, "names no lesson menu");
                }
                ++named[rowId];
            } else if (type == "page") {
                std::set<std::string> seen;
                for (const std::string& page : splitGroup(rowId)) {
                    if (!pages.count(page)) {
                        faults.add(at, "the group names no page \"" + page + "\"");
                    } else if (!seen.insert(page).second) {
                        faults.add(at, "the group names page " + page + " twice");
                    }
                }
            } else {
                faults.add(at, "type is \"menu\" or \"page\"");
            }
        }
    }
    for (const auto& [id, menu] : menus) {
        if (id != "0" && named[id] != 1) {
            faults.add("menu " + id, "is named by " + std::to_string(named[id]) + " rows, not one");
        }
    }
}

// How a frame covers the page grid.
enum class Span { Cell, Row, Column, Page };

Span spanOf(const XmlElement& frame, const std::string& where, Faults& faults) {
    const bool hasCases = frame.hasAttribute("nbcase");
    const bool hasVertical = frame.hasAttribute("vertical");
    if (hasCases && hasVertical) {
        faults.add(where, "nbcase and vertical together");
    }
    if (hasCases) {
        const std::string cases = frame.attribute("nbcase");
        if (cases == "2") {
            return Span::Row;
        }
        if (cases == "4") {
            return Span::Page;
        }
        faults.add(where, "nbcase is \"2\" or \"4\"");
    }
    if (hasVertical) {
        if (frame.attribute("vertical") == "1") {
            return Span::Column;
        }
        faults.add(where, "vertical is \"1\"");
    }
    return Span::Cell;
}

bool isLayout(const std::vector<Span>& spans) {
    using enum Span;
    static const std::vector<std::vector<Span>> kLayouts = {
        {Row, Row}, {Column, Column}, {Page}, {Row, Cell, Cell}, {Cell, Cell, Row}, {Cell, Cell, Cell, Cell},
    };
    for (const auto& layout : kLayouts) {
        if (layout == spans) {
            return true;
        }
    }
    return false;
}

void checkMedia(const XmlElement& frame, const std::string& where, Faults& faults) {
    struct Rule {
        const char* attribute;
        std::vector<const char*> endings;
    };
    static const Rule kRules[] = {
        {"img", {"-mini.jpg", "-mini.png", ".svg"}},
        {"imgfull", {".jpg", ".png", ".svg"}},
        {"son", {".mp3"}},
        {"video", {""}},
    };
    for (const Rule& rule : kRules) {
        if (!frame.hasAttribute(rule.attribute)) {
            continue;
        }
        const std::string name = frame.attribute(rule.attribute);
        bool ending = false;
        for (const char* end : rule.endings) {
            ending = ending || (endsWith(name, end) && name.size() > std::string_view(end).size());
        }
        if (!LessonCheck::isMediaName(name) || !ending) {
            faults.add(where, std::string(rule.attribute) + " \"" + name +
                                  "\" is not a plain file name with a " + "known ending");
        }
    }
}

void checkFrame(const XmlElement& frame, const std::string& where, Faults& faults) {
    static const std::set<std::string> kAttributes = {"nbcase",  "vertical", "titre", "img",
                                                      "imgfull", "son",      "video"};
    for (const auto& [name, value] : frame.attributes()) {
        if (!kAttributes.count(name)) {
            faults.add(where, "unknown attribute " + name);
        }
    }
    const std::vector<XmlElement> children = frame.children();
    size_t texts = 0;
    for (const XmlElement& child : children) {
        if (child.name() != "texte") {
            faults.add(where, "unexpected element <" + child.name() + ">");
            continue;
        }
        ++texts;
    }
    if (texts > 1) {
        faults.add(where, "more than one texte");
    }
    const bool hasText = texts > 0 && !frame.child("texte").text().empty();
    if (texts > 0 && !hasText) {
        faults.add(where, "an empty texte");
    }
    const bool hasImg = frame.hasAttribute("img");
    const bool hasFull = frame.hasAttribute("imgfull");
    if (hasImg != hasFull) {
        faults.add(where, "img and imgfull come together");
    }
    const bool thumbnail = hasImg && hasFull;
    if (thumbnail && !frame.hasAttribute("titre")) {
        faults.add(where, "a thumbnail frame has a titre");
    }
    if (thumbnail == hasText) {
        faults.add(where, thumbnail ? "a thumbnail and a text" : "neither a thumbnail nor a text");
    }
    checkMedia(frame, where, faults);
}

void checkPages(const std::map<std::string, XmlElement>& pages, Faults& faults) {
    for (const auto& [id, page] : pages) {
        const std::string where = "page " + id;
        checkScreen(page, where, "rubs.CoursPage", false, faults);
        if (!isPageId(id)) {
            faults.add(where, "a page id is digits, with at most one letter after them");
        }
        std::vector<Span> spans;
        bool tappable = false;
        size_t index = 0;
        for (const XmlElement& frame : page.children()) {
            const std::string at = where + ", frame " + std::to_string(++index);
            if (frame.name() != "cadre") {
                faults.add(where, "unexpected element <" + frame.name() + ">");
                continue;
            }
            spans.push_back(spanOf(frame, at, faults));
            checkFrame(frame, at, faults);
            tappable = tappable || frame.hasAttribute("son") || frame.hasAttribute("imgfull") ||
                       frame.hasAttribute("video");
        }
        if (!isLayout(spans)) {
            faults.add(where, "its frames follow none of the six layouts");
        }
        if (!tappable) {
            faults.add(where, "no frame opens anything");
        }
    }
}

}  // namespace

bool LessonCheck::isMediaName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

platform::Status LessonCheck::check(const XmlElement& structure, const XmlElement& lecours) {
    Faults faults;
    checkRoot(structure, "4", "rubs.CoursManager", "menus", faults);
    checkRoot(lecours, "10", "rubs.CoursContenu", "pages", faults);
    const auto menus = screensOf(structure, "menu", faults);
    const auto pages = screensOf(lecours, "page", faults);
    checkPages(pages, faults);
    checkMenus(menus, pages, faults);
    if (!faults.first.empty()) {
        return platform::Status::failure(kError, faults.first);
    }
    return platform::Status::success();
}

}  // namespace data
