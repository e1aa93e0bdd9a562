#include "src/shell/PopShare.h"

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/shell/ClipParts.h"
#include "src/shell/DialogLayout.h"
#include "src/shell/utils/AppUtils.h"

namespace shell {

using appdata::AppData;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;

namespace {

constexpr double kIphoneXShift = 200;

}  // namespace

struct PopShare::View {
    std::shared_ptr<DisplayObject> fd;
    std::shared_ptr<DisplayObjectContainer> ct;
    std::shared_ptr<DisplayObject> box;
    std::shared_ptr<DisplayObject> separ;
    std::shared_ptr<TextField> tfTitre;
    std::shared_ptr<TextField> tfWait;
    std::shared_ptr<DisplayObjectContainer> bt0;
    std::shared_ptr<DisplayObjectContainer> btFb;
    std::shared_ptr<DisplayObjectContainer> btTweet;
    bool complete = false;
};

platform::Result<std::shared_ptr<PopShare>> PopShare::create(platform::Library& library) {
    return ClipParts::createBound<PopShare>(library, kSymbol);
}

bool PopShare::built() const {
    return _view->complete;
}

PopShare::PopShare() : _view(std::make_unique<View>()) {}

PopShare::~PopShare() = default;

void PopShare::childrenReady() {
    stop();
    View& v = *_view;
    ClipParts parts;
    v.fd = parts.find(this, "fd");
    v.ct = parts.find<DisplayObjectContainer>(this, "ct");
    const DisplayObjectContainer* ct = v.ct.get();
    v.box = parts.find(ct, "box");
    v.separ = parts.find(ct, "separ");
    v.tfTitre = parts.find<TextField>(ct, "tfTitre");
    v.tfWait = parts.find<TextField>(ct, "tfWait");
    v.bt0 = parts.find<DisplayObjectContainer>(ct, "bt0");
    parts.find(v.bt0.get(), "fd");
    parts.find<TextField>(v.bt0.get(), "tf");
    v.btFb = parts.find<DisplayObjectContainer>(ct, "btFb");
    v.btTweet = parts.find<DisplayObjectContainer>(ct, "btTweet");
    if (!parts.complete()) {
        platform::trace(std::string("error: the symbol ") + kSymbol + " has no part \"" + parts.missing() +
                        "\"");
        return;
    }
    v.complete = true;

    if (AppData::isIphoneX && !AppData::isTabletLayout) {
        v.ct->setY(v.ct->y() + kIphoneXShift);
    }
    DialogLayout::cover(*v.fd);
    v.tfTitre->setAutoSize(platform::TextFieldAutoSize::Left);
    v.bt0->child<TextField>("tf")->setAutoSize(platform::TextFieldAutoSize::Left);
    AppUtils::changePropRatio(*v.tfTitre, true, true, true, true, true);
    AppUtils::changePropRatio(*v.tfWait, true, true, true, true, true);
    AppUtils::changePropRatio(*v.bt0, true, true, false, false);
    AppUtils::changeInnerRatio(*v.bt0, true);
    const std::shared_ptr<DisplayObject> scaled[] = {v.box, v.separ, v.btFb, v.btTweet};
    for (const auto& part : scaled) {
        AppUtils::changePropRatio(*part);
    }
    for (const auto& button : {v.bt0, v.btFb, v.btTweet}) {
        DialogLayout::makeButton(*button);
    }
    v.bt0->addEventListener(platform::MouseEvent::CLICK, this, &PopShare::onCloseClick);
    v.btFb->addEventListener(platform::MouseEvent::CLICK, this, &PopShare::onFbClick);
    v.btTweet->addEventListener(platform::MouseEvent::CLICK, this, &PopShare::onTweetClick);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &PopShare::onAddedToStage);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &PopShare::onRemovedFromStage);
}

void PopShare::show(const std::string& title, bool pWait) {
    View& v = *_view;
    if (!v.complete) {
        platform::trace(std::string("error: the share popup was not built from its symbol ") + kSymbol);
        return;
    }
    auto keep = pin();
    setWaiting(pWait);
    layOutOnStage();
    dispatchEvent(platform::Event(ON_SHOW_RQT));
    v.tfTitre->setText(title);
    v.tfTitre->setTextColor(kTitleColor);
    auto label = v.bt0->child<TextField>("tf");
    label->setX((v.bt0->getChildByName("fd")->width() - label->width()) / 2);
}

void PopShare::closeMe() {
    auto keep = pin();
    dispatchEvent(platform::Event(ON_ABORT));
}

void PopShare::setWaiting(bool waiting) {
    _waiting = waiting;
    _view->tfWait->setVisible(waiting);
    _view->btFb->setVisible(!waiting);
    _view->btTweet->setVisible(!waiting);
}

void PopShare::layOutOnStage() {
    DialogLayout::cover(*_view->fd);
    DialogLayout::centre(*_view->ct);
}

void PopShare::onCloseClick(platform::MouseEvent&) {
    closeMe();
}

void PopShare::onFbClick(platform::MouseEvent&) {
    auto keep = pin();
    setWaiting(true);
    dispatchEvent(platform::Event(FB_RQT));
}

void PopShare::onTweetClick(platform::MouseEvent&) {
    auto keep = pin();
    setWaiting(true);
    dispatchEvent(platform::Event(TWEET_RQT));
}

void PopShare::onAddedToStage(platform::Event&) {
    stage()->addEventListener(platform::Event::RESIZE, this, &PopShare::onStageResize);
}

void PopShare::onRemovedFromStage(platform::Event&) {
    if (stage()) {
        stage()->removeEventListenersOf(this);
    }
}

void PopShare::onStageResize(platform::Event&) {
    layOutOnStage();
}

}  // namespace shell
