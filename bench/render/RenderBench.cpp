#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/ClipParser.h"
#include "platform/clip/MovieClip.h"
#include "platform/clip/SymbolBuilder.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"

namespace platform {
namespace {

enum class Look { Typical, Heavy };

// A screen of the application's kind: 60 vector shapes, 20 text fields and 3 bitmaps. The
// typical look mixes what screens hold (a background, row bands, separators, rounded buttons
// with outlines, round icons, a few translucent panels); the heavy look makes every shape a
// large translucent outlined one.
void fillScreen(DisplayObjectContainer& screen, int width, int height, Look look,
                std::vector<std::shared_ptr<Shape>>* shapes = nullptr) {
    double sx = width / 750.0, sy = height / 1334.0;
    auto background = std::make_shared<Shape>();
    background->graphics().beginFill(0xF4F6F7);
    background->graphics().drawRect(0, 0, width, height);
    screen.addChild(background);
    for (int i = 0; i < 59; ++i) {
        auto shape = std::make_shared<Shape>();
        Graphics& g = shape->graphics();
        uint32_t color = 0x3498DB + static_cast<uint32_t>(i) * 0x0A0305;
        if (look == Look::Heavy) {
            g.lineStyle(2, 0x2C3E50);
            g.beginFill(color, 0.9);
            if (i % 3 == 0) {
                g.drawRoundRect(0, 0, 160 * sx, 70 * sy, 20);
            } else if (i % 3 == 1) {
                g.drawCircle(40 * sx, 40 * sy, 38 * sx);
            } else {
                g.moveTo(0, 0);
                g.lineTo(120 * sx, 10 * sy);
                g.curveTo(140 * sx, 60 * sy, 30 * sx, 80 * sy);
            }
            shape->setX((i % 4) * 185 * sx + 5);
            shape->setY((i / 4) * 88 * sy + 5);
        } else if (i < 20) {
            g.beginFill(i % 2 ? 0xFFFFFF : 0xEAF2F8);
            g.drawRect(0, 0, 750 * sx, 60 * sy);
            shape->setY(std::round(i * 64 * sy));
        } else if (i < 35) {
            g.lineStyle(0, 0xBDC3C7);
            g.moveTo(20 * sx, 0);
            g.lineTo(730 * sx, 0);
            shape->setY(std::round((i - 20) * 85 * sy) + 0.5);
        } else if (i < 45) {
            g.lineStyle(2, 0x1B4F72);
            g.beginFill(color);
            g.drawRoundRect(0, 0, 200 * sx, 64 * sy, 24 * sx);
            shape->setX((i % 3) * 240 * sx + 20);
            shape->setY(((i - 35) / 3) * 90 * sy + 900 * sy);
        } else if (i < 55) {
            g.lineStyle(1.5, 0xFFFFFF);
            g.beginFill(color);
            g.drawCircle(24 * sx, 24 * sx, 22 * sx);
            g.moveTo(12 * sx, 24 * sx);
            g.curveTo(24 * sx, 40 * sx, 36 * sx, 24 * sx);
            shape->setX(640 * sx);
            shape->setY((i - 45) * 64 * sy + 8 * sy);
        } else {
            g.beginFill(0x000000, 0.35);
            g.drawRoundRect(0, 0, 300 * sx, 180 * sy, 30 * sx);
            shape->setX((i - 55) * 110 * sx + 20);
            shape->setY(500 * sy);
        }
        if (shapes) {
            shapes->push_back(shape);
        }
        screen.addChild(shape);
    }
    for (int i = 0; i < 20; ++i) {
        auto tf = std::make_shared<TextField>();
        tf->setDefaultTextFormat(
            TextFormat(i % 2 ? "HelveticaNeue" : "ArialRoundedMTBold", 22 * sx, 0x1B2631));
        tf->setWordWrap(true);
        tf->setWidth(340 * sx);
        tf->setText("Question " + std::to_string(i + 1) + " : le conducteur doit-il céder le passage ?");
        tf->setAutoSize(TextFieldAutoSize::Left);
        tf->setX((i % 2) * 370 * sx + 10);
        tf->setY((i / 2) * 130 * sy + 20);
        screen.addChild(tf);
    }
    for (int i = 0; i < 3; ++i) {
        auto data =
            BitmapData::create(static_cast<int>(200 * sx), static_cast<int>(150 * sy), true, 0xFF884422)
                .value();
        data->fillRect({10, 10, 50, 50}, 0x80FFFFFF);
        auto bitmap = std::make_shared<Bitmap>(data);
        bitmap->setX(i * 240 * sx + 20);
        bitmap->setY(height - 180 * sy);
        screen.addChild(bitmap);
    }
}

struct Screen {
    Screen(int width, int height, Look look = Look::Typical, int threads = 0)
        : loop(std::make_unique<VirtualClock>()), stage(std::make_shared<Stage>(loop, width, height)) {
        if (threads > 0) {
            renderer.setThreads(threads);
        }
        fillScreen(*stage, width, height, look, &shapes);
        // A 50 x 50 spot that changes in the partial frames.
        spot = std::make_shared<Shape>();
        spot->graphics().beginFill(0xE74C3C);
        spot->graphics().drawRect(0, 0, 48, 48);
        spot->setX(width / 2.0);
        spot->setY(height / 2.0);
        stage->addChild(spot);
        renderer.render(*stage);
    }

    EventLoop loop;
    std::shared_ptr<Stage> stage;
    std::vector<std::shared_ptr<Shape>> shapes;
    std::shared_ptr<Shape> spot;
    Renderer renderer;
};

// The floor: one plain Cairo fill of an opaque surface of the same size, on one thread.
void BM_CairoFill(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    cairo_t* cr = cairo_create(surface);
    double shade = 0;
    for (auto _ : state) {
        shade = shade > 0.5 ? 0.1 : shade + 0.01;
        cairo_set_source_rgb(cr, shade, 0.5, 0.5);
        cairo_paint(cr);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFill)
    ->ArgNames({"w", "h"})
    ->Args({750, 1334})
    ->Args({1125, 2436})
    ->Args({1536, 2048})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

void BM_FullRedraw(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  state.range(2) ? Look::Heavy : Look::Typical, static_cast<int>(state.range(3)));
    screen.renderer.setAlwaysBands(state.range(4) != 0);
    for (auto _ : state) {
        screen.renderer.invalidateAll();
        benchmark::DoNotOptimize(screen.renderer.render(*screen.stage));
    }
    state.counters["masksUsed"] = static_cast<double>(screen.renderer.coverageCache().hits());
    state.counters["masksMade"] = static_cast<double>(screen.renderer.coverageCache().made());
}
// threads: 1 draws on the calling thread; 4 is the renderer's default on this machine, drawing
// in bands or in one piece, whichever was faster of late; with bands:1 always in bands.
BENCHMARK(BM_FullRedraw)
    ->ArgNames({"w", "h", "heavy", "threads", "bands"})
    ->ArgsProduct({{750}, {1334}, {0, 1}, {1}, {0}})
    ->ArgsProduct({{750}, {1334}, {0, 1}, {4}, {0, 1}})
    ->ArgsProduct({{1125}, {2436}, {0, 1}, {1}, {0}})
    ->ArgsProduct({{1125}, {2436}, {0, 1}, {4}, {0, 1}})
    ->ArgsProduct({{1536}, {2048}, {0, 1}, {1}, {0}})
    ->ArgsProduct({{1536}, {2048}, {0, 1}, {4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The same full redraw where no outline can come from a kept mask: every shape moves by 5/256
// of a pixel a frame, so each is drawn by Cairo as if new (the cost of a screen seen for the
// first time, with the cache's bookkeeping).
void BM_FullRedrawNewShapes(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  state.range(2) ? Look::Heavy : Look::Typical, 1);
    int frame = 0;
    for (auto _ : state) {
        double shift = (++frame % 256) * 5.0 / 256;
        for (const auto& shape : screen.shapes) {
            shape->setX(std::floor(shape->x()) + shift);
        }
        screen.renderer.invalidateAll();
        benchmark::DoNotOptimize(screen.renderer.render(*screen.stage));
    }
    state.counters["masksUsed"] = static_cast<double>(screen.renderer.coverageCache().hits());
}
BENCHMARK(BM_FullRedrawNewShapes)
    ->ArgNames({"w", "h", "heavy"})
    ->ArgsProduct({{1125}, {2436}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// A frame of a screen transition: two full screens side by side, the whole pair moved by a
// fraction of a pixel more than 37 px a frame, as a slide tween moves them.
void BM_TwoScreensSliding(benchmark::State& state) {
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    EventLoop loop(std::make_unique<VirtualClock>());
    auto stage = std::make_shared<Stage>(loop, width, height);
    Renderer renderer;
    if (state.range(2) > 0) {
        renderer.setThreads(static_cast<int>(state.range(2)));
    }
    auto leaving = std::make_shared<Sprite>();
    auto coming = std::make_shared<Sprite>();
    fillScreen(*leaving, width, height, Look::Typical);
    fillScreen(*coming, width, height, Look::Typical);
    stage->addChild(leaving);
    stage->addChild(coming);
    renderer.render(*stage);
    double offset = 0;
    for (auto _ : state) {
        offset += 37.3;
        if (offset > width) {
            offset -= width;
        }
        leaving->setX(-offset);
        coming->setX(width - offset);
        benchmark::DoNotOptimize(renderer.render(*stage));
    }
}
BENCHMARK(BM_TwoScreensSliding)
    ->ArgNames({"w", "h", "threads"})
    ->ArgsProduct({{1125}, {2436}, {1, 4}})
    ->ArgsProduct({{1536}, {2048}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// A zoom or pan step of a slide: a road-scene animation from the content packs (800 x 344, 150
// polygons, a gradient sky), fitted to the full width of a 1125 x 2436 screen, then zoomed by
// 1 % a step around its centre, or moved by 3.7 px.
void BM_SlideZoomPan(benchmark::State& state) {
    bool zoom = state.range(0) != 0;
    int width = 1125, height = 2436;
    EventLoop loop(std::make_unique<VirtualClock>());
    auto stage = std::make_shared<Stage>(loop, width, height);
    Renderer renderer;
    if (state.range(1) > 0) {
        renderer.setThreads(static_cast<int>(state.range(1)));
    }
    std::ifstream in(std::string(ROADCODE_BENCH_DATA) + "/road-slide.svg", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto document = clip::ClipParser::parse(std::string_view(text));
    if (!document.ok()) {
        state.SkipWithError(document.error().describe().c_str());
        return;
    }
    auto slide = std::make_shared<const SymbolBuilder>(document.value(), nullptr)->buildRoot();
    if (!slide.ok()) {
        state.SkipWithError(slide.error().describe().c_str());
        return;
    }
    auto zone = std::make_shared<Sprite>();
    zone->addChild(slide.value());
    stage->addChild(zone);
    double fit = width / 800.0;
    zone->setScaleX(fit);
    zone->setScaleY(fit);
    zone->setY(600);
    renderer.render(*stage);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        if (zoom) {
            double s = fit * (1 + 0.01 * step);
            zone->setScaleX(s);
            zone->setScaleY(s);
            zone->setX(width / 2.0 - 400 * s);
            zone->setY(600 + 172 * fit - 172 * s);
        } else {
            zone->setX(-3.7 * step);
        }
        benchmark::DoNotOptimize(renderer.render(*stage));
    }
}
BENCHMARK(BM_SlideZoomPan)
    ->ArgNames({"zoom", "threads"})
    ->ArgsProduct({{0, 1}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

void BM_OneSmallAreaChanged(benchmark::State& state) {
    Screen screen(1125, 2436);
    uint32_t colors[2] = {0xE74C3C, 0x27AE60};
    int frame = 0;
    double area = 0;
    for (auto _ : state) {
        screen.spot->graphics().clear();
        screen.spot->graphics().beginFill(colors[++frame % 2]);
        screen.spot->graphics().drawRect(0, 0, 48, 48);
        RenderStats stats = screen.renderer.render(*screen.stage);
        area = stats.damage.width * stats.damage.height;
    }
    state.counters["damagePixels"] = area;
}
BENCHMARK(BM_OneSmallAreaChanged)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_NothingChanged(benchmark::State& state) {
    Screen screen(1125, 2436);
    int64_t before = screen.renderer.framesSkipped();
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.renderer.render(*screen.stage));
    }
    state.counters["framesDrawn"] = static_cast<double>(screen.renderer.framesDrawn() - 1);
    state.counters["framesSkipped"] = static_cast<double>(screen.renderer.framesSkipped() - before);
}
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace platform
