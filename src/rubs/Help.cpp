#include "src/rubs/Help.h"

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "platform/text/Utf8.h"
#include "src/appdata/AppData.h"
#include "src/data/DataFixe.h"
#include "src/shell/HelpKey.h"
#include "src/shell/LayoutAssets.h"
#include "src/tirvel/appManager/RubManagerEvent.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using platform::TextField;

Help::Help(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &Help::onAdded);
}

Help::~Help() = default;

std::string Help::plainHelp(const std::string& pKey, bool pTablet) {
    const std::string html = data::DataFixe::helpText(pKey, pTablet);
    if (html.empty()) {
        return {};
    }
    // The text fields' own reading of the markup, so that the words are exactly those the help
    // popup shows, without their styles.
    return platform::toUtf8(platform::HtmlText::parse(html, platform::TextFormat{}).text());
}

void Help::build() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: help screen: " + made.error().describe());
        return;
    }
    _art = *made;
    _tf = _art->child<TextField>("tf");
    auto fd = _art->getChildByName("fd");
    auto croix = _art->child<DisplayObjectContainer>("croix");
    if (!_tf || !fd || !croix) {
        platform::trace(std::string("error: help screen: the symbol ") + kSymbol +
                        " lacks one of its parts \"tf\", \"fd\", \"croix\"");
    }
    if (_tf) {
        _tf->setMouseEnabled(false);
        // The box grows with the help it is given (it was drawn around an empty text).
        _tf->setAutoSize(platform::TextFieldAutoSize::Left);
    }
    if (croix) {
        croix->setMouseChildren(false);
        croix->setButtonMode(true);
        croix->addEventListener(platform::MouseEvent::CLICK, this, &Help::onCloseTap);
    }
    if (fd) {
        fd->addEventListener(platform::MouseEvent::CLICK, this, &Help::onCloseTap);
    }
    addChild(_art);
}

void Help::onAdded(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    _key = shell::HelpKey::fromPath(AppData::currentRubId);
    if (!_tf) {
        return;
    }
    const std::string text = plainHelp(_key, AppData::isTabletLayout);
    _tf->setText(text.empty() ? kNoHelp : text);
}

void Help::onCloseTap(platform::MouseEvent&) {
    auto keep = pin();
    tirvel::appManager::RubManagerEvent request(tirvel::appManager::RubManagerEvent::CLOSE_SURRUB);
    dispatchEvent(request);
}

}  // namespace rubs
