#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "src/appdata/AppData.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/display/ClassRegistry.h"
#include "src/tirvel/display/RubManager.h"
#include "src/tirvel/display/rubTransition/RubTransitionDefault.h"
#include "src/transition/Transitions.h"

namespace tirvel::testing {

using appManager::AppManager;
using appManager::AppManagerEvent;
using appManager::HistoryManager;
using appManager::RubManagerEvent;
using display::makeRubPath;
using display::RubNode;
using display::RubPath;
using display::RubPathPtr;
using display::RubTransitionEvent;

// What the test screens did, in order: "make 3/1", "show 3/1", "open 3/1", "close 3/1", "hide 3/1".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// The journal lines that start with a word ("show", "hide", ...).
inline std::vector<std::string> journalOf(const std::string& word) {
    std::vector<std::string> out;
    for (const auto& line : journal()) {
        if (line.rfind(word + " ", 0) == 0) {
            out.push_back(line.substr(word.size() + 1));
        }
    }
    return out;
}

class ProbeRub;
// Code a test runs from a screen's on-show, by the screen's label.
inline std::map<std::string, std::function<void(ProbeRub&)>>& showHooks() {
    static std::map<std::string, std::function<void(ProbeRub&)>> hooks;
    return hooks;
}

// A screen that writes its life to the journal and lets the tests see the container's fields.
// Its label is its path in the map ("3/1"), or the list's name for a tree root.
class ProbeRub : public display::RubManager {
  public:
    explicit ProbeRub(const RubNode& node) : RubManager(node), label(labelOf(node)) {
        journal().push_back("make " + label);
        addEventListener(platform::Event::ADDED_TO_STAGE, this, &ProbeRub::onShow);
        addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &ProbeRub::onHide);
    }

    using RubManager::hasChildren;
    using RubManager::obRubInterne;
    using RubManager::rubAct;
    using RubManager::rubLast;

    void open() override {
        journal().push_back("open " + label);
        RubManager::open();
    }
    void close() override {
        journal().push_back("close " + label);
        RubManager::close();
    }

    // Sends a move request on itself, as a screen does.
    void request(const char* type, RubPathPtr path = nullptr, bool noHisto = false) {
        RubManagerEvent event(type, std::move(path), noHisto);
        dispatchEvent(event);
    }

    ProbeRub* current() const { return static_cast<ProbeRub*>(rubAct.get()); }

    const std::string label;

  private:
    static std::string labelOf(const RubNode& node) {
        if (node.name() != "rub") {
            return node.name();
        }
        std::string out;
        for (platform::XmlElement n = node.node(); n && n.name() == "rub"; n = n.parent()) {
            out = out.empty() ? n.attribute("id") : n.attribute("id") + "/" + out;
        }
        return out;
    }

    void onShow(platform::Event&) {
        journal().push_back("show " + label);
        auto hook = showHooks().find(label);
        if (hook != showHooks().end()) {
            auto fn = hook->second;
            fn(*this);
        }
    }
    void onHide(platform::Event&) { journal().push_back("hide " + label); }
};

using ProbeRubPtr = std::shared_ptr<ProbeRub>;

inline void registerTestClasses() {
    auto& registry = display::ClassRegistry::instance();
    for (const char* name : {"rubs.UserManager",    "rubs.MainMenu",          "rubs.MainMenuTestType",
                             "rubs.SerieBase",      "rubs.SerieThema",        "rubs.Exam",
                             "rubs.CoursManager",   "rubs.CoursMenu",         "rubs.Panneaux",
                             "rubs.StatsContainer", "rubs.StatsHisto",        "rubs.StatsProgress",
                             "rubs.StatsThema",     "rubs.StatsComportement", "rubs.Prefs",
                             "rubs.PanneauxFull",   "rubs.CoursContenu",      "rubs.CoursPage",
                             "rubs.Help",           "BackgroundMain"}) {
        registry.registerRub<ProbeRub>(name);
    }
    registry.registerRub<ProbeRub>("tirvel.display.RubManager");
    transition::Transitions::registerClasses(registry);
}

inline RubNode parseMap(const std::string& text) {
    auto parsed = RubNode::parse(text);
    if (!parsed) {
        throw std::runtime_error(parsed.error().describe());
    }
    return parsed.value();
}

inline RubNode loadScreenMap() {
    std::ifstream in(std::string(ROADCODE_TEST_DATA) + "/screenmap.xml");
    std::stringstream text;
    text << in.rdbuf();
    return parseMap(text.str());
}

// The three trees of the test map under one navigation manager on a 320 x 480 stage, at 10 frames
// a second so that slides step in round numbers (a 0.4 s slide takes 4 frames).
struct Navigation {
    explicit Navigation(double fps = 10, RubNode map = {})
        : host(320, 480, fps), map(map.empty() ? loadScreenMap() : map) {
        appdata::AppData::appW = 320;
        appdata::AppData::appH = 480;
        AppManager::transiBack = false;
        journal().clear();
        showHooks().clear();
        registerTestClasses();
        main = std::make_shared<ProbeRub>(this->map.child("rubriques"));
        surrub = std::make_shared<ProbeRub>(this->map.child("surrub"));
        fond = std::make_shared<ProbeRub>(this->map.child("fond"));
        histo = std::make_shared<HistoryManager>();
        app = std::make_shared<AppManager>(main, fond, histo, surrub);
        host.stage().addChild(app);
        changed.watch(*app, AppManagerEvent::ON_RUB_CHANGED);
        journal().clear();
    }
    ~Navigation() { showHooks().clear(); }

    // The paths announced so far, as "3,1".
    std::vector<std::string> announced() const {
        std::vector<std::string> out;
        for (const auto& record : changed.records()) {
            auto* event = dynamic_cast<AppManagerEvent*>(record.copy.get());
            out.push_back(event && event->path() ? display::joinRubPath(*event->path()) : "?");
        }
        return out;
    }

    // The main tree's screen at a path, or null.
    ProbeRub* at(const RubPath& path) const {
        ProbeRub* rub = main.get();
        for (const auto& id : path) {
            auto it = rub->obRubInterne.find("rub" + id.text());
            if (it == rub->obRubInterne.end() || !it->second) {
                return nullptr;
            }
            rub = static_cast<ProbeRub*>(it->second.get());
        }
        return rub;
    }

    platform::testing::Headless host;
    RubNode map;
    ProbeRubPtr main, surrub, fond;
    std::shared_ptr<HistoryManager> histo;
    std::shared_ptr<AppManager> app;
    platform::testing::EventRecorder changed;
};

}  // namespace tirvel::testing
