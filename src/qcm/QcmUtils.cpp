/*
 * Multiplies the geometry and font sizes of display objects by MainQcm::ratio and assembles
 * buttons from a label and a stretched bitmap. changeInnerRatio passes the children of a container
 * through changePropRatio, while setBt and setBtWF share stretchInto for the background and differ
 * in how they find the width and the label's x. Both builders depend on order: the text is set
 * before the label's width is read, and the new background is in place before the label is centred
 * on its height.
 */
#include "src/qcm/QcmUtils.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/Bitmap.h"
#include "platform/text/TextField.h"
#include "src/qcm/MainQcm.h"
#include "src/tirvel/outils/ScaleTool.h"

namespace qcm {

void QcmUtils::changePropRatio(platform::DisplayObject& pOb, bool pX, bool pY, bool pWidth, bool pHeight,
                               bool pFontsSize) {
    const double ratio = MainQcm::ratio;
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
    // The cast gives null for an object that is not a text field, so pFontsSize has no effect
    // there.
    auto* field = dynamic_cast<platform::TextField*>(&pOb);
    if (pFontsSize && field) {
        platform::TextFormat format = field->getTextFormat();
        // The size comes from the text's own format, else from the default format, else it is 0. A
        // size of 15 at ratio 1.5 gives 22.5 and is stored as 22.
        const double size = format.size.value_or(field->defaultTextFormat().size.value_or(0));
        format.size = std::floor(size * ratio);
        field->setTextFormat(format);
        field->setDefaultTextFormat(format);
    }
}

void QcmUtils::setFont(platform::TextField& pTf, const std::string& pFont) {
    platform::TextFormat format = pTf.getTextFormat();
    format.font = pFont;
    pTf.setTextFormat(format);
    // The default format is read anew instead of reusing the text's format, so its size, colour
    // and margins stay as they were.
    platform::TextFormat defaults = pTf.defaultTextFormat();
    defaults.font = pFont;
    pTf.setDefaultTextFormat(defaults);
}

void QcmUtils::changeInnerRatio(platform::DisplayObjectContainer& pOb, bool pAutoSizeOneLine) {
    const int count = pOb.numChildren();
    for (int i = 0; i < count; ++i) {
        platform::DisplayObjectPtr child = pOb.getChildAt(i);
        if (!child) {
            continue;
        }
        if (auto* field = dynamic_cast<platform::TextField*>(child.get())) {
            // The box keeps its width and height here; it changes only through the fitting below,
            // which has to follow because the line metrics depend on the scaled font.
            changePropRatio(*field, true, true, false, false, true);
            if (pAutoSizeOneLine) {
                setAutoSizeOneLine(*field);
            }
        } else {
            changePropRatio(*child, true, true, true, true);
        }
    }
}

void QcmUtils::setAutoSizeOneLine(platform::TextField& pTf, bool pHeight, bool pWidth) {
    // Metrics and format are both read before the box is resized, so setting the height cannot
    // influence the width computed after it.
    const platform::TextLineMetrics line = pTf.getLineMetrics(0);
    const platform::TextFormat format = pTf.getTextFormat();
    if (pHeight) {
        pTf.setHeight(line.height + line.descent - line.leading);
    }
    if (pWidth) {
        pTf.setWidth(line.width + format.blockIndent.value_or(0) + format.leftMargin.value_or(0) +
                     format.indent.value_or(0) + format.rightMargin.value_or(0) + format.size.value_or(0));
    }
}

platform::Status QcmUtils::setBt(platform::DisplayObjectContainer& pBg, platform::TextField& pTf,
                                 const platform::BitmapData& pBmp, const std::string& pTitle,
                                 const std::optional<platform::TextFormat>& pFormat, double pLeft,
                                 double pRight, double pFrom, double pTo) {
    const double ratio = MainQcm::ratio;
    pTf.setMouseEnabled(false);
    pTf.setDefaultTextFormat(pFormat.value_or(pTf.getTextFormat()));
    pTf.setAutoSize(platform::TextFieldAutoSize::Left);
    pTf.setText(pTitle);
    pTf.setX(std::round(pLeft * ratio));
    // The label is already measured in device pixels, so only the margins are multiplied before
    // the sum is turned back into design units. At ratio 2, a label 100 wide with margins of 26
    // gives (52 + 100 + 52) / 2 = 102.
    const double designWidth = (pLeft * ratio + pTf.width() + pRight * ratio) / ratio;
    // On failure the label already has its new text and x, but its y is untouched.
    if (platform::Status made = stretchInto(pBg, pBmp, designWidth, pFrom, pTo); !made) {
        return made;
    }
    pTf.setY((pBg.height() - pTf.height()) / 2);
    return platform::Status::success();
}

platform::Status QcmUtils::setBtWF(platform::DisplayObjectContainer& pBg, platform::TextField& pTf,
                                   const platform::BitmapData& pBmp, const std::string& pTitle,
                                   const std::optional<platform::TextFormat>& pFormat, double pWidth,
                                   double pFrom, double pTo) {
    const double ratio = MainQcm::ratio;
    pTf.setMouseEnabled(false);
    pTf.setDefaultTextFormat(pFormat.value_or(platform::TextFormat()));
    pTf.setAutoSize(platform::TextFieldAutoSize::Left);
    pTf.setText(pTitle);
    // At ratio 2, a width of 100 and a label 60 wide give x = 100 - 30 = 70. A label wider than
    // the button gets a negative x and sticks out equally on both sides.
    pTf.setX(std::round(pWidth * ratio / 2 - pTf.width() / 2));
    if (platform::Status made = stretchInto(pBg, pBmp, pWidth, pFrom, pTo); !made) {
        return made;
    }
    pTf.setY((pBg.height() - pTf.height()) / 2);
    return platform::Status::success();
}

platform::Status QcmUtils::stretchInto(platform::DisplayObjectContainer& pBg,
                                       const platform::BitmapData& pBmp, double pDesignWidth, double pFrom,
                                       double pTo) {
    // Stretched first, so that a bitmap that cannot be stretched leaves the background as it was.
    platform::Result<platform::BitmapPtr> stretched =
        tirvel::outils::ScaleTool::scale3H(pBmp, pDesignWidth, pFrom, pTo);
    if (!stretched) {
        return stretched.error();
    }
    // An empty container is accepted, as on the first build of a button.
    if (pBg.numChildren() > 0) {
        pBg.removeChildAt(0);
    }
    platform::BitmapPtr bitmap = *stretched;
    bitmap->setWidth(bitmap->width() * MainQcm::ratio);
    bitmap->setHeight(bitmap->height() * MainQcm::ratio);
    pBg.addChild(bitmap);
    return platform::Status::success();
}

}  // namespace qcm
