#include "src/rubs/StatsThema.h"

#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/data/DataFixe.h"
#include "src/rubs/SectionArt.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/Footer.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using platform::TextField;
using shell::AppUtils;

namespace {

const char* const kThemes[] = {"L", "C", "R", "U", "D", "PS", "P", "M", "S", "E"};

double rowX() {
    return (AppData::isTabletLayout ? 16 : 8) * AppData::ratio;
}

}  // namespace

StatsThema::StatsThema(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
    addEventListener(platform::Event::ADDED_TO_STAGE,
                     [this](platform::Event& e) {
                         if (e.target() == this) {
                             createList();
                             setSize(AppData::appW, AppData::appH);
                         }
                     },
                     {false, 0, this, {}});
}

StatsThema::~StatsThema() = default;

std::optional<int> StatsThema::percentOf(int pRight, int pWrong) {
    const long long all = static_cast<long long>(pRight) + pWrong;
    if (pRight < 0 || pWrong < 0 || all == 0) {
        return std::nullopt;
    }
    return static_cast<int>(static_cast<long long>(pRight) * 100 / all);
}

void StatsThema::build() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: theme rates: " + made.error().describe());
        return;
    }
    _artwork = *made;
    _fd = _artwork->getChildByName("fd");
    _ct = _artwork->child<DisplayObjectContainer>("ct");
    auto tfSelect = _artwork->child<TextField>("tfSelect");
    if (!_fd || !_ct || !tfSelect) {
        platform::trace(std::string("error: theme rates: ") + kSymbol + " lacks one of its parts");
        _artwork.reset();
        return;
    }
    const double r = AppData::ratio;
    const double m = SectionMetrics::menuWidth();
    _bg = SectionArt::addWhiteBackdrop(*_artwork);
    SectionArt::layTitleBand(*_fd, *tfSelect, kTitle, AppData::defaultFontLight,
                             AppData::isTabletLayout ? 27 : 20);
    _ct->setX(m);
    _ct->setY(_fd->height() + 15 * r);
    if (!AppData::isTabletLayout) {
        const double footer = AppData::footerMenuRef ? AppData::footerMenuRef->height() : 0;
        const double header = SectionMetrics::headerHeight();
        _stb = std::make_unique<tirvel::ui::ScrollTouchBase>(
            _ct, AppData::appH - 2 * footer - _ct->y(), _ct->y(),
            tirvel::ui::LimitMouseDown{0, static_cast<double>(AppData::appW), header, AppData::appH - header},
            false, true);
    }
    addChild(_artwork);
}

void StatsThema::createList() {
    if (!_artwork) {
        return;
    }
    if (AppData::footerMenuRef) {
        AppData::footerMenuRef->iniBtStats(3);
    }
    _ct->removeChildren();
    _rows.clear();
    auto user = AppData::currentUserData();
    const platform::Value none;
    const platform::Value& rates = user ? user->obStats.get("tabPctThema") : none;
    const double r = AppData::ratio;
    const int gap = static_cast<int>(8 * r);
    for (const char* code : kThemes) {
        const platform::Value* found = nullptr;
        for (const platform::Value& entry : rates.elements()) {
            if (entry.get("id").isString() && entry.get("id").text() == code) {
                found = &entry;
                break;
            }
        }
        const int right = found ? found->get("nbg").asInt() : 0;
        const int wrong = found ? found->get("nbb").asInt() : 0;
        if (!percentOf(right, wrong)) {
            continue;
        }
        auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kRowSymbol);
        if (!made) {
            platform::trace("error: theme rates: " + made.error().describe());
            return;
        }
        Row row{code, *made, right, wrong};
        DisplayObjectContainer& mc = *row.mc;
        mc.setX(rowX());
        for (const char* bar : {"fdRed", "fdGreen"}) {
            if (auto part = mc.getChildByName(bar)) {
                part->setY(part->y() * r);
                part->setHeight(part->height() * r);
            }
        }
        auto name = mc.child<TextField>("tfName");
        auto pct = mc.child<TextField>("tfPct");
        if (name) {
            AppUtils::setFont(*name, AppData::defaultFont);
            AppUtils::changePropRatio(*name, true, true, true, true, true);
            name->setAutoSize(platform::TextFieldAutoSize::Left);
            name->setText(data::DataFixe::themeName(code));
            AppUtils::setAutoSizeOneLine(*name);
        }
        if (pct) {
            AppUtils::setFont(*pct, AppData::defaultFont);
            AppUtils::changePropRatio(*pct, false, true, true, true, true);
            pct->setText(std::to_string(*percentOf(right, wrong)) + (AppData::isTabletLayout ? " %" : " % "));
            AppUtils::setAutoSizeOneLine(*pct);
        }
        sizeBars(row, AppData::appW - SectionMetrics::menuWidth() - 2 * rowX());
        mc.setY(static_cast<double>(_rows.size()) * (mc.height() + gap));
        _ct->addChild(row.mc);
        _rows.push_back(std::move(row));
    }
}

void StatsThema::sizeBars(Row& pRow, double pWidth) {
    auto red = pRow.mc->getChildByName("fdRed");
    auto green = pRow.mc->getChildByName("fdGreen");
    if (!red || !green) {
        return;
    }
    red->setWidth(pWidth);
    // The share computed from the counts, not read back from the bars.
    const double share = static_cast<double>(pRow.right) / (pRow.right + pRow.wrong);
    green->setWidth(pWidth * share);
    green->setVisible(pRow.right > 0);
}

void StatsThema::setSize(double pW, double pH) {
    if (!_artwork) {
        return;
    }
    const double r = AppData::ratio;
    const double m = SectionMetrics::menuWidth();
    _bg->setWidth(pW - m);
    _bg->setHeight(pH);
    _fd->setWidth(pW - m);
    for (Row& row : _rows) {
        const double width = pW - m - 2 * rowX();
        sizeBars(row, width);
        if (auto pct = row.mc->getChildByName("tfPct")) {
            if (AppData::isTabletLayout) {
                pct->setX(width - 91 * r);
            } else {
                pct->setX(width - 44 * r - (AppData::isIOS ? 6 * r : 0));
            }
        }
    }
}

}  // namespace rubs
