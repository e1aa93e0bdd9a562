#include "hosts/demo/DemoStage.h"

#include <memory>

#include "hosts/demo/DrawingDemo.h"
#include "hosts/demo/UiDemoPage.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/media/Sound.h"
#include "platform/media/Video.h"
#include "platform/media/VideoStatusEvent.h"
#include "platform/media/VideoStream.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/storage/FileSystem.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tween.h"

namespace hosts {
namespace {

using namespace platform;

constexpr const char* kParagraph =
    "Au carrefour, le conducteur qui arrive à droite a la priorité, sauf signalisation contraire. "
    "Avant de s'engager, il faut s'assurer que la voie est libre : piétons, cyclistes et véhicules "
    "prioritaires passent d'abord. À l'approche d'un passage piéton, on ralentit et l'on s'arrête "
    "si quelqu'un s'apprête à traverser.";

std::shared_ptr<TextField> label(const std::string& text, double size, uint32_t color, bool bold) {
    auto tf = std::make_shared<TextField>();
    TextFormat format("HelveticaNeue", size, color, bold);
    tf->setDefaultTextFormat(format);
    tf->setAutoSize(TextFieldAutoSize::Left);
    tf->setText(text);
    return tf;
}

void addHeader(Stage& stage, double w) {
    auto bar = std::make_shared<Shape>();
    bar->graphics().beginFill(0x5FB6EA);
    bar->graphics().drawRect(0, 0, w, 110);
    stage.addChild(bar);
    auto title = label("Code de la route", 44, 0xFFFFFF, true);
    title->setX(40);
    title->setY(28);
    stage.addChild(title);
}

void addShapes(Stage& stage, double w) {
    auto disc = std::make_shared<Shape>();
    Matrix box = Matrix::translation(110, 270) * Matrix::scaling(140.0 / 1638.4, 140.0 / 1638.4);
    disc->graphics().beginGradientFill(GradientType::Radial, {0xFFFFFF, 0xD32E32}, {1, 1}, {0, 255}, box);
    disc->graphics().drawCircle(110, 270, 70);
    disc->graphics().endFill();
    stage.addChild(disc);

    auto sign = std::make_shared<Shape>();
    sign->graphics().lineStyle(10, 0xC52929);
    sign->graphics().beginFill(0xFFFFFF);
    sign->graphics().moveTo(300, 330);
    sign->graphics().lineTo(370, 200);
    sign->graphics().lineTo(440, 330);
    sign->graphics().lineTo(300, 330);
    sign->graphics().endFill();
    stage.addChild(sign);

    auto card = std::make_shared<Shape>();
    card->graphics().beginFill(0x10D16D, 0.85);
    card->graphics().drawRoundRect(w - 260, 190, 220, 150, 40);
    stage.addChild(card);
}

void addBitmap(Stage& stage) {
    auto data = BitmapData::create(96, 96, false, 0xFFFFFFFF);
    if (!data.ok()) {
        return;
    }
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            bool dark = ((x / 12) + (y / 12)) % 2 == 0;
            data.value()->setPixel(x, y, dark ? 0x1E3A5F : 0xF2C94C);
        }
    }
    auto bitmap = std::make_shared<Bitmap>(data.value());
    bitmap->setX(40);
    bitmap->setY(390);
    stage.addChild(bitmap);
}

void addParagraph(Stage& stage, double w) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(TextFormat("HelveticaNeue", 26, 0x333333));
    tf->setWordWrap(true);
    tf->setMultiline(true);
    tf->setWidth(w - 200);
    tf->setAutoSize(TextFieldAutoSize::Left);
    tf->setText(kParagraph);
    tf->setX(160);
    tf->setY(390);
    stage.addChild(tf);
}

void addInput(Stage& stage, double w, double y) {
    auto frame = std::make_shared<Shape>();
    frame->graphics().lineStyle(2, 0x099DFF);
    frame->graphics().beginFill(0xFFFFFF);
    frame->graphics().drawRect(40, y, w - 80, 70);
    stage.addChild(frame);
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    field->setDefaultTextFormat(TextFormat("HelveticaNeue", 30, 0x000000));
    field->setX(50);
    field->setY(y + 12);
    field->setWidth(w - 100);
    field->setHeight(50);
    field->setText("");
    stage.addChild(field);
}

void addMovingBall(Stage& stage, double w, double y) {
    auto ball = std::make_shared<Sprite>();
    ball->graphics().beginFill(0x099DFF);
    ball->graphics().drawCircle(0, 0, 24);
    ball->setX(64);
    ball->setY(y);
    stage.addChild(ball);
    TweenOptions options;
    options.easing = Easing::quadInOut;
    // The ball's click listener owns the tween; its own callbacks only look it up.
    auto tween = std::make_shared<TweenPtr>();
    std::weak_ptr<TweenPtr> weak = tween;
    options.onComplete = [weak] {
        if (auto t = weak.lock())
            (*t)->reverse();
    };
    options.onReverseComplete = [weak] {
        if (auto t = weak.lock())
            (*t)->play();
    };
    *tween = Tween::to(ball, "x", w - 64, 1.6, options);
    ball->addEventListener(MouseEvent::CLICK,
                           [tween](Event&) { (*tween)->isPlaying() ? (*tween)->stop() : (*tween)->play(); });
}

void addMedia(Stage& stage, double w, double y) {
    std::string dir = ROADCODE_SAMPLES_DIR;
    auto narration = Sound::fromFile(dir + "/narration.mp3");
    if (narration.ok()) {
        narration.value().play();
    } else {
        trace("demo: no narration: " + narration.error().describe());
    }
    std::string clip = dir + "/pattern.mp4";
    if (!FileSystem::exists(clip)) {
        trace("demo: no sample video in " + dir);
        return;
    }
    auto stream = std::make_shared<VideoStream>();
    auto video = std::make_shared<Video>(320, 180);
    video->setX((w - 320) / 2);
    video->setY(y);
    video->attachStream(stream);
    stage.addChild(video);
    // A video only watches its stream, so the video's own listener keeps the stream alive, and
    // closes it when the video leaves the stage. The stream starts again each time it ends.
    video->addEventListener(Event::REMOVED_FROM_STAGE, [stream](Event&) { stream->close(); });
    VideoStream* raw = stream.get();
    stream->addEventListener(VideoStatusEvent::STATUS, [raw, clip](Event& e) {
        auto& status = static_cast<VideoStatusEvent&>(e);
        trace("demo: video " + status.code + (status.detail.empty() ? "" : " (" + status.detail + ")"));
        if (status.code == VideoStatusEvent::COMPLETE) {
            raw->play(clip);
        }
    });
    stream->play(clip);
}

}  // namespace

void buildDemoStage(platform::Platform& platform) {
    Stage& stage = platform.stage();
    double w = stage.stageWidth();
    addHeader(stage, w);
    addShapes(stage, w);
    addBitmap(stage);
    addParagraph(stage, w);
    addInput(stage, w, 760);
    addMovingBall(stage, w, 900);
    addMedia(stage, w, 960);
    addDrawingDemo(platform);
    addUiDemoPage(stage);
}

}  // namespace hosts
