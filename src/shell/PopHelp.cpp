#include "src/shell/PopHelp.h"

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/data/DataFixe.h"
#include "src/shell/ClipParts.h"
#include "src/shell/DialogLayout.h"
#include "src/shell/HelpKey.h"
#include "src/shell/utils/AppUtils.h"

namespace shell {

using appdata::AppData;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;

namespace {

constexpr double kIphoneXShift = 200;
constexpr double kHandsetTextSize = 14;
constexpr double kTabletTextSize = 22;

// The quiz help keys that show a picture, and the frame of each.
int pictureFrameOf(const std::string& key) {
    if (key == "12_1") {
        return 1;
    }
    if (key == "12_2") {
        return 2;
    }
    if (key == "12_3") {
        return 3;
    }
    return PopHelp::kNoPicture;
}

void setFont(TextField& field, const std::string& font, std::optional<double> size = {}) {
    platform::TextFormat format;
    format.font = font;
    format.size = size;
    field.setTextFormat(format);
    platform::TextFormat defaults = field.defaultTextFormat();
    defaults.font = font;
    if (size) {
        defaults.size = size;
    }
    field.setDefaultTextFormat(defaults);
}

}  // namespace

struct PopHelp::View {
    std::shared_ptr<DisplayObject> fd;
    std::shared_ptr<DisplayObjectContainer> gbCt;
    std::shared_ptr<DisplayObject> box;
    std::shared_ptr<DisplayObject> separ;
    std::shared_ptr<TextField> tfTitre;
    std::shared_ptr<DisplayObjectContainer> btCloseHelp;
    std::shared_ptr<DisplayObject> mcMask;
    std::shared_ptr<DisplayObjectContainer> ct;
    std::shared_ptr<TextField> tf;
    std::shared_ptr<platform::MovieClip> mcHelpIm;
    bool complete = false;
};

platform::Result<std::shared_ptr<PopHelp>> PopHelp::create(platform::Library& library) {
    return ClipParts::createBound<PopHelp>(library, kSymbol);
}

bool PopHelp::built() const {
    return _view->complete;
}

PopHelp::PopHelp() : _view(std::make_unique<View>()) {}

PopHelp::~PopHelp() = default;

int PopHelp::pictureFrame() const {
    return _view->mcHelpIm ? _view->mcHelpIm->currentFrame() : 0;
}

std::shared_ptr<TextField> PopHelp::helpText() const {
    return _view->tf;
}

void PopHelp::childrenReady() {
    stop();
    View& v = *_view;
    ClipParts parts;
    v.fd = parts.find(this, "fd");
    v.gbCt = parts.find<DisplayObjectContainer>(this, "gbCt");
    const DisplayObjectContainer* box = v.gbCt.get();
    v.box = parts.find(box, "box");
    v.separ = parts.find(box, "separ");
    v.tfTitre = parts.find<TextField>(box, "tfTitre");
    v.btCloseHelp = parts.find<DisplayObjectContainer>(box, "btCloseHelp");
    v.mcMask = parts.find(box, "mcMask");
    v.ct = parts.find<DisplayObjectContainer>(box, "ct");
    v.tf = parts.find<TextField>(v.ct.get(), "tf");
    v.mcHelpIm = parts.find<platform::MovieClip>(v.ct.get(), "mcHelpIm");
    if (!parts.complete()) {
        platform::trace(std::string("error: the symbol ") + kSymbol + " has no part \"" + parts.missing() +
                        "\"");
        return;
    }
    v.complete = true;

    if (AppData::isIOS && !AppData::isTabletLayout) {
        v.gbCt->setY(20 * AppData::ratio + 2 + (AppData::isIphoneX ? kIphoneXShift : 0));
    }
    v.tf->setMouseEnabled(false);
    v.tfTitre->setAutoSize(platform::TextFieldAutoSize::Left);
    v.tf->setAutoSize(platform::TextFieldAutoSize::Left);
    setFont(*v.tfTitre, AppData::defaultBoldFont);
    setFont(*v.tf, AppData::defaultFont);

    AppUtils::changePropRatio(*v.tf, true, true, true, true, true);
    AppUtils::changePropRatio(*v.ct, true, true, false, false);
    const std::shared_ptr<DisplayObject> scaled[] = {v.mcHelpIm, v.box,    v.fd,
                                                     v.separ,    v.mcMask, v.btCloseHelp};
    for (const auto& part : scaled) {
        AppUtils::changePropRatio(*part);
    }
    AppUtils::changePropRatio(*v.tfTitre, true, true, false, false, true);
    v.ct->setMask(v.mcMask);
    v.mcHelpIm->gotoAndStop(kNoPicture);

    DialogLayout::makeButton(*v.btCloseHelp);
    v.fd->addEventListener(platform::MouseEvent::CLICK, this, &PopHelp::onCloseClick);
    v.btCloseHelp->addEventListener(platform::MouseEvent::CLICK, this, &PopHelp::onCloseClick);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &PopHelp::onAddedToStage);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &PopHelp::onRemovedFromStage);
}

void PopHelp::fill() {
    View& v = *_view;
    DialogLayout::cover(*v.fd);
    _key = HelpKey::fromPath(AppData::currentRubId);
    v.tf->setText("");
    v.mcHelpIm->gotoAndStop(kNoPicture);
    const int frame = pictureFrameOf(_key);
    if (frame != kNoPicture) {
        v.mcHelpIm->gotoAndStop(frame);
    } else {
        v.tf->setHtmlText(data::DataFixe::helpText(_key, AppData::isTabletLayout));
    }
    const double size = (AppData::isTabletLayout ? kTabletTextSize : kHandsetTextSize) * AppData::ratio;
    setFont(*v.tf, AppData::defaultFont, size);
    setFont(*v.tfTitre, AppData::defaultBoldFont);
    layOutOnStage();
}

void PopHelp::layOutOnStage() {
    DialogLayout::cover(*_view->fd);
    _view->gbCt->setX(AppData::appW / 2 - _view->box->width() / 2);
}

void PopHelp::onAddedToStage(platform::Event&) {
    if (!_view->complete) {
        return;
    }
    fill();
    stage()->addEventListener(platform::Event::RESIZE, this, &PopHelp::onStageResize);
}

void PopHelp::onRemovedFromStage(platform::Event&) {
    if (stage()) {
        stage()->removeEventListenersOf(this);
    }
}

void PopHelp::onStageResize(platform::Event&) {
    layOutOnStage();
}

void PopHelp::onCloseClick(platform::MouseEvent&) {
    auto keep = pin();
    dispatchEvent(platform::Event(ON_CLOSE_RQT));
}

}  // namespace shell
