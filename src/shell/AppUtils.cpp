#include "src/shell/AppUtils.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"

namespace shell {

using appdata::AppData;

void AppUtils::changePropRatio(platform::DisplayObject& pOb, bool pX, bool pY, bool pWidth, bool pHeight,
                               bool pFontsSize) {
    const double ratio = AppData::ratio;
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

}  // namespace shell
