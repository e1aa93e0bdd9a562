#include "src/ui/ButtonStatHisto.h"

#include "platform/clip/Library.h"

namespace ui {

platform::Result<std::shared_ptr<ButtonStatHisto>> ButtonStatHisto::create(platform::Library& pLibrary) {
    pLibrary.bindClass(kSymbol, [] { return std::make_shared<ButtonStatHisto>(); });
    return pLibrary.createAs<ButtonStatHisto>(kSymbol);
}

ButtonStatHisto::ButtonStatHisto() : _feedback(std::make_unique<PressFeedback>(*this)) {}

ButtonStatHisto::~ButtonStatHisto() = default;

}  // namespace ui
