#include "src/ui/Cbox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/TraceLog.h"
#include "platform/display/PointerInput.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"

namespace ui {
namespace {

using platform::MouseEvent;

double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

platform::DisplayObjectPtr displayOf(const std::shared_ptr<IItemList>& item) {
    return std::dynamic_pointer_cast<platform::DisplayObject>(item);
}

// The background an item is stacked by, or the item itself when it has none.
platform::DisplayObjectPtr backgroundOf(const std::shared_ptr<IItemList>& item) {
    if (auto clip = item->movieclip()) {
        if (auto fd = clip->getChildByName("fd")) {
            return fd;
        }
    }
    return displayOf(item);
}

std::optional<double> numberOf(const std::any& v) {
    if (const auto* i = std::any_cast<int>(&v))
        return *i;
    if (const auto* d = std::any_cast<double>(&v))
        return *d;
    if (const auto* u = std::any_cast<unsigned>(&v))
        return *u;
    if (const auto* l = std::any_cast<long>(&v))
        return static_cast<double>(*l);
    const std::string* text = std::any_cast<std::string>(&v);
    std::string fromChars;
    if (const auto* c = std::any_cast<const char*>(&v); c && *c) {
        fromChars = *c;
        text = &fromChars;
    }
    if (text && !text->empty()) {
        double d = 0;
        const char* end = text->data() + text->size();
        auto [ptr, ec] = std::from_chars(text->data(), end, d);
        if (ec == std::errc() && ptr == end) {
            return d;
        }
    }
    return std::nullopt;
}

std::string textOf(const std::any& v) {
    if (const auto* s = std::any_cast<std::string>(&v))
        return *s;
    if (const auto* c = std::any_cast<const char*>(&v))
        return *c ? *c : "";
    if (const auto* i = std::any_cast<int>(&v))
        return std::to_string(*i);
    return {};
}

}  // namespace

Cbox::Cbox(platform::DisplayObjectContainerPtr pMcCbox, std::string pItemClass, std::string pOpenEvent,
           std::string pCloseEvent, double pEcartItem)
    : _mc(std::move(pMcCbox)),
      _itemClass(std::move(pItemClass)),
      _ecartItem(pEcartItem),
      _openEvent(std::move(pOpenEvent)),
      _closeEvent(std::move(pCloseEvent)) {
    if (_mc) {
        _bt = _mc->getChildByName("bt");
        _itemSelectedClip = _mc->getChildByName("itemSelected");
        _itemSelected = std::dynamic_pointer_cast<IItemList>(_itemSelectedClip);
        _listMc = _mc->child<platform::DisplayObjectContainer>("list_mc");
    }
    if (!_bt || !_listMc) {
        platform::trace("Cbox: the clip has no opener \"bt\" or no list panel \"list_mc\"");
        return;
    }
    _panelFd = _listMc->getChildByName("fd");
    _listMc->setVisible(false);
    _rectPanel = _listMc->getBounds(_mc.get());

    _listHolder = std::make_shared<platform::Sprite>();
    _listMc->addChild(_listHolder);

    _mask = std::make_shared<platform::Shape>();
    _mask->graphics().beginFill(0x000000);
    _mask->graphics().drawRect(-10, 0, _rectPanel.width + 20, _rectPanel.height + 10);
    _mask->graphics().endFill();
    _mask->setX(roundHalfUp(_listMc->x()));
    _mask->setY(roundHalfUp(_listMc->y() + fdY()));
    _listMc->setMask(_mask);
    _mc->addChild(_mask);

    _bt->addEventListener(_openEvent, this, &Cbox::openList);
    _listHolder->addEventListener(MouseEvent::CLICK, this, &Cbox::onItemClick, true);
    _listHolder->addEventListener(MouseEvent::ROLL_OVER, this, &Cbox::onItemRollOver, true);
    _listHolder->addEventListener(MouseEvent::ROLL_OUT, this, &Cbox::onItemRollOut, true);
}

Cbox::~Cbox() {
    stopListeningToStage();
    if (_bt) {
        _bt->removeEventListener(_openEvent, this, &Cbox::openList);
    }
}

double Cbox::fdY() const {
    return _panelFd ? _panelFd->y() : 0;
}

platform::Status Cbox::addItem(std::shared_ptr<IItemList> pItem) {
    return insertItem(std::move(pItem), _items.size());
}

platform::Status Cbox::addItemAt(std::shared_ptr<IItemList> pItem, int pId) {
    size_t at = static_cast<size_t>(std::clamp(pId, 0, numItems()));
    return insertItem(std::move(pItem), at);
}

platform::Status Cbox::insertItem(std::shared_ptr<IItemList> pItem, size_t pAt) {
    auto display = pItem ? displayOf(pItem) : nullptr;
    if (!display) {
        platform::trace("Cbox: an item that is not a display object was refused");
        return platform::Status::failure("not-display", "a combo box item must be a display object");
    }
    // The item takes the pointer as a whole, so that it is the target of its own clicks.
    if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(display.get())) {
        container->setMouseChildren(false);
    }
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(pAt), std::move(pItem));
    updateList();
    return platform::Status::success();
}

void Cbox::removeItemAt(int pId) {
    if (pId < 0 || pId >= numItems()) {
        return;
    }
    _items.erase(_items.begin() + pId);
    updateList();
}

std::shared_ptr<IItemList> Cbox::getItemAt(int pId) const {
    if (pId < 0 || pId >= numItems()) {
        return nullptr;
    }
    return _items[static_cast<size_t>(pId)];
}

void Cbox::changeItemPos(int pFromId, int pToId) {
    if (pFromId < 0 || pFromId >= numItems()) {
        return;
    }
    auto item = _items[static_cast<size_t>(pFromId)];
    _items.erase(_items.begin() + pFromId);
    // It goes just before the item that stood at pToId, which moved up by one if it came after.
    int to = std::clamp(pToId > pFromId ? pToId - 1 : pToId, 0, numItems());
    _items.insert(_items.begin() + to, std::move(item));
    updateList();
}

void Cbox::clearList() {
    if (_listHolder) {
        _listHolder->removeChildren();
    }
}

void Cbox::updateList() {
    if (!_listHolder) {
        return;
    }
    clearList();
    if (_items.empty()) {
        return;
    }
    double y = 0;
    double listHeight = 0;
    for (const auto& item : _items) {
        auto display = displayOf(item);
        display->setY(y);
        _listHolder->addChild(display);
        platform::Rectangle fd = backgroundOf(item)->getBounds(_listHolder.get());
        listHeight = fd.y + fd.height;
        y = listHeight + _ecartItem;
    }
    if (_panelFd) {
        // The background's own offset is the margin on every side of the list.
        _panelFd->setHeight(roundHalfUp(listHeight + 2 * std::abs(_panelFd->y())));
        _panelFd->setWidth(roundHalfUp(_listHolder->width() + 2 * std::abs(_panelFd->x())));
    }
    _listMc->setY(roundHalfUp(_rectPanel.y - _listMc->height()));
    _mask->setHeight(listHeight + 10);
}

void Cbox::openList(platform::Event&) {
    if (!_listMc) {
        return;
    }
    _listMc->setVisible(true);
    slideTo(_mask->y() + std::abs(fdY()));
    platform::Stage* stage = _mc->stage();
    if (stage && !_closeStage.lock()) {
        stage->addEventListener(_closeEvent, this, &Cbox::onStageClose);
        _closeStage = stage->weak_from_this();
    }
}

void Cbox::closeList() {
    if (!_listMc) {
        return;
    }
    stopListeningToStage();
    // It stays visible, hidden by the mask.
    slideTo(_rectPanel.y - _listMc->height() + fdY());
}

void Cbox::slideTo(double pY) {
    platform::Tween::to(_listMc, "y", pY, SLIDE_SECONDS);
}

void Cbox::stopListeningToStage() {
    if (auto stage = _closeStage.lock()) {
        static_cast<platform::Stage*>(stage.get())
            ->removeEventListener(_closeEvent, this, &Cbox::onStageClose);
    }
    _closeStage.reset();
}

void Cbox::onStageClose(platform::Event& pEvt) {
    platform::Stage* stage = _mc->stage();
    if (!stage) {
        return;
    }
    platform::Point at = stage->input().position();
    if (const auto* mouse = dynamic_cast<const MouseEvent*>(&pEvt)) {
        at = {mouse->stageX, mouse->stageY};
    }
    if (!_mc->getBounds(nullptr).contains(at)) {
        closeList();
    }
}

std::shared_ptr<IItemList> Cbox::itemOf(const platform::Event& pEvt) const {
    auto* node = dynamic_cast<platform::DisplayObject*>(pEvt.target());
    while (node && node->parent() != _listHolder.get()) {
        node = node->parent();
    }
    if (!node) {
        return nullptr;
    }
    for (const auto& item : _items) {
        if (displayOf(item).get() == node) {
            return item;
        }
    }
    return nullptr;
}

void Cbox::onItemRollOver(platform::Event& pEvt) {
    if (auto item = itemOf(pEvt)) {
        item->rollOver();
    }
}

void Cbox::onItemRollOut(platform::Event& pEvt) {
    if (auto item = itemOf(pEvt)) {
        item->rollOut();
    }
}

void Cbox::onItemClick(platform::Event& pEvt) {
    auto item = itemOf(pEvt);
    if (!item) {
        return;
    }
    auto keep = pin();
    item->press();
    idSelected = item->id();
    dataSelected = item->data();
    closeList();
    select(item);
    dispatchEvent(ON_CHANGE);
}

void Cbox::select(const std::shared_ptr<IItemList>& pItem) {
    for (const auto& item : _items) {
        item->lock(false);
    }
    if (_itemSelected) {
        _itemSelected->setName(pItem->getName());
    }
    pItem->lock(true);
}

void Cbox::setDefault(const std::any& pData, bool pNoItem) {
    if (pNoItem) {
        if (_itemSelected) {
            _itemSelected->setName(textOf(pData));
        }
        return;
    }
    auto wanted = numberOf(pData);
    if (!wanted) {
        return;
    }
    for (const auto& item : _items) {
        if (item->id() == *wanted) {
            select(item);
            return;
        }
    }
}

}  // namespace ui
