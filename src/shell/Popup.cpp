#include "src/shell/Popup.h"

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/input/KeyboardEvent.h"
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
constexpr double kMessageInset = 20;

}  // namespace

struct Popup::View {
    std::shared_ptr<DisplayObject> fd;
    std::shared_ptr<DisplayObjectContainer> ct;
    std::shared_ptr<DisplayObject> box;
    std::shared_ptr<DisplayObject> separ;
    std::shared_ptr<TextField> tfTitre;
    std::shared_ptr<TextField> tfDescription;
    std::shared_ptr<DisplayObject> fdPeudoInput;
    std::shared_ptr<TextField> tfPseudo;
    std::shared_ptr<TextField> tfPseudoInput;
    std::shared_ptr<DisplayObjectContainer> bt0;
    std::shared_ptr<DisplayObjectContainer> bt1;
    std::shared_ptr<DisplayObject> bt1Inner;
    bool complete = false;
};

platform::Result<std::shared_ptr<Popup>> Popup::create(platform::Library& library) {
    return ClipParts::createBound<Popup>(library, kSymbol);
}

bool Popup::built() const {
    return _view->complete;
}

Popup::Popup() : _view(std::make_unique<View>()) {}

Popup::~Popup() = default;

std::shared_ptr<DisplayObjectContainer> Popup::ct() const {
    return _view->ct;
}

std::shared_ptr<TextField> Popup::nameInput() const {
    return _view->tfPseudoInput;
}

void Popup::childrenReady() {
    stop();
    View& v = *_view;
    ClipParts parts;
    v.fd = parts.find(this, "fd");
    v.ct = parts.find<DisplayObjectContainer>(this, "ct");
    const DisplayObjectContainer* ct = v.ct.get();
    v.box = parts.find(ct, "box");
    v.separ = parts.find(ct, "separ");
    v.tfTitre = parts.find<TextField>(ct, "tfTitre");
    v.tfDescription = parts.find<TextField>(ct, "tfDescription");
    v.fdPeudoInput = parts.find(ct, "fdPeudoInput");
    v.tfPseudo = parts.find<TextField>(ct, "tfPseudo");
    v.tfPseudoInput = parts.find<TextField>(ct, "tfPseudoInput");
    v.bt0 = parts.find<DisplayObjectContainer>(ct, "bt0");
    v.bt1 = parts.find<DisplayObjectContainer>(ct, "bt1");
    for (const auto& button : {v.bt0, v.bt1}) {
        parts.find(button.get(), "fd");
        parts.find<TextField>(button.get(), "tf");
    }
    v.bt1Inner = parts.find(v.bt1 ? v.bt1->child<DisplayObjectContainer>("fd").get() : nullptr, "fd");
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
    for (const auto& field :
         {v.tfTitre, v.tfDescription, v.bt0->child<TextField>("tf"), v.bt1->child<TextField>("tf")}) {
        field->setAutoSize(platform::TextFieldAutoSize::Left);
    }
    for (const auto& field : {v.tfTitre, v.tfDescription, v.tfPseudo, v.tfPseudoInput}) {
        AppUtils::changePropRatio(*field, true, true, true, true, true);
    }
    for (const auto& button : {v.bt0, v.bt1}) {
        AppUtils::changePropRatio(*button, true, true, false, false);
        AppUtils::changeInnerRatio(*button, true);
        DialogLayout::makeButton(*button);
    }
    for (const auto& part : {v.box, v.separ, v.fdPeudoInput}) {
        AppUtils::changePropRatio(*part);
    }
    v.bt0->addEventListener(platform::MouseEvent::CLICK, this, &Popup::onCancelClick);
    v.bt1->addEventListener(platform::MouseEvent::CLICK, this, &Popup::onConfirmClick);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &Popup::onAddedToStage);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &Popup::onRemovedFromStage);
}

void Popup::show(const std::string& title, const std::string& cancelLabel, const std::string& confirmLabel,
                 const std::string& description, bool alert, bool hideCancel) {
    View& v = *_view;
    if (!v.complete) {
        platform::trace(std::string("error: the dialog was not built from its symbol ") + kSymbol);
        return;
    }
    auto keep = pin();
    // Centred with the content it had so far: the texts are filled after the shell has it.
    layOutOnStage();
    dispatchEvent(platform::Event(ON_SHOW_RQT));

    platform::ColorTransform confirmColour = v.bt1Inner->colorTransform();
    confirmColour.setColor(alert ? kAlertConfirmColor : kConfirmColor);
    v.bt1Inner->setColorTransform(confirmColour);
    v.tfTitre->setText(title);
    v.tfTitre->setTextColor(alert ? kAlertTitleColor : kTitleColor);

    v.bt0->setVisible(!hideCancel);
    DialogLayout::setButtonLabel(*v.bt0, cancelLabel);
    DialogLayout::setButtonLabel(*v.bt1, confirmLabel);

    v.tfDescription->setWordWrap(true);
    v.tfDescription->setMultiline(true);
    v.tfDescription->setText(description);
    v.tfDescription->setWidth(v.box->width() - kMessageInset);
    v.tfDescription->setX(v.box->x() + (v.box->width() - v.tfDescription->width()) / 2);
    v.tfDescription->setVisible(!description.empty());

    const bool askName = description.empty();
    v.fdPeudoInput->setVisible(askName);
    v.tfPseudo->setVisible(askName);
    v.tfPseudoInput->setVisible(askName);
    v.tfPseudoInput->setText("");
    if (!AppData::isTabletLayout) {
        v.tfPseudo->setText("Pseudo");
    }
}

void Popup::layOutOnStage() {
    DialogLayout::cover(*_view->fd);
    DialogLayout::centre(*_view->ct);
}

std::string Popup::trimmedName(const std::string& typed) {
    const char* blanks = " \t\r\n";
    const size_t first = typed.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return typed.substr(first, typed.find_last_not_of(blanks) - first + 1);
}

bool Popup::takeName() {
    if (!_view->tfPseudoInput->visible()) {
        return true;
    }
    std::string name = trimmedName(_view->tfPseudoInput->text());
    if (name.empty()) {
        return false;
    }
    pseudo = std::move(name);
    return true;
}

void Popup::onCancelClick(platform::MouseEvent&) {
    auto keep = pin();
    dispatchEvent(platform::Event(ON_ABORT));
}

void Popup::onConfirmClick(platform::MouseEvent&) {
    auto keep = pin();
    if (!takeName()) {
        return;
    }
    if (AppData::isTabletLayout) {
        mail.clear();
    }
    dispatchEvent(platform::Event(ON_VALID));
}

void Popup::onKeyDown(platform::KeyboardEvent& event) {
    View& v = *_view;
    if (event.keyCode != platform::Keyboard::ENTER || !v.tfPseudoInput->visible() ||
        !v.tfPseudoInput->hasFocus()) {
        return;
    }
    auto keep = pin();
    if (!takeName()) {
        return;
    }
    if (AppData::isTabletLayout) {
        mail.clear();
    }
    if (stage()) {
        stage()->setFocus(nullptr);
    }
    dispatchEvent(platform::Event(ON_VALID));
}

void Popup::onAddedToStage(platform::Event&) {
    stage()->addEventListener(platform::KeyboardEvent::KEY_DOWN, this, &Popup::onKeyDown);
    stage()->addEventListener(platform::Event::RESIZE, this, &Popup::onStageResize);
}

void Popup::onRemovedFromStage(platform::Event&) {
    platform::Stage* s = stage();
    if (!s) {
        return;
    }
    s->removeEventListenersOf(this);
    // A focus left in the name input would let a stray Enter confirm a later dialog.
    if (s->focus() == _view->tfPseudoInput) {
        s->setFocus(nullptr);
    }
}

void Popup::onStageResize(platform::Event&) {
    layOutOnStage();
}

}  // namespace shell
