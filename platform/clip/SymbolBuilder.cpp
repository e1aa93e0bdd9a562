#include "platform/clip/SymbolBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/clip/MovieClip.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/Bitmap.h"
#include "platform/render/ImageDecoder.h"
#include "platform/text/TextField.h"
#include "platform/text/Utf8.h"

namespace platform {

namespace {

using clip::Affine;
using clip::Node;
using clip::Paint;
using clip::PathVerb;
using clip::Style;

Matrix toMatrix(const Affine& a) {
    return Matrix{a.a, a.b, a.c, a.d, a.tx, a.ty};
}

// The drawing API's gradient box runs from -819.2 to 819.2 on both axes.
constexpr double kGradientHalf = 819.2;

Rectangle pathBounds(const std::vector<clip::PathCommand>& path) {
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    for (const clip::PathCommand& c : path) {
        int points = c.verb == PathVerb::Close
                         ? 0
                         : (c.verb == PathVerb::CubicTo ? 3 : (c.verb == PathVerb::QuadTo ? 2 : 1));
        for (int i = 0; i < points; ++i) {
            l = std::min(l, c.p[2 * i]);
            r = std::max(r, c.p[2 * i]);
            t = std::min(t, c.p[2 * i + 1]);
            b = std::max(b, c.p[2 * i + 1]);
        }
    }
    if (l > r) {
        return {};
    }
    return {l, t, r - l, b - t};
}

// The SVG gradient's geometry as a drawing-API gradient matrix, in the shape's space.
Matrix gradientMatrix(const clip::Gradient& g, const Rectangle& box, double& focalRatio) {
    Affine space = g.transform;
    if (g.boundingBoxUnits) {
        space = Affine{box.width, 0, 0, box.height, box.x, box.y} * space;
    }
    Affine local;
    focalRatio = 0;
    if (g.kind == clip::Gradient::Kind::Linear) {
        double dx = g.x2 - g.x1, dy = g.y2 - g.y1;
        double s = 1.0 / (2 * kGradientHalf);
        local = Affine{dx * s, dy * s, -dy * s, dx * s, (g.x1 + g.x2) / 2, (g.y1 + g.y2) / 2};
    } else {
        double fx = g.fx - g.cx, fy = g.fy - g.cy;
        double distance = std::hypot(fx, fy);
        double angle = distance > 0 ? std::atan2(fy, fx) : 0;
        double s = g.r / kGradientHalf;
        double c = std::cos(angle), n = std::sin(angle);
        local = Affine{c * s, n * s, -n * s, c * s, g.cx, g.cy};
        focalRatio = g.r > 0 ? std::clamp(distance / g.r, 0.0, 0.99) : 0;
    }
    return toMatrix(space * local);
}

SpreadMethod spreadOf(const clip::Gradient& g) {
    switch (g.spread) {
        case clip::Gradient::Spread::Reflect:
            return SpreadMethod::Reflect;
        case clip::Gradient::Spread::Repeat:
            return SpreadMethod::Repeat;
        case clip::Gradient::Spread::Pad:
            break;
    }
    return SpreadMethod::Pad;
}

struct GradientArgs {
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<int> ratios;
};

GradientArgs gradientArgs(const clip::Gradient& g, double opacity) {
    GradientArgs args;
    for (const clip::GradientStop& stop : g.stops) {
        args.colors.push_back(stop.rgb);
        args.alphas.push_back(stop.alpha * opacity);
        args.ratios.push_back(static_cast<int>(std::lround(stop.offset * 255)));
    }
    if (args.colors.empty()) {
        // A gradient without stops paints nothing.
        args.colors = {0};
        args.alphas = {0};
        args.ratios = {0};
    }
    return args;
}

CapsStyle capsOf(clip::LineCap cap) {
    switch (cap) {
        case clip::LineCap::Round:
            return CapsStyle::Round;
        case clip::LineCap::Square:
            return CapsStyle::Square;
        case clip::LineCap::Butt:
            break;
    }
    return CapsStyle::None;
}

JointStyle jointsOf(clip::LineJoin join) {
    switch (join) {
        case clip::LineJoin::Round:
            return JointStyle::Round;
        case clip::LineJoin::Bevel:
            return JointStyle::Bevel;
        case clip::LineJoin::Miter:
            break;
    }
    return JointStyle::Miter;
}

}  // namespace

SymbolBuilder::SymbolBuilder(std::shared_ptr<const clip::ClipDocument> document,
                             std::shared_ptr<const LibraryState> library)
    : _document(std::move(document)),
      _library(library ? std::move(library) : std::make_shared<LibraryState>()) {}

std::shared_ptr<const std::vector<uint8_t>> SymbolBuilder::sound(const std::string& name) const {
    if (auto it = _document->sounds.find(name); it != _document->sounds.end()) {
        return it->second;
    }
    if (auto it = _library->sounds.find(name); it != _library->sounds.end()) {
        return it->second;
    }
    return nullptr;
}

Result<DisplayObjectPtr> SymbolBuilder::buildSymbol(size_t index, const Style& inherited) const {
    if (index >= _document->symbols.size()) {
        return Error{"not-found", "no symbol " + std::to_string(index)};
    }
    const clip::Symbol& symbol = _document->symbols[index];
    Style style = symbol.style;
    style.inheritFrom(inherited);

    std::shared_ptr<DisplayObjectContainer> container;
    auto bound =
        symbol.className.empty() ? _library->bindings.end() : _library->bindings.find(symbol.className);
    if (bound != _library->bindings.end()) {
        container = bound->second();
        if (!container) {
            return Error{"binding", "the class bound to \"" + symbol.className + "\" made nothing"};
        }
        if (symbol.timeline && !dynamic_cast<MovieClip*>(container.get())) {
            return Error{"binding", "the class bound to \"" + symbol.className + "\" must be a MovieClip"};
        }
    } else if (symbol.timeline) {
        container = std::make_shared<MovieClip>();
    } else {
        container = std::make_shared<Sprite>();
    }
    if (auto status = fill(*container, symbol, style); !status) {
        return status.error();
    }
    if (auto* clip = dynamic_cast<MovieClip*>(container.get()); clip && bound != _library->bindings.end()) {
        clip->childrenReady();
    }
    return DisplayObjectPtr(container);
}

Status SymbolBuilder::fill(DisplayObjectContainer& container, const clip::Symbol& symbol,
                           const Style& style) const {
    if (auto* clip = dynamic_cast<MovieClip*>(&container)) {
        clip->attachTimeline(shared_from_this(), &symbol, style);
        return {};
    }
    for (const Node& node : symbol.children) {
        if (auto child = buildNode(node, style)) {
            container.addChild(child);
        }
    }
    return {};
}

Result<std::shared_ptr<MovieClip>> SymbolBuilder::buildRoot() const {
    auto clip = std::make_shared<MovieClip>();
    Style style = _document->root.style;
    style.inheritFrom(Style::initial());
    clip->attachTimeline(shared_from_this(), &_document->root, style);
    return clip;
}

DisplayObjectPtr SymbolBuilder::buildNode(const Node& node, const Style& inherited) const {
    Style style = node.style;
    style.inheritFrom(inherited);
    DisplayObjectPtr object = buildContent(node, style);
    if (!object) {
        return nullptr;
    }
    // Hidden where the hiding begins: what lies inside goes with its parent, so that code that
    // shows the parent shows its content too.
    bool hiddenAbove = inherited.visible && !*inherited.visible;
    if (node.clipPath == 0) {
        applyCommon(node, *object, style, hiddenAbove);
        return object;
    }
    // A clip path lies in the element's own space: a holder takes the element's place and
    // transform, with the element and its mask inside.
    auto holder = std::make_shared<Sprite>();
    applyCommon(node, *holder, style, hiddenAbove);
    object->setName("");
    holder->addChild(object);
    auto mask = std::make_shared<Shape>();
    for (const Node& shape : _document->clipPaths[node.clipPath - 1].shapes) {
        Style solid = shape.style;
        solid.fill = Paint{Paint::Kind::Color, 0, 0};
        solid.fillOpacity = 1;
        solid.stroke = Paint{};
        std::vector<clip::PathCommand> path = shape.path;
        for (clip::PathCommand& c : path) {
            for (int i = 0; i + 1 < 6; i += 2) {
                double x = c.p[i], y = c.p[i + 1];
                c.p[i] = shape.transform.mapX(x, y);
                c.p[i + 1] = shape.transform.mapY(x, y);
            }
        }
        drawPath(mask->graphics(), path, solid);
    }
    holder->addChild(mask);
    holder->setMask(mask);
    return holder;
}

DisplayObjectPtr SymbolBuilder::buildContent(const Node& node, const Style& style) const {
    switch (node.kind) {
        case Node::Kind::Group: {
            auto group = std::make_shared<Sprite>();
            for (const Node& child : node.children) {
                if (auto object = buildNode(child, style)) {
                    group->addChild(object);
                }
            }
            return group;
        }
        case Node::Kind::Shape: {
            auto shape = std::make_shared<Shape>();
            drawPath(shape->graphics(), node.path, style);
            return shape;
        }
        case Node::Kind::Use: {
            auto instance = buildSymbol(node.symbol, style);
            if (!instance) {
                trace("clip: " + instance.error().describe());
                return nullptr;
            }
            return instance.value();
        }
        case Node::Kind::Image: {
            auto data = bitmapFor(node.image);
            if (!data) {
                return nullptr;
            }
            return std::make_shared<Bitmap>(data, PixelSnapping::Auto, true);
        }
        case Node::Kind::Text:
            return buildText(node, style);
    }
    return nullptr;
}

std::shared_ptr<BitmapData> SymbolBuilder::bitmapFor(const clip::ImageSpec& image) const {
    auto cached = _bitmaps.find(image.bytes.get());
    if (cached != _bitmaps.end()) {
        return cached->second;
    }
    auto decoded = ImageDecoder::decode(*image.bytes);
    if (!decoded) {
        trace("clip: embedded picture not decoded: " + decoded.error().describe());
        _bitmaps[image.bytes.get()] = nullptr;
        return nullptr;
    }
    _bitmaps[image.bytes.get()] = decoded.value();
    return decoded.value();
}

void SymbolBuilder::decodeImages() {
    std::vector<const Node*> pending;
    auto addAll = [&](const std::vector<Node>& nodes) {
        for (const Node& n : nodes) {
            pending.push_back(&n);
        }
    };
    addAll(_document->root.children);
    for (const clip::Symbol& symbol : _document->symbols) {
        addAll(symbol.children);
    }
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (node->kind == Node::Kind::Image) {
            bitmapFor(node->image);
        }
        addAll(node->children);
    }
}

Affine SymbolBuilder::placement(const Node& node, const DisplayObject& object) {
    if (node.kind == Node::Kind::Image && node.image.pixelWidth > 0 && node.image.pixelHeight > 0) {
        // A picture is drawn at its pixel size; its box in the element's space places and scales it.
        const clip::ImageSpec& i = node.image;
        return Affine{i.width / i.pixelWidth, 0, 0, i.height / i.pixelHeight, i.x, i.y};
    }
    auto* field = dynamic_cast<const TextField*>(&object);
    if (node.kind != Node::Kind::Text || !field) {
        return {};
    }
    // The text element's x, y is its first baseline at the anchor; the field's box has a
    // gutter around its text.
    const clip::TextSpec& t = node.text;
    double ascent = field->numLines() > 0 ? field->getLineMetrics(0).ascent : 0;
    double top = t.y - TextField::GUTTER - ascent;
    double width = field->width();
    clip::TextAnchor anchor = node.style.anchor.value_or(clip::TextAnchor::Start);
    double left = t.x - TextField::GUTTER;
    if (anchor == clip::TextAnchor::Middle) {
        left = t.x - width / 2;
    } else if (anchor == clip::TextAnchor::End) {
        left = t.x + TextField::GUTTER - width;
    }
    return Affine::translate(left, top);
}

namespace {

TextFormat formatOf(const Style& style) {
    TextFormat format;
    format.font = style.fontFamily.value_or("HelveticaNeue");
    format.size = style.fontSize.value_or(16);
    Paint fill = style.fill.value_or(Paint{Paint::Kind::Color, 0, 0});
    format.color = fill.kind == Paint::Kind::CurrentColor ? style.color.value_or(0)
                                                          : (fill.kind == Paint::Kind::Color ? fill.rgb : 0);
    format.bold = style.bold.value_or(false);
    format.italic = style.italic.value_or(false);
    return format;
}

// The length of a run in the field's text: its code points as the field converts them (a byte
// that starts no well-formed sequence counts as one replacement character).
int codePoints(const std::string& utf8) {
    return static_cast<int>(fromUtf8(utf8).size());
}

}  // namespace

DisplayObjectPtr SymbolBuilder::buildText(const Node& node, const Style& style) const {
    const clip::TextSpec& t = node.text;
    auto field = std::make_shared<TextField>();
    TextFormat format = formatOf(style);
    clip::TextAnchor anchor = style.anchor.value_or(clip::TextAnchor::Start);
    format.align = anchor == clip::TextAnchor::Middle
                       ? TextFormatAlign::Center
                       : (anchor == clip::TextAnchor::End ? TextFormatAlign::Right : TextFormatAlign::Left);
    if (t.leading) {
        format.leading = *t.leading;
    }
    field->setDefaultTextFormat(format);
    field->setSelectable(t.selectable);
    field->setMultiline(t.multiline);
    field->setWordWrap(t.wordWrap);
    if (t.input) {
        field->setType(TextFieldType::Input);
    }
    if (t.width) {
        field->setWidth(*t.width);
    } else {
        field->setAutoSize(
            anchor == clip::TextAnchor::Middle
                ? TextFieldAutoSize::Center
                : (anchor == clip::TextAnchor::End ? TextFieldAutoSize::Right : TextFieldAutoSize::Left));
    }
    std::string text;
    for (const clip::TextRun& run : t.runs) {
        if (run.newLine && !text.empty()) {
            text += '\n';
        }
        text += run.text;
    }
    field->setText(text);
    // Runs that a tspan styled get their own format.
    int at = 0;
    for (const clip::TextRun& run : t.runs) {
        if (run.newLine && at > 0) {
            ++at;
        }
        int length = codePoints(run.text);
        Style runStyle = run.style;
        runStyle.inheritFrom(style);
        TextFormat own = formatOf(runStyle);
        if (length > 0 && !(own == formatOf(style))) {
            field->setTextFormat(own, at, at + length);
        }
        at += length;
    }
    if (t.height) {
        field->setHeight(*t.height);
    } else if (t.width) {
        field->setHeight(field->textHeight() + 2 * TextField::GUTTER);
    }
    return field;
}

void SymbolBuilder::applyCommon(const Node& node, DisplayObject& object, const Style& style,
                                bool hiddenAbove) const {
    if (!node.name.empty()) {
        object.setName(node.name);
    }
    Affine transform = node.transform * placement(node, object);
    if (!transform.isIdentity()) {
        object.setMatrix(toMatrix(transform));
    }
    if (node.opacity != 1) {
        object.setAlpha(node.opacity);
    }
    if (style.visible && !*style.visible && !hiddenAbove) {
        object.setVisible(false);
    }
}

void SymbolBuilder::drawPath(Graphics& g, const std::vector<clip::PathCommand>& path,
                             const Style& style) const {
    if (path.empty()) {
        return;
    }
    Rectangle box;
    bool boxKnown = false;
    auto bounds = [&] {
        if (!boxKnown) {
            box = pathBounds(path);
            boxKnown = true;
        }
        return box;
    };
    auto trace = [&] {
        for (const clip::PathCommand& c : path) {
            switch (c.verb) {
                case PathVerb::MoveTo:
                    g.moveTo(c.p[0], c.p[1]);
                    break;
                case PathVerb::LineTo:
                    g.lineTo(c.p[0], c.p[1]);
                    break;
                case PathVerb::QuadTo:
                    g.curveTo(c.p[0], c.p[1], c.p[2], c.p[3]);
                    break;
                case PathVerb::CubicTo:
                    g.cubicCurveTo(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
                    break;
                case PathVerb::Close:
                    g.closePath();
                    break;
            }
        }
    };
    uint32_t current = style.color.value_or(0);
    const Paint fill = style.fill.value_or(Paint{});
    const Paint stroke = style.stroke.value_or(Paint{});
    double width = style.strokeWidth.value_or(1);
    // The fill, then the stroke over it, as two runs: a fill closes its open outlines by itself,
    // and that closing edge is not part of the stroke.
    if (fill.kind != Paint::Kind::None) {
        double opacity = style.fillOpacity.value_or(1);
        if (fill.kind == Paint::Kind::Gradient) {
            const clip::Gradient& gradient = _document->gradients[fill.gradient];
            double focal = 0;
            Matrix m = gradientMatrix(gradient, bounds(), focal);
            GradientArgs args = gradientArgs(gradient, opacity);
            g.beginGradientFill(
                gradient.kind == clip::Gradient::Kind::Linear ? GradientType::Linear : GradientType::Radial,
                args.colors, args.alphas, args.ratios, m, spreadOf(gradient), focal);
        } else {
            g.beginFill(fill.kind == Paint::Kind::CurrentColor ? current : fill.rgb, opacity);
        }
        g.setWinding(style.evenOdd.value_or(false) ? Winding::EvenOdd : Winding::NonZero);
        trace();
        g.endFill();
    }
    if (stroke.kind != Paint::Kind::None && width > 0) {
        double opacity = style.strokeOpacity.value_or(1);
        uint32_t rgb = stroke.kind == Paint::Kind::CurrentColor ? current : stroke.rgb;
        g.lineStyle(width, rgb, stroke.kind == Paint::Kind::Gradient ? 1 : opacity, false, true,
                    capsOf(style.lineCap.value_or(clip::LineCap::Butt)),
                    jointsOf(style.lineJoin.value_or(clip::LineJoin::Miter)), style.miterLimit.value_or(4));
        if (stroke.kind == Paint::Kind::Gradient) {
            const clip::Gradient& gradient = _document->gradients[stroke.gradient];
            double focal = 0;
            Matrix m = gradientMatrix(gradient, bounds(), focal);
            GradientArgs args = gradientArgs(gradient, opacity);
            g.lineGradientStyle(
                gradient.kind == clip::Gradient::Kind::Linear ? GradientType::Linear : GradientType::Radial,
                args.colors, args.alphas, args.ratios, m, spreadOf(gradient));
        }
        if (style.dashArray && !style.dashArray->empty()) {
            g.lineDash(*style.dashArray, style.dashOffset.value_or(0));
        }
        trace();
        g.lineStyle();
    }
}

}  // namespace platform
