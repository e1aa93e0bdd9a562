#pragma once

#include <string>

#include "platform/display/Graphics.h"
#include "src/tirvel/dessin/vecto/IDrawer.h"

namespace tirvel::dessin::vecto {

// Draws the stroke in progress. Every tool but the freehand one redraws its shape whole at each
// move, like a rubber band, reading the style record anew each time; a freehand stroke only
// adds a segment per move and keeps the style it started with.
class VectoDrawer : public IDrawer {
  public:
    static constexpr const char* RECTANGLE_TOOL = "rectangle";
    // The square is the rectangle tool under the size constraint.
    static constexpr const char* CARRE_TOOL = "rectangle";
    static constexpr const char* ROUND_TOOL = "round";
    static constexpr const char* FREEHAND_TOOL = "freehand";
    static constexpr const char* LINE_TOOL = "line";
    static constexpr const char* ARROW_TOOL = "arrow";
    static constexpr const char* TRIANGLE_TOOL = "triangle";
    static constexpr const char* LOSANGE_TOOL = "losange";

    // Length of the two strokes of an arrow head, and their angle on each side of the shaft.
    static constexpr double ARROW_HEAD_LENGTH = 20;
    static constexpr double ARROW_HEAD_ANGLE = 0.4;

    VectoDrawer() = default;

    void start(const std::string& pToolType, DrawConf& pConf, platform::Point pCoord,
               platform::DisplayObjectPtr pDisplayObDrawable) override;
    void drawTo(double pX, double pY) override;
    void stop() override;

  private:
    void redraw();
    void applyStyle(platform::Graphics& g) const;
    void drawLine(platform::Graphics& g) const;
    void drawArrowHead(platform::Graphics& g) const;
    void drawRectangle(platform::Graphics& g) const;
    void drawRound(platform::Graphics& g) const;
    void drawTriangle(platform::Graphics& g) const;
    void drawLosange(platform::Graphics& g) const;

    std::string _toolAct;
    platform::DisplayObjectPtr _obDestAct;
    platform::Point _obCoordBase{0, 0};
    platform::Point _obCoordAct{0, 0};
    DrawConf* _drawConf = nullptr;
};

}  // namespace tirvel::dessin::vecto
