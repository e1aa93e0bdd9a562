#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <vector>

#include "platform/display/Stage.h"

namespace platform {
namespace {

// Destroying a deep tree one level inside the other would exhaust the stack; children of a
// dying container are parked here and released one at a time by the outermost destructor.
struct Graveyard {
    std::vector<DisplayObjectPtr> parked;
    bool draining = false;
};

Graveyard& graveyard() {
    thread_local Graveyard g;
    return g;
}

// The subtree in parent-first order, each node with its stage stamp at the time of the call.
std::vector<std::pair<DisplayObjectPtr, uint64_t>> subtreeOf(const DisplayObjectPtr& root,
                                                             uint64_t (*stamp)(const DisplayObject&)) {
    std::vector<std::pair<DisplayObjectPtr, uint64_t>> out;
    std::vector<DisplayObjectPtr> stack{root};
    while (!stack.empty()) {
        DisplayObjectPtr node = std::move(stack.back());
        stack.pop_back();
        out.emplace_back(node, stamp(*node));
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(node.get())) {
            const auto& kids = c->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                stack.push_back(*it);
            }
        }
    }
    return out;
}

}  // namespace

DisplayObjectContainer::DisplayObjectContainer() {
    _isContainer = true;
}

DisplayObjectContainer::~DisplayObjectContainer() {
    auto& g = graveyard();
    for (auto& child : _children) {
        child->_parent = nullptr;
        g.parked.push_back(std::move(child));
    }
    _children.clear();
    if (g.draining) {
        return;
    }
    g.draining = true;
    while (!g.parked.empty()) {
        DisplayObjectPtr last = std::move(g.parked.back());
        g.parked.pop_back();
        last.reset();
    }
    g.draining = false;
}

Status DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    if (child && child->_parent == this) {
        return setChildIndex(child, numChildren() - 1);
    }
    return insert(child, numChildren());
}

Status DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (child && child->_parent == this) {
        return setChildIndex(child, std::min(index, numChildren() - 1));
    }
    return insert(child, index);
}

Status DisplayObjectContainer::insert(const DisplayObjectPtr& child, int index) {
    if (!child) {
        return Status::failure("argument", "addChild of a null object");
    }
    if (index < 0 || index > numChildren()) {
        return Status::failure("range", "addChildAt index out of range");
    }
    if (child.get() == this ||
        (child->_isContainer && static_cast<DisplayObjectContainer*>(child.get())->contains(this))) {
        return Status::failure("argument", "a display object cannot contain itself");
    }
    if (dynamic_cast<Stage*>(child.get())) {
        return Status::failure("argument", "the stage cannot be added to a container");
    }
    DisplayObjectPtr keep = child;
    if (auto* old = child->_parent) {
        old->removeChild(child);
        // A listener may have moved things meanwhile; never index past the end.
        index = std::min(index, numChildren());
        if (child->_parent) {
            return Status::failure("state", "the child was taken elsewhere while being moved");
        }
    }
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    child->invalidate();
    invalidate();

    Event added(Event::ADDED, true);
    child->dispatchEvent(added);

    Stage* s = stage();
    if (s && child->_parent == this) {
        child->setStageRecursive(s);
        auto nodes = subtreeOf(child, [](const DisplayObject& d) { return d._stageStamp; });
        for (auto& [node, stamp] : nodes) {
            if (node->_stageStamp != stamp || node->stage() != s) {
                continue;  // it left or moved while earlier notices ran
            }
            Event onStage(Event::ADDED_TO_STAGE);
            node->dispatchEvent(onStage);
        }
    }
    return Status::success();
}

Status DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
    return removeChild(child.get());
}

Status DisplayObjectContainer::removeChild(DisplayObject* child) {
    int index = getChildIndex(child);
    if (index < 0) {
        return Status::failure("argument", "removeChild of an object that is not a child");
    }
    return removeChildAt(index);
}

Status DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        return Status::failure("range", "removeChildAt index out of range");
    }
    DisplayObjectPtr child = _children[static_cast<size_t>(index)];

    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);

    if (Stage* s = child->stage()) {
        auto nodes = subtreeOf(child, [](const DisplayObject& d) { return d._stageStamp; });
        for (auto& [node, stamp] : nodes) {
            if (node->_stageStamp != stamp || node->stage() != s) {
                continue;
            }
            Event offStage(Event::REMOVED_FROM_STAGE);
            node->dispatchEvent(offStage);
        }
    }
    // Listeners may have rearranged the list; find the child again.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) {
        return Status::success();
    }
    detachAt(static_cast<size_t>(it - _children.begin()));
    return Status::success();
}

void DisplayObjectContainer::detachAt(size_t index) {
    DisplayObjectPtr child = _children[index];
    invalidate();
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->_parent = nullptr;
    if (child->stage()) {
        child->setStageRecursive(nullptr);
    }
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    begin = std::max(begin, 0);
    end = std::min(end, numChildren() - 1);
    for (int i = end; i >= begin; --i) {
        if (i < numChildren()) {
            removeChildAt(i);
        }
    }
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return _children[static_cast<size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : _children) {
        if (c->name() == name) {
            return c;
        }
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Status DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int from = getChildIndex(child.get());
    if (from < 0) {
        return Status::failure("argument", "setChildIndex of an object that is not a child");
    }
    if (index < 0 || index >= numChildren()) {
        return Status::failure("range", "setChildIndex index out of range");
    }
    if (from != index) {
        DisplayObjectPtr keep = child;
        _children.erase(_children.begin() + from);
        _children.insert(_children.begin() + index, keep);
        invalidate();
    }
    return Status::success();
}

Status DisplayObjectContainer::swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
    int ia = getChildIndex(a.get()), ib = getChildIndex(b.get());
    if (ia < 0 || ib < 0) {
        return Status::failure("argument", "swapChildren of an object that is not a child");
    }
    std::swap(_children[static_cast<size_t>(ia)], _children[static_cast<size_t>(ib)]);
    invalidate();
    return Status::success();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* node = object; node; node = node->parent()) {
        if (node == this) {
            return true;
        }
    }
    return false;
}

Rectangle DisplayObjectContainer::boundsUnder(const Matrix& toSpace) const {
    if (scrollRect()) {
        return DisplayObject::boundsUnder(toSpace);
    }
    BoundsBuilder b;
    Rectangle own = contentBounds();
    if (!(own.width <= 0 && own.height <= 0)) {
        b.add(toSpace.apply(own));
    }
    for (const auto& c : _children) {
        if (c->isMask()) {
            continue;
        }
        Rectangle r = c->boundsUnder(toSpace * c->matrix());
        if (r.width > 0 || r.height > 0) {
            b.add(r);
        }
    }
    if (!b.any()) {
        return {toSpace.tx, toSpace.ty, 0, 0};
    }
    return b.rect();
}

}  // namespace platform
