#pragma once

namespace tirvel::display {

// The application metrics that the transitions read at each slide: the application width and
// height in pixels. The shell sets them at start-up and on every resize.
struct Metrics {
    static inline double appW = 320;
    static inline double appH = 480;
};

}  // namespace tirvel::display
