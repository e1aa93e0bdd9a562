#pragma once

#include <memory>
#include <vector>

#include "platform/data/Value.h"
#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Shape;
class Sprite;
}  // namespace platform

namespace rubs {

// The progress graph, screen [6,2]: the faults of the latest numbered series and mock exams (16
// on a handset, 27 on a tablet), oldest on the left, as a broken line with a dot per test; 10
// faults span 70 design units (130 on a tablet) downwards from the plot's top edge.
class StatsProgress : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcStatProgress";
    static constexpr const char* kDotSymbol = "puceStatsProgress";
    static constexpr const char* kTitle = "Progression";

    explicit StatsProgress(const tirvel::display::RubNode& pData);
    ~StatsProgress() override;

    void setSize(double pW, double pH) override;

    // The faults drawn from a history (oldest first): the last pLenMax of kind "base" or
    // "exam", in play order; an empty slot ends the walk.
    static std::vector<int> selectFaults(const platform::Value& pHistory, int pLenMax);

    int lenMax() const;
    int separ10Points = 0;
    int maxWidth = 0;
    int separTest = 0;
    // The plotted points, in pixels of the plot.
    const std::vector<std::pair<double, double>>& points() const { return _points; }
    std::shared_ptr<platform::DisplayObjectContainer> plot() const { return _ct; }

  private:
    void build();
    void createGraph();

    std::shared_ptr<platform::DisplayObjectContainer> _artwork;
    std::shared_ptr<platform::Shape> _bg;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::DisplayObjectContainer> _fdGraph;
    std::shared_ptr<platform::DisplayObject> _bw;
    std::shared_ptr<platform::DisplayObject> _tfD;
    std::shared_ptr<platform::DisplayObjectContainer> _ct;
    std::shared_ptr<platform::Shape> _line;
    std::vector<std::pair<double, double>> _points;
};

}  // namespace rubs
