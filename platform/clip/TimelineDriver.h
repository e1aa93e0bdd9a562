#pragma once

namespace platform {

class Stage;

// Moves the timelines on the stage at each frame tick: it walks the stage's tree, parents
// before children, and advances every clip it found there that is still on the stage.
class TimelineDriver {
  public:
    // Hooks the driver into the current Platform's tick, once per Platform.
    static void ensureInstalled();
    static void tick(Stage& stage);
};

}  // namespace platform
