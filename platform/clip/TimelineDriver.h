#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class MovieClip;
class Stage;

// Moves the timelines on the stage at each frame tick. Clips enrol themselves while they are
// on a stage and have something to do at the next tick (they play, or they are new and show
// frame 1 first), so a tick costs in proportion to the clips that move, not to the tree. A
// tick advances parents before their children; other clips go in the order they came onto the
// stage, which is tree order for the clips of one subtree put on it at once.
class TimelineDriver {
  public:
    // Hooks the driver into the current Platform's tick, once per Platform.
    static void ensureInstalled();
    static void tick(Stage& stage);

    // Called by the clips, filed under their stageOrder(); enrolling twice changes nothing.
    static void enrol(MovieClip& clip);
    static void withdraw(MovieClip& clip);
    // A rising number for each entry of an object onto a stage, in tree order.
    static uint64_t nextStageOrder();
    // The clips enrolled now, on any stage.
    static size_t enrolled();
};

}  // namespace platform
