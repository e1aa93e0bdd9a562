#pragma once

#include <initializer_list>
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/testing/Headless.h"
#include "platform/testing/TempFolder.h"
#include "src/shell/Main.h"
#include "src/tirvel/display/RubId.h"

namespace rubs {

// The application started on a handset of 1125 x 2436 with a fresh storage folder, as the hosts
// start it, for the screen benchmarks; the destructor puts back everything the start set up.
struct StartedApp {
    StartedApp();
    ~StartedApp();
    StartedApp(const StartedApp&) = delete;
    StartedApp& operator=(const StartedApp&) = delete;

    // Asks for the move; the screens are in place when the call returns.
    void request(std::initializer_list<tirvel::display::RubId> path);
    // The move and its whole transition.
    void go(std::initializer_list<tirvel::display::RubId> path);

    TempFolder storage;
    std::unique_ptr<platform::testing::Headless> h;
    std::shared_ptr<shell::Main> launcher;
    platform::Renderer renderer;
};

}  // namespace rubs
