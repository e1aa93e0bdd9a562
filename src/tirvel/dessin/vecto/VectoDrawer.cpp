#include "src/tirvel/dessin/vecto/VectoDrawer.h"

#include <algorithm>
#include <cmath>

#include "src/tirvel/utils/MathPlus.h"

namespace tirvel::dessin::vecto {
namespace {

using platform::Graphics;
using platform::Point;

// Halves go up, as the arrow head's pixel ends need.
double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

// The box that a drag from s to c spans, and the size of the shape drawn in it: the drag's own
// size, or a square of its smaller side under the constraint. The shape keeps the corner of the
// start point, so a drag up or to the left grows away from it.
struct DragBox {
    double x;
    double y;
    double w;
    double h;
};

DragBox constrainedBox(Point s, Point c, bool constrained) {
    double w = std::abs(c.x - s.x);
    double h = std::abs(c.y - s.y);
    double width = constrained ? std::min(w, h) : w;
    double height = constrained ? width : h;
    double x = std::min(s.x, c.x) + (c.x < s.x ? w - width : 0);
    double y = std::min(s.y, c.y) + (c.y < s.y ? h - height : 0);
    return {x, y, width, height};
}

}  // namespace

void VectoDrawer::start(const std::string& pToolType, DrawConf& pConf, platform::Point pCoord,
                        platform::DisplayObjectPtr pDisplayObDrawable) {
    _toolAct = pToolType;
    _obDestAct = std::move(pDisplayObDrawable);
    _drawConf = &pConf;
    _obCoordBase = pCoord;
    // A press without any move still leaves a shape of one pixel.
    _obCoordAct = {1, 1};
    if (_obDestAct) {
        if (Graphics* g = _obDestAct->graphicsOrNull()) {
            applyStyle(*g);
        }
    }
}

void VectoDrawer::drawTo(double pX, double pY) {
    _obCoordAct = {pX, pY};
    redraw();
}

void VectoDrawer::stop() {
    redraw();
    _obDestAct = nullptr;
}

void VectoDrawer::applyStyle(Graphics& g) const {
    if (_drawConf->isLineStyle) {
        g.lineStyle(_drawConf->lineThickness, _drawConf->lineColor, _drawConf->lineAlpha, false, true,
                    platform::CapsStyle::Round, platform::JointStyle::Round);
    }
    if (_drawConf->isFilled) {
        g.beginFill(_drawConf->fillColor, _drawConf->fillAlpha);
    }
}

void VectoDrawer::redraw() {
    if (!_obDestAct) {
        return;
    }
    Graphics* g = _obDestAct->graphicsOrNull();
    if (!g) {
        return;
    }
    if (_toolAct == FREEHAND_TOOL) {
        g->lineTo(_obCoordAct.x, _obCoordAct.y);
        return;
    }
    g->clear();
    applyStyle(*g);
    if (_toolAct == LINE_TOOL) {
        drawLine(*g);
    } else if (_toolAct == ARROW_TOOL) {
        drawLine(*g);
        drawArrowHead(*g);
    } else if (_toolAct == RECTANGLE_TOOL) {
        drawRectangle(*g);
    } else if (_toolAct == ROUND_TOOL) {
        drawRound(*g);
    } else if (_toolAct == TRIANGLE_TOOL) {
        drawTriangle(*g);
    } else if (_toolAct == LOSANGE_TOOL) {
        drawLosange(*g);
    }
}

void VectoDrawer::drawLine(Graphics& g) const {
    g.lineTo(_obCoordAct.x, _obCoordAct.y);
}

void VectoDrawer::drawArrowHead(Graphics& g) const {
    Point tip = _obCoordAct;
    double dx = _obCoordBase.x - tip.x;
    double dy = _obCoordBase.y - tip.y;
    // With the tip on the start point there is no direction; the head then takes a fixed one.
    double angles[2] = {-0.6, -1.4};
    if (std::hypot(dx, dy) > 0) {
        double theta = std::atan2(dy, dx);
        angles[0] = theta + ARROW_HEAD_ANGLE;
        angles[1] = theta - ARROW_HEAD_ANGLE;
    }
    for (int i = 0; i < 2; ++i) {
        if (i > 0) {
            g.moveTo(tip.x, tip.y);
        }
        g.lineTo(roundHalfUp(tip.x + ARROW_HEAD_LENGTH * std::cos(angles[i])),
                 roundHalfUp(tip.y + ARROW_HEAD_LENGTH * std::sin(angles[i])));
    }
}

void VectoDrawer::drawRectangle(Graphics& g) const {
    DragBox box = constrainedBox(_obCoordBase, _obCoordAct, _drawConf->isSizeConstrained);
    g.drawRect(box.x, box.y, box.w, box.h);
    g.endFill();
}

void VectoDrawer::drawRound(Graphics& g) const {
    // Always a circle, whatever the constraint: its diameter is the drag's smaller side.
    Point s = _obCoordBase;
    Point c = _obCoordAct;
    double w = std::abs(c.x - s.x);
    double h = std::abs(c.y - s.y);
    double r = std::min(w, h) / 2;
    double cx = std::min(s.x, c.x) + r + (c.x < s.x ? w - 2 * r : 0);
    double cy = std::min(s.y, c.y) + r + (c.y < s.y ? h - 2 * r : 0);
    g.drawCircle(cx, cy, r);
    g.endFill();
}

void VectoDrawer::drawTriangle(Graphics& g) const {
    Point s = _obCoordBase;
    Point c = _obCoordAct;
    double w = std::abs(c.x - s.x);
    double h = std::abs(c.y - s.y);
    double left = std::min(s.x, c.x);
    double top = std::min(s.y, c.y);
    double side = w;
    double height = h;
    if (_drawConf->isSizeConstrained) {
        // Equilateral: the drag's width as the side when its height allows, else the drag's
        // height with the side it implies; the triangle stays on the start point's side.
        double t = std::sqrt(w * w - (w / 2) * (w / 2));
        if (t <= h) {
            if (c.y < s.y) {
                top += h - t;
            }
            height = t;
        } else {
            side = h / std::cos(utils::MathPlus::degToRad(30));
            if (c.x < s.x) {
                left += w - side;
            }
        }
    }
    // The outline comes back to the apex, so that its last edge is stroked too.
    g.moveTo(left + side / 2, top);
    g.lineTo(left + side, top + height);
    g.lineTo(left, top + height);
    g.lineTo(left + side / 2, top);
}

void VectoDrawer::drawLosange(Graphics& g) const {
    DragBox b = constrainedBox(_obCoordBase, _obCoordAct, _drawConf->isSizeConstrained);
    g.moveTo(b.x + b.w / 2, b.y);
    g.lineTo(b.x + b.w, b.y + b.h / 2);
    g.lineTo(b.x + b.w / 2, b.y + b.h);
    g.lineTo(b.x, b.y + b.h / 2);
    g.lineTo(b.x + b.w / 2, b.y);
}

}  // namespace tirvel::dessin::vecto
