#pragma once

#include "platform/events/EventDispatcher.h"

namespace tirvel::dessin::vecto {

// A tool palette: it announces every choice as a DrawUIEvent ("anythingChanged") and shows
// whether undo and redo are available.
class IDrawUi : public platform::EventDispatcher {
  public:
    // Selects the palette's default tool and announces the default style.
    virtual void setDefault() = 0;
    // Shown and usable.
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool pValue) = 0;
    virtual bool enabledUndo() const = 0;
    virtual void setEnabledUndo(bool pValue) = 0;
    virtual bool enabledRedo() const = 0;
    virtual void setEnabledRedo(bool pValue) = 0;
};

}  // namespace tirvel::dessin::vecto
