#include "src/shell/utils/AppUtils.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"
#include "src/metrics/ScreenMetrics.h"
#include "src/tirvel/outils/ScaleTool.h"

namespace shell {

void AppUtils::changePropRatio(platform::DisplayObject& pOb, bool pX, bool pY, bool pWidth, bool pHeight,
                               bool pFontsSize) {
    const double ratio = metrics::ScreenMetrics::ratio;
    if (pX) {
        pOb.setX(pOb.x() * ratio);
    }
    if (pY) {
        pOb.setY(pOb.y() * ratio);
    }
    if (pWidth) {
        pOb.setWidth(pOb.width() * ratio);
    }
    if (pHeight) {
        pOb.setHeight(pOb.height() * ratio);
    }
    auto* field = dynamic_cast<platform::TextField*>(&pOb);
    if (pFontsSize && field) {
        platform::TextFormat format = field->getTextFormat();
        double size = format.size.value_or(field->defaultTextFormat().size.value_or(0));
        format.size = std::floor(size * ratio);
        field->setTextFormat(format);
        field->setDefaultTextFormat(format);
    }
}

void AppUtils::changeInnerRatio(platform::DisplayObjectContainer& pOb, bool pAutoSizeOneLine) {
    const int count = pOb.numChildren();
    for (int i = 0; i < count; ++i) {
        platform::DisplayObjectPtr child = pOb.getChildAt(i);
        if (!child) {
            continue;
        }
        if (auto* field = dynamic_cast<platform::TextField*>(child.get())) {
            changePropRatio(*field, true, true, false, false, true);
            if (pAutoSizeOneLine) {
                setAutoSizeOneLine(*field);
            }
        } else {
            changePropRatio(*child, true, true, true, true);
        }
    }
}

void AppUtils::setAutoSizeOneLine(platform::TextField& pTf) {
    const platform::TextLineMetrics line = pTf.getLineMetrics(0);
    const platform::TextFormat format = pTf.getTextFormat();
    pTf.setHeight(line.height + line.descent - line.leading);
    pTf.setWidth(line.width + format.blockIndent.value_or(0) + format.leftMargin.value_or(0) +
                 format.indent.value_or(0) + format.rightMargin.value_or(0) + format.size.value_or(0));
}

void AppUtils::setFont(platform::TextField& pTf, const std::string& pFont) {
    platform::TextFormat format = pTf.getTextFormat();
    format.font = pFont;
    pTf.setTextFormat(format);
    pTf.setDefaultTextFormat(format);
}

platform::Status AppUtils::setBt(platform::DisplayObjectContainer& pBt, platform::TextField& pTf,
                                 const platform::BitmapData& pBmp, const std::string& pTitle,
                                 const std::optional<platform::TextFormat>& pFormat, int pMargeG, int pMargeD,
                                 int pFrom, int pTo) {
    const double ratio = metrics::ScreenMetrics::ratio;
    pTf.setMouseEnabled(false);
    pTf.setDefaultTextFormat(pFormat ? *pFormat : pTf.getTextFormat());
    pTf.setAutoSize(platform::TextFieldAutoSize::Left);
    pTf.setText(pTitle);
    const double labelX = std::floor(pMargeG * ratio + 0.5);
    const double designWidth = (pMargeG * ratio + pTf.width() + pMargeD * ratio) / ratio;
    return placeThreeSlice(pBt, pTf, pBmp, designWidth, labelX, pFrom, pTo);
}

platform::Status AppUtils::setBtWF(platform::DisplayObjectContainer& pBt, platform::TextField& pTf,
                                   const platform::BitmapData& pBmp, const std::string& pTitle,
                                   const platform::TextFormat& pFormat, double pWidth, int pFrom, int pTo) {
    const double ratio = metrics::ScreenMetrics::ratio;
    pTf.setMouseEnabled(false);
    pTf.setDefaultTextFormat(pFormat);
    pTf.setAutoSize(platform::TextFieldAutoSize::Left);
    pTf.setText(pTitle);
    const double labelX = std::floor(pWidth * ratio / 2 - pTf.width() / 2 + 0.5);
    return placeThreeSlice(pBt, pTf, pBmp, pWidth, labelX, pFrom, pTo);
}

platform::Status AppUtils::placeThreeSlice(platform::DisplayObjectContainer& pBt, platform::TextField& pTf,
                                           const platform::BitmapData& pBmp, double designWidth,
                                           double labelX, int pFrom, int pTo) {
    const double ratio = metrics::ScreenMetrics::ratio;
    if (pBt.numChildren() == 0) {
        return platform::Error{"no-background", "the button background has no drawn child to replace"};
    }
    platform::Result<platform::BitmapPtr> stretched =
        tirvel::outils::ScaleTool::scale3H(pBmp, designWidth, pFrom, pTo);
    if (!stretched) {
        return stretched.error();
    }
    pTf.setX(labelX);
    pBt.removeChild(pBt.getChildAt(0));
    platform::BitmapPtr background = *stretched;
    background->setWidth(background->width() * ratio);
    background->setHeight(background->height() * ratio);
    pBt.addChild(background);
    pTf.setY((pBt.height() - pTf.height()) / 2);
    return {};
}

}  // namespace shell
