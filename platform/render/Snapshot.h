#pragma once

#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/Stage.h"
#include "platform/render/BitmapData.h"

namespace platform {

struct SnapshotOptions {
    // Largest difference allowed in any channel of a pixel (0..255).
    int tolerance = 2;
    // Pixels allowed past the tolerance.
    int maxDifferentPixels = 0;
    // Where the actual and difference images go on failure; empty: "snapshot-output" in the
    // current folder (the test's build folder under CTest).
    std::string outputDir;
    uint32_t background = 0xFFFFFF;
};

struct SnapshotResult {
    bool ok = false;
    // The stored picture was written anew from this run.
    bool updated = false;
    int differentPixels = 0;
    int maxDifference = 0;
    std::string message;
};

// Compares rendered pictures with stored PNG files for tests. A stored picture is (re)written
// only when the environment variable ROADCODE_UPDATE_SNAPSHOTS is set to a value other than
// "0"; otherwise a missing or different picture fails, and the actual picture and a picture
// of the differences (differing pixels red over a faded copy) are written to the output folder
// as NAME.actual.png and NAME.diff.png.
class Snapshot {
  public:
    static constexpr const char* UPDATE_VARIABLE = "ROADCODE_UPDATE_SNAPSHOTS";

    static SnapshotResult compare(const BitmapData& actual, const std::string& expectedPng,
                                  const SnapshotOptions& options = {});
    // Renders the whole stage afresh with a renderer of its own (taking the stage's pending
    // changes) and compares it.
    static SnapshotResult compareStage(Stage& stage, const std::string& expectedPng,
                                       const SnapshotOptions& options = {});
    // Renders one object alone at its own transform into a w x h picture and compares it.
    static SnapshotResult compareObject(const DisplayObject& object, int width, int height,
                                        const std::string& expectedPng, const SnapshotOptions& options = {});

    static Result<std::shared_ptr<BitmapData>> loadPng(const std::string& path);
    static bool updateRequested();
};

}  // namespace platform
