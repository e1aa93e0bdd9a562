#include "src/rubs/PlaceholderRub.h"

#include <cmath>

#include "platform/text/TextField.h"
#include "src/metrics/ScreenMetrics.h"

namespace rubs {

using metrics::ScreenMetrics;

PlaceholderRub::PlaceholderRub(const tirvel::display::RubNode& pData) : RubManager(pData) {
    _label = std::make_shared<platform::TextField>();
    platform::TextFormat format(ScreenMetrics::defaultFont, std::floor(16 * ScreenMetrics::ratio), 0x666666);
    format.align = platform::TextFormatAlign::Center;
    _label->setDefaultTextFormat(format);
    _label->setMultiline(true);
    _label->setWordWrap(true);
    _label->setAutoSize(platform::TextFieldAutoSize::Center);
    std::string title = pData.attribute("maintitle");
    if (title.empty()) {
        title = pData.attribute("classRub");
    }
    _label->setText(title + "\n" + kComingText);
    _label->setMouseEnabled(false);
    addChild(_label);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &PlaceholderRub::onAddedToStage);
}

platform::Result<bool> PlaceholderRub::goRub(tirvel::display::RubPath& pData) {
    auto moved = RubManager::goRub(pData);
    // A child screen covers the screen's own words.
    _label->setVisible(!rubAct);
    return moved;
}

void PlaceholderRub::setSize(double pW, double) {
    _label->setWidth(std::max(0.0, pW - 40 * ScreenMetrics::ratio));
    _label->setX(20 * ScreenMetrics::ratio);
    _label->setY(std::round(80 * ScreenMetrics::ratio));
}

void PlaceholderRub::onAddedToStage(platform::Event&) {
    setSize(ScreenMetrics::appW, ScreenMetrics::appH);
}

}  // namespace rubs
