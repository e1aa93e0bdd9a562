#pragma once

#include <array>
#include <memory>

#include "platform/data/Value.h"
#include "platform/display/Sprite.h"
#include "src/ui/PressFeedback.h"

namespace platform {
class BitmapData;
class Library;
}  // namespace platform

namespace ui {

// A series tile over the layout symbol mc_btSerie: the background `fd`, the tile number `tf`
// (sized to its text from the left) and the marker holder `temoin`, which holds one picture: the
// marker of the series' state (0 never finished, 1 passed at least once, 2 finished without
// passing). The three marker pictures, the bitmaps Classe166 to Classe168, are made once and
// shared by every tile. Its children are transparent to the pointer.
class ButtonSerie : public platform::Sprite {
  public:
    static constexpr const char* kSymbol = "mc_btSerie";

    // The three marker pictures, shared by every tile made with them.
    using Markers = std::array<std::shared_ptr<platform::BitmapData>, 3>;

    // Makes the marker pictures from the library's bitmaps; an error when one is missing.
    static platform::Result<std::shared_ptr<const Markers>> loadMarkers(const platform::Library& pLibrary);
    // Binds the class to its symbol and makes a tile showing marker 0; an error when the
    // symbol is missing.
    static platform::Result<std::shared_ptr<ButtonSerie>> create(platform::Library& pLibrary,
                                                                 std::shared_ptr<const Markers> pMarkers);

    ButtonSerie();
    ~ButtonSerie() override;

    // The series id: an integer, or the text "p1" to "p12" of a trap series.
    platform::Value id;

    void setTemoin(int pState);
    int temoin() const { return _state; }
    void setMouseDown() { _feedback->setMouseDown(); }
    void setMouseUp() { _feedback->setMouseUp(); }
    void setMouseOut() { _feedback->setMouseOut(); }
    const PressFeedback& feedback() const { return *_feedback; }

  private:
    void build(std::shared_ptr<const Markers> pMarkers);

    std::shared_ptr<const Markers> _markers;
    std::unique_ptr<PressFeedback> _feedback;
    int _state = -1;
};

}  // namespace ui
