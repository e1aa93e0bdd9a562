#include "platform/clip/ClipParser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/clip/DataUri.h"
#include "platform/clip/MediaSniffer.h"
#include "platform/clip/NumberScanner.h"
#include "platform/clip/PathParser.h"
#include "platform/clip/SvgValues.h"
#include "platform/core/TraceLog.h"

namespace platform::clip {

namespace {

// Thrown inside the parser only, and turned into an Error at its boundary; nothing leaves it.
struct ParseFailure {
    Error error;
};

[[noreturn]] void fail(std::string code, std::string message) {
    throw ParseFailure{Error{std::move(code), std::move(message)}};
}

// Elements a browser shows nothing for and which carry nothing the format needs.
const std::set<std::string, std::less<>> kIgnoredElements{"title", "desc", "metadata"};

// SVG elements the format does not support. Anything else unknown is also refused; these get a
// clearer message because they would run code, load something or need an unsupported feature.
const std::set<std::string, std::less<>> kRefusedElements{
    "script",        "foreignObject",    "a",   "iframe", "video", "audio", "animate",
    "animateMotion", "animateTransform", "set", "style",  "switch"};

bool isShapeElement(std::string_view name) {
    return name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
           name == "polygon" || name == "path";
}

struct Context {
    int depth = 0;
    // The element is a direct child of a timeline with this many frames (0: not a timeline child).
    int timelineFrames = 0;
};

class Parser {
  public:
    Parser(const ClipLimits& limits) : _limits(limits), _doc(std::make_shared<ClipDocument>()) {}

    std::shared_ptr<ClipDocument> run(std::span<const uint8_t> bytes) {
        if (bytes.size() > _limits.maxBytes) {
            fail("too-large", "document of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
                                  std::to_string(_limits.maxBytes));
        }
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (text.find("<!DOCTYPE") != std::string_view::npos ||
            text.find("<!ENTITY") != std::string_view::npos) {
            fail("unsupported", "document type declarations are not allowed");
        }
        unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                           pugi::parse_wconv_attribute | pugi::parse_pi | pugi::parse_declaration |
                           pugi::parse_doctype | pugi::parse_ws_pcdata;
        pugi::xml_parse_result result =
            _xml.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
        if (!result) {
            fail("malformed", std::string("XML error at byte ") + std::to_string(result.offset) + ": " +
                                  result.description());
        }
        checkStructure();
        pugi::xml_node root = _xml.document_element();
        readNamespaces(root);
        if (local(root) != "svg" || !isSvg(root)) {
            fail("malformed", "the root element must be svg");
        }
        indexIds();
        readRoot(root);
        // Every symbol is read, also those that nothing uses, so that each class can be created.
        for (pugi::xml_node node : _symbolElements) {
            symbolFor(node, 1);
        }
        computeInstanceSizes();
        return _doc;
    }

  private:
    // Counts elements and measures nesting without recursion, before anything else looks deeper.
    void checkStructure() {
        size_t elements = 0;
        int depth = 0;
        pugi::xml_node node = _xml.first_child();
        while (node) {
            if (node.type() == pugi::node_doctype) {
                fail("unsupported", "document type declarations are not allowed");
            }
            if (node.type() == pugi::node_pi) {
                fail("unsupported", "processing instructions are not allowed");
            }
            if (node.type() == pugi::node_element) {
                refuseScripts(node);
                if (++elements > _limits.maxElements) {
                    fail("too-large", "more than " + std::to_string(_limits.maxElements) + " elements");
                }
                if (depth + 1 > _limits.maxDepth) {
                    fail("too-large", "elements nested deeper than " + std::to_string(_limits.maxDepth));
                }
            }
            if (node.first_child()) {
                node = node.first_child();
                ++depth;
                continue;
            }
            while (node && !node.next_sibling()) {
                node = node.parent();
                --depth;
                if (node == _xml) {
                    return;
                }
            }
            if (node) {
                node = node.next_sibling();
            }
        }
    }

    void readNamespaces(pugi::xml_node root) {
        for (pugi::xml_attribute a : root.attributes()) {
            std::string_view name = a.name();
            if (name.substr(0, 6) == "xmlns:" && a.value() == kClipNamespace) {
                _rcPrefix = std::string(name.substr(6)) + ":";
            }
            if (name == "xmlns" && a.value() != kSvgNamespace) {
                fail("malformed", "the default namespace must be SVG's");
            }
        }
    }

    static std::string_view local(pugi::xml_node node) {
        std::string_view name = node.name();
        size_t colon = name.find(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }
    static bool isSvg(pugi::xml_node node) {
        return std::string_view(node.name()).find(':') == std::string_view::npos;
    }
    bool isRc(pugi::xml_node node) const {
        return !_rcPrefix.empty() && std::string_view(node.name()).substr(0, _rcPrefix.size()) == _rcPrefix;
    }
    std::string where(pugi::xml_node node) const {
        return "<" + std::string(node.name()) + "> at byte " + std::to_string(node.offset_debug());
    }

    // The value of one of the format's own attributes, or null.
    const char* rc(pugi::xml_node node, const char* name) const {
        if (_rcPrefix.empty()) {
            return nullptr;
        }
        // The prefixed names are made once per name: this runs for every element.
        auto cached = _rcNames.find(name);
        if (cached == _rcNames.end()) {
            cached = _rcNames.emplace(name, _rcPrefix + name).first;
        }
        pugi::xml_attribute a = node.attribute(cached->second.c_str());
        return a ? a.value() : nullptr;
    }
    static const char* href(pugi::xml_node node) {
        pugi::xml_attribute a = node.attribute("href");
        if (!a) {
            a = node.attribute("xlink:href");
        }
        return a ? a.value() : nullptr;
    }

    void indexIds() {
        pugi::xml_node root = _xml.document_element();
        for (pugi::xml_node node = root; node;) {
            if (node.type() == pugi::node_element) {
                if (pugi::xml_attribute id = node.attribute("id")) {
                    if (!_ids.emplace(id.value(), node).second) {
                        fail("malformed", "duplicate id \"" + std::string(id.value()) + "\"");
                    }
                }
                if (isSvg(node) && local(node) == "symbol") {
                    _symbolElements.push_back(node);
                }
            }
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node && !node.next_sibling()) {
                node = node.parent();
            }
            if (node) {
                node = node.next_sibling();
            }
        }
    }

    double number(pugi::xml_node node, const char* name, double fallback) {
        pugi::xml_attribute a = node.attribute(name);
        if (!a) {
            return fallback;
        }
        auto v = SvgValues::length(a.value());
        if (!v || std::fabs(*v) > _limits.maxCoordinate) {
            fail("malformed", "bad number in " + std::string(name) + " of " + where(node));
        }
        return *v;
    }

    double rcNumber(pugi::xml_node node, const char* name, double fallback) {
        const char* text = rc(node, name);
        if (!text) {
            return fallback;
        }
        auto v = SvgValues::number(text);
        if (!v || std::fabs(*v) > _limits.maxCoordinate) {
            fail("malformed", "bad number in rc:" + std::string(name) + " of " + where(node));
        }
        return *v;
    }

    bool rcFlag(pugi::xml_node node, const char* name) const {
        const char* text = rc(node, name);
        return text && (std::string_view(text) == "true" || std::string_view(text) == "1");
    }

    // ---- the document root and timelines -------------------------------------------------

    void readRoot(pugi::xml_node root) {
        double w = number(root, "width", 0), h = number(root, "height", 0);
        Affine viewTransform;
        if (pugi::xml_attribute vb = root.attribute("viewBox")) {
            NumberScanner scan(vb.value());
            double v[4];
            for (int i = 0; i < 4; ++i) {
                scan.skipSeparators(i > 0);
                if (!scan.readNumber(v[i])) {
                    fail("malformed", "bad viewBox");
                }
            }
            if (v[2] <= 0 || v[3] <= 0) {
                fail("malformed", "bad viewBox");
            }
            if (w <= 0 && h <= 0) {
                w = v[2];
                h = v[3];
            } else if (w <= 0) {
                w = h * v[2] / v[3];
            } else if (h <= 0) {
                h = w * v[3] / v[2];
            }
            // The browser's default fit: uniform scale, centred.
            double s = std::min(w / v[2], h / v[3]);
            viewTransform = Affine::translate((w - v[2] * s) / 2, (h - v[3] * s) / 2) * Affine::scale(s, s) *
                            Affine::translate(-v[0], -v[1]);
        }
        if (w < 0 || h < 0) {
            fail("malformed", "negative stage size");
        }
        _doc->width = w;
        _doc->height = h;
        _doc->frameRate = rcNumber(root, "frameRate", 24);
        if (!(_doc->frameRate > 0) || _doc->frameRate > 1000) {
            fail("malformed", "frame rate out of range");
        }
        _doc->root.id = "";
        readSymbolBody(root, _doc->root, 0, true);
        if (!viewTransform.isIdentity()) {
            // A key's transform replaces the child's own when the timeline reaches it, so the
            // view's fit goes in front of both.
            for (Node& child : _doc->root.children) {
                child.transform = viewTransform * child.transform;
                for (KeyFrame& key : child.keys) {
                    if (key.transform) {
                        key.transform = viewTransform * *key.transform;
                    }
                }
            }
        }
    }

    Timeline readTimelineHeader(pugi::xml_node owner) {
        Timeline t;
        const char* count = rc(owner, "frameCount");
        if (count) {
            auto n = SvgValues::positiveInteger(count);
            if (!n) {
                fail("malformed", "bad rc:frameCount on " + where(owner));
            }
            if (*n > _limits.maxFrames) {
                fail("too-large", "more than " + std::to_string(_limits.maxFrames) + " frames");
            }
            t.frameCount = *n;
        }
        return t;
    }

    bool hasTimelineMarkup(pugi::xml_node owner) const {
        if (rc(owner, "frameCount")) {
            return true;
        }
        for (pugi::xml_node child : owner.children()) {
            if (child.type() == pugi::node_element && isRc(child) && local(child) == "frame") {
                return true;
            }
        }
        return false;
    }

    void readSymbolBody(pugi::xml_node owner, Symbol& symbol, int depth, bool isRoot) {
        bool timeline = isRoot || hasTimelineMarkup(owner);
        Timeline t;
        if (timeline) {
            t = readTimelineHeader(owner);
        }
        symbol.style = readStyle(owner);
        Context context{depth + 1, timeline ? t.frameCount : 0};
        std::vector<Node> children;
        for (pugi::xml_node child : owner.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (isRc(child) && local(child) == "frame") {
                if (!timeline) {
                    fail("malformed", "frame outside a timeline");
                }
                readFrame(child, t);
                continue;
            }
            if (isSvg(child) && local(child) == "defs") {
                readDefs(child);
                continue;
            }
            if (auto node = readNode(child, context)) {
                children.push_back(std::move(*node));
            }
        }
        if (timeline) {
            validateGotos(t);
            symbol.timeline = std::move(t);
        }
        symbol.children = std::move(children);
    }

    void readFrame(pugi::xml_node frame, Timeline& t) {
        auto index = SvgValues::positiveInteger(frame.attribute("index").value());
        if (!index || *index > t.frameCount) {
            fail("malformed", "frame index outside the timeline in " + where(frame));
        }
        if (pugi::xml_attribute label = frame.attribute("label")) {
            std::string name = label.value();
            if (name.empty()) {
                fail("malformed", "empty frame label");
            }
            for (const FrameLabel& l : t.labels) {
                if (l.name == name) {
                    fail("malformed", "duplicate frame label \"" + name + "\"");
                }
            }
            t.labels.push_back({*index, name});
        }
        for (pugi::xml_node action : frame.children()) {
            if (action.type() != pugi::node_element) {
                continue;
            }
            if (!isRc(action)) {
                fail("unsupported", "only frame actions may stand in a frame: " + where(action));
            }
            t.actions[*index].push_back(readAction(action));
        }
    }

    FrameAction readAction(pugi::xml_node node) {
        std::string_view name = local(node);
        FrameAction a;
        if (name == "stop") {
            a.kind = FrameAction::Kind::Stop;
        } else if (name == "play") {
            a.kind = FrameAction::Kind::Play;
        } else if (name == "gotoAndStop" || name == "gotoAndPlay") {
            a.kind = name == "gotoAndStop" ? FrameAction::Kind::GotoAndStop : FrameAction::Kind::GotoAndPlay;
            if (pugi::xml_attribute label = node.attribute("label")) {
                a.label = label.value();
            } else if (auto f = SvgValues::positiveInteger(node.attribute("frame").value())) {
                a.frame = *f;
            } else {
                fail("malformed", "a goto needs a frame number or a label: " + where(node));
            }
        } else if (name == "dispatch") {
            a.kind = FrameAction::Kind::Dispatch;
            a.name = node.attribute("event").value();
            if (a.name.empty()) {
                fail("malformed", "dispatch without an event type");
            }
        } else if (name == "sound") {
            a.kind = FrameAction::Kind::Sound;
            a.name = node.attribute("name").value();
            if (a.name.empty()) {
                fail("malformed", "sound action without a name");
            }
        } else {
            fail("unsupported", "unknown frame action " + where(node));
        }
        return a;
    }

    static void validateGotos(const Timeline& t) {
        for (const auto& [frame, actions] : t.actions) {
            for (const FrameAction& a : actions) {
                if (!a.label.empty() &&
                    std::none_of(t.labels.begin(), t.labels.end(),
                                 [&](const FrameLabel& l) { return l.name == a.label; })) {
                    fail("missing", "goto to unknown label \"" + a.label + "\"");
                }
            }
        }
    }

    // ---- defs, symbols, gradients, clip paths, sounds --------------------------------------

    void readDefs(pugi::xml_node defs) {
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
            if (name == "symbol" || name == "linearGradient" || name == "radialGradient" ||
                name == "clipPath" || kIgnoredElements.count(name)) {
                continue;
            }
            checkElementAllowed(child);
        }
    }

    void readSound(pugi::xml_node node) {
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
        _doc->sounds[name] = std::make_shared<const std::vector<uint8_t>>(std::move(data->bytes));
    }

    void checkElementAllowed(pugi::xml_node node) {
        std::string_view name = local(node);
        if (kRefusedElements.count(name)) {
            fail(name == "script" ? "script" : "unsupported", "element not allowed: " + where(node));
        }
        static const std::set<std::string, std::less<>> known{
            "g",       "rect",           "circle",         "ellipse",  "line", "polyline",
            "polygon", "path",           "text",           "image",    "use",  "symbol",
            "defs",    "linearGradient", "radialGradient", "clipPath", "stop", "tspan"};
        if (!known.count(name) && !kIgnoredElements.count(name)) {
            fail("unsupported", "unknown element " + where(node));
        }
    }

    size_t symbolFor(pugi::xml_node node, int depth) {
        auto found = _symbolState.find(node.internal_object());
        if (found != _symbolState.end()) {
            if (!found->second.done) {
                fail("malformed", "use cycle through " + where(node));
            }
            return found->second.index;
        }
        if (depth > _limits.maxDepth) {
            fail("too-large", "uses nested deeper than " + std::to_string(_limits.maxDepth));
        }
        size_t index = _doc->symbols.size();
        _doc->symbols.emplace_back();
        _symbolState[node.internal_object()] = {index, false};
        Symbol symbol;
        symbol.id = node.attribute("id").value();
        if (local(node) == "symbol") {
            if (const char* cls = rc(node, "class")) {
                symbol.className = cls;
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

    size_t gradientFor(const std::string& id, int chain = 0) {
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
            s.offset = std::clamp(n ? (percent ? *n / 100 : *n) : 0.0, 0.0, 1.0);
            if (!stops.empty()) {
                s.offset = std::max(s.offset, stops.back().offset);
            }
            std::string color = stop.attribute("stop-color").value();
            std::string opacity = stop.attribute("stop-opacity").value();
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
                s.alpha = std::clamp(o.value_or(1.0), 0.0, 1.0);
            }
            stops.push_back(s);
        }
        if (!stops.empty()) {
            g.stops = std::move(stops);
        }
        _doc->gradients.push_back(std::move(g));
        size_t index = _doc->gradients.size() - 1;
        _gradients[id] = index;
        return index;
    }

    size_t clipPathFor(const std::string& id, int depth) {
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
            if (auto shape = readNode(child, Context{depth + 1, 0})) {
                shape->transform = own * shape->transform;
                clip.shapes.push_back(std::move(*shape));
            }
        }
        _doc->clipPaths.push_back(std::move(clip));
        size_t index = _doc->clipPaths.size();  // stored as index + 1
        _clipPaths[id] = index;
        return index;
    }

    // ---- presentation properties -----------------------------------------------------------

    Paint readPaint(std::string_view value, pugi::xml_node node) {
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

    double opacityValue(std::string_view value, pugi::xml_node node) {
        auto v = SvgValues::number(value);
        if (!v) {
            fail("malformed", "bad opacity in " + where(node));
        }
        return std::clamp(*v, 0.0, 1.0);
    }

    // Reads one presentation property into style; returns false for a name that is not one.
    bool applyProperty(Style& s, std::string_view prop, std::string_view value, pugi::xml_node node) {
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
            s.lineCap =
                value == "round" ? LineCap::Round : (value == "square" ? LineCap::Square : LineCap::Butt);
        } else if (prop == "stroke-linejoin") {
            s.lineJoin =
                value == "round" ? LineJoin::Round : (value == "bevel" ? LineJoin::Bevel : LineJoin::Miter);
        } else if (prop == "stroke-miterlimit") {
            s.miterLimit = std::max(1.0, SvgValues::number(value).value_or(4));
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
            s.anchor = value == "middle" ? TextAnchor::Middle
                                         : (value == "end" ? TextAnchor::End : TextAnchor::Start);
        } else if (prop == "visibility") {
            s.visible = value == "visible";
        } else {
            return false;
        }
        return true;
    }

    Style readStyle(pugi::xml_node node) {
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

    // Opacity, display and clip-path: properties of the element itself, which the style
    // attribute may also set.
    struct OwnProperties {
        std::string opacity, display, clipPath;
    };
    static OwnProperties ownProperties(pugi::xml_node node) {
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

    // Nothing in a clip document runs: script elements and event-handler attributes are refused
    // wherever they stand, also where the loader would not look.
    static void refuseScripts(pugi::xml_node node) {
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

    // ---- content elements ------------------------------------------------------------------

    std::optional<Node> readNode(pugi::xml_node el, const Context& context) {
        if (context.depth > _limits.maxDepth) {
            fail("too-large", "content nested deeper than " + std::to_string(_limits.maxDepth));
        }
        if (isRc(el)) {
            fail("unsupported", "element " + where(el) + " is not allowed here");
        }
        if (!isSvg(el)) {
            return std::nullopt;  // another vocabulary's data (an editor's own notes)
        }
        std::string_view name = local(el);
        if (kIgnoredElements.count(name) || name == "symbol" || name == "linearGradient" ||
            name == "radialGradient" || name == "clipPath") {
            return std::nullopt;
        }
        checkElementAllowed(el);
        if (name == "defs") {
            readDefs(el);
            return std::nullopt;
        }
        if (name == "tspan" || name == "stop") {
            fail("malformed", where(el) + " out of place");
        }

        Node node;
        OwnProperties own = ownProperties(el);
        readCommon(el, node, context, own);
        bool hidden = own.display == "none";
        if (hidden && !rc(el, "frames")) {
            return std::nullopt;
        }
        if (name == "g") {
            node.kind = Node::Kind::Group;
            for (pugi::xml_node child : el.children()) {
                if (child.type() != pugi::node_element || (isRc(child) && local(child) == "key")) {
                    continue;
                }
                if (auto c = readNode(child, Context{context.depth + 1, 0})) {
                    node.children.push_back(std::move(*c));
                }
            }
        } else if (isShapeElement(name)) {
            node.kind = Node::Kind::Shape;
            node.path = readShapePath(el, name);
        } else if (name == "text") {
            node.kind = Node::Kind::Text;
            readText(el, node);
        } else if (name == "image") {
            node.kind = Node::Kind::Image;
            readImage(el, node);
        } else if (name == "use") {
            node.kind = Node::Kind::Use;
            const char* ref = href(el);
            if (!ref || ref[0] != '#' || ref[1] == '\0') {
                fail("external-reference",
                     "use may only refer to an element of the same document: " + where(el));
            }
            auto target = _ids.find(ref + 1);
            if (target == _ids.end()) {
                fail("missing", "use of a missing symbol \"" + std::string(ref + 1) + "\"");
            }
            std::string_view targetName = local(target->second);
            if (!isSvg(target->second) || targetName == "svg" || targetName == "defs" ||
                targetName == "linearGradient" || targetName == "radialGradient" ||
                targetName == "clipPath") {
                fail("malformed", "use of an element that cannot be drawn: \"" + std::string(ref + 1) + "\"");
            }
            node.symbol = symbolFor(target->second, context.depth + 1);
            double x = number(el, "x", 0), y = number(el, "y", 0);
            node.transform = node.transform * Affine::translate(x, y);
        }
        return node;
    }

    void readCommon(pugi::xml_node el, Node& node, const Context& context, const OwnProperties& own) {
        if (const char* n = rc(el, "name")) {
            node.name = n;
        }
        if (pugi::xml_attribute t = el.attribute("transform")) {
            auto m = SvgValues::transform(t.value());
            if (!m) {
                fail("malformed", "bad transform in " + where(el));
            }
            node.transform = *m;
        }
        if (!own.opacity.empty()) {
            node.opacity = opacityValue(own.opacity, el);
        }
        node.style = readStyle(el);
        const std::string& clip = own.clipPath;
        if (!clip.empty() && clip != "none") {
            auto id = SvgValues::urlReference(clip);
            if (!id) {
                fail("external-reference", "clip-path must name a clip path of the document");
            }
            node.clipPath = clipPathFor(*id, context.depth);
        }
        const char* frames = rc(el, "frames");
        bool hasKeys = false;
        for (pugi::xml_node child : el.children()) {
            if (child.type() == pugi::node_element && isRc(child) && local(child) == "key") {
                hasKeys = true;
            }
        }
        if ((frames || hasKeys) && context.timelineFrames == 0) {
            fail("malformed", "frame spans and keys belong to direct children of a timeline: " + where(el));
        }
        if (frames) {
            auto span = SvgValues::frameSpan(frames);
            if (!span || span->first > context.timelineFrames || span->second > context.timelineFrames) {
                fail("malformed", "bad frame span \"" + std::string(frames) + "\" in " + where(el));
            }
            node.firstFrame = span->first;
            node.lastFrame = span->second == context.timelineFrames ? 0 : span->second;
        }
        if (hasKeys) {
            readKeys(el, node, context.timelineFrames);
        }
    }

    void readKeys(pugi::xml_node el, Node& node, int frameCount) {
        for (pugi::xml_node k : el.children()) {
            if (k.type() != pugi::node_element || !isRc(k) || local(k) != "key") {
                continue;
            }
            KeyFrame key;
            auto f = SvgValues::positiveInteger(k.attribute("frame").value());
            if (!f || *f > frameCount || (!node.keys.empty() && *f <= node.keys.back().frame)) {
                fail("malformed", "key frames must be in the timeline and in increasing order");
            }
            key.frame = *f;
            if (pugi::xml_attribute t = k.attribute("transform")) {
                auto m = SvgValues::transform(t.value());
                if (!m) {
                    fail("malformed", "bad transform in a key");
                }
                key.transform = *m;
            }
            if (pugi::xml_attribute o = k.attribute("opacity")) {
                key.opacity = opacityValue(o.value(), k);
            }
            if (pugi::xml_attribute v = k.attribute("visibility")) {
                key.visible = std::string_view(v.value()) == "visible";
            }
            node.keys.push_back(std::move(key));
        }
    }

    void countPathCommands(size_t added) {
        _pathCommands += added;
        if (_pathCommands > _limits.maxPathCommands) {
            fail("too-large", "more than " + std::to_string(_limits.maxPathCommands) + " path commands");
        }
    }

    std::vector<PathCommand> readShapePath(pugi::xml_node el, std::string_view name) {
        std::vector<PathCommand> out;
        auto move = [&](double x, double y) { out.push_back(PathCommand{PathVerb::MoveTo, {x, y}}); };
        auto line = [&](double x, double y) { out.push_back(PathCommand{PathVerb::LineTo, {x, y}}); };
        auto close = [&] { out.push_back(PathCommand{PathVerb::Close}); };
        if (name == "path") {
            size_t budget = std::min(_limits.maxPathCommandsPerPath, _limits.maxPathCommands - _pathCommands);
            auto parsed = PathParser::parse(el.attribute("d").value(), budget);
            if (!parsed) {
                std::string code =
                    parsed.error().message.find("too many") != std::string::npos ? "too-large" : "malformed";
                fail(code, parsed.error().message + " in " + where(el));
            }
            out = std::move(parsed.value());
        } else if (name == "rect") {
            double x = number(el, "x", 0), y = number(el, "y", 0);
            double w = number(el, "width", 0), h = number(el, "height", 0);
            if (w < 0 || h < 0) {
                fail("malformed", "negative rectangle size");
            }
            double rx = number(el, "rx", -1), ry = number(el, "ry", -1);
            if (rx < 0)
                rx = ry;
            if (ry < 0)
                ry = rx;
            rx = std::clamp(rx, 0.0, w / 2);
            ry = std::clamp(ry, 0.0, h / 2);
            if (w > 0 && h > 0) {
                if (rx > 0 && ry > 0) {
                    move(x + rx, y);
                    line(x + w - rx, y);
                    PathParser::appendArc(out, x + w - rx, y, rx, ry, 0, false, true, x + w, y + ry);
                    line(x + w, y + h - ry);
                    PathParser::appendArc(out, x + w, y + h - ry, rx, ry, 0, false, true, x + w - rx, y + h);
                    line(x + rx, y + h);
                    PathParser::appendArc(out, x + rx, y + h, rx, ry, 0, false, true, x, y + h - ry);
                    line(x, y + ry);
                    PathParser::appendArc(out, x, y + ry, rx, ry, 0, false, true, x + rx, y);
                } else {
                    move(x, y);
                    line(x + w, y);
                    line(x + w, y + h);
                    line(x, y + h);
                }
                close();
            }
        } else if (name == "circle" || name == "ellipse") {
            double cx = number(el, "cx", 0), cy = number(el, "cy", 0);
            double rx = name == "circle" ? number(el, "r", 0) : number(el, "rx", 0);
            double ry = name == "circle" ? rx : number(el, "ry", 0);
            if (rx < 0 || ry < 0) {
                fail("malformed", "negative radius");
            }
            if (rx > 0 && ry > 0) {
                move(cx + rx, cy);
                PathParser::appendArc(out, cx + rx, cy, rx, ry, 0, false, true, cx - rx, cy);
                PathParser::appendArc(out, cx - rx, cy, rx, ry, 0, false, true, cx + rx, cy);
                close();
            }
        } else if (name == "line") {
            move(number(el, "x1", 0), number(el, "y1", 0));
            line(number(el, "x2", 0), number(el, "y2", 0));
        } else {
            NumberScanner scan(el.attribute("points").value());
            double x, y;
            bool first = true;
            while (!scan.atEnd()) {
                scan.skipSeparators(!first);
                if (!scan.readNumber(x)) {
                    fail("malformed", "bad points in " + where(el));
                }
                scan.skipSeparators(true);
                if (!scan.readNumber(y)) {
                    break;  // an odd last number is dropped, as browsers do
                }
                if (out.size() >= _limits.maxPathCommandsPerPath) {
                    fail("too-large", "too many points in " + where(el));
                }
                if (first) {
                    move(x, y);
                } else {
                    line(x, y);
                }
                first = false;
            }
            if (name == "polygon" && !out.empty()) {
                close();
            }
        }
        for (const PathCommand& c : out) {
            for (double v : c.p) {
                if (!std::isfinite(v) || std::fabs(v) > _limits.maxCoordinate) {
                    fail("malformed", "coordinate out of range in " + where(el));
                }
            }
        }
        countPathCommands(out.size());
        return out;
    }

    void appendRuns(pugi::xml_node el, Node& node, const Style& inherited, size_t& length, int depth) {
        if (depth > _limits.maxDepth) {
            fail("too-large", "text nested too deep");
        }
        for (pugi::xml_node child : el.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                TextRun run;
                run.text = child.value();
                run.style = inherited;
                length += run.text.size();
                node.text.runs.push_back(std::move(run));
            } else if (child.type() == pugi::node_element) {
                if (isRc(child) && local(child) == "key") {
                    continue;
                }
                if (!isSvg(child) || local(child) != "tspan") {
                    if (isSvg(child) && kIgnoredElements.count(local(child))) {
                        continue;
                    }
                    fail("unsupported", "only tspan may stand in a text: " + where(child));
                }
                Style style = readStyle(child);
                style.inheritFrom(inherited);
                size_t before = node.text.runs.size();
                appendRuns(child, node, style, length, depth + 1);
                bool breaks = child.attribute("x") || child.attribute("y") || child.attribute("dy");
                if (breaks && before < node.text.runs.size() && before > 0) {
                    node.text.runs[before].newLine = true;
                }
            }
            if (length > _limits.maxTextLength) {
                fail("too-large", "text longer than " + std::to_string(_limits.maxTextLength) + " bytes");
            }
        }
    }

    void readText(pugi::xml_node el, Node& node) {
        TextSpec& t = node.text;
        t.x = number(el, "x", 0);
        t.y = number(el, "y", 0);
        size_t length = 0;
        appendRuns(el, node, Style{}, length, 0);
        collapseWhiteSpace(t);
        if (rc(el, "width")) {
            t.width = rcNumber(el, "width", 0);
        }
        if (rc(el, "height")) {
            t.height = rcNumber(el, "height", 0);
        }
        if ((t.width && *t.width < 0) || (t.height && *t.height < 0)) {
            fail("malformed", "negative text box");
        }
        t.wordWrap = rcFlag(el, "wordWrap");
        t.multiline = rcFlag(el, "multiline");
        t.input = rcFlag(el, "input");
        t.selectable = rcFlag(el, "selectable") || t.input;
        if (rc(el, "leading")) {
            t.leading = rcNumber(el, "leading", 0);
        }
    }

    // The default white-space handling of SVG: line breaks dropped, tabs as spaces, runs of spaces
    // as one, none at the start or the end of the text or of a line.
    static void collapseWhiteSpace(TextSpec& t) {
        bool lastSpace = true;
        for (TextRun& run : t.runs) {
            if (run.newLine) {
                lastSpace = true;
            }
            std::string out;
            for (char c : run.text) {
                if (c == '\n' || c == '\r') {
                    continue;
                }
                if (c == '\t') {
                    c = ' ';
                }
                if (c == ' ' && lastSpace) {
                    continue;
                }
                out.push_back(c);
                lastSpace = c == ' ';
            }
            run.text = std::move(out);
        }
        for (size_t i = t.runs.size(); i-- > 0;) {
            std::string& s = t.runs[i].text;
            while (!s.empty() && s.back() == ' ') {
                s.pop_back();
            }
            if (!s.empty() || t.runs[i].newLine) {
                break;
            }
        }
        // Trailing spaces before each line break go too.
        for (size_t i = 1; i < t.runs.size(); ++i) {
            if (t.runs[i].newLine) {
                std::string& s = t.runs[i - 1].text;
                while (!s.empty() && s.back() == ' ') {
                    s.pop_back();
                }
            }
        }
        std::erase_if(t.runs, [](const TextRun& r) { return r.text.empty() && !r.newLine; });
    }

    void readImage(pugi::xml_node el, Node& node) {
        const char* ref = href(el);
        if (!ref) {
            fail("malformed", "image without data");
        }
        auto data = DataUri::decode(ref, _limits.maxBytes);
        if (!data) {
            fail(data.error().code, data.error().message + " in " + where(el));
        }
        ImageSpec& image = node.image;
        MediaKind kind = MediaSniffer::sniff(data->bytes);
        if (kind == MediaKind::Png && data->mimeType == "image/png") {
            image.format = ImageSpec::Format::Png;
        } else if (kind == MediaKind::Jpeg &&
                   (data->mimeType == "image/jpeg" || data->mimeType == "image/jpg")) {
            image.format = ImageSpec::Format::Jpeg;
        } else {
            fail("unsupported", "images must be embedded PNG or JPEG data: " + where(el));
        }
        auto size = MediaSniffer::pictureSize(data->bytes);
        if (!size) {
            fail("malformed", "unreadable picture header in " + where(el));
        }
        int64_t pixels = int64_t(size->width) * size->height;
        _imagePixels += pixels;
        if (pixels > _limits.maxImagePixels || _imagePixels > _limits.maxTotalImagePixels) {
            fail("too-large", "picture of " + std::to_string(size->width) + " x " +
                                  std::to_string(size->height) + " pixels is over the limit");
        }
        image.pixelWidth = size->width;
        image.pixelHeight = size->height;
        image.x = number(el, "x", 0);
        image.y = number(el, "y", 0);
        image.width = number(el, "width", size->width);
        image.height = number(el, "height", size->height);
        image.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(data->bytes));
    }

    // ---- expansion limits ------------------------------------------------------------------

    // Symbols complete after every symbol they use, so one pass in completion order sees the
    // sizes of all dependencies first, without recursion across symbols.
    void computeInstanceSizes() {
        std::vector<size_t> depthOf(_doc->symbols.size(), 0);
        auto measure = [&](const std::vector<Node>& nodes, size_t& count, size_t& depth) {
            struct Item {
                const Node* node;
                size_t level;
            };
            std::vector<Item> stack;
            for (const Node& n : nodes) {
                stack.push_back({&n, 1});
            }
            while (!stack.empty()) {
                Item item = stack.back();
                stack.pop_back();
                size_t level = item.level;
                if (item.node->kind == Node::Kind::Use) {
                    count += _doc->symbols[item.node->symbol].instanceNodes;
                    level += depthOf[item.node->symbol];
                } else {
                    count += 1;
                }
                depth = std::max(depth, level);
                if (count > _limits.maxInstanceNodes) {
                    return;
                }
                for (const Node& c : item.node->children) {
                    stack.push_back({&c, item.level + 1});
                }
            }
        };
        auto check = [&](Symbol& symbol, size_t index, bool store) {
            size_t count = 1, depth = 0;
            measure(symbol.children, count, depth);
            if (count > _limits.maxInstanceNodes) {
                fail("too-large", "symbol \"" + symbol.id + "\" expands to more than " +
                                      std::to_string(_limits.maxInstanceNodes) + " display objects");
            }
            if (depth > static_cast<size_t>(_limits.maxDepth)) {
                fail("too-large", "symbol \"" + symbol.id + "\" nests deeper than " +
                                      std::to_string(_limits.maxDepth) + " levels");
            }
            symbol.instanceNodes = count;
            if (store) {
                depthOf[index] = depth;
            }
        };
        for (size_t index : _completionOrder) {
            check(_doc->symbols[index], index, true);
        }
        check(_doc->root, 0, false);
    }

    const ClipLimits& _limits;
    std::shared_ptr<ClipDocument> _doc;
    pugi::xml_document _xml;
    std::string _rcPrefix;
    mutable std::unordered_map<const char*, std::string> _rcNames;
    std::unordered_map<std::string, pugi::xml_node> _ids;
    std::vector<pugi::xml_node> _symbolElements;
    struct SymbolState {
        size_t index;
        bool done;
    };
    std::unordered_map<const void*, SymbolState> _symbolState;
    std::vector<size_t> _completionOrder;
    std::set<std::string> _classes;
    std::unordered_map<std::string, size_t> _gradients;
    std::unordered_map<std::string, size_t> _clipPaths;
    size_t _pathCommands = 0;
    int64_t _imagePixels = 0;
};

}  // namespace

Result<std::shared_ptr<const ClipDocument>> ClipParser::parse(std::span<const uint8_t> bytes,
                                                              const ClipLimits& limits) {
    try {
        Parser parser(limits);
        return std::shared_ptr<const ClipDocument>(parser.run(bytes));
    } catch (const ParseFailure& failure) {
        trace("clip document refused: " + failure.error.describe());
        return failure.error;
    } catch (const std::bad_alloc&) {
        return Error{"too-large", "out of memory while reading a clip document"};
    }
}

Result<std::shared_ptr<const ClipDocument>> ClipParser::parse(std::string_view text,
                                                              const ClipLimits& limits) {
    return parse(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                 limits);
}

}  // namespace platform::clip
