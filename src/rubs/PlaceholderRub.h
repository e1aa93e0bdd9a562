#pragma once

#include <memory>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class Event;
class TextField;
}  // namespace platform

namespace rubs {

// The screen that stands under the class name of a screen not built yet, so that every path of
// the screen map opens: a plain container of its child screens (as the screen container is)
// that, while it shows none of them, says which screen it stands for and that it is coming.
class PlaceholderRub : public tirvel::display::RubManager {
  public:
    static constexpr const char* kComingText = "Bientôt disponible";

    explicit PlaceholderRub(const tirvel::display::RubNode& pData);

    platform::Result<bool> goRub(tirvel::display::RubPath& pData) override;
    void setSize(double pW, double pH) override;

    std::shared_ptr<platform::TextField> label() const { return _label; }

  private:
    void onAddedToStage(platform::Event& event);

    std::shared_ptr<platform::TextField> _label;
};

}  // namespace rubs
