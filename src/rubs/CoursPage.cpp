#include "src/rubs/CoursPage.h"

#include <cmath>

#include "platform/clip/LoaderInfo.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/lessons/PopPlayer.h"
#include "src/rubs/CoursManager.h"
#include "src/rubs/CoursMedia.h"
#include "src/shell/Header.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/chargement/ChargeurMedia.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using shell::AppUtils;

namespace {

constexpr const char* kFrameSymbol = "mcPageCadre";
constexpr const char* kTextSymbol = "mcTfContentCoursCadre";

int numberOf(const platform::XmlElement& cadre, const char* name) {
    if (!cadre.hasAttribute(name)) {
        return 0;
    }
    try {
        return std::stoi(cadre.attribute(name));
    } catch (...) {
        return 0;
    }
}

double headerHeight() {
    return AppData::headerMenuRef ? AppData::headerMenuRef->currentHeigth : 0;
}

const char* overlayOf(const platform::XmlElement& cadre) {
    if (numberOf(cadre, "vertical") == 1) {
        return "surImg2";
    }
    const int cases = numberOf(cadre, "nbcase");
    return cases == 2 ? "surImg3" : cases > 2 ? "surImg4" : "surImg1";
}

// The thumbnail's display factor: the pictures are made at the tablet's design size.
double thumbnailFactor() {
    return AppData::isTabletLayout ? AppData::ratio : AppData::ratio / 2;
}

}  // namespace

CoursPage::CoursPage(const tirvel::display::RubNode& pData)
    : RubManager(pData), _pageId(pData.attribute("id")) {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &CoursPage::onAddedToStage);
}

CoursPage::~CoursPage() = default;

void CoursPage::onAddedToStage(platform::Event& pEvent) {
    if (pEvent.target() == this) {
        setSize(AppData::appW, AppData::appH);
    }
}

void CoursPage::setSize(double pW, double pH) {
    createPage(pW, pH);
}

void CoursPage::createPage(double pW, double pH) {
    removeChildren();
    _frames.clear();
    _build = std::make_shared<int>(0);
    const double r = AppData::ratio;
    const double footer = AppData::footerCoursRef ? AppData::footerCoursRef->height() : 0;
    const bool landscape = pW > pH;
    if (AppData::isTabletLayout) {
        _marge = 8 * r;
        _caseWidth = (640 * r - 3 * _marge) / 2;
        _caseHeight = landscape ? (pH - headerHeight() - 3 * _marge) / 2 : (900 * r - 3 * _marge) / 2;
    } else {
        _marge = 2 * r;
        _caseWidth = AppData::isIphoneX ? pW / 2 - 25 * r : (320 * r - 3 * _marge) / 2;
        _caseHeight = landscape
                          ? (pH - headerHeight() - 3 * _marge) / 2
                          : (pH - headerHeight() - footer - (AppData::isIphoneX ? 100 : 0) - 3 * _marge) / 2;
    }
    std::optional<platform::SqlConnection> pack;
    if (AppData::mediaDB) {
        auto opened = CoursMedia::openPack();
        if (opened) {
            pack = std::move(*opened);
        } else {
            platform::trace("error: lesson page " + _pageId +
                            ": the lesson pack: " + opened.error().describe());
        }
    }
    const double side = pH > pW || !AppData::menuLeftRef ? 0 : AppData::menuLeftRef->width();
    _marge0 = side + (pW - side - (2 * _caseWidth + 3 * _marge)) / 2;
    double x = _marge;
    double y = _marge;
    int index = 0;
    for (const platform::XmlElement& cadre : xmlRubData.node().children("cadre")) {
        createItem(cadre, _marge0 + x, y, pack ? &*pack : nullptr);
        const int cases = numberOf(cadre, "nbcase");
        if (cases == 2) {
            y += _caseHeight + _marge;
        } else {
            x = 2 * _marge + _caseWidth;
        }
        if (index == 1 && _lastNbCase < 2) {
            y += _caseHeight + _marge;
            x = _marge;
        }
        _lastNbCase = cases;
        ++index;
    }
    if (pack) {
        pack->close();
    }
}

void CoursPage::createItem(const platform::XmlElement& pCadre, double pX, double pY,
                           platform::SqlConnection* pPack) {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kFrameSymbol);
    if (!made) {
        platform::trace("error: lesson page " + _pageId + ": " + made.error().describe());
        return;
    }
    Frame frame;
    frame.view = *made;
    const int cases = numberOf(pCadre, "nbcase");
    frame.width = _caseWidth;
    frame.height = _caseHeight;
    if (cases >= 2) {
        frame.width = 2 * _caseWidth + _marge;
    }
    if (cases > 2 || numberOf(pCadre, "vertical") == 1) {
        frame.height = 2 * _caseHeight + _marge;
    }
    frame.x = pX;
    frame.y = pY;
    frame.view->setX(pX);
    frame.view->setY(pY);
    auto fd = frame.view->getChildByName("fd");
    auto band = frame.view->getChildByName("fdH");
    auto title = frame.view->child<platform::TextField>("tfTitre");
    if (!fd || !band || !title) {
        platform::trace("error: " + std::string(kFrameSymbol) + " lacks fd, fdH or tfTitre");
        return;
    }
    fd->setWidth(frame.width);
    fd->setHeight(frame.height);
    band->setWidth(frame.width);
    band->setHeight(band->height() * AppData::ratio);
    const double bandHeight = band->height();
    double top = 0;
    const std::string titre = pCadre.attribute("titre");
    if (!titre.empty()) {
        title->setMouseEnabled(false);
        AppUtils::setFont(*title, AppData::defaultBoldFont);
        AppUtils::changePropRatio(*title, true, true, true, true, true);
        title->setWordWrap(true);
        title->setWidth(frame.width - 2 * title->x());
        title->setText(titre);
        if (title->numLines() > 1) {
            title->setAutoSize(platform::TextFieldAutoSize::Left);
            platform::TextFormat spacing;
            spacing.leading = -6;
            title->setTextFormat(spacing);
            title->setDefaultTextFormat(spacing);
            title->setY(title->y() - 8);
        }
        top = title->height() + 2;
    } else {
        frame.view->removeChild(band.get());
        frame.view->removeChild(title.get());
    }
    if (!pCadre.attribute("img").empty()) {
        addThumbnail(frame, pCadre, bandHeight, pPack);
    }
    if (auto texte = pCadre.child("texte"); texte && !texte.text().empty()) {
        addText(frame, pCadre, top);
    }
    const std::string video = pCadre.attribute("video");
    const std::string son = pCadre.attribute("son");
    const std::string full = pCadre.attribute("imgfull");
    if (!video.empty()) {
        frame.mode = "video";
        frame.lien = CoursMedia::link(_pageId, video);
    } else if (!son.empty()) {
        frame.mode = "son";
        frame.lien = CoursMedia::link(_pageId, son);
        frame.lienImRef = pCadre.hasAttribute("imgfull") ? CoursMedia::link(_pageId, full) : "";
    } else if (!full.empty() && !pCadre.hasAttribute("son")) {
        frame.mode = "img";
        frame.lien = CoursMedia::link(_pageId, full);
    }
    if (!frame.mode.empty()) {
        fd->addEventListener(platform::MouseEvent::CLICK, this, &CoursPage::onFrameTap);
    } else {
        fd->setMouseEnabled(false);
    }
    addChild(frame.view);
    _frames.push_back(std::move(frame));
}

void CoursPage::addThumbnail(Frame& pFrame, const platform::XmlElement& pCadre, double pBandHeight,
                             platform::SqlConnection* pPack) {
    const double r = AppData::ratio;
    auto overlayData = shell::LayoutAssets::library().bitmapData(overlayOf(pCadre));
    if (!overlayData) {
        platform::trace("error: lesson page " + _pageId + ": " + overlayData.error().describe());
        return;
    }
    // Only the picture is smoothed: the overlay, a thin border stretched over it, is drawn as it
    // stands (a smoothed stretch of it costs the first frame of a page slide tens of ms).
    auto overlay = std::make_shared<platform::Bitmap>(*overlayData, platform::PixelSnapping::Auto, false);
    overlay->setName("bmpSurIm");
    const double ownWidth = overlay->width();
    const double ownHeight = overlay->height();
    auto loader = std::make_shared<tirvel::chargement::ChargeurMedia>(ownWidth, ownHeight, true);
    loader->setMouseEnabled(false);
    loader->setMouseChildren(false);
    overlay->setMouseEnabled(false);
    overlay->setWidth(ownWidth * thumbnailFactor());
    overlay->setHeight(ownHeight * thumbnailFactor());
    const double y = pBandHeight + (pFrame.height - pBandHeight - overlay->height()) / 2;
    for (platform::DisplayObject* part : {static_cast<platform::DisplayObject*>(loader.get()),
                                          static_cast<platform::DisplayObject*>(overlay.get())}) {
        part->setX(4 * r);
        part->setY(y);
    }
    // Above the background, under the title band.
    auto holder = std::make_shared<platform::Sprite>();
    holder->setMouseEnabled(false);
    holder->setMouseChildren(false);
    holder->addChild(loader);
    holder->addChild(overlay);
    pFrame.view->addChildAt(holder, 1);
    pFrame.thumbnail = holder;
    const std::string img = pCadre.attribute("img");
    const double frameWidth = pFrame.width;
    const double frameHeight = pFrame.height;
    std::weak_ptr<int> build = _build;
    std::weak_ptr<platform::Sprite> weakHolder = holder;
    // Weak: the loader's own notices hold this listener, which must not hold the loader.
    std::weak_ptr<tirvel::chargement::ChargeurMedia> weakLoader = loader;
    std::weak_ptr<platform::Bitmap> weakOverlay = overlay;
    auto onLoaded = [build, weakHolder, weakLoader, weakOverlay, frameWidth, frameHeight,
                     pBandHeight](platform::Event&) {
        auto kept = weakHolder.lock();
        auto picture = weakLoader.lock();
        auto cover = weakOverlay.lock();
        if (!kept || !picture || !cover || build.expired()) {
            return;
        }
        // The picture's own pixel size (an animation's declared stage), at the layout's scale.
        const double factor = thumbnailFactor();
        picture->setScaleX(picture->scaleX() * factor);
        picture->setScaleY(picture->scaleY() * factor);
        const double width = picture->cli()->width() * picture->scaleX();
        const double height = picture->cli()->height() * picture->scaleY();
        cover->setWidth(width);
        cover->setHeight(height);
        if (!AppData::isTabletLayout) {
            const double x = (frameWidth - width) / 2;
            picture->setX(x);
            cover->setX(x);
        }
        const double top = picture->y();
        const bool overTheBand = top < pBandHeight && height > frameHeight - top;
        // A thumbnail never spills out of its frame: what passes its top or its bottom is cut
        // off, the visible part ending 2 px above the frame's bottom edge.
        if (overTheBand || top < 0 || top + height > frameHeight - 2) {
            kept->setScrollRect(platform::Rectangle{0, 0, frameWidth, frameHeight - 2});
        }
        if (auto clip = std::dynamic_pointer_cast<platform::MovieClip>(picture->cli()->content())) {
            clip->stop();
        }
    };
    if (pPack) {
        const std::string key = CoursMedia::packKey(_pageId, img);
        auto bytes = CoursMedia::readPicture(*pPack, key);
        if (!bytes) {
            platform::trace("error: lesson page " + _pageId + ": thumbnail " + key + ": " +
                            bytes.error().describe());
            return;
        }
        loader->cli()->addEventListener(platform::Event::COMPLETE, onLoaded);
        loader->cli()->addEventListener("ioError", [key](platform::Event&) {
            platform::trace("error: lesson thumbnail " + key + " could not be decoded");
        });
        loader->cli()->loader()->loadBytes(std::move(*bytes));
    } else {
        loader->addEventListener(platform::Event::COMPLETE, onLoaded);
        if (auto started = loader->load(CoursMedia::assetPath(_pageId, img)); !started) {
            platform::trace("error: lesson thumbnail: " + started.error().describe());
        }
    }
}

void CoursPage::addText(Frame& pFrame, const platform::XmlElement& pCadre, double pTop) {
    const double r = AppData::ratio;
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kTextSymbol);
    if (!made) {
        platform::trace("error: lesson page " + _pageId + ": " + made.error().describe());
        return;
    }
    std::shared_ptr<DisplayObjectContainer> block = *made;
    auto field = block->child<platform::TextField>("tfContent");
    if (!field) {
        platform::trace("error: " + std::string(kTextSymbol) + " lacks tfContent");
        return;
    }
    block->setMouseEnabled(false);
    block->setMouseChildren(false);
    AppUtils::setFont(*field, AppData::defaultFont);
    AppUtils::changePropRatio(*field, true, true, false, false, true);
    field->setWordWrap(true);
    field->setWidth(pFrame.width - 2 * field->x());
    field->setAutoSize(platform::TextFieldAutoSize::Left);
    field->setHtmlText(pCadre.child("texte").text());
    const double y = std::ceil(pTop + (AppData::isTabletLayout ? 10 : 5) * r);
    block->setY(y);
    pFrame.view->addChild(block);
    pFrame.text = block;
    // The text rests where it is placed and scrolls only when it is taller than the band left
    // below its top, which is also where a press starts a scroll.
    const double band = pFrame.height - y;
    if (block->height() <= band) {
        return;
    }
    pFrame.view->setScrollRect(platform::Rectangle{0, 0, pFrame.width, pFrame.height});
    const double stageX = pFrame.x;
    const double stageY = pFrame.y + headerHeight();
    tirvel::ui::LimitMouseDown zone;
    zone.xmin = stageX;
    zone.xmax = stageX + pFrame.width;
    zone.ymin = stageY + y;
    zone.ymax = stageY + pFrame.height;
    pFrame.scroller = std::make_shared<tirvel::ui::ScrollTouchBase>(block, band, y, zone);
}

void CoursPage::onFrameTap(platform::MouseEvent& pEvent) {
    for (const Frame& frame : _frames) {
        if (frame.mode.empty() || pEvent.target() != frame.view->getChildByName("fd").get()) {
            continue;
        }
        CoursManager::currentMediaLink = frame.lien;
        CoursManager::currentMediaType = frame.mode;
        if (frame.mode == "son") {
            CoursManager::currentMediaImgRef = frame.lienImRef;
        }
        auto keep = pin();
        if (AppData::popupPlayer) {
            AppData::popupPlayer->show();
        }
        return;
    }
}

}  // namespace rubs
