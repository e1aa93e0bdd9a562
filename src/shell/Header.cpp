#include "src/shell/Header.h"

#include <cmath>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/prefs/PopPrefs.h"
#include "src/shell/ClipParts.h"
#include "src/shell/DialogLayout.h"
#include "src/shell/utils/AppUtils.h"

namespace shell {

using appdata::AppData;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;

namespace {

constexpr double kTitleSize = 22;
constexpr double kWrappedTitleSize = 16;
constexpr double kTabletWrappedTitleSize = 30;
constexpr double kBackLabelSize = 14;
constexpr double kBackLabelInset = 15;
constexpr double kTabletBackLabelInset = 23;
constexpr double kTouchMargin = 11;
constexpr double kIphoneXStripHeight = 44;
// The characters of the product name drawn in its first colour.
constexpr int kProductFirstPart = 3;

double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

void paint(DisplayObject& part, uint32_t rgb) {
    platform::ColorTransform colour = part.colorTransform();
    colour.setColor(rgb);
    part.setColorTransform(colour);
}

}  // namespace

struct Header::View {
    std::shared_ptr<DisplayObjectContainer> mc;
    std::shared_ptr<DisplayObject> fd;
    std::shared_ptr<DisplayObject> separ;
    std::shared_ptr<DisplayObjectContainer> bt;
    std::shared_ptr<DisplayObject> btFd;
    std::shared_ptr<TextField> btLabel;
    std::shared_ptr<DisplayObject> touchZone;
    std::shared_ptr<TextField> tfTitre;
    std::shared_ptr<DisplayObjectContainer> ctIco;
    std::shared_ptr<DisplayObjectContainer> btHelp;
    std::shared_ptr<DisplayObjectContainer> btPref;
    std::shared_ptr<DisplayObjectContainer> btStats;
    std::shared_ptr<DisplayObject> ios7Status;
};

platform::Result<std::shared_ptr<Header>> Header::create(const platform::Library& library) {
    auto header = std::make_shared<Header>();
    if (platform::Status built = header->build(library); !built) {
        return built.error();
    }
    return header;
}

Header::Header() : _view(std::make_unique<View>()) {}

Header::~Header() = default;

std::shared_ptr<DisplayObjectContainer> Header::header() const {
    return _view->mc;
}
std::shared_ptr<TextField> Header::title() const {
    return _view->tfTitre;
}
std::shared_ptr<TextField> Header::backLabel() const {
    return _view->btLabel;
}
std::shared_ptr<DisplayObjectContainer> Header::backButton() const {
    return _view->bt;
}

std::shared_ptr<DisplayObject> Header::icon(const char* name) const {
    return _view->ctIco ? _view->ctIco->getChildByName(name) : nullptr;
}

platform::Status Header::build(const platform::Library& library) {
    platform::Result<std::shared_ptr<DisplayObjectContainer>> made =
        library.createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        return made.error();
    }
    View& v = *_view;
    v.mc = *made;
    v.mc->setName("mc_header");
    ClipParts parts;
    const DisplayObjectContainer* mc = v.mc.get();
    v.fd = parts.find(mc, "fd");
    v.separ = parts.find(mc, "separ");
    v.bt = parts.find<DisplayObjectContainer>(mc, "bt");
    v.btFd = parts.find(v.bt.get(), "fd");
    v.btLabel = parts.find<TextField>(v.bt.get(), "tf");
    v.touchZone = parts.find(v.bt.get(), "touchZone");
    v.tfTitre = parts.find<TextField>(mc, "tfTitre");
    v.ctIco = parts.find<DisplayObjectContainer>(mc, "ctIco");
    v.btHelp = parts.find<DisplayObjectContainer>(v.ctIco.get(), "btHelp");
    v.btPref = parts.find<DisplayObjectContainer>(v.ctIco.get(), "btPref");
    v.btStats = parts.find<DisplayObjectContainer>(v.ctIco.get(), "btStats");
    v.ios7Status = parts.find(mc, "ios7Status");
    if (!parts.complete()) {
        return platform::Error{
            "bad-view", std::string("the symbol ") + kSymbol + " has no part \"" + parts.missing() + "\""};
    }
    addChild(v.mc);

    v.fd->setHeight(v.fd->height() * AppData::ratio);
    v.separ->setY(v.fd->y() + v.fd->height());
    currentHeigth = static_cast<int>(v.fd->height());
    v.bt->setVisible(false);
    buildTitle();
    buildBackButton();
    buildIcons();
    coverStatusStrip();
    setSize(AppData::appW, AppData::appH);
    return {};
}

void Header::buildTitle() {
    TextField& title = *_view->tfTitre;
    tFormatTitre = title.getTextFormat();
    tFormatTitre.font = AppData::defaultBoldFont;
    tFormatTitre.size = kTitleSize * AppData::ratio;
    tFormatTitre.leading = 0;
    title.setTextFormat(tFormatTitre);
    title.setDefaultTextFormat(tFormatTitre);
    title.setWordWrap(true);
    title.setMultiline(true);
    title.setAutoSize(platform::TextFieldAutoSize::Left);
    title.setWidth(_view->fd->width());
    title.setMouseEnabled(false);
}

void Header::buildBackButton() {
    View& v = *_view;
    tFormatRetour = v.btLabel->getTextFormat();
    if (!AppData::isTabletLayout) {
        tFormatRetour.font = AppData::defaultFont;
        tFormatRetour.size = kBackLabelSize;
        v.btLabel->setTextFormat(tFormatRetour);
        v.btLabel->setDefaultTextFormat(tFormatRetour);
        v.bt->setX(0);
    }
    v.btLabel->setAutoSize(platform::TextFieldAutoSize::Left);
    DialogLayout::makeButton(*v.bt);
    v.bt->addEventListener(platform::MouseEvent::MOUSE_DOWN, this, &Header::onBackDown);
    v.bt->addEventListener(platform::MouseEvent::MOUSE_UP, this, &Header::onBackUp);
    v.bt->addEventListener(platform::MouseEvent::ROLL_OUT, this, &Header::onBackUp);
    v.bt->addEventListener(platform::MouseEvent::CLICK, this, &Header::onBackClick);
    AppUtils::changeInnerRatio(*v.bt, true);
}

void Header::buildIcons() {
    View& v = *_view;
    AppUtils::changeInnerRatio(*v.ctIco);
    for (const auto& icon : {v.btHelp, v.btPref, v.btStats}) {
        DialogLayout::makeButton(*icon);
    }
    _iconGroupWidth = v.ctIco->width();
    v.ctIco->setX(AppData::appW - _iconGroupWidth);
    v.ctIco->addEventListener(platform::MouseEvent::CLICK, this, &Header::onIconClick, true);
    setHeaderBt("");
}

void Header::coverStatusStrip() {
    View& v = *_view;
    DisplayObject& strip = *v.ios7Status;
    if (!AppData::isIOS7p) {
        // No status strip on this system: the drawn strip takes the bar's colour so that it
        // never shows as a band of another colour over the bar.
        paint(strip, kBarColor);
        return;
    }
    if (AppData::isIphoneX && !AppData::isTabletLayout) {
        strip.setHeight(kIphoneXStripHeight);
        paint(strip, kIphoneXStripColor);
    }
    strip.setHeight(strip.height() * AppData::ratio);
    strip.setX(-1);
    const double shift = strip.height();
    for (const std::shared_ptr<DisplayObject>& part :
         {v.fd, v.separ, std::shared_ptr<DisplayObject>(v.bt), std::shared_ptr<DisplayObject>(v.tfTitre),
          std::shared_ptr<DisplayObject>(v.ctIco)}) {
        part->setY(part->y() + shift);
    }
    currentHeigth = static_cast<int>(v.fd->height() + shift);
}

double Header::titleWidthFor(double width) const {
    const double backRight = _view->bt->x() + _view->bt->width();
    return AppData::isTabletLayout ? width - 2 * (backRight + 5) : width - 2 * backRight;
}

void Header::setSize(double pW, double) {
    View& v = *_view;
    if (!v.mc) {
        return;
    }
    v.ios7Status->setWidth(pW + 1);
    v.fd->setWidth(pW);
    v.separ->setWidth(pW);
    v.ctIco->setX(pW - _iconGroupWidth);
    v.tfTitre->setWidth(titleWidthFor(pW));
}

void Header::setData(const std::string& pBtTitle, const std::string& pMainTitle, bool pShowBt, bool,
                     bool pEmptyAll) {
    View& v = *_view;
    if (!v.mc) {
        platform::trace("error: the header was not built from its symbol");
        return;
    }
    const double ratio = AppData::ratio;
    if (!_forceTitle) {
        v.btLabel->setText(pBtTitle);
        v.tfTitre->setText(pMainTitle);
    }
    tFormatTitre.size = kTitleSize * ratio;
    v.tfTitre->setTextFormat(tFormatTitre);
    v.tfTitre->setDefaultTextFormat(tFormatTitre);
    if (v.tfTitre->text() == kProductName) {
        paintProductName();
    }

    const double inset = AppData::isTabletLayout ? kTabletBackLabelInset : kBackLabelInset;
    v.btLabel->setX(roundHalfUp(v.btFd->x() + inset * ratio));
    // The touch zone spans the label and its margin, in pixels.
    v.touchZone->setWidth(std::floor(v.btLabel->x() + v.btLabel->width() + kTouchMargin * ratio));
    v.btLabel->setY((v.fd->height() - v.btLabel->height()) / 2);
    v.bt->setVisible(pShowBt);

    const bool onStage = stage() != nullptr;
    if (onStage || !AppData::isTabletLayout) {
        const double width = onStage ? stage()->stageWidth() : AppData::appW;
        v.tfTitre->setWidth(titleWidthFor(width));
    }
    v.tfTitre->setX(v.bt->x() + v.bt->width() + 5);
    if (v.tfTitre->numLines() > 1) {
        platform::TextFormat wrapped;
        wrapped.size = (AppData::isTabletLayout ? kTabletWrappedTitleSize : kWrappedTitleSize) * ratio;
        v.tfTitre->setTextFormat(wrapped);
    }
    v.tfTitre->setHeight(v.tfTitre->height() + 10);
    v.tfTitre->setY((v.fd->height() - v.tfTitre->height()) / 2 + v.fd->y());
    if (pEmptyAll) {
        v.bt->setVisible(false);
    }
    _forceTitle = false;
    setSize(AppData::appW, AppData::appH);
}

void Header::paintProductName() {
    TextField& title = *_view->tfTitre;
    platform::TextFormat first;
    first.color = kProductFirstColor;
    platform::TextFormat second;
    second.color = kProductSecondColor;
    title.setTextFormat(first, 0, kProductFirstPart);
    title.setTextFormat(second, kProductFirstPart, title.length());
    tFormatTitre.color = AppData::isTabletLayout ? kTabletTitleColorAfterProduct : kTitleColorAfterProduct;
}

void Header::forceTitle(const std::string& pMainTitle, const std::string& pBtBackTitle) {
    View& v = *_view;
    if (!v.mc) {
        return;
    }
    v.btLabel->setText(pBtBackTitle);
    if (!pMainTitle.empty()) {
        v.tfTitre->setText(pMainTitle);
    }
    _forceTitle = true;
}

void Header::setHeaderBt(const std::string& pId) {
    View& v = *_view;
    if (!v.mc) {
        return;
    }
    const bool testScreen = pId.size() == 3 && pId.compare(0, 2, "3.") == 0 && pId[2] >= '0' && pId[2] <= '6';
    v.btHelp->setVisible(pId != "1");
    v.btPref->setVisible(testScreen);
    v.btStats->setVisible(testScreen && AppData::isTabletLayout);
}

void Header::showBtPref() {
    _showPref = true;
}

void Header::showBtNewAccount(bool) {}

void Header::onBackDown(platform::MouseEvent&) {
    _view->btLabel->setTextColor(kBackPressedColor);
}

void Header::onBackUp(platform::MouseEvent&) {
    _view->btLabel->setTextColor(kBackReleasedColor);
}

void Header::onBackClick(platform::MouseEvent&) {
    auto keep = pin();
    _forceTitle = false;
    dispatchEvent(platform::Event(BACK_REQUEST));
}

void Header::onIconClick(platform::MouseEvent& event) {
    auto* target = dynamic_cast<DisplayObject*>(event.target());
    if (!target) {
        return;
    }
    auto keep = pin();
    const std::string& name = target->name();
    if (name == "btHelp") {
        dispatchEvent(platform::Event(ON_GOHELP_REQUEST));
    } else if (name == "btPref") {
        if (AppData::popupPrefRef) {
            AppData::popupPrefRef->show();
        } else {
            platform::trace("error: no preferences popup to open");
        }
    } else if (name == "btStats") {
        dispatchEvent(platform::Event(ON_GOSTATS_REQUEST));
    }
}

}  // namespace shell
