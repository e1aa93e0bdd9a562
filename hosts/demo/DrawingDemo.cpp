#include "hosts/demo/DrawingDemo.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/render/Bitmap.h"
#include "platform/storage/FileSystem.h"
#include "platform/text/TextField.h"
#include "src/bitmapData/BitmapManager.h"
#include "src/bitmapData/SampleIt.h"
#include "src/tirvel/dessin/vecto/DrawController.h"
#include "src/tirvel/dessin/vecto/DrawUiTest.h"
#include "src/ui/Cbox.h"
#include "src/ui/IItemList.h"
#include "src/ui/ScrollMe.h"

namespace hosts {
namespace {

using namespace platform;

constexpr const char* kAssets = ROADCODE_ASSETS_DIR "/handset/";

std::shared_ptr<TextField> label(const std::string& text, double size, uint32_t color) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(TextFormat("HelveticaNeue", size, color));
    tf->setAutoSize(TextFieldAutoSize::Left);
    tf->setText(text);
    tf->setMouseEnabled(false);
    return tf;
}

SpritePtr button(const std::string& text, double x, double y) {
    auto bt = std::make_shared<Sprite>();
    bt->graphics().beginFill(0x099DFF);
    bt->graphics().drawRoundRect(0, 0, 150, 50, 16);
    bt->setX(x);
    bt->setY(y);
    auto tf = label(text, 26, 0xFFFFFF);
    tf->setX(20);
    tf->setY(8);
    bt->addChild(tf);
    bt->setMouseChildren(false);
    return bt;
}

// A combo box item on the item clip: frame 1 at rest, 2 under the pointer, 3 selected.
class DemoItem : public MovieClip, public ui::IItemList {
  public:
    void setUp(int id, const std::string& name) {
        _id = id;
        setName(name);
    }
    DisplayObjectContainerPtr movieclip() const override {
        return std::static_pointer_cast<DisplayObjectContainer>(
            const_cast<DemoItem*>(this)->sharedFromThis());
    }
    int id() const override { return _id; }
    std::any data() const override { return _data; }
    std::string getName() const override { return _name; }
    void setSize(double pWidth, double pHeight) override {
        DisplayObject::setWidth(pWidth);
        DisplayObject::setHeight(pHeight);
    }
    void setName(const std::string& pName) override {
        _name = pName;
        if (auto tf = child<TextField>("tf")) {
            tf->setText(pName);
        }
    }
    void setData(std::any pData) override { _data = std::move(pData); }
    void rollOut() override { show(); }
    void rollOver() override {
        if (!_locked) {
            gotoAndStop(2);
        }
    }
    void press() override {}
    void lock(bool pLocked) override {
        _locked = pLocked;
        show();
    }

  private:
    void show() { gotoAndStop(_locked ? 3 : 1); }

    int _id = 0;
    std::string _name;
    std::any _data;
    bool _locked = false;
};

// The page, which owns everything it drives.
class DrawingPage : public Sprite {
  public:
    bool build(double w, double h) {
        _library.bindClass("mcCboxItem", [] { return std::make_shared<DemoItem>(); });
        for (const char* file : {"drawPalette.svg", "scrollCombo.svg"}) {
            auto bytes = FileSystem::readBytes(std::string(kAssets) + file);
            if (!bytes.ok()) {
                trace("demo: no clip " + std::string(file) + ": " + bytes.error().describe());
                return false;
            }
            if (auto added = _library.addDocumentBytes(bytes.value()); !added) {
                trace("demo: clip " + std::string(file) + " refused: " + added.error().describe());
                return false;
            }
        }
        graphics().beginFill(0xF4F6F7);
        graphics().drawRect(0, 0, w, h);
        auto title = label("Dessin, liste et défilement", 30, 0x333333);
        title->setX(20);
        title->setY(40);
        addChild(title);
        auto close = button("Fermer", w - 170, 30);
        close->addEventListener(MouseEvent::CLICK, [this](Event&) { setVisible(false); });
        addChild(close);
        // The combo box comes after the scrolled list, so that its open panel lies over the list.
        return buildDrawing(w) && buildScroll() && buildCombo() && buildThumbnail(w);
    }

  private:
    bool buildDrawing(double w) {
        _surface = std::make_shared<Sprite>();
        auto paper = std::make_shared<Shape>();
        paper->graphics().lineStyle(2, 0xB0B0B0);
        paper->graphics().beginFill(0xFFFFFF);
        paper->graphics().drawRect(0, 0, w - 40, 620);
        _surface->addChild(paper);
        _surface->setX(20);
        _surface->setY(110);
        addChild(_surface);
        auto palette = _library.createAs<DisplayObjectContainer>("mcDrawPalette");
        if (!palette) {
            trace("demo: " + palette.error().describe());
            return false;
        }
        palette.value()->setX((w - 620) / 2);
        palette.value()->setY(750);
        addChild(palette.value());
        _palette = std::make_shared<tirvel::dessin::vecto::DrawUiTest>(palette.value());
        _controller = std::make_unique<tirvel::dessin::vecto::DrawController>(_surface, _palette);
        return true;
    }

    bool buildCombo() {
        auto clip = _library.createAs<DisplayObjectContainer>("mcCbox");
        if (!clip) {
            trace("demo: " + clip.error().describe());
            return false;
        }
        clip.value()->setX(20);
        clip.value()->setY(830);
        clip.value()->setScaleX(1.5);
        clip.value()->setScaleY(1.5);
        _cbox = std::make_shared<ui::Cbox>(clip.value(), "mcCboxItem", MouseEvent::MOUSE_DOWN,
                                           MouseEvent::MOUSE_UP);
        const std::vector<std::string> names = {"Priorité à droite", "Stop", "Cédez le passage",
                                                "Sens interdit", "Limitation à 50"};
        for (size_t i = 0; i < names.size(); ++i) {
            auto item = _library.createAs<DemoItem>("mcCboxItem");
            if (!item) {
                continue;
            }
            item.value()->setUp(static_cast<int>(i) + 1, names[i]);
            item.value()->setData(names[i]);
            _cbox->addItem(item.value());
        }
        _cbox->setDefault(std::string("Choisir un panneau"), true);
        _choice = label("Aucun choix", 22, 0x666666);
        _choice->setX(350);
        _choice->setY(840);
        ui::Cbox* cbox = _cbox.get();
        TextField* choice = _choice.get();
        _cbox->addEventListener(ui::Cbox::ON_CHANGE, [cbox, choice](Event&) {
            choice->setText("Choix : " + std::any_cast<std::string>(cbox->dataSelected));
        });
        addChild(clip.value());
        addChild(_choice);
        return true;
    }

    bool buildScroll() {
        auto section = std::make_shared<Sprite>();
        section->setX(20);
        section->setY(890);
        section->setScaleX(1.2);
        section->setScaleY(1.2);
        auto zone = _library.createAs<DisplayObjectContainer>("mcScrollZone");
        auto bar = _library.createAs<DisplayObjectContainer>("mcScrollBar");
        auto up = _library.create("mcScrollArrowUp");
        auto down = _library.create("mcScrollArrowDown");
        if (!zone || !bar || !up || !down) {
            trace("demo: the scroll bar clips are missing");
            return false;
        }
        auto content = std::make_shared<Sprite>();
        for (int i = 0; i < 30; ++i) {
            auto row = std::make_shared<Shape>();
            row->graphics().beginFill(i % 2 ? 0xFFFFFF : 0xEAF4FB);
            row->graphics().drawRect(0, i * 32, 300, 32);
            content->addChild(row);
            auto tf = label("Question " + std::to_string(i + 1), 16, 0x333333);
            tf->setX(10);
            tf->setY(i * 32 + 6);
            content->addChild(tf);
        }
        section->addChild(content);
        section->addChild(zone.value());
        bar.value()->setX(306);
        bar.value()->setY(16);
        bar.value()->getChildByName("fd")->setHeight(168);
        section->addChild(bar.value());
        up.value()->setX(306);
        down.value()->setX(306);
        down.value()->setY(186);
        section->addChild(up.value());
        section->addChild(down.value());
        addChild(section);
        _scroll = std::make_unique<ui::ScrollMe>(content, bar.value(), zone.value(), true, true);
        _scroll->setFleches(up.value(), down.value());
        return true;
    }

    bool buildThumbnail(double w) {
        auto make = button("Vignette", w - 170, 1010);
        addChild(make);
        make->addEventListener(MouseEvent::CLICK, [this](Event&) { showThumbnail(); });
        return true;
    }

    void showThumbnail() {
        // The whole drawing, then reduced by halvings to a thumbnail 240 pixels wide.
        auto full = bitmapData::SampleIt::createSample(*_surface, static_cast<int>(_surface->width()),
                                                       static_cast<int>(_surface->height()));
        if (!full) {
            return;
        }
        auto small = bitmapData::BitmapManager::resampleBitmapData(
            *full.value()->bitmapData(), 240.0 / full.value()->bitmapData()->width());
        if (!small) {
            return;
        }
        if (_thumbnail) {
            removeChild(_thumbnail);
        }
        _thumbnail = std::make_shared<Bitmap>(small.value(), PixelSnapping::Auto, true);
        _thumbnail->setX(stage() ? stage()->stageWidth() - 270 : 480);
        _thumbnail->setY(1070);
        addChild(_thumbnail);
    }

    Library _library;
    SpritePtr _surface;
    std::shared_ptr<tirvel::dessin::vecto::DrawUiTest> _palette;
    std::unique_ptr<tirvel::dessin::vecto::DrawController> _controller;
    std::shared_ptr<ui::Cbox> _cbox;
    std::shared_ptr<TextField> _choice;
    std::unique_ptr<ui::ScrollMe> _scroll;
    BitmapPtr _thumbnail;
};

}  // namespace

void addDrawingDemo(platform::Platform& platform) {
    Stage& stage = platform.stage();
    double w = stage.stageWidth();
    auto page = std::make_shared<DrawingPage>();
    if (!page->build(w, stage.stageHeight())) {
        return;
    }
    page->setVisible(false);
    // Below the header, clear of the toolkit page's button in it.
    auto open = button("Dessin", w - 170, 122);
    Stage* onStage = &stage;
    // Opened, the page comes to the top, over the buttons added after it (the toolkit page's
    // sits where its own close button is).
    open->addEventListener(MouseEvent::CLICK, [onStage, page](Event&) {
        page->setVisible(true);
        onStage->addChild(page);
    });
    stage.addChild(open);
    stage.addChild(page);
}

}  // namespace hosts
