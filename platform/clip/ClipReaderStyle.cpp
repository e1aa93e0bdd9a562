#include <algorithm>

#include "platform/clip/ClipReader.h"
#include "platform/clip/SvgValues.h"

namespace platform::clip {

Paint ClipReader::readPaint(std::string_view value, pugi::xml_node node) {
    value = SvgValues::trim(value);
    if (value == "none") {
        return Paint{};
    }
    if (value == "currentColor") {
        return Paint{Paint::Kind::CurrentColor, 0, 0};
    }
    if (value.substr(0, 4) == "url(") {
        size_t close = value.find(')');
        auto id = SvgValues::urlReference(
            value.substr(0, close == std::string_view::npos ? value.size() : close + 1));
        if (!id) {
            fail("external-reference",
                 "paint references must name a gradient of the document: " + where(node));
        }
        return Paint{Paint::Kind::Gradient, 0, gradientFor(*id)};
    }
    auto c = SvgValues::color(value);
    if (!c) {
        fail("malformed", "bad colour \"" + std::string(value) + "\" in " + where(node));
    }
    return Paint{Paint::Kind::Color, *c, 0};
}

double ClipReader::opacityValue(std::string_view value, pugi::xml_node node) {
    auto v = SvgValues::number(value);
    if (!v) {
        fail("malformed", "bad opacity in " + where(node));
    }
    return std::clamp(*v, 0.0, 1.0);
}

// Lengths separated by commas or spaces; "none" is a solid line. Negative lengths are kept: the
// drawing API draws such a pattern solid, as browsers do.
std::vector<double> ClipReader::dashArray(std::string_view value, pugi::xml_node node) {
    std::vector<double> dashes;
    if (value == "none") {
        return dashes;
    }
    std::string text(value);
    std::replace(text.begin(), text.end(), ',', ' ');
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
        size_t end = text.find_first_of(" \t\r\n", at);
        auto length = SvgValues::length(std::string_view(text).substr(at, end - at));
        if (!length || dashes.size() >= 64) {
            fail("malformed", "bad stroke-dasharray in " + where(node));
        }
        dashes.push_back(*length);
        at = end;
    }
    return dashes;
}

bool ClipReader::applyProperty(Style& s, std::string_view prop, std::string_view value, pugi::xml_node node) {
    value = SvgValues::trim(value);
    if (value == "inherit") {
        return true;
    }
    if (prop == "fill") {
        s.fill = readPaint(value, node);
    } else if (prop == "fill-opacity") {
        s.fillOpacity = opacityValue(value, node);
    } else if (prop == "fill-rule") {
        s.evenOdd = value == "evenodd";
    } else if (prop == "stroke") {
        s.stroke = readPaint(value, node);
    } else if (prop == "stroke-width") {
        auto w = SvgValues::length(value);
        if (!w || *w < 0) {
            fail("malformed", "bad stroke-width in " + where(node));
        }
        s.strokeWidth = *w;
    } else if (prop == "stroke-opacity") {
        s.strokeOpacity = opacityValue(value, node);
    } else if (prop == "stroke-linecap") {
        s.lineCap = value == "round" ? LineCap::Round : (value == "square" ? LineCap::Square : LineCap::Butt);
    } else if (prop == "stroke-linejoin") {
        s.lineJoin =
            value == "round" ? LineJoin::Round : (value == "bevel" ? LineJoin::Bevel : LineJoin::Miter);
    } else if (prop == "stroke-miterlimit") {
        s.miterLimit = std::max(1.0, SvgValues::number(value).value_or(4));
    } else if (prop == "stroke-dasharray") {
        s.dashArray = dashArray(value, node);
    } else if (prop == "stroke-dashoffset") {
        auto offset = SvgValues::length(value);
        if (!offset) {
            fail("malformed", "bad stroke-dashoffset in " + where(node));
        }
        s.dashOffset = *offset;
    } else if (prop == "color") {
        auto c = SvgValues::color(value);
        if (!c) {
            fail("malformed", "bad colour in " + where(node));
        }
        s.color = *c;
    } else if (prop == "font-family") {
        std::string family(value);
        size_t comma = family.find(',');
        family = std::string(SvgValues::trim(family.substr(0, comma)));
        if (family.size() >= 2 && (family.front() == '\'' || family.front() == '"')) {
            family = family.substr(1, family.size() - 2);
        }
        s.fontFamily = family;
    } else if (prop == "font-size") {
        auto size = SvgValues::length(value);
        if (!size || *size <= 0 || *size > 10000) {
            fail("malformed", "bad font-size in " + where(node));
        }
        s.fontSize = *size;
    } else if (prop == "font-weight") {
        auto weight = SvgValues::number(value);
        s.bold = value == "bold" || value == "bolder" || (weight && *weight >= 600);
    } else if (prop == "font-style") {
        s.italic = value == "italic" || value == "oblique";
    } else if (prop == "text-anchor") {
        s.anchor =
            value == "middle" ? TextAnchor::Middle : (value == "end" ? TextAnchor::End : TextAnchor::Start);
    } else if (prop == "visibility") {
        s.visible = value == "visible";
    } else {
        return false;
    }
    return true;
}

Style ClipReader::readStyle(pugi::xml_node node) {
    Style s;
    const char* style = nullptr;
    for (pugi::xml_attribute a : node.attributes()) {
        std::string_view name = a.name();
        if (name == "style") {
            style = a.value();
        } else {
            applyProperty(s, name, a.value(), node);  // does nothing for other attributes
        }
    }
    // The style attribute overrides the presentation attributes, as in CSS.
    if (style) {
        for (auto& [prop, value] : SvgValues::declarations(style)) {
            applyProperty(s, prop, value, node);
        }
    }
    return s;
}

ClipReader::OwnProperties ClipReader::ownProperties(pugi::xml_node node) {
    OwnProperties own{node.attribute("opacity").value(), node.attribute("display").value(),
                      node.attribute("clip-path").value()};
    if (pugi::xml_attribute style = node.attribute("style")) {
        for (auto& [name, v] : SvgValues::declarations(style.value())) {
            if (name == "opacity") {
                own.opacity = v;
            } else if (name == "display") {
                own.display = v;
            } else if (name == "clip-path") {
                own.clipPath = v;
            }
        }
    }
    return own;
}

void ClipReader::refuseScripts(pugi::xml_node node) {
    if (local(node) == "script") {
        fail("script", "scripts are not allowed: <" + std::string(node.name()) + ">");
    }
    for (pugi::xml_attribute a : node.attributes()) {
        std::string_view name = a.name();
        if (name.size() > 2 && (name[0] == 'o' || name[0] == 'O') && (name[1] == 'n' || name[1] == 'N')) {
            fail("script", "event-handler attributes are not allowed: " + std::string(name));
        }
    }
}

}  // namespace platform::clip
