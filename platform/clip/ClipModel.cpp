#include "platform/clip/ClipModel.h"

namespace platform::clip {

namespace {

template <class T>
void inherit(std::optional<T>& mine, const std::optional<T>& parent) {
    if (!mine && parent) {
        mine = parent;
    }
}

}  // namespace

void Style::inheritFrom(const Style& parent) {
    inherit(fill, parent.fill);
    inherit(fillOpacity, parent.fillOpacity);
    inherit(evenOdd, parent.evenOdd);
    inherit(stroke, parent.stroke);
    inherit(strokeWidth, parent.strokeWidth);
    inherit(strokeOpacity, parent.strokeOpacity);
    inherit(lineCap, parent.lineCap);
    inherit(lineJoin, parent.lineJoin);
    inherit(miterLimit, parent.miterLimit);
    inherit(dashArray, parent.dashArray);
    inherit(dashOffset, parent.dashOffset);
    inherit(color, parent.color);
    inherit(fontFamily, parent.fontFamily);
    inherit(fontSize, parent.fontSize);
    inherit(bold, parent.bold);
    inherit(italic, parent.italic);
    inherit(anchor, parent.anchor);
    inherit(visible, parent.visible);
}

Style Style::initial() {
    Style s;
    s.fill = Paint{Paint::Kind::Color, 0x000000, 0};
    s.fillOpacity = 1;
    s.evenOdd = false;
    s.stroke = Paint{};
    s.strokeWidth = 1;
    s.strokeOpacity = 1;
    s.lineCap = LineCap::Butt;
    s.lineJoin = LineJoin::Miter;
    s.miterLimit = 4;
    s.dashArray = std::vector<double>{};
    s.dashOffset = 0;
    s.color = 0x000000;
    s.fontFamily = std::string("HelveticaNeue");
    s.fontSize = 16;
    s.bold = false;
    s.italic = false;
    s.anchor = TextAnchor::Start;
    s.visible = true;
    return s;
}

std::optional<size_t> ClipDocument::findClass(const std::string& className) const {
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (!className.empty() && symbols[i].className == className) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace platform::clip
