#include "src/rubs/SectionArt.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/utils/AppUtils.h"

namespace rubs {

using appdata::AppData;
using shell::AppUtils;

std::shared_ptr<platform::Shape> SectionArt::addWhiteBackdrop(platform::DisplayObjectContainer& pArt) {
    const double m = SectionMetrics::menuWidth();
    auto backdrop = std::make_shared<platform::Shape>();
    backdrop->graphics().beginFill(0xFFFFFF, 1);
    backdrop->graphics().drawRect(0, 0, AppData::appW - m, AppData::appH);
    backdrop->graphics().endFill();
    backdrop->setX(m);
    pArt.addChildAt(backdrop, 0);
    return backdrop;
}

void SectionArt::layTitleBand(platform::DisplayObject& pBand, platform::TextField& pTitle,
                              const std::string& pText, const std::string& pFont, double pTitleX) {
    const double m = SectionMetrics::menuWidth();
    pBand.setX(m);
    pBand.setWidth(AppData::appW - m);
    pBand.setHeight(pBand.height() * AppData::ratio);
    pTitle.setText(pText);
    AppUtils::setFont(pTitle, pFont);
    AppUtils::changePropRatio(pTitle, false, true, false, false, true);
    pTitle.setX(m + pTitleX);
    AppUtils::setAutoSizeOneLine(pTitle);
}

}  // namespace rubs
