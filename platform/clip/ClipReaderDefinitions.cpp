/*
 * Reads what other elements refer to: sounds, symbols, gradients and clip paths. Sounds are loaded
 * as defs is walked, while the other three are built on first demand and remembered, so repeated
 * references share one entry in the document. symbolFor and clipPathFor call readNode, which can
 * come back to them through further references; cycles are stopped by the done flag, the chain
 * count or the depth limit. The functions return indices, which stay valid while the lists grow.
 */
#include <algorithm>
#include <set>

#include "platform/clip/ClipReader.h"
#include "platform/clip/DataUri.h"
#include "platform/clip/SvgValues.h"

namespace platform::clip {

namespace {

// SVG elements the format does not support. Anything else unknown is also refused; these get a
// clearer message because they would run code, load something or need an unsupported feature.
const std::set<std::string, std::less<>> kRefusedElements{
    "script",        "foreignObject",    "a",   "iframe", "video", "audio", "animate",
    "animateMotion", "animateTransform", "set", "style",  "switch"};

}  // namespace

// Only sounds are read here. Other SVG children have just their own name checked; what they
// contain is checked when a use reads them.
void ClipReader::readDefs(pugi::xml_node defs) {
    for (pugi::xml_node child : defs.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (isRc(child)) {
            if (local(child) != "sound") {
                fail("unsupported", "unknown element " + where(child));
            }
            readSound(child);
            continue;
        }
        if (!isSvg(child)) {
            continue;  // another vocabulary's data: not ours to read
        }
        std::string_view name = local(child);
        // Symbols, gradients and clip paths are read when referenced (symbols all at the end);
        // other content here is only there to be used.
        if (name == "symbol" || name == "linearGradient" || name == "radialGradient" || name == "clipPath" ||
            kIgnoredElements.count(name)) {
            continue;
        }
        checkElementAllowed(child);
    }
}

void ClipReader::readSound(pugi::xml_node node) {
    std::string name = node.attribute("name").value();
    const char* ref = href(node);
    if (name.empty() || !ref) {
        fail("malformed", "a sound needs a name and data");
    }
    auto data = DataUri::decode(ref, _limits.maxBytes);
    if (!data) {
        fail(data.error().code, data.error().message);
    }
    if (data->mimeType != "audio/mpeg") {
        fail("unsupported", "sounds must be audio/mpeg");
    }
    // A second sound of the same name replaces the first.
    _doc->sounds[name] = std::make_shared<const std::vector<uint8_t>>(std::move(data->bytes));
}

void ClipReader::checkElementAllowed(pugi::xml_node node) {
    std::string_view name = local(node);
    if (kRefusedElements.count(name)) {
        fail(name == "script" ? "script" : "unsupported", "element not allowed: " + where(node));
    }
    // The name svg is not in this list, so a nested svg element is refused.
    static const std::set<std::string, std::less<>> known{
        "g",       "rect",           "circle",         "ellipse",  "line", "polyline",
        "polygon", "path",           "text",           "image",    "use",  "symbol",
        "defs",    "linearGradient", "radialGradient", "clipPath", "stop", "tspan"};
    if (!known.count(name) && !kIgnoredElements.count(name)) {
        fail("unsupported", "unknown element " + where(node));
    }
}

size_t ClipReader::symbolFor(pugi::xml_node node, int depth) {
    // The node's address is the key, so elements without an id work too, and each is read once
    // however often it is used.
    auto found = _symbolState.find(node.internal_object());
    if (found != _symbolState.end()) {
        // An entry that is not done is still being read further up the call stack: if A uses B and
        // B uses A, the second visit to A ends here.
        if (!found->second.done) {
            fail("malformed", "use cycle through " + where(node));
        }
        return found->second.index;
    }
    if (depth > _limits.maxDepth) {
        fail("too-large", "uses nested deeper than " + std::to_string(_limits.maxDepth));
    }
    // The place is reserved before the body is read because nested uses append symbols of their
    // own: if A uses B, A gets 0 and B gets 1, yet B completes first. The symbol is filled in a
    // local, as a reference into the list may not survive that growth.
    size_t index = _doc->symbols.size();
    _doc->symbols.emplace_back();
    _symbolState[node.internal_object()] = {index, false};
    Symbol symbol;
    symbol.id = node.attribute("id").value();
    if (local(node) == "symbol") {
        if (const char* cls = rc(node, "class")) {
            symbol.className = cls;
            // The insertion tests and records the name in one step, so a class name is unique in
            // the whole document.
            if (symbol.className.empty() || !_classes.insert(symbol.className).second) {
                fail("malformed", "empty or duplicate class name \"" + symbol.className + "\"");
            }
        }
        readSymbolBody(node, symbol, depth, false);
    } else {
        // Another element used by reference: an anonymous one-frame symbol around a copy of it.
        if (auto copy = readNode(node, Context{depth + 1, 0})) {
            symbol.children.push_back(std::move(*copy));
        }
    }
    _doc->symbols[index] = std::move(symbol);
    _symbolState[node.internal_object()].done = true;
    _completionOrder.push_back(index);
    return index;
}

size_t ClipReader::gradientFor(const std::string& id, int chain) {
    auto cached = _gradients.find(id);
    if (cached != _gradients.end()) {
        return cached->second;
    }
    auto it = _ids.find(id);
    if (it == _ids.end()) {
        fail("missing", "reference to a missing gradient \"" + id + "\"");
    }
    pugi::xml_node node = it->second;
    std::string_view name = local(node);
    if (!isSvg(node) || (name != "linearGradient" && name != "radialGradient")) {
        fail("malformed", "\"" + id + "\" is not a gradient");
    }
    // An id enters the cache only once its gradient is finished, so a cycle is not found there and
    // this count has to stop it. The values 0 to 8 pass, which allows nine gradients in a row.
    if (chain > 8) {
        fail("malformed", "gradient references nested too deep or in a cycle");
    }
    Gradient g;
    // A gradient may take its stops and attributes from another it names.
    if (const char* ref = href(node)) {
        std::string_view r = ref;
        if (r.size() < 2 || r.front() != '#') {
            fail("external-reference", "gradients may only refer to gradients of the same document");
        }
        // The whole referenced gradient is copied, and attributes present on this element then
        // overwrite the copy. The kind is not inherited but follows the element's name.
        g = _doc->gradients[gradientFor(std::string(r.substr(1)), chain + 1)];
    }
    g.kind = name == "linearGradient" ? Gradient::Kind::Linear : Gradient::Kind::Radial;
    if (pugi::xml_attribute units = node.attribute("gradientUnits")) {
        g.boundingBoxUnits = std::string_view(units.value()) != "userSpaceOnUse";
    }
    if (pugi::xml_attribute spread = node.attribute("spreadMethod")) {
        std::string_view s = spread.value();
        g.spread = s == "reflect" ? Gradient::Spread::Reflect
                                  : (s == "repeat" ? Gradient::Spread::Repeat : Gradient::Spread::Pad);
    }
    if (pugi::xml_attribute t = node.attribute("gradientTransform")) {
        auto m = SvgValues::transform(t.value());
        if (!m) {
            fail("malformed", "bad gradientTransform");
        }
        g.transform = *m;
    }
    // The text "50%" gives 0.5 and "50" gives 50; a missing attribute leaves the value that is
    // already there.
    auto coord = [&](const char* attr, double& out) {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a) {
            return;
        }
        std::string_view v = SvgValues::trim(a.value());
        bool percent = !v.empty() && v.back() == '%';
        auto n = SvgValues::number(percent ? v.substr(0, v.size() - 1) : v);
        if (!n) {
            fail("malformed", "bad gradient coordinate " + std::string(attr));
        }
        out = percent ? *n / 100 : *n;
    };
    if (g.kind == Gradient::Kind::Linear) {
        coord("x1", g.x1);
        coord("y1", g.y1);
        coord("x2", g.x2);
        coord("y2", g.y2);
    } else {
        coord("cx", g.cx);
        coord("cy", g.cy);
        coord("r", g.r);
        // The focus falls back to the centre, so cx and cy must be read before this and fx and fy
        // after it.
        g.fx = g.cx;
        g.fy = g.cy;
        coord("fx", g.fx);
        coord("fy", g.fy);
    }
    std::vector<GradientStop> stops;
    for (pugi::xml_node stop : node.children()) {
        if (stop.type() != pugi::node_element) {
            continue;
        }
        if (local(stop) != "stop") {
            fail("unsupported", "only stops may stand in a gradient");
        }
        GradientStop s;
        std::string_view off = SvgValues::trim(stop.attribute("offset").value());
        bool percent = !off.empty() && off.back() == '%';
        auto n = SvgValues::number(percent ? off.substr(0, off.size() - 1) : off);
        // Offsets are brought into the range 0 to 1 and may not go back: "40%" gives 0.4, an
        // unreadable one gives 0, and 0.3 after 0.5 becomes 0.5.
        s.offset = std::clamp(n ? (percent ? *n / 100 : *n) : 0.0, 0.0, 1.0);
        if (!stops.empty()) {
            s.offset = std::max(s.offset, stops.back().offset);
        }
        std::string color = stop.attribute("stop-color").value();
        std::string opacity = stop.attribute("stop-opacity").value();
        // The style declarations come after the attributes and so override them.
        for (auto& [prop, value] : SvgValues::declarations(stop.attribute("style").value())) {
            if (prop == "stop-color")
                color = value;
            if (prop == "stop-opacity")
                opacity = value;
        }
        if (!color.empty()) {
            auto c = SvgValues::color(color);
            if (!c) {
                fail("malformed", "bad stop-color");
            }
            s.rgb = *c;
        }
        if (!opacity.empty()) {
            auto o = SvgValues::number(opacity);
            // An unreadable opacity counts as 1, whereas a bad colour is refused.
            s.alpha = std::clamp(o.value_or(1.0), 0.0, 1.0);
        }
        stops.push_back(s);
    }
    // Own stops replace the inherited list as a whole; with none, the inherited stops remain.
    if (!stops.empty()) {
        g.stops = std::move(stops);
    }
    _doc->gradients.push_back(std::move(g));
    size_t index = _doc->gradients.size() - 1;
    _gradients[id] = index;
    return index;
}

size_t ClipReader::clipPathFor(const std::string& id, int depth) {
    auto cached = _clipPaths.find(id);
    if (cached != _clipPaths.end()) {
        return cached->second;
    }
    auto it = _ids.find(id);
    if (it == _ids.end() || local(it->second) != "clipPath") {
        fail("missing", "reference to a missing clip path \"" + id + "\"");
    }
    pugi::xml_node node = it->second;
    if (std::string_view(node.attribute("clipPathUnits").value()) == "objectBoundingBox") {
        fail("unsupported", "clip paths in bounding-box units");
    }
    ClipPath clip;
    Affine own;
    if (pugi::xml_attribute t = node.attribute("transform")) {
        auto m = SvgValues::transform(t.value());
        if (!m) {
            fail("malformed", "bad transform on a clip path");
        }
        own = *m;
    }
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element || kIgnoredElements.count(local(child))) {
            continue;
        }
        if (!isSvg(child) || !isShapeElement(local(child))) {
            fail("unsupported", "clip paths hold shapes only: " + where(child));
        }
        // A shape here may name a clip path of its own. If that leads back to this one, the cache
        // cannot answer yet, so each round goes one level deeper until readNode refuses the depth.
        if (auto shape = readNode(child, Context{depth + 1, 0})) {
            // The clip path's transform goes on the left, so it acts after the shape's own.
            shape->transform = own * shape->transform;
            clip.shapes.push_back(std::move(*shape));
        }
    }
    _doc->clipPaths.push_back(std::move(clip));
    // The first clip path therefore returns 1, and 0 is never returned; gradientFor, by contrast,
    // counts from 0.
    size_t index = _doc->clipPaths.size();  // stored as index + 1
    _clipPaths[id] = index;
    return index;
}

}  // namespace platform::clip
