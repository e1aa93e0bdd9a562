#pragma once

#include <optional>

namespace tirvel::ui {

// The zone where a press starts a scroll, in stage pixels, bounds included. A blank bound
// stands for the stage's edge; the scroller fills blank bounds in with the stage's size when it
// attaches to the stage.
struct LimitMouseDown {
    std::optional<double> xmin;
    std::optional<double> xmax;
    std::optional<double> ymin;
    std::optional<double> ymax;
};

// The clamp of the content's position during a drag. Exactly -1 is no bound; when the lower
// bound is above the upper one, the upper one wins.
struct LimitY {
    static constexpr double NONE = -1;

    double ymin = NONE;
    double ymax = NONE;
};

}  // namespace tirvel::ui
