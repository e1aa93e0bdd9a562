#include "hosts/demo/UiDemoPage.h"

#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/tirvel/chargement/ChargeurMedia.h"
#include "src/tirvel/outils/ScaleTool.h"
#include "src/tirvel/ui/ButtonBase.h"
#include "src/tirvel/ui/ButtonBaseColOffset.h"
#include "src/tirvel/ui/ButtonBaseCollOffset2.h"
#include "src/tirvel/ui/ButtonIcoGen.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace hosts {
namespace {

using namespace platform;
using tirvel::ui::ButtonBaseColOffset;

constexpr int kRows = 80;
constexpr uint32_t kBlue = 0x5FB6EA;

std::shared_ptr<TextField> label(const std::string& text, double size, uint32_t color, bool bold = false) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(TextFormat("HelveticaNeue", size, color, bold));
    tf->setAutoSize(TextFieldAutoSize::Left);
    tf->setText(text);
    tf->setMouseEnabled(false);
    return tf;
}

std::shared_ptr<Shape> box(double w, double h, uint32_t color, double corner = 0) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(color);
    if (corner > 0) {
        shape->graphics().drawRoundRect(0, 0, w, h, corner);
    } else {
        shape->graphics().drawRect(0, 0, w, h);
    }
    shape->graphics().endFill();
    return shape;
}

// A darkening text button drawn in code, as the layout editor draws one: `fd` and `tf`.
std::shared_ptr<ButtonBaseColOffset> textButton(const std::string& text, double w, double h, double s) {
    auto button = std::make_shared<ButtonBaseColOffset>();
    auto fd = box(w, h, 0xFFFFFF, 16 * s);
    fd->setName("fd");
    button->addChild(fd);
    auto tf = label(text, 26 * s, kBlue, true);
    tf->setName("tf");
    tf->setX((w - tf->width()) / 2);
    tf->setY((h - tf->height()) / 2);
    button->addChild(tf);
    return button;
}

// A button background as a picture: a rounded band with a darker rim, 40 x 70 pixels, whose
// middle column stretches.
BitmapDataPtr buttonPicture() {
    auto data = BitmapData::create(40, 70, true, 0).value();
    auto rim = box(40, 70, 0x0B7FC1, 36);
    data->draw(*rim);
    auto face = box(36, 62, 0x10D16D, 30);
    data->draw(*face, Matrix::translation(2, 3));
    return data;
}

// A 28 x 28 icon: a white "i" in a ring.
BitmapDataPtr iconPicture() {
    auto data = BitmapData::create(28, 28, true, 0).value();
    auto ring = std::make_shared<Shape>();
    ring->graphics().lineStyle(3, 0xFFFFFF);
    ring->graphics().drawCircle(14, 14, 11);
    ring->graphics().lineStyle();
    ring->graphics().beginFill(0xFFFFFF);
    ring->graphics().drawRect(12.5, 12, 3, 9);
    ring->graphics().drawCircle(14, 8, 2);
    ring->graphics().endFill();
    data->draw(*ring);
    return data;
}

class Page {
  public:
    Page(Stage& stage, std::shared_ptr<Sprite> root) : _root(std::move(root)) {
        _w = stage.stageWidth();
        _h = stage.stageHeight();
        _s = _w / 750.0;
    }

    void build() {
        _root->addChild(box(_w, _h, 0xF4F6F7));
        addHeader();
        addList();
        addButtons();
        addStretchedButton();
        addPicture();
    }

  private:
    void addHeader() {
        _root->addChild(box(_w, 110 * _s, kBlue));
        auto title = label("Défilement et boutons", 36 * _s, 0xFFFFFF, true);
        title->setX(30 * _s);
        title->setY(32 * _s);
        _root->addChild(title);
        auto back = textButton("Retour", 170 * _s, 64 * _s, _s);
        back->setX(_w - 190 * _s);
        back->setY(23 * _s);
        std::weak_ptr<Sprite> weakRoot = _root;
        back->addEventListener(MouseEvent::CLICK, [weakRoot](Event&) {
            if (auto root = weakRoot.lock(); root && root->parent()) {
                root->parent()->removeChild(root.get());
            }
        });
        _root->addChild(back);
    }

    // A long list in a clipped viewport: drag it, throw it, tap a row.
    void addList() {
        const double top = 130 * _s;
        const double visible = 560 * _s;
        const double rowH = 90 * _s;
        auto viewport = std::make_shared<Sprite>();
        viewport->setY(top);
        viewport->setScrollRect(Rectangle{0, 0, _w, visible});
        _root->addChild(viewport);

        auto list = std::make_shared<Sprite>();
        for (int i = 0; i < kRows; ++i) {
            auto row = std::make_shared<Sprite>();
            row->graphics().beginFill(i % 2 ? 0xFFFFFF : 0xEAF4FB);
            row->graphics().drawRect(0, 0, _w, rowH);
            row->graphics().endFill();
            row->graphics().lineStyle(1, 0xCCCCCC);
            row->graphics().moveTo(20 * _s, rowH - 1);
            row->graphics().lineTo(_w - 20 * _s, rowH - 1);
            auto name = label("Série " + std::to_string(i + 1), 30 * _s, 0x333333);
            name->setX(30 * _s);
            name->setY((rowH - name->height()) / 2);
            row->addChild(name);
            auto arrow = label("›", 40 * _s, 0x999999);
            arrow->setX(_w - 50 * _s);
            arrow->setY((rowH - arrow->height()) / 2);
            row->addChild(arrow);
            row->setName(std::to_string(i + 1));
            row->setY(i * rowH);
            list->addChild(row);
        }
        viewport->addChild(list);

        _status = label("Faites glisser la liste, touchez une série.", 26 * _s, 0x333333);
        _status->setX(30 * _s);
        _status->setY(top + visible + 14 * _s);
        _root->addChild(_status);

        // Rows answer the release, which the scroller keeps from them when it ends a drag.
        std::weak_ptr<Sprite> weakList = list;
        std::weak_ptr<TextField> weakStatus = _status;
        list->addEventListener(MouseEvent::MOUSE_UP,
                               [weakList, weakStatus](Event& e) {
                                   auto l = weakList.lock();
                                   auto status = weakStatus.lock();
                                   auto* node = dynamic_cast<DisplayObject*>(e.target());
                                   while (node && node->parent() != l.get()) {
                                       node = node->parent();
                                   }
                                   if (node && status) {
                                       status->setText("Série " + node->name() + " touchée.");
                                   }
                               },
                               {true});
        tirvel::ui::LimitMouseDown zone{0.0, _w, top, top + visible};
        // The list's own listeners keep the scroller working: nothing needs to hold it.
        tirvel::ui::ScrollTouchBase(list, visible, 0, zone, false, true);
    }

    // Buttons that darken or invert while pressed, the library's play/pause button among them.
    void addButtons() {
        const double y = 760 * _s;
        auto strip = box(_w, 120 * _s, 0x2C3E50);
        strip->setY(y);
        _root->addChild(strip);

        Library library;
        std::string folder = std::string(ROADCODE_ASSETS_DIR) + "/handset";
        if (Status loaded = library.addFolder(folder); !loaded) {
            trace("demo: no library in " + folder + ": " + loaded.error().describe());
        }
        library.bindClass("btPlayqcm2", [] { return std::make_shared<tirvel::ui::ButtonBaseCollOffset2>(); });
        if (auto made = library.createAs<tirvel::ui::ButtonBaseCollOffset2>("btPlayqcm2")) {
            auto play = made.value();
            play->setScaleX(1.6 * _s);
            play->setScaleY(1.6 * _s);
            play->setX(30 * _s);
            play->setY(y + 22 * _s);
            MovieClip* raw = play.get();
            play->addEventListener(MouseEvent::CLICK,
                                   [raw](Event&) { raw->gotoAndStop(raw->currentFrame() == 1 ? 2 : 1); });
            _root->addChild(play);
        }

        auto exam = std::make_shared<tirvel::ui::ButtonBase>();
        auto fd = box(200 * _s, 70 * _s, 0xFFFFFF, 12 * _s);
        fd->setName("fd");
        exam->addChild(fd);
        auto tf = label("Examen", 28 * _s, 0x000000, true);
        tf->setName("tf");
        tf->setX((200 * _s - tf->width()) / 2);
        tf->setY((70 * _s - tf->height()) / 2);
        exam->addChild(tf);
        exam->setX(150 * _s);
        exam->setY(y + 25 * _s);
        _root->addChild(exam);

        appdata::AppData::ratio = _s * 1.5;
        auto icon = std::make_shared<tirvel::ui::ButtonIcoGen>();
        if (icon->create(buttonPicture(), iconPicture(), 23)) {
            icon->setX(380 * _s);
            icon->setY(y + 8 * _s);
            _root->addChild(icon);
        }
    }

    // A three-slice button stretched to a label's width.
    void addStretchedButton() {
        const double y = 910 * _s;
        auto stretched = tirvel::outils::ScaleTool::scale3H(*buttonPicture(), 460);
        if (!stretched) {
            return;
        }
        auto button = std::make_shared<ButtonBaseColOffset>();
        auto fd = std::make_shared<Sprite>();
        fd->setName("fd");
        fd->addChild(stretched.value());
        fd->setScaleX(_s * 1.2);
        fd->setScaleY(_s * 1.2);
        button->addChild(fd);
        auto tf = label("Charger et démarrer ce test", 28 * _s, 0xFFFFFF, true);
        tf->setX((fd->width() - tf->width()) / 2);
        tf->setY((fd->height() - tf->height()) / 2);
        button->addChild(tf);
        button->setX((_w - fd->width()) / 2);
        button->setY(y);
        _root->addChild(button);
    }

    // An 800 x 600 picture fitted into a 300 x 200 box, keeping its proportions.
    void addPicture() {
        const double boxW = 300 * _s, boxH = 200 * _s;
        const double x = (_w - boxW) / 2, y = 1040 * _s;
        auto frame = std::make_shared<Shape>();
        frame->graphics().lineStyle(2, 0x999999);
        frame->graphics().drawRect(x - 1, y - 1, boxW + 2, boxH + 2);
        _root->addChild(frame);
        auto media = std::make_shared<tirvel::chargement::ChargeurMedia>(boxW, boxH);
        media->setX(x);
        media->setY(y);
        _root->addChild(media);
        if (Status started = media->load(std::string(ROADCODE_DEMO_DATA_DIR) + "/carrefour.svg"); !started) {
            trace("demo: " + started.error().message);
        }
    }

    std::shared_ptr<Sprite> _root;
    std::shared_ptr<TextField> _status;
    double _w = 0, _h = 0, _s = 1;
};

}  // namespace

void addUiDemoPage(Stage& stage) {
    double s = stage.stageWidth() / 750.0;
    auto page = std::make_shared<Sprite>();
    Page(stage, page).build();

    auto open = textButton("Défilement", 210 * s, 64 * s, s);
    open->setX(stage.stageWidth() - 230 * s);
    open->setY(23 * s);
    Stage* raw = &stage;
    // The page leaves the stage when it is closed, so that its scroller stops listening.
    open->addEventListener(MouseEvent::CLICK, [raw, page](Event&) { raw->addChild(page); });
    stage.addChild(open);
}

}  // namespace hosts
