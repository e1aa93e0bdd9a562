#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/data/Value.h"
#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Shape;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBase;
}  // namespace tirvel::ui

namespace rubs {

// The success rate per theme, screen [6,3]: one bar per theme of the exam with answers, in the
// fixed theme order, its green part as long as the share of right answers over every numbered
// series and mock exam played.
class StatsThema : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcStatThema";
    static constexpr const char* kRowSymbol = "mcItemStatThema";
    static constexpr const char* kTitle = "Répartition thématiques";

    explicit StatsThema(const tirvel::display::RubNode& pData);
    ~StatsThema() override;

    void setSize(double pW, double pH) override;

    // The whole percentage of right answers, computed in integers; none without answers.
    static std::optional<int> percentOf(int pRight, int pWrong);

    struct Row {
        std::string code;
        std::shared_ptr<platform::DisplayObjectContainer> mc;
        int right = 0;
        int wrong = 0;
    };
    const std::vector<Row>& rows() const { return _rows; }

  private:
    void build();
    void createList();
    void sizeBars(Row& pRow, double pWidth);

    std::shared_ptr<platform::DisplayObjectContainer> _artwork;
    std::shared_ptr<platform::Shape> _bg;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::DisplayObjectContainer> _ct;
    std::unique_ptr<tirvel::ui::ScrollTouchBase> _stb;
    std::vector<Row> _rows;
};

}  // namespace rubs
