#pragma once

#include <any>
#include <string>
#include <vector>

#include "src/tirvel/dessin/vecto/DrawUIEvent.h"
#include "src/tirvel/dessin/vecto/IDrawUi.h"

namespace drawtest {

// A palette without a clip: it keeps its flags, logs what the controller sets, and announces
// what a test asks it to. Its defaults are those of the palette clip's driver.
class FakePalette : public tirvel::dessin::vecto::IDrawUi {
  public:
    using DrawUIEvent = tirvel::dessin::vecto::DrawUIEvent;

    void setDefault() override {
        announce(DrawUIEvent::ON_TOOL_CHANGED, std::string("freehand"));
        announce(DrawUIEvent::ON_THICKNESS_CHANGED, 1.0);
        announce(DrawUIEvent::ON_LINECOLOR_CHANGED, uint32_t{0x0040FD});
        announce(DrawUIEvent::ON_COLOR_CHANGED, uint32_t{0x0040FD});
        announce(DrawUIEvent::ON_FILLED_CHANGED, false);
    }
    bool enabled() const override { return _enabled; }
    void setEnabled(bool v) override {
        _enabled = v;
        log.push_back(std::string("enabled ") + (v ? "on" : "off"));
    }
    bool enabledUndo() const override { return _undo; }
    void setEnabledUndo(bool v) override { _undo = v; }
    bool enabledRedo() const override { return _redo; }
    void setEnabledRedo(bool v) override { _redo = v; }

    void announce(const std::string& kind, std::any data = {}) {
        DrawUIEvent event(kind, std::move(data));
        dispatchEvent(event);
    }

    std::vector<std::string> log;

  private:
    bool _enabled = false;
    bool _undo = true;
    bool _redo = true;
};

}  // namespace drawtest
