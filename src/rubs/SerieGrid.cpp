#include "src/rubs/SerieGrid.h"

#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/render/Bitmap.h"
#include "platform/render/ImageDecoder.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/data/VignetteSerie.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace rubs {

using appdata::AppData;

namespace {

// Design units of the layouts, multiplied by the ratio on screen.
struct GridMetrics {
    double ctBaseY, margin, gap, rowGap, thumbY, thumbW, thumbH;
};
GridMetrics gridMetrics() {
    return AppData::isTabletLayout ? GridMetrics{18, 22, 22, 14, 11, 84, 57}
                                   : GridMetrics{8, 10, 8, 12, 8, 56, 38};
}
constexpr double kScrollerBottom = 50;

std::string idText(const platform::Value& id) {
    return id.isString() ? id.text() : std::to_string(id.asInt());
}

}  // namespace

SerieGrid::SerieGrid(const tirvel::display::RubNode& pData, Family pFamily)
    : RubManager(pData), _family(std::move(pFamily)) {
    const double r = AppData::ratio;
    const GridMetrics g = gridMetrics();
    _ctBaseY = g.ctBaseY * r;
    _ctItem = std::make_shared<platform::Sprite>();
    _ctItem->setX(SectionMetrics::menuWidth());
    _ctItem->setY(_ctBaseY);
    addChild(_ctItem);
    _ctItem->addEventListener(platform::MouseEvent::MOUSE_UP, this, &SerieGrid::onItemSerieClicked, true);
    if (_family.scrolls) {
        const double header = SectionMetrics::headerHeight();
        tirvel::ui::LimitMouseDown zone{SectionMetrics::menuWidth(), static_cast<double>(AppData::appW),
                                        header, static_cast<double>(AppData::appH)};
        _scroller = std::make_unique<tirvel::ui::ScrollTouchBase>(
            _ctItem, AppData::appH - header - _ctBaseY - kScrollerBottom * r, _ctItem->y(), zone, false,
            true);
    }
    createList();
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &SerieGrid::onReAddedToStage);
}

SerieGrid::~SerieGrid() = default;

void SerieGrid::createList() {
    platform::Library& library = shell::LayoutAssets::library();
    auto markers = ui::ButtonSerie::loadMarkers(library);
    if (!markers) {
        platform::trace("error: series grid: " + markers.error().describe());
        return;
    }
    for (std::size_t i = 0; i < _family.ids.size(); ++i) {
        auto made = ui::ButtonSerie::create(library, *markers);
        if (!made) {
            platform::trace("error: series grid: " + made.error().describe());
            return;
        }
        ui::ButtonSerie& tile = **made;
        tile.id = _family.ids[i];
        auto tf = tile.child<platform::TextField>("tf");
        auto fd = tile.getChildByName("fd");
        if (tf) {
            tf->setText(std::to_string(i + 1));
        }
        _designWidth = fd ? fd->width() : 0;
        addThumbnail(tile, tile.id);
        shell::AppUtils::changeInnerRatio(tile, true);
        if (tf && fd) {
            tf->setX((fd->width() - tf->width()) / 2);
        }
        tile.setTemoin(getSeriePerformed(tile.id));
        _ctItem->addChild(*made);
        _tiles.push_back(*made);
    }
    setSize(AppData::appW, AppData::appH);
}

void SerieGrid::addThumbnail(ui::ButtonSerie& pTile, const platform::Value& pId) {
    const std::string className = std::string(data::VignetteSerie::kClassPrefix) + idText(pId);
    std::span<const uint8_t> png = data::VignetteSerie::bytesOf(className);
    auto picture = png.empty() ? platform::Result<std::shared_ptr<platform::BitmapData>>::failure(
                                     "missing", "no thumbnail " + className)
                               : platform::ImageDecoder::decodePng(png);
    if (!picture) {
        platform::trace("series grid: the tile of series " + idText(pId) +
                        " has no picture: " + picture.error().describe());
        return;
    }
    const GridMetrics g = gridMetrics();
    auto bitmap = std::make_shared<platform::Bitmap>(*picture);
    bitmap->setSmoothing(true);
    bitmap->setX(AppData::isTabletLayout ? 7 : std::floor((_designWidth - g.thumbW) / 2));
    bitmap->setY(g.thumbY);
    bitmap->setWidth(g.thumbW);
    bitmap->setHeight(g.thumbH);
    pTile.addChildAt(bitmap, std::max(0, pTile.numChildren() - 1));
}

int SerieGrid::getSeriePerformed(const platform::Value& pId) {
    auto user = AppData::currentUserData();
    if (!user) {
        return 0;
    }
    const platform::Value& list = user->obPerso.get(_family.doneList);
    if (!list.isArray()) {
        // A missing list counts as empty and is never written from here: the recorder makes it
        // when a run of this kind is first stored.
        return 0;
    }
    for (const platform::Value& entry : list.elements()) {
        if (entry.get("id").strictEquals(pId)) {
            return entry.get("reussi").isBoolean() && entry.get("reussi").asBool() ? 1 : 2;
        }
    }
    return 0;
}

void SerieGrid::setSize(double pW, double pH) {
    if (_tiles.empty()) {
        return;
    }
    const double r = AppData::ratio;
    const double m = SectionMetrics::menuWidth();
    const GridMetrics g = gridMetrics();
    const double tileW = _tiles.front()->width();
    if (AppData::isTabletLayout) {
        const int n = std::max(
            1, static_cast<int>(std::floor((pW - m - g.margin * r) / (_designWidth * r + g.gap * r))));
        placeTiles(pW, n, g.margin * r, g.gap * r);
    } else {
        double gap = g.gap * r;
        const int n =
            std::max(1, static_cast<int>(std::floor((pW - m - g.margin * r) / (_designWidth * r + gap))));
        double x0 = pW / 2 - (n * (tileW + gap) - gap) / 2;
        if (x0 > g.margin * r && n > 1) {
            const double extra = std::trunc(x0 - g.margin * r);
            gap += std::floor(extra / (n - 1));
            x0 = pW / 2 - (n * (tileW + gap) - gap) / 2;
        }
        placeTiles(pW, n, x0, gap);
    }
    if (_scroller) {
        const double header = SectionMetrics::headerHeight();
        _scroller->updateHeightVisible(pH - header - _ctBaseY - kScrollerBottom * r);
        _scroller->setLimitMouse({m, pW, header, pH});
    }
}

void SerieGrid::placeTiles(double, int pColumns, double pX0, double pGap) {
    const double rowGap = gridMetrics().rowGap * AppData::ratio;
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        ui::ButtonSerie& tile = *_tiles[i];
        const auto column = static_cast<double>(i % static_cast<std::size_t>(pColumns));
        const auto row = std::floor(static_cast<double>(i) / pColumns);
        tile.setX(pX0 + column * (tile.width() + pGap));
        tile.setY(row * (tile.height() + rowGap));
    }
}

void SerieGrid::onReAddedToStage(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    for (const auto& tile : _tiles) {
        tile->setTemoin(getSeriePerformed(tile->id));
    }
    setSize(AppData::appW, AppData::appH);
}

void SerieGrid::onItemSerieClicked(platform::Event& pEvent) {
    for (const auto& tile : _tiles) {
        if (pEvent.target() == tile.get()) {
            idSerieSelected = tile->id;
            AppData::setSerieIdAndMode(tile->id, _family.mode);
            dispatchEvent(platform::Event(AppData::ON_QCM_LAUNCH_REQUEST));
            return;
        }
    }
}

}  // namespace rubs
