#include <benchmark/benchmark.h>

#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/render/Renderer.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/tirvel/ui/ScrollTouchBase.h"
#include "src/tirvel/ui/ScrollTouchCore.h"

namespace tirvel::ui {
namespace {

// A 750 x 1334 handset screen holding a list of 200 rows 90 px high, each a band with a
// separator and a label, which hear releases in the capture phase as list items do.
struct ListScreen {
    explicit ListScreen(bool withText) {
        list = std::make_shared<platform::Sprite>();
        for (int i = 0; i < 200; ++i) {
            auto row = std::make_shared<platform::Sprite>();
            row->graphics().beginFill(i % 2 ? 0xFFFFFF : 0xF4F6F7);
            row->graphics().drawRect(0, 0, 750, 90);
            row->graphics().endFill();
            row->graphics().lineStyle(1, 0xCCCCCC);
            row->graphics().moveTo(20, 89);
            row->graphics().lineTo(730, 89);
            if (withText) {
                auto label = std::make_shared<platform::TextField>();
                label->setDefaultTextFormat(platform::TextFormat("HelveticaNeue", 28, 0x333333));
                label->setAutoSize(platform::TextFieldAutoSize::Left);
                label->setText("Série " + std::to_string(i + 1));
                label->setX(30);
                label->setY(24);
                row->addChild(label);
            }
            row->setY(i * 90.0);
            list->addChild(row);
        }
        list->addEventListener(platform::MouseEvent::MOUSE_UP, [](platform::Event&) {}, {true});
        host.stage().addChild(list);
        scroller = std::make_unique<ScrollTouchBase>(list, 1334, 0, std::nullopt, false, true);
    }

    platform::testing::Headless host{750, 1334, 60};
    std::shared_ptr<platform::Sprite> list;
    std::unique_ptr<ScrollTouchBase> scroller;
};

// One drag step: the move's hit test and dispatch, the scroller moving the list, no drawing.
void BM_DragMove(benchmark::State& state) {
    ListScreen screen(false);
    screen.host.press(375, 1200);
    double y = 1200;
    double step = -1;
    for (auto _ : state) {
        y += step;
        if (y < 200 || y > 1200) {
            step = -step;
        }
        screen.host.move(375, y);
    }
    screen.host.release(375, y);
}
BENCHMARK(BM_DragMove);

// One drag step with the immediate redraw it asks for: what the finger waits for.
void BM_DragMoveRendered(benchmark::State& state) {
    ListScreen screen(true);
    platform::Renderer renderer;
    screen.host.platform().setRenderHook([&] { renderer.render(screen.host.stage()); });
    renderer.render(screen.host.stage());
    screen.host.press(375, 1200);
    double y = 1200;
    double step = -3;
    for (auto _ : state) {
        y += step;
        if (y < 200 || y > 1200) {
            step = -step;
        }
        screen.host.move(375, y);
    }
    screen.host.release(375, y);
}
BENCHMARK(BM_DragMoveRendered)->Unit(benchmark::kMicrosecond);

// One glide frame: the frame tick with the scroller's step, no drawing.
void BM_GlideFrame(benchmark::State& state) {
    ListScreen screen(false);
    double target = 0;
    for (auto _ : state) {
        if (!screen.scroller->core()->gliding()) {
            target = target == 0 ? -9000 : 0;
            screen.scroller->goUp(target);
        }
        screen.host.advanceFrames(1);
    }
}
BENCHMARK(BM_GlideFrame);

}  // namespace
}  // namespace tirvel::ui
