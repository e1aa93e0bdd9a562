#include "src/ui/ButtonSerie.h"

#include <algorithm>

#include "platform/clip/Library.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"
#include "src/metrics/ScreenMetrics.h"

namespace ui {

namespace {

constexpr const char* kMarkers[3] = {"Classe166", "Classe167", "Classe168"};

double markerSide() {
    return metrics::ScreenMetrics::isTabletLayout ? 18 : 12;
}

}  // namespace

platform::Result<std::shared_ptr<const ButtonSerie::Markers>> ButtonSerie::loadMarkers(
    const platform::Library& pLibrary) {
    auto markers = std::make_shared<Markers>();
    for (std::size_t i = 0; i < markers->size(); ++i) {
        auto picture = pLibrary.bitmapData(kMarkers[i]);
        if (!picture) {
            return picture.error();
        }
        (*markers)[i] = *picture;
    }
    return std::shared_ptr<const Markers>(std::move(markers));
}

platform::Result<std::shared_ptr<ButtonSerie>> ButtonSerie::create(platform::Library& pLibrary,
                                                                   std::shared_ptr<const Markers> pMarkers) {
    pLibrary.bindClass(kSymbol, [] { return std::make_shared<ButtonSerie>(); });
    auto made = pLibrary.createAs<ButtonSerie>(kSymbol);
    if (!made) {
        return made.error();
    }
    (*made)->build(std::move(pMarkers));
    return made;
}

ButtonSerie::ButtonSerie() : _feedback(std::make_unique<PressFeedback>(*this)) {}

ButtonSerie::~ButtonSerie() = default;

void ButtonSerie::build(std::shared_ptr<const Markers> pMarkers) {
    _markers = std::move(pMarkers);
    setMouseChildren(false);
    if (auto tf = child<platform::TextField>("tf")) {
        tf->setAutoSize(platform::TextFieldAutoSize::Left);
    }
    setTemoin(0);
}

void ButtonSerie::setTemoin(int pState) {
    auto holder = child<platform::DisplayObjectContainer>("temoin");
    if (!holder || !_markers) {
        return;
    }
    const auto& picture = (*_markers)[static_cast<std::size_t>(std::clamp(pState, 0, 2))];
    if (!picture) {
        return;
    }
    if (holder->numChildren() > 0) {
        holder->removeChildAt(0);
    }
    auto bitmap = std::make_shared<platform::Bitmap>(picture);
    bitmap->setSmoothing(true);
    bitmap->setWidth(markerSide());
    bitmap->setHeight(markerSide());
    holder->addChild(bitmap);
    _state = pState;
}

}  // namespace ui
