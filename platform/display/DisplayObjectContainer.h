#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/display/DisplayObject.h"

namespace platform {

// A display object with children, drawn in index order (the last one on top).
// Misuse (a child that is not there, an index out of range, a loop in the tree) returns a
// failure that the caller may ignore; the tree is left unchanged.
class DisplayObjectContainer : public DisplayObject {
  public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    int numChildren() const { return static_cast<int>(_children.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return _children; }

    // Adding a child of this container moves it to the top; a child of another container is
    // taken from it first.
    Status addChild(const DisplayObjectPtr& child);
    Status addChildAt(const DisplayObjectPtr& child, int index);
    Status removeChild(const DisplayObjectPtr& child);
    Status removeChild(DisplayObject* child);
    Status removeChildAt(int index);
    // Removes the children from begin to end inclusive (all of them by default).
    void removeChildren(int begin = 0, int end = 0x7fffffff);

    DisplayObjectPtr getChildAt(int index) const;
    // The first child with that name, or null.
    DisplayObjectPtr getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;
    Status setChildIndex(const DisplayObjectPtr& child, int index);
    Status swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
    // True for this container itself and for any descendant.
    bool contains(const DisplayObject* object) const;

    // With mouseChildren false, a hit on any descendant targets this container.
    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool v) { _mouseChildren = v; }

    Rectangle boundsUnder(const Matrix& toSpace) const override;

    // Typed lookup of a named child; null when it is missing or of another class.
    template <class T>
    std::shared_ptr<T> child(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }

  private:
    Status insert(const DisplayObjectPtr& child, int index);
    void detachAt(size_t index);

    std::vector<DisplayObjectPtr> _children;
    bool _mouseChildren = true;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace platform
