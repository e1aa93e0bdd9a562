#include "src/qcm/ConfirmQuit.h"

#include <string>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/geom/ColorTransform.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/QcmUtils.h"

namespace qcm {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;

struct ConfirmQuit::View {
    std::shared_ptr<DisplayObject> fd;
    std::shared_ptr<DisplayObjectContainer> ct;
    std::shared_ptr<DisplayObjectContainer> btOui;
    std::shared_ptr<DisplayObjectContainer> btNon;
    std::shared_ptr<DisplayObject> btOuiFill;
    std::shared_ptr<TextField> yesLabel;
    std::shared_ptr<TextField> noLabel;
    std::shared_ptr<TextField> tfTitre;
    std::shared_ptr<TextField> tfDescription;
    std::shared_ptr<DisplayObject> box;
    std::shared_ptr<DisplayObject> separ;
    bool complete = false;
};

namespace {

// The label of a button: its first text field (the art names it freely).
std::shared_ptr<TextField> labelOf(const DisplayObjectContainer* button) {
    if (!button) {
        return nullptr;
    }
    for (int i = 0; i < button->numChildren(); ++i) {
        if (auto field = std::dynamic_pointer_cast<TextField>(button->getChildAt(i))) {
            return field;
        }
    }
    return nullptr;
}

}  // namespace

platform::Result<std::shared_ptr<ConfirmQuit>> ConfirmQuit::create(platform::Library& pLibrary) {
    pLibrary.bindClass(kSymbol, [] { return std::make_shared<ConfirmQuit>(); });
    auto made = pLibrary.createAs<ConfirmQuit>(kSymbol);
    if (made && !(*made)->built()) {
        return platform::Error{"bad-view", std::string("the symbol ") + kSymbol + " lacks one of its parts"};
    }
    return made;
}

ConfirmQuit::ConfirmQuit() : _view(std::make_unique<View>()) {
    addEventListener(platform::MouseEvent::CLICK, this, &ConfirmQuit::onPress, true);
}

ConfirmQuit::~ConfirmQuit() = default;

bool ConfirmQuit::built() const {
    return _view->complete;
}

std::shared_ptr<DisplayObjectContainer> ConfirmQuit::ct() const {
    return _view->ct;
}

std::shared_ptr<DisplayObject> ConfirmQuit::fd() const {
    return _view->fd;
}

void ConfirmQuit::childrenReady() {
    stop();
    View& v = *_view;
    v.fd = getChildByName("fd");
    v.ct = child<DisplayObjectContainer>("ct");
    if (!v.fd || !v.ct) {
        return;
    }
    v.btOui = v.ct->child<DisplayObjectContainer>("btOui");
    v.btNon = v.ct->child<DisplayObjectContainer>("btNon");
    v.tfTitre = v.ct->child<TextField>("tfTitre");
    v.tfDescription = v.ct->child<TextField>("tfDescription");
    v.box = v.ct->getChildByName("box");
    v.separ = v.ct->getChildByName("separ");
    auto outer = v.btOui ? v.btOui->child<DisplayObjectContainer>("fd") : nullptr;
    v.btOuiFill = outer ? outer->getChildByName("fd") : nullptr;
    v.yesLabel = labelOf(v.btOui.get());
    v.noLabel = labelOf(v.btNon.get());
    v.complete = v.btOui && v.btNon && v.tfTitre && v.tfDescription && v.box && v.separ && v.btOuiFill &&
                 v.yesLabel && v.noLabel;
}

void ConfirmQuit::style() {
    View& v = *_view;
    if (!v.complete) {
        platform::trace(std::string("error: the quit confirmation was not built from its symbol ") + kSymbol);
        return;
    }
    v.btOui->setMouseChildren(false);
    v.btNon->setMouseChildren(false);
    for (const auto& field : {v.tfTitre, v.yesLabel, v.noLabel}) {
        QcmUtils::setFont(*field, MainQcm::defaultBoldFont);
    }
    QcmUtils::setFont(*v.tfDescription, MainQcm::defaultFont);
    platform::ColorTransform yes = v.btOuiFill->colorTransform();
    yes.setColor(kYesColor);
    v.btOuiFill->setColorTransform(yes);
    v.tfTitre->setTextColor(kTitleColor);
    v.fd->setWidth(MainQcm::appW);
    v.fd->setHeight(MainQcm::appH);
    for (const auto& field : {v.tfTitre, v.tfDescription}) {
        field->setAutoSize(platform::TextFieldAutoSize::Left);
        QcmUtils::changePropRatio(*field, true, true, true, true, true);
    }
    for (const auto& part : {std::static_pointer_cast<DisplayObject>(v.btNon),
                             std::static_pointer_cast<DisplayObject>(v.btOui), v.box, v.separ}) {
        QcmUtils::changePropRatio(*part);
    }
}

void ConfirmQuit::open(platform::Event*) {
    if (auto* parent = this->parent()) {
        parent->addChild(sharedFromThis());
    }
    setVisible(true);
}

void ConfirmQuit::onPress(platform::MouseEvent& pEvent) {
    View& v = *_view;
    auto* target = pEvent.target();
    if (v.btOui && target == v.btOui.get()) {
        dispatchEvent(platform::Event(QUIT_QCM));
    } else if (v.btNon && target == v.btNon.get()) {
        setVisible(false);
    }
}

}  // namespace qcm
