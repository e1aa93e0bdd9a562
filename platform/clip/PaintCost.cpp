#include "platform/clip/PaintCost.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace platform::clip {

namespace {

// The painted area of a subtree, and how many painted items (shapes, pictures) it holds.
struct Cost {
    double area = 0;
    double items = 0;

    Cost& operator+=(const Cost& other) {
        area += other.area;
        items += other.items;
        return *this;
    }
};

double scaleOf(const Affine& m) {
    return std::fabs(m.a * m.d - m.b * m.c);
}

struct Box {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void add(double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    bool empty() const { return !(minX <= maxX && minY <= maxY); }
    double area() const { return empty() ? 0 : (maxX - minX) * (maxY - minY); }
    Box grown(double by) const { return empty() ? *this : Box{minX - by, minY - by, maxX + by, maxY + by}; }
    // The box of this one's corners under a transform.
    Box mapped(const Affine& m) const {
        Box out;
        if (!empty()) {
            for (double x : {minX, maxX}) {
                for (double y : {minY, maxY}) {
                    out.add(m.mapX(x, y), m.mapY(x, y));
                }
            }
        }
        return out;
    }
    Box clippedTo(double width, double height) const {
        Box out{std::max(minX, 0.0), std::max(minY, 0.0), std::min(maxX, width), std::min(maxY, height)};
        return out.empty() ? Box{} : out;
    }
};

Box pathBox(const std::vector<PathCommand>& path) {
    Box box;
    for (const PathCommand& command : path) {
        const int points = command.verb == PathVerb::Close     ? 0
                           : command.verb == PathVerb::QuadTo  ? 2
                           : command.verb == PathVerb::CubicTo ? 3
                                                               : 1;
        for (int i = 0; i < points; ++i) {
            box.add(command.p[2 * i], command.p[2 * i + 1]);
        }
    }
    return box;
}

class Measure {
  public:
    explicit Measure(const ClipDocument& doc) : _doc(doc), _symbols(doc.symbols.size()) {}

    // A symbol's cost in its own units; symbols are measured once. Use cycles were refused by
    // the parser, and use chains are bounded by its depth limit.
    Cost symbol(std::size_t index) {
        if (!_symbols[index]) {
            _symbols[index] = timeline(_doc.symbols[index], false);
        }
        return *_symbols[index];
    }

    // The highest cost over the frames of a symbol's timeline (all children, without one). At
    // the top of the document each child is capped at what the stage can show.
    Cost timeline(const Symbol& owner, bool capAtStage) {
        std::vector<Cost> children;
        children.reserve(owner.children.size());
        Place top;
        top.strokeHalf = strokeOf(owner.style, 0);
        if (capAtStage && _doc.hasStage()) {
            top.toStage = Affine();
        }
        for (const Node& child : owner.children) {
            Cost cost = node(child, top);
            if (capAtStage) {
                cost.area = std::min(cost.area, cost.items * PaintCost::referenceArea(_doc));
            }
            children.push_back(cost);
        }
        if (!owner.timeline) {
            Cost total;
            for (const Cost& cost : children) {
                total += cost;
            }
            return total;
        }
        // Sweep the frame spans: what enters at a frame and what leaves after one.
        std::map<int, Cost> changes;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Node& child = owner.children[i];
            changes[child.firstFrame] += children[i];
            if (child.lastFrame > 0) {
                changes[child.lastFrame + 1] += Cost{-children[i].area, -children[i].items};
            }
        }
        Cost running, highest;
        for (const auto& [frame, change] : changes) {
            running += change;
            if (running.area > highest.area) {
                highest = running;
            }
        }
        return highest;
    }

  private:
    static double strokeOf(const Style& style, double inherited) {
        if (style.stroke && style.stroke->kind == Paint::Kind::None) {
            return 0;
        }
        if (style.strokeWidth) {
            return std::fabs(*style.strokeWidth) / 2;
        }
        return style.stroke ? std::max(inherited, 0.5) : inherited;
    }

    // Where a node is drawn: the scale of the transforms above it and, for the document's own
    // content, the transform to the stage, whose edges clip what it paints.
    struct Place {
        double scale = 1;
        std::optional<Affine> toStage;
        double strokeHalf = 0;
    };

    // The transforms a node is drawn with: its own, and those of its key frames.
    static std::vector<Affine> transformsOf(const Node& n) {
        std::vector<Affine> transforms = {n.transform};
        for (const KeyFrame& key : n.keys) {
            if (key.transform) {
                transforms.push_back(*key.transform);
            }
        }
        return transforms;
    }

    // The largest area a box covers under any of the node's transforms.
    double boxArea(const Node& n, const Box& local, const Place& place) const {
        double largest = 0;
        for (const Affine& own : transformsOf(n)) {
            const double area =
                place.toStage ? local.mapped(*place.toStage * own).clippedTo(_doc.width, _doc.height).area()
                              : local.area() * place.scale * scaleOf(own);
            largest = std::max(largest, area);
        }
        return largest;
    }

    Cost node(const Node& n, const Place& place) {
        const double stroke = strokeOf(n.style, place.strokeHalf);
        switch (n.kind) {
            case Node::Kind::Shape:
                return Cost{boxArea(n, pathBox(n.path).grown(stroke), place), 1};
            case Node::Kind::Image: {
                Box box;
                box.add(n.image.x, n.image.y);
                box.add(n.image.x + n.image.width, n.image.y + n.image.height);
                return Cost{boxArea(n, box, place), 1};
            }
            case Node::Kind::Text:
                return Cost{};
            case Node::Kind::Use: {
                const Cost used = symbol(n.symbol);
                double scale = 0;
                for (const Affine& own : transformsOf(n)) {
                    scale = std::max(scale, scaleOf(own));
                }
                const double above = place.toStage ? scaleOf(*place.toStage) : place.scale;
                return Cost{used.area * above * scale, used.items};
            }
            case Node::Kind::Group:
                break;
        }
        // A group that moves on key frames takes its children out of the stage transform.
        Place inner;
        inner.strokeHalf = stroke;
        if (place.toStage && n.keys.empty()) {
            inner.toStage = *place.toStage * n.transform;
        } else {
            double scale = 0;
            for (const Affine& own : transformsOf(n)) {
                scale = std::max(scale, scaleOf(own));
            }
            inner.scale = (place.toStage ? scaleOf(*place.toStage) : place.scale) * scale;
        }
        Cost total;
        for (const Node& child : n.children) {
            total += node(child, inner);
        }
        return total;
    }

    const ClipDocument& _doc;
    std::vector<std::optional<Cost>> _symbols;
};

}  // namespace

double PaintCost::referenceArea(const ClipDocument& doc) {
    return doc.hasStage() ? doc.width * doc.height : 1024.0 * 1024.0;
}

double PaintCost::symbolArea(const ClipDocument& doc, std::size_t symbol) {
    return Measure(doc).symbol(symbol).area;
}

double PaintCost::rootArea(const ClipDocument& doc) {
    return Measure(doc).timeline(doc.root, true).area;
}

Status PaintCost::check(const ClipDocument& doc, double maxOverdraw) {
    const double reference = referenceArea(doc);
    const double budget = maxOverdraw * reference;
    Measure measure(doc);
    auto refuse = [&](const std::string& what, double area) {
        const double times = std::round(area / reference);
        return Status::failure("too-large", what + " paints " +
                                                std::to_string(static_cast<long long>(times)) +
                                                " times the area of the stage, more than the limit of " +
                                                std::to_string(static_cast<long long>(maxOverdraw)));
    };
    const double root = measure.timeline(doc.root, true).area;
    if (!(root <= budget)) {
        return refuse("the document", root);
    }
    for (std::size_t i = 0; i < doc.symbols.size(); ++i) {
        // A class is made by code and shown anywhere, so it is capped like the top of a
        // document; a symbol without one is drawn only where the document uses it.
        if (doc.symbols[i].className.empty()) {
            continue;
        }
        Cost cost = measure.symbol(i);
        cost.area = std::min(cost.area, cost.items * reference);
        if (!(cost.area <= budget)) {
            return refuse("symbol \"" + doc.symbols[i].id + "\"", cost.area);
        }
    }
    return Status::success();
}

}  // namespace platform::clip
