#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/testing/Headless.h"
#include "src/tirvel/ui/ScrollTouchBase.h"
#include "src/tirvel/ui/ScrollTouchBaseX.h"

namespace tirvel::ui::testing {

// A 320 x 480 stage at 30 frames a second holding one list: rows 40 px high, whose presses,
// moves and releases the list hears in the capture phase, the way list items react.
class ScrollFixture : public ::testing::Test {
  protected:
    static constexpr double ROW = 40;

    platform::testing::Headless host{320, 480, 30};
    std::shared_ptr<platform::Sprite> list;
    int itemPresses = 0;
    int itemReleases = 0;
    int itemMoves = 0;

    void SetUp() override {
        ScrollTouchBase::latency = 0;
        ScrollTouchBaseX::latency = 0;
    }
    void TearDown() override {
        ScrollTouchBase::latency = 0;
        ScrollTouchBaseX::latency = 0;
    }

    std::shared_ptr<platform::Sprite> makeList(double width, double height) {
        auto s = std::make_shared<platform::Sprite>();
        for (double top = 0; top < height; top += ROW) {
            auto row = std::make_shared<platform::Sprite>();
            row->graphics().beginFill(static_cast<int>(top / ROW) % 2 ? 0x888888 : 0xCCCCCC);
            row->graphics().drawRect(0, 0, width, std::min(ROW, height - top));
            row->graphics().endFill();
            row->setY(top);
            s->addChild(row);
        }
        s->addEventListener(platform::MouseEvent::MOUSE_DOWN, [this](platform::Event&) { ++itemPresses; },
                            {true});
        s->addEventListener(platform::MouseEvent::MOUSE_UP, [this](platform::Event&) { ++itemReleases; },
                            {true});
        s->addEventListener(platform::MouseEvent::MOUSE_MOVE, [this](platform::Event&) { ++itemMoves; },
                            {true});
        return s;
    }

    void addList(double height, double width = 320) {
        list = makeList(width, height);
        host.stage().addChild(list);
    }

    // Presses at (x, fromY), then moves to each of ys (the same x), spread evenly over ms, and
    // releases where the last move ended. Returns whether the items heard the release.
    bool flickY(double fromY, const std::vector<double>& ys, int64_t ms, double x = 160) {
        int before = itemReleases;
        host.press(x, fromY);
        double last = fromY;
        int64_t step = ys.empty() ? ms : ms / static_cast<int64_t>(ys.size());
        for (double y : ys) {
            host.advance(step);
            host.move(x, y);
            last = y;
        }
        if (ys.empty()) {
            host.advance(ms);
        }
        host.release(x, last);
        return itemReleases > before;
    }

    // The same along x, at a fixed y.
    bool flickX(double fromX, const std::vector<double>& xs, int64_t ms, double y) {
        int before = itemReleases;
        host.press(fromX, y);
        double last = fromX;
        int64_t step = xs.empty() ? ms : ms / static_cast<int64_t>(xs.size());
        for (double x : xs) {
            host.advance(step);
            host.move(x, y);
            last = x;
        }
        host.release(last, y);
        return itemReleases > before;
    }

  public:
    // Pointer positions from `from` to `to` in equal steps of `step` (sign taken from the way).
    static std::vector<double> steps(double from, double to, double step) {
        std::vector<double> out;
        double dir = to >= from ? 1 : -1;
        for (double p = from + dir * step; dir * (to - p) >= -1e-9; p += dir * step) {
            out.push_back(p);
        }
        return out;
    }

  protected:
    void settle(int frames = 200) { host.advanceFrames(frames); }
};

}  // namespace tirvel::ui::testing
