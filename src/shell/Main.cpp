#include "src/shell/Main.h"

#include <cmath>

#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"
#include "platform/device/Capabilities.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/render/ImageDecoder.h"
#include "platform/text/TextField.h"
#include "src/metrics/ScreenMetrics.h"
#include "src/shell/MainApp.h"
#include "src/shell/StartupRules.h"

namespace shell {

Main::Main(double delayMs) : _delayMs(delayMs) {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &Main::onAddedToStage);
}

Main::~Main() = default;

std::string Main::moduleFor(int fullWidth, int fullHeight, double dpi) {
    return platform::Capabilities::isTabletScreen(fullWidth, fullHeight, dpi) ? LayoutAssets::TABLET
                                                                              : LayoutAssets::HANDSET;
}

void Main::onAddedToStage(platform::Event& event) {
    if (event.target() != this || _launched) {
        return;
    }
    _launched = true;
    platform::Stage& s = *stage();
    s.setScaleMode("noScale");
    s.setAlign("TL");
    s.setQuality(platform::StageQuality::Best);
    showLogo();
    std::weak_ptr<Main> self = std::static_pointer_cast<Main>(sharedFromThis());
    s.loop().callLater(static_cast<int64_t>(_delayMs), [self] {
        if (auto launcher = self.lock()) {
            launcher->chooseLayout();
        }
    });
}

void Main::showLogo() {
    auto picture = platform::ImageDecoder::decode(launcherLogoPng());
    if (!picture) {
        platform::trace("error: the launcher's logo: " + picture.error().describe());
        return;
    }
    const platform::Stage& s = *stage();
    _logo = std::make_shared<platform::Bitmap>(*picture, platform::PixelSnapping::Auto, true);
    const double width = StartupRules::logoWidth(s.fullScreenWidth(), s.fullScreenHeight());
    const double naturalWidth = (*picture)->width();
    _logo->setWidth(width);
    _logo->setHeight(naturalWidth > 0 ? (*picture)->height() * width / naturalWidth : 0);
    _logo->setX((s.fullScreenWidth() - width) / 2);
    _logo->setY(s.stageHeight() / 5.0);
    addChild(_logo);
}

void Main::chooseLayout() {
    const platform::Stage& s = *stage();
    const std::string module =
        moduleFor(s.fullScreenWidth(), s.fullScreenHeight(), platform::Capabilities::screenDPI());
    platform::trace("launcher: loading the layout module " + module);
    std::weak_ptr<Main> self = std::static_pointer_cast<Main>(sharedFromThis());
    LayoutAssets::load(module, [self](platform::Result<LayoutAssets::Module> loaded) {
        if (auto launcher = self.lock()) {
            launcher->onModuleLoaded(std::move(loaded));
        }
    });
}

void Main::onModuleLoaded(platform::Result<LayoutAssets::Module> module) {
    if (!module) {
        fail(module.error().describe());
        return;
    }
    const bool tablet = module->name == LayoutAssets::TABLET;
    LayoutAssets::install(std::move(*module));
    metrics::ScreenMetrics::isTabletLayout = tablet;
    if (_logo) {
        removeChild(_logo.get());
        _logo = nullptr;
    }
    _app = std::make_shared<MainApp>(tablet);
    addChild(_app);
    if (_app->startError()) {
        fail(_app->startError()->describe());
    }
}

void Main::fail(const std::string& why) {
    platform::trace("error: the application cannot start: " + why);
    if (_app) {
        removeChild(_app.get());
    }
    _failure = std::make_shared<platform::TextField>();
    platform::TextFormat format("HelveticaNeue", 18, 0x666666);
    format.align = platform::TextFormatAlign::Center;
    _failure->setDefaultTextFormat(format);
    _failure->setWordWrap(true);
    _failure->setMultiline(true);
    _failure->setAutoSize(platform::TextFieldAutoSize::Center);
    const platform::Stage& s = *stage();
    _failure->setWidth(s.stageWidth() - 40);
    _failure->setX(20);
    _failure->setY(std::round(s.stageHeight() * 0.6));
    _failure->setText(kFailureText);
    addChild(_failure);
    platform::NativeApplication::instance().exit(kFailureExitCode);
}

}  // namespace shell
