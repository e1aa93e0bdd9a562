#include "src/qcm/MainQcm.h"

#include <algorithm>
#include <cctype>

#include "platform/device/Capabilities.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"

namespace qcm {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool containsAny(const std::string& text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return text.find(part) != std::string::npos; });
}

}  // namespace

MainQcm::MainQcm() {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &MainQcm::onAddedToStage);
}

MainQcm::~MainQcm() = default;

void MainQcm::setAppDim(int pW, int pH, double pRatio, const std::string& pFont,
                        const std::string& pBoldFont) {
    appW = pW;
    appH = pH;
    ratio = pRatio;
    defaultFont = pFont;
    defaultBoldFont = pBoldFont;
}

MainQcm::DeviceFlags MainQcm::detectDevice(std::string_view pOs, int pResolutionX, int pResolutionY,
                                           bool pTabletLayout) {
    const std::string os = lowerCase(pOs);
    DeviceFlags flags;
    flags.isIOS = containsAny(os, {"ipad", "iphone", "ipod"});
    flags.ios7rustine = flags.isIOS && !containsAny(os, {" 6.", " 5.", " 4."});
    const int longer = std::max(pResolutionX, pResolutionY);
    flags.isIphoneX =
        !pTabletLayout && flags.ios7rustine && (longer == 1792 || longer == 2436 || longer == 2688);
    return flags;
}

void MainQcm::onAddedToStage(platform::Event&) {
    platform::Stage* stage = this->stage();
    if (!stage) {
        return;
    }
    stage->setQuality(platform::StageQuality::Best);
    stage->setAlign("TL");
    stage->setScaleMode("noScale");
    if (mcWait) {
        mcWait->setX(stage->stageWidth() / 2 - mcWait->width() / 2);
        mcWait->setY(stage->stageHeight() / 2 - mcWait->height() / 2);
    }
    refStage = std::static_pointer_cast<platform::Stage>(stage->pin());
    const DeviceFlags found =
        detectDevice(platform::Capabilities::os(), platform::Capabilities::screenResolutionX(),
                     platform::Capabilities::screenResolutionY(), isTabletLayout);
    // The flags are only ever raised.
    isIOS = isIOS || found.isIOS;
    ios7rustine = ios7rustine || found.ios7rustine;
    isIphoneX = isIphoneX || found.isIphoneX;
}

void MainQcm::reset() {
    appW = 0;
    appH = 0;
    ratio = 1;
    defaultFont.clear();
    defaultBoldFont.clear();
    refMskY = 0;
    refStage.reset();
    fileDirectory.clear();
    helpID = platform::Value::array({0, 0});
    isIOS = false;
    ios7rustine = false;
    isIphoneX = false;
    isKindle = false;
    isTabletLayout = false;
    fautesTot = 0;
    sndPrefVolumeStatus = true;
    isDesktopDebug = false;
}

}  // namespace qcm
