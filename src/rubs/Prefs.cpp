#include "src/rubs/Prefs.h"

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/Popup.h"
#include "src/tirvel/appManager/RubManagerEvent.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;

namespace {

constexpr int kUnticked = 1;
constexpr int kTicked = 2;

void tint(DisplayObject* part, uint32_t rgb) {
    if (!part) {
        return;
    }
    platform::ColorTransform colour = part->colorTransform();
    colour.setColor(rgb);
    part->setColorTransform(colour);
}

}  // namespace

Prefs::Prefs(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &Prefs::onAdded);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &Prefs::onRemoved);
}

Prefs::~Prefs() = default;

std::shared_ptr<DisplayObject> Prefs::part(const std::string& pPath) const {
    std::shared_ptr<DisplayObject> at = _art;
    std::size_t start = 0;
    while (at) {
        auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(at);
        const std::size_t slash = pPath.find('/', start);
        const std::string name = pPath.substr(start, slash == std::string::npos ? slash : slash - start);
        at = container ? container->getChildByName(name) : nullptr;
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return at;
}

void Prefs::build() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: preferences screen: " + made.error().describe());
        return;
    }
    _art = *made;
    _ctBt = _art->child<DisplayObjectContainer>("ctBt");
    const char* parts[] = {"ctBt/btValid",           "ctBt/btAnnul", "ctBt/btModeExam", "ctBt/btModePedago",
                           "ctBt/mcCocheTjrsCorrig", "tfExam",       "tfPedago"};
    for (const char* name : parts) {
        if (!part(name)) {
            platform::trace(std::string("error: preferences screen: the symbol ") + kSymbol +
                            " has no part \"" + name + "\"");
        }
    }
    for (const char* name : {"tfExam", "tfPedago"}) {
        if (auto label = part(name)) {
            label->setMouseEnabled(false);
        }
    }
    for (const char* name : {"ctBt/btValid", "ctBt/btAnnul", "ctBt/mcCocheTjrsCorrig"}) {
        if (auto button = std::dynamic_pointer_cast<DisplayObjectContainer>(part(name))) {
            button->setMouseChildren(false);
            button->setButtonMode(true);
        }
    }
    if (auto check = std::dynamic_pointer_cast<platform::MovieClip>(part("ctBt/mcCocheTjrsCorrig"))) {
        check->gotoAndStop(kUnticked);
    }
    _art->addEventListener(platform::MouseEvent::CLICK, this, &Prefs::onTap, true);
    addChild(_art);
}

void Prefs::showChoices() {
    const bool exam = _choices.exam();
    struct Mode {
        const char* button;
        const char* label;
        bool chosen;
    };
    const Mode modes[] = {{"ctBt/btModeExam", "tfExam", exam}, {"ctBt/btModePedago", "tfPedago", !exam}};
    for (const auto& [button, label, chosen] : modes) {
        tint(part(button).get(), chosen ? kChosen : kOther);
        if (auto tf = std::dynamic_pointer_cast<TextField>(part(label))) {
            tf->setTextColor(chosen ? kOther : kChosen);
        }
    }
    if (auto check = std::dynamic_pointer_cast<platform::MovieClip>(part("ctBt/mcCocheTjrsCorrig"))) {
        check->gotoAndStop(_choices.alwaysCorr() ? kTicked : kUnticked);
    }
}

void Prefs::onAdded(platform::Event& pEvent) {
    if (pEvent.target() != this || !_art) {
        return;
    }
    _choices.load();
    showChoices();
}

void Prefs::onRemoved(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    if (!_choices.save() && AppData::popupMenuRef) {
        AppData::popupMenuRef->show(prefs::PrefChoices::kSaveFailedTitle, "", "Ok",
                                    prefs::PrefChoices::kSaveFailedText, false, true);
    }
}

void Prefs::onTap(platform::MouseEvent& pEvent) {
    if (!_ctBt) {
        return;
    }
    // The child of ctBt the tap fell in, whatever part of it was hit.
    auto* at = dynamic_cast<DisplayObject*>(pEvent.target());
    while (at && at->parent() != _ctBt.get()) {
        at = at->parent();
    }
    if (!at) {
        return;
    }
    const std::string& name = at->name();
    if (name == "btModeExam" || name == "btModePedago") {
        _choices.pickMode(name == "btModeExam" ? prefs::PrefChoices::kExam : prefs::PrefChoices::kPedago);
        showChoices();
    } else if (name == "mcCocheTjrsCorrig") {
        _choices.toggleAlwaysCorr();
        showChoices();
    } else if (name == "btValid") {
        closeRequest();
    } else if (name == "btAnnul") {
        _choices.load();
        showChoices();
        closeRequest();
    }
}

void Prefs::closeRequest() {
    auto keep = pin();
    tirvel::appManager::RubManagerEvent request(tirvel::appManager::RubManagerEvent::CLOSE_SURRUB);
    dispatchEvent(request);
}

}  // namespace rubs
