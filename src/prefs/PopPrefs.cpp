#include "src/prefs/PopPrefs.h"

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/shell/utils/AppUtils.h"

namespace prefs {

using appdata::AppData;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;
using shell::AppUtils;

namespace {

constexpr double kIphoneXDrop = 200;

void setLabelColour(const DisplayObjectContainer* button, uint32_t rgb) {
    if (auto tf = button ? button->child<TextField>("tf") : nullptr) {
        tf->setTextColor(rgb);
    }
}

}  // namespace

platform::Result<std::shared_ptr<PopPrefs>> PopPrefs::create(platform::Library& pLibrary) {
    pLibrary.bindClass(kSymbol, [] { return std::make_shared<PopPrefs>(); });
    auto made = pLibrary.createAs<PopPrefs>(kSymbol);
    if (!made) {
        return made.error();
    }
    (*made)->build();
    if (!(*made)->built()) {
        return platform::Error{"bad-view", std::string("the symbol ") + kSymbol + " lacks one of its parts"};
    }
    return made;
}

PopPrefs::PopPrefs() = default;

PopPrefs::~PopPrefs() {
    if (auto* s = stage()) {
        s->removeEventListenersOf(this);
    }
}

std::shared_ptr<DisplayObjectContainer> PopPrefs::part(const std::string& pPath) const {
    auto at = std::static_pointer_cast<DisplayObjectContainer>(const_cast<PopPrefs*>(this)->sharedFromThis());
    std::size_t start = 0;
    while (at) {
        const std::size_t slash = pPath.find('/', start);
        at = at->child<DisplayObjectContainer>(
            pPath.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return at;
}

void PopPrefs::build() {
    auto fd = getChildByName("fd");
    auto ct = child<DisplayObjectContainer>("ct");
    if (!fd || !ct) {
        return;
    }
    const char* names[] = {"tfTitre",   "btExa", "btPeda", "bt0", "bt1",
                           "checkCorr", "box",   "tf0",    "tf1", "separ"};
    for (const char* name : names) {
        if (!ct->getChildByName(name)) {
            platform::trace(std::string("error: preferences popup: no part \"") + name + "\"");
            return;
        }
    }
    fd->setWidth(AppData::appW);
    fd->setHeight(AppData::appH);
    if (!AppData::isTabletLayout && AppData::isIphoneX) {
        ct->setY(ct->y() + kIphoneXDrop);
    }
    auto title = ct->child<TextField>("tfTitre");
    if (title) {
        title->setAutoSize(platform::TextFieldAutoSize::Left);
    }
    if (auto exa = ct->child<DisplayObjectContainer>("btExa")) {
        if (auto tf = exa->child<TextField>("tf")) {
            tf->setText("Examen");
        }
    }
    for (const char* name : {"btExa", "btPeda", "bt0", "bt1"}) {
        auto button = ct->child<DisplayObjectContainer>(name);
        AppUtils::changeInnerRatio(*button, true);
        AppUtils::changePropRatio(*button, true, true, false, false);
        button->setMouseChildren(false);
        button->setButtonMode(true);
    }
    if (title) {
        AppUtils::changePropRatio(*title, true, true, false, false, true);
    }
    for (const char* name : {"tf0", "tf1"}) {
        AppUtils::changePropRatio(*ct->getChildByName(name), true, true, true, true, true);
    }
    for (const char* name : {"checkCorr", "box", "separ"}) {
        AppUtils::changePropRatio(*ct->getChildByName(name));
    }
    for (const char* name : {"bt0", "bt1"}) {
        ct->getChildByName(name)->addEventListener(platform::MouseEvent::CLICK, this, &PopPrefs::onBtEvent);
    }
    for (const char* name : {"btExa", "btPeda", "checkCorr"}) {
        ct->getChildByName(name)->addEventListener(platform::MouseEvent::CLICK, this, &PopPrefs::onChange);
    }
    if (auto check = ct->child<DisplayObjectContainer>("checkCorr")) {
        check->setMouseChildren(false);
    }
    addEventListener(platform::Event::ADDED_TO_STAGE,
                     [this](platform::Event& e) {
                         if (e.target() == this && stage()) {
                             stage()->addEventListener(platform::Event::RESIZE, this, &PopPrefs::onResize);
                         }
                     },
                     {false, 0, this, _life});
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     [this](platform::Event& e) {
                         if (e.target() == this && stage()) {
                             stage()->removeEventListenersOf(this);
                         }
                     },
                     {false, 0, this, _life});
    _built = true;
}

void PopPrefs::show(const std::string& pTitre, const std::string& pBt0, const std::string& pBt1) {
    ++_timesShown;
    if (_built) {
        layout();
    }
    dispatchEvent(platform::Event(ON_SHOW_RQT));
    if (!_built) {
        return;
    }
    ini();
    auto ct = child<DisplayObjectContainer>("ct");
    auto box = ct->getChildByName("box");
    if (auto title = ct->child<TextField>("tfTitre")) {
        title->setText(pTitre);
        title->setX(box->x() + (box->width() - title->width()) / 2);
    }
    const std::pair<const char*, const std::string*> labels[] = {{"bt0", &pBt0}, {"bt1", &pBt1}};
    for (const auto& [name, text] : labels) {
        auto button = ct->child<DisplayObjectContainer>(name);
        auto tf = button->child<TextField>("tf");
        auto fd = button->getChildByName("fd");
        if (tf) {
            tf->setText(*text);
            AppUtils::setAutoSizeOneLine(*tf);
            tf->setX(((fd ? fd->width() : button->width()) - tf->width()) / 2);
        }
    }
}

void PopPrefs::layout() {
    auto ct = child<DisplayObjectContainer>("ct");
    if (auto fd = getChildByName("fd")) {
        fd->setWidth(AppData::appW);
        fd->setHeight(AppData::appH);
    }
    ct->setX(AppData::appW / 2.0 - ct->width() / 2);
}

void PopPrefs::onResize(platform::Event&) {
    // The popup stays laid out for the screen it covers while it is open.
    layout();
}

void PopPrefs::ini() {
    _choices.load();
    showChoices();
}

void PopPrefs::showChoices() {
    auto ct = child<DisplayObjectContainer>("ct");
    const bool exam = _choices.exam();
    const std::pair<const char*, bool> buttons[] = {{"btExa", exam}, {"btPeda", !exam}};
    for (const auto& [name, selected] : buttons) {
        auto button = ct->child<DisplayObjectContainer>(name);
        if (auto fd1 = button->getChildByName("fd1")) {
            fd1->setVisible(selected);
        }
        setLabelColour(button.get(), selected ? kSelectedLabel : kOtherLabel);
    }
    auto check = ct->child<DisplayObjectContainer>("checkCorr");
    if (auto coche = check ? check->getChildByName("coche") : nullptr) {
        coche->setVisible(_choices.alwaysCorr());
    }
}

void PopPrefs::onChange(platform::Event& pEvent) {
    auto ct = child<DisplayObjectContainer>("ct");
    if (pEvent.currentTarget() == ct->getChildByName("btExa").get()) {
        _choices.pickMode(PrefChoices::kExam);
    } else if (pEvent.currentTarget() == ct->getChildByName("btPeda").get()) {
        _choices.pickMode(PrefChoices::kPedago);
    } else {
        _choices.toggleAlwaysCorr();
    }
    showChoices();
}

void PopPrefs::onBtEvent(platform::Event& pEvent) {
    auto ct = child<DisplayObjectContainer>("ct");
    if (pEvent.currentTarget() == ct->getChildByName("bt0").get()) {
        dispatchEvent(platform::Event(ON_ABORT));
        return;
    }
    if (!_choices.save()) {
        dispatchEvent(platform::Event(SAVE_FAILED));
        return;
    }
    dispatchEvent(platform::Event(ON_VALID));
}

}  // namespace prefs
