#include "src/tirvel/display/RubManager.h"

#include <algorithm>

#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"
#include "src/tirvel/display/ClassRegistry.h"

namespace tirvel::display {
namespace {

std::string describeNode(const RubNode& node) {
    if (node.name() == "rub") {
        return "screen \"" + node.attribute("id") + "\"";
    }
    return "list \"" + node.name() + "\"";
}

}  // namespace

RubManager::RubManager(const RubNode& pData) : xmlRubData(pData) {
    std::string tween = xmlRubData.attribute("classTween");
    if (tween.empty()) {
        tween = DEFAULT_TRANSITION;
    }
    auto made = ClassRegistry::instance().createTransition(tween, *this);
    if (!made) {
        _constructionError = made.error();
        platform::trace("error: " + describeNode(xmlRubData) + " has no transition: " + made.error().message);
        return;
    }
    rubTransition = std::move(made.value());
    for (const char* type : {RubTransitionEvent::ON_GONEXTRQT, RubTransitionEvent::ON_CLOSEFINISHED,
                             RubTransitionEvent::ON_OPENFINISHED}) {
        rubTransition->addEventListener(type, this, &RubManager::onTransitionEvent);
    }
}

RubManager::~RubManager() = default;

platform::Result<RubManagerPtr> RubManager::create(const RubNode& pData) {
    auto rub = std::make_shared<RubManager>(pData);
    if (rub->constructionError()) {
        return *rub->constructionError();
    }
    return rub;
}

void RubManager::open() {
    auto keep = pin();
    if (rubTransition) {
        rubTransition->doOpen();
    }
}

void RubManager::close() {
    auto keep = pin();
    if (rubTransition) {
        rubTransition->doClose();
    }
    setDataToNull();
}

void RubManager::setDataToNull(bool pRefRubActNull, bool pObRubInterne) {
    std::vector<RubManagerPtr> dropped;
    auto drop = [&dropped](RubManagerPtr& rub) {
        if (rub) {
            dropped.push_back(std::move(rub));
        }
        rub = nullptr;
    };
    if (pRefRubActNull) {
        drop(rubLast);
        drop(rubAct);
    }
    if (pObRubInterne) {
        // On-hide code runs during the removals and may use the cache; work on the old one.
        std::map<std::string, RubManagerPtr> cache;
        cache.swap(obRubInterne);
        for (auto& [key, rub] : cache) {
            if (isDisplayChild(rub)) {
                removeChild(rub.get());
            }
            drop(rub);
        }
    }
    // Most of these are still held elsewhere (the cache, the display); only the last owners need
    // to wait.
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    std::erase_if(dropped, [](const RubManagerPtr& rub) { return rub.use_count() > 1; });
    releaseLater(std::move(dropped));
}

void RubManager::releaseLater(std::vector<RubManagerPtr> screens) {
    if (screens.empty()) {
        return;
    }
    if (platform::hasMainLoop()) {
        platform::mainLoop().callLater(0, [held = std::move(screens)]() mutable { held.clear(); });
        return;
    }
    // Without a loop there is no later turn: the screens wait for the next drop.
    _heldWithoutLoop = std::move(screens);
}

platform::Result<bool> RubManager::goRub(RubPath& pData) {
    auto keep = pin();
    if (pData.empty()) {
        platform::trace("rub: empty path given to " + describeNode(xmlRubData));
        return false;
    }
    std::string id = pData.front().text();
    pData.erase(pData.begin());
    std::vector<RubNode> found = xmlRubData.rubsWithId(id);
    if (found.empty()) {
        platform::trace("rub: no screen \"" + id + "\" in " + describeNode(xmlRubData));
        return false;
    }
    if (found.size() > 1) {
        platform::trace("warning: " + std::to_string(found.size()) + " screens with the id \"" + id +
                        "\" in " + describeNode(xmlRubData) + "; the first one is used");
    }
    const RubNode& node = found.front();
    platform::Status shown = showRub(node.attribute("classRub"), id, node);
    if (!shown) {
        return shown.error();
    }
    if (pData.empty()) {
        return true;
    }
    RubManagerPtr act = rubAct;
    if (!act) {
        return false;
    }
    return act->goRub(pData);
}

RubManagerPtr RubManager::cachedRub(const std::string& id) const {
    auto it = obRubInterne.find("rub" + id);
    return it == obRubInterne.end() ? nullptr : it->second;
}

platform::Status RubManager::showRub(const std::string& className, const std::string& id,
                                     const RubNode& node) {
    RubManagerPtr child = cachedRub(id);
    if (!child) {
        bool hadChildren = hasChildren;
        hasChildren = true;
        auto made = ClassRegistry::instance().createRub(className, node);
        if (!made) {
            // Nothing of the attempt stays: the container is exactly as it was.
            hasChildren = hadChildren;
            platform::trace("error: " + describeNode(node) + " of " + describeNode(xmlRubData) +
                            " not created: " + made.error().message);
            return made.error();
        }
        child = made.value();
        if (!child->hasEventListener(RubTransitionEvent::ON_CLOSEFINISHED)) {
            child->addEventListener(RubTransitionEvent::ON_CLOSEFINISHED, this,
                                    &RubManager::onRubCloseFinished);
        }
        if (!child->hasEventListener(RubTransitionEvent::ON_GONEXTRQT)) {
            child->addEventListener(RubTransitionEvent::ON_GONEXTRQT, this, &RubManager::onRubGoNext);
        }
        obRubInterne["rub" + id] = child;
    }
    if (child == rubAct) {
        return {};
    }
    if (child == rubLast && isDisplayChild(child)) {
        // Still sliding out: bring it back, and close the one shown now.
        rubLast = rubAct;
        rubAct = child;
        child->open();
        if (RubManagerPtr last = rubLast) {
            last->close();
        }
        return {};
    }
    if (rubAct) {
        rubLast = rubAct;
    }
    rubAct = child;
    if (!isDisplayChild(child)) {
        // The child's on-show code runs here and may move this container again (a nested move);
        // what follows reads the fields as that move left them.
        addChild(child);
    }
    RubManagerPtr last = rubLast;
    if (last && last != rubAct) {
        last->close();
    } else if (RubManagerPtr act = rubAct) {
        act->open();
    }
    return {};
}

void RubManager::setSize(double, double) {}

platform::DisplayObjectContainerPtr RubManager::sprite() {
    return std::static_pointer_cast<platform::DisplayObjectContainer>(sharedFromThis());
}

void RubManager::onTransitionEvent(RubTransitionEvent& pEvt) {
    if (pEvt.type() == RubTransitionEvent::ON_CLOSEFINISHED && hasChildren) {
        // The current child was forgotten by close() but is still shown: it leaves with us.
        removeChildAt(0);
    }
    RubTransitionEvent forwarded(pEvt.type(), pEvt.data);
    dispatchEvent(forwarded);
}

void RubManager::onRubGoNext(RubTransitionEvent&) {
    RubManagerPtr act = rubAct;
    if (!act) {
        return;
    }
    if (!isDisplayChild(act)) {
        addChild(act);
    }
    act->open();
}

void RubManager::onRubCloseFinished(RubTransitionEvent& pEvt) {
    for (const auto& child : children()) {
        if (static_cast<platform::EventDispatcher*>(child.get()) == pEvt.target()) {
            platform::DisplayObjectPtr keep = child;
            removeChild(keep.get());
            return;
        }
    }
}

}  // namespace tirvel::display
