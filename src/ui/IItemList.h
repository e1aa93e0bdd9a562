#pragma once

#include <any>
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace ui {

// An item of a combo box's list. The class that implements it must also be a display object
// (the item itself goes into the list), and it takes the pointer as a whole. On such a class,
// setName() is the item's shown name and hides the display object's instance-name setter, which
// stays reachable through platform::DisplayObject.
class IItemList {
  public:
    virtual ~IItemList() = default;

    // The item's editor clip; its child "fd" is the background by which items are stacked.
    virtual platform::DisplayObjectContainerPtr movieclip() const = 0;
    virtual int id() const = 0;
    virtual std::any data() const = 0;
    virtual std::string getName() const = 0;
    virtual void setSize(double pWidth, double pHeight) = 0;
    virtual void setName(const std::string& pName) = 0;
    virtual void setData(std::any pData) = 0;
    virtual void rollOut() = 0;
    virtual void rollOver() = 0;
    virtual void press() = 0;
    // Shown as the selected one (true) or as any other (false).
    virtual void lock(bool pLocked) = 0;
};

}  // namespace ui
