#pragma once

#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/Sprite.h"
#include "src/ui/PressFeedback.h"

namespace platform {
class Event;
class Library;
class Stage;
class TextField;
}  // namespace platform

namespace ui {

// A row of a lesson menu over the layout symbol mcBtCoursMenu: the background `fd` (holding the
// inner background `fd0`), the title `tfName` and the arrow `fleche`. It carries its item's `id`
// (a menu id, or a page group: page ids joined by ",") and `type` ("menu" or "page").
//
// Press feedback, only while the row is on a stage: a press darkens `fd` and `fleche` (red,
// green and blue offsets of -25) and from then on watches the stage's moves (capture phase,
// priority 1); the release, the pointer leaving the row and the first move take the offsets
// back to 0 and stop the watching. The feedback never decides a tap: the menu does.
class ButtonCoursMenu : public platform::Sprite {
  public:
    static constexpr const char* kSymbol = "mcBtCoursMenu";
    static constexpr double kPressedOffset = -25;

    // Binds the class to its symbol and makes a row; an error when the symbol or one of its
    // named parts is missing.
    static platform::Result<std::shared_ptr<ButtonCoursMenu>> create(platform::Library& pLibrary);

    ButtonCoursMenu();
    ~ButtonCoursMenu() override;

    std::string id;
    std::string type;

    void setMouseDown() { _feedback->setMouseDown(); }
    void setMouseUp() { _feedback->setMouseUp(); }
    void setMouseOut() { _feedback->setMouseOut(); }
    bool pressed() const { return _feedback->pressed(); }

    std::shared_ptr<platform::DisplayObjectContainer> fd() const { return _fd; }
    std::shared_ptr<platform::DisplayObject> fd0() const { return _fd0; }
    std::shared_ptr<platform::TextField> tfName() const { return _tfName; }
    std::shared_ptr<platform::DisplayObject> fleche() const { return _fleche; }

  private:
    platform::Status bindParts();

    std::shared_ptr<platform::DisplayObjectContainer> _fd;
    std::shared_ptr<platform::DisplayObject> _fd0;
    std::shared_ptr<platform::TextField> _tfName;
    std::shared_ptr<platform::DisplayObject> _fleche;
    std::unique_ptr<PressFeedback> _feedback;
};

}  // namespace ui
