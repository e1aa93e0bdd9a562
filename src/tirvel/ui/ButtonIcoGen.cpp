#include "src/tirvel/ui/ButtonIcoGen.h"

#include "platform/core/TraceLog.h"
#include "platform/display/Sprite.h"
#include "platform/render/Bitmap.h"
#include "src/metrics/ScreenMetrics.h"
#include "src/tirvel/outils/ScaleTool.h"

namespace tirvel::ui {

ButtonIcoGen::ButtonIcoGen() {
    auto fd = std::make_shared<platform::Sprite>();
    fd->setName("fd");
    addChildAt(fd, 0);
}

platform::Status ButtonIcoGen::create(const platform::BitmapDataPtr& pFd, const platform::BitmapDataPtr& pIco,
                                      int pMarge) {
    if (!pFd || !pIco) {
        platform::trace("ButtonIcoGen: a background and an icon are needed");
        return platform::Status::failure("argument", "a background and an icon are needed");
    }
    auto background = outils::ScaleTool::scale3H(*pFd, 2.0 * pMarge + pIco->width());
    if (!background) {
        return background.error();
    }
    const double ratio = metrics::ScreenMetrics::ratio;
    auto icon = std::make_shared<platform::Bitmap>(pIco);
    icon->setWidth(pIco->width() * ratio);
    icon->setHeight(pIco->height() * ratio);
    icon->setX(pMarge * ratio);
    icon->setY((pFd->height() - pIco->height()) * ratio / 2);
    addChild(icon);

    auto& bg = background.value();
    bg->setWidth(bg->width() * ratio);
    bg->setHeight(bg->height() * ratio);
    if (auto fd = child<platform::DisplayObjectContainer>("fd")) {
        fd->addChild(bg);
    }
    return platform::Status::success();
}

}  // namespace tirvel::ui
