#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Rectangle.h"
#include "platform/input/MouseEvent.h"
#include "src/ui/IItemList.h"

namespace ui {

// A drop-down list on an editor clip with an opener "bt", an item "itemSelected" that shows the
// name of the selected item, and a list panel "list_mc" with a background "fd". The panel slides
// down from behind a mask when the open event reaches the opener, and back up when an item is
// picked or the close event happens on the stage outside the clip. Picking an item sends
// "onChange" with idSelected and dataSelected set.
class Cbox : public platform::EventDispatcher {
  public:
    static constexpr const char* ON_CHANGE = "onChange";
    // Seconds of the panel's slide.
    static constexpr double SLIDE_SECONDS = 0.2;

    Cbox(platform::DisplayObjectContainerPtr pMcCbox, std::string pItemClass, std::string pOpenEvent,
         std::string pCloseEvent, double pEcartItem = 0);
    ~Cbox() override;

    // Items must be display objects too; another item is refused.
    platform::Status addItem(std::shared_ptr<IItemList> pItem);
    platform::Status addItemAt(std::shared_ptr<IItemList> pItem, int pId);
    void removeItemAt(int pId);
    // The item at that place, or none.
    std::shared_ptr<IItemList> getItemAt(int pId) const;
    int numItems() const { return static_cast<int>(_items.size()); }
    // Moves the item at pFromId to just before the item that stood at pToId.
    void changeItemPos(int pFromId, int pToId);
    // With pNoItem, shows pData (a text) as the selected name without selecting any item;
    // otherwise selects the first item whose id equals pData (a number, or a text of one).
    void setDefault(const std::any& pData, bool pNoItem = false);
    void updateList();
    // Takes every item out of the list holder (the items stay in the list).
    void clearList();
    void openList(platform::Event& pEvt);
    void closeList();

    int idSelected = -1;
    std::any dataSelected;

    const platform::SpritePtr& listHolder() const { return _listHolder; }
    const platform::ShapePtr& listMask() const { return _mask; }

  private:
    platform::Status insertItem(std::shared_ptr<IItemList> pItem, size_t pAt);
    std::shared_ptr<IItemList> itemOf(const platform::Event& pEvt) const;
    void onItemClick(platform::Event& pEvt);
    void onItemRollOver(platform::Event& pEvt);
    void onItemRollOut(platform::Event& pEvt);
    void onStageClose(platform::Event& pEvt);
    void select(const std::shared_ptr<IItemList>& pItem);
    void slideTo(double pY);
    void stopListeningToStage();
    double fdY() const;

    platform::DisplayObjectContainerPtr _mc;
    platform::DisplayObjectPtr _bt;
    platform::DisplayObjectPtr _itemSelectedClip;
    std::shared_ptr<IItemList> _itemSelected;
    platform::DisplayObjectContainerPtr _listMc;
    platform::DisplayObjectPtr _panelFd;
    std::string _itemClass;
    double _ecartItem;
    std::string _openEvent;
    std::string _closeEvent;
    std::vector<std::shared_ptr<IItemList>> _items;
    platform::SpritePtr _listHolder;
    platform::ShapePtr _mask;
    platform::Rectangle _rectPanel;
    std::weak_ptr<platform::Object> _closeStage;
};

}  // namespace ui
