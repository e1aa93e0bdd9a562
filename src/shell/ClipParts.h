#pragma once

#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/core/Result.h"
#include "platform/display/DisplayObjectContainer.h"

namespace shell {

// Looks up the named parts of a clip drawn in the layout editor and remembers the first one that
// is missing (or of the wrong kind), so that a view can check once, after it has gathered its
// parts, whether its symbol has them all.
class ClipParts {
  public:
    template <class T = platform::DisplayObject>
    std::shared_ptr<T> find(const platform::DisplayObjectContainer* parent, const char* name) {
        std::shared_ptr<T> part = parent ? parent->child<T>(name) : nullptr;
        if (!part && _missing.empty()) {
            _missing = name;
        }
        return part;
    }

    bool complete() const { return _missing.empty(); }
    // The first part that was not found, empty when every part was.
    const std::string& missing() const { return _missing; }

    // Binds the class T to its library symbol and makes an instance, which gathers its parts
    // as it is built; an error when the symbol is missing or the instance reports (through
    // T::built()) that a part was not found.
    template <class T>
    static platform::Result<std::shared_ptr<T>> createBound(platform::Library& library, const char* symbol) {
        library.bindClass(symbol, [] { return std::make_shared<T>(); });
        platform::Result<std::shared_ptr<T>> made = library.createAs<T>(symbol);
        if (made && !(*made)->built()) {
            return platform::Error{"bad-view",
                                   std::string("the symbol ") + symbol + " lacks one of its parts"};
        }
        return made;
    }

  private:
    std::string _missing;
};

}  // namespace shell
