#include <benchmark/benchmark.h>

#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/testing/Headless.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

// A bubbling event through a 20-level path with 3 listeners on every level.
void BM_BubblingDispatch20Levels(benchmark::State& state) {
    testing::Headless host(100, 100);
    std::vector<SpritePtr> chain;
    DisplayObjectContainer* parent = &host.stage();
    int sink = 0;
    for (int i = 0; i < 20; ++i) {
        auto s = std::make_shared<Sprite>();
        parent->addChild(s);
        for (int k = 0; k < 3; ++k) {
            s->addEventListener("ping", [&sink](Event&) { ++sink; });
        }
        chain.push_back(s);
        parent = s.get();
    }
    Sprite& tip = *chain.back();
    for (auto _ : state) {
        Event e("ping", true);
        tip.dispatchEvent(e);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BubblingDispatch20Levels);

// One frame tick over 5,000 display objects, 200 enter-frame listeners and 100 running tweens.
void BM_FrameTick5000Objects(benchmark::State& state) {
    testing::Headless host(750, 1334, 60);
    std::vector<SpritePtr> groups;
    int listeners = 0, tweens = 0;
    for (int g = 0; g < 100; ++g) {
        auto group = std::make_shared<Sprite>();
        host.stage().addChild(group);
        groups.push_back(group);
        for (int i = 0; i < 49; ++i) {
            auto shape = std::make_shared<Shape>();
            shape->graphics().beginFill(0x336699);
            shape->graphics().drawRect(0, 0, 10, 10);
            shape->setX(i * 3);
            group->addChild(shape);
            if (listeners < 200 && i % 20 == 0) {
                shape->addEventListener(Event::ENTER_FRAME, [](Event&) {});
                ++listeners;
            }
        }
    }
    for (auto& group : groups) {
        if (tweens++ < 100) {
            TweenOptions o;
            o.duration = 1e9;  // keeps running for the whole benchmark
            Tween::to(group, "x", 1e6, 1e9, o);
        }
    }
    for (auto _ : state) {
        host.platform().tick();
    }
    state.counters["objects"] = 100 * 50;
    state.counters["listeners"] = listeners;
    state.counters["tweens"] = 100;
}
BENCHMARK(BM_FrameTick5000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
