#include "src/rubs/StatsProgress.h"

#include <cmath>
#include <deque>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/rubs/SectionArt.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/utils/AppUtils.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using shell::AppUtils;

StatsProgress::StatsProgress(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE,
                     [this](platform::Event& e) {
                         if (e.target() == this) {
                             createGraph();
                             setSize(AppData::appW, AppData::appH);
                         }
                     },
                     {false, 0, this, {}});
}

StatsProgress::~StatsProgress() = default;

int StatsProgress::lenMax() const {
    return AppData::isTabletLayout ? 27 : 16;
}

std::vector<int> StatsProgress::selectFaults(const platform::Value& pHistory, int pLenMax) {
    std::deque<int> taken;
    for (std::size_t i = pHistory.size(); i-- > 0 && static_cast<int>(taken.size()) < pLenMax;) {
        const platform::Value& entry = pHistory.at(i);
        if (!entry.isObject()) {
            break;
        }
        const std::string kind = entry.get("typeserie").asString();
        if (kind == "base" || kind == "exam") {
            taken.push_front(entry.get("fautes").asInt());
        }
    }
    return {taken.begin(), taken.end()};
}

void StatsProgress::build() {
    const double r = AppData::ratio;
    separ10Points = static_cast<int>((AppData::isTabletLayout ? 130 : 70) * r);
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: progress graph: " + made.error().describe());
        return;
    }
    _artwork = *made;
    _fd = _artwork->getChildByName("fd");
    _fdGraph = _artwork->child<DisplayObjectContainer>("fdGraph");
    _ct = _artwork->child<DisplayObjectContainer>("ct");
    auto tfSelect = _artwork->child<platform::TextField>("tfSelect");
    _bw = _fdGraph ? _fdGraph->getChildByName("bw") : nullptr;
    _tfD = _fdGraph ? _fdGraph->getChildByName("tfD") : nullptr;
    if (!_fd || !_fdGraph || !_ct || !tfSelect || !_bw || !_tfD) {
        platform::trace(std::string("error: progress graph: ") + kSymbol + " lacks one of its parts");
        _artwork.reset();
        return;
    }
    _bg = SectionArt::addWhiteBackdrop(*_artwork);
    SectionArt::layTitleBand(*_fd, *tfSelect, kTitle, AppData::defaultFontLight, 27);
    _fdGraph->setX(SectionMetrics::menuWidth());
    AppUtils::changePropRatio(*_fdGraph);
    _ct->setY(_ct->y() * r);
    _line = std::make_shared<platform::Shape>();
    addChild(_artwork);
}

void StatsProgress::setSize(double pW, double pH) {
    if (!_artwork) {
        return;
    }
    const double r = AppData::ratio;
    const double m = SectionMetrics::menuWidth();
    _bg->setWidth(pW - m);
    _bg->setHeight(pH);
    _fd->setWidth(pW - m);
    if (AppData::isTabletLayout) {
        _fdGraph->setX(m + (pW > pH ? 10 : 4) * r);
        _ct->setX(_fdGraph->x() + 62 * r);
    } else {
        _ct->setX(_fdGraph->x() + 34 * r);
    }
    _bw->setWidth((pW - _fdGraph->x() - _bw->x()) / r - 20 * r);
    if (auto label = std::dynamic_pointer_cast<platform::TextField>(_tfD)) {
        label->setX(_bw->x() + _bw->width() - label->textWidth());
    }
    maxWidth = static_cast<int>(_bw->width() * r);
    createGraph();
}

void StatsProgress::createGraph() {
    if (!_artwork) {
        return;
    }
    _ct->removeChildren();
    _line->graphics().clear();
    _points.clear();
    separTest = maxWidth / lenMax();
    const double faultHeight = separ10Points / 10.0;
    auto user = AppData::currentUserData();
    const std::vector<int> faults =
        user ? selectFaults(user->obStats.get("tabSerieHistoBase"), lenMax()) : std::vector<int>{};
    platform::Graphics& g = _line->graphics();
    g.lineStyle(1.5, 0x000000);
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const double x = static_cast<double>(i) * separTest;
        const double y = faults[i] * faultHeight;
        if (i == 0) {
            g.moveTo(x, y);
        } else {
            g.lineTo(x, y);
        }
        _points.emplace_back(x, y);
    }
    _ct->addChild(_line);
    for (const auto& [x, y] : _points) {
        auto dot = shell::LayoutAssets::library().create(kDotSymbol);
        if (!dot) {
            platform::trace("error: progress graph: " + dot.error().describe());
            break;
        }
        platform::DisplayObject& d = **dot;
        const double shrink = AppData::isTabletLayout ? 1 : 1.5;
        d.setWidth(d.width() / shrink * AppData::ratio);
        d.setHeight(d.height() / shrink * AppData::ratio);
        d.setX(x - 1);
        d.setY(y);
        d.setCacheAsBitmap(true);
        _ct->addChild(*dot);
    }
}

}  // namespace rubs
