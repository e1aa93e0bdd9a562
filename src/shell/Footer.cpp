#include "src/shell/Footer.h"

#include <cmath>
#include <vector>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/input/MouseEvent.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/text/TextField.h"
#include "platform/tween/Tween.h"
#include "src/appdata/AppData.h"
#include "src/shell/DialogLayout.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/outils/ScaleTool.h"
#include "src/tirvel/ui/ButtonIcoGen.h"

namespace shell {

using appdata::AppData;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;
using tirvel::ui::ButtonIcoGen;

namespace {

constexpr double kTileWidth = 640;
constexpr double kIphoneXExtra = 44;
constexpr double kTextSize = 23;
constexpr double kStatsIconGap = 30;
constexpr double kStartFrom = 100;
constexpr double kStartTo = 14;
constexpr double kStartSeconds = 0.3;
constexpr double kSelectedTabAlpha = 0.3;

struct StatsTab {
    const char* name;
    const char* icon;
    int margin;
    const char* request;
};
constexpr StatsTab kStatsTabs[] = {
    {"btAide", "Classe177", 20, Footer::ON_GOHELP_REQUEST},
    {"btHisto", "Classe176", 22, Footer::ON_GOSTATSH_REQUEST},
    {"btProgress", "Classe178", 20, Footer::ON_GOSTATSP_REQUEST},
    {"btThema", "Classe179", 19, Footer::ON_GOSTATST_REQUEST},
    {"btComportement", "Classe175", 18, Footer::ON_GOSTATSC_REQUEST},
};

struct TextButton {
    const char* set;
    const char* name;
    const char* background;
    const char* label;
    int left;
    int right;
    int slice;
};
constexpr TextButton kTextButtons[] = {
    {Footer::kUserSel, "btInfoCompte", "Classe142", "Editer", 25, 25, -1},
    {Footer::kUserSel, "btDemarrer", "Classe141", "Démarrer", 15, 27, 11},
    {Footer::kMainSerieSel, "btAide", "Classe142", " Aide ", 27, 27, -1},
    {Footer::kMainSerieSel, "btDemarrer", "Classe141", "Démarrer", 15, 27, 11},
    {Footer::kHelpOnly, "btAide", "Classe142", " Aide ", 27, 27, -1},
    {Footer::kUserAccount, "btAide", "Classe142", " Aide ", 27, 27, -1},
    {Footer::kUserAccount, "btSuppr", "Classe145", "Effacer ce compte", 20, 20, -1},
};

platform::Result<std::shared_ptr<platform::BitmapData>> bitmap(const platform::Library& library,
                                                               const char* name) {
    return library.bitmapData(name);
}

platform::Result<std::shared_ptr<ButtonIcoGen>> iconButton(const platform::Library& library,
                                                           const char* background, const char* icon,
                                                           int margin) {
    auto fd = bitmap(library, background);
    if (!fd) {
        return fd.error();
    }
    auto ico = bitmap(library, icon);
    if (!ico) {
        return ico.error();
    }
    auto made = std::make_shared<ButtonIcoGen>();
    if (platform::Status created = made->create(*fd, *ico, margin); !created) {
        return created.error();
    }
    DialogLayout::makeButton(*made);
    return made;
}

}  // namespace

platform::Result<std::shared_ptr<Footer>> Footer::create(const platform::Library& library) {
    auto footer = std::make_shared<Footer>();
    if (platform::Status built = footer->build(library); !built) {
        return built.error();
    }
    return footer;
}

Footer::Footer() : _startEvent(ON_BT_START_PRESSED) {}

Footer::~Footer() = default;

std::shared_ptr<DisplayObjectContainer> Footer::set(const std::string& symbol) const {
    auto found = _sets.find(symbol);
    return found == _sets.end() ? nullptr : found->second;
}

std::shared_ptr<DisplayObjectContainer> Footer::button(const std::string& setName, const char* name) const {
    auto holder = set(setName);
    return holder ? holder->child<DisplayObjectContainer>(name) : nullptr;
}

platform::Status Footer::build(const platform::Library& library) {
    auto made = library.createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        return made.error();
    }
    _mcFooter = *made;
    _mcFooter->setName("_mcFooter");
    addChild(_mcFooter);
    for (const char* symbol : {kUserSel, kMainSerieSel, kHelpOnly, kStats, kUserAccount, kCoursPages}) {
        auto holder = library.createAs<DisplayObjectContainer>(symbol);
        if (!holder) {
            return holder.error();
        }
        _sets[symbol] = *holder;
    }
    if (platform::Status done = buildBackground(library); !done) {
        return done;
    }
    if (platform::Status done = buildStatsTabs(library); !done) {
        return done;
    }
    if (platform::Status done = buildIconButtons(library); !done) {
        return done;
    }
    if (platform::Status done = buildTextButtons(library); !done) {
        return done;
    }
    placeIconButtons();
    for (const auto& [name, holder] : _sets) {
        for (int i = 0; i < holder->numChildren(); ++i) {
            if (auto part = std::dynamic_pointer_cast<DisplayObjectContainer>(holder->getChildAt(i))) {
                DialogLayout::makeButton(*part);
            }
        }
    }
    _mcFooterMenuCt = std::make_shared<platform::Sprite>();
    _mcFooterMenuCt->setName("_mcFooterMenuCt");
    _mcFooterMenuCt->setY(_fd->y());
    _mcFooter->addChild(_mcFooterMenuCt);
    _mcFooterMenuCt->addEventListener(platform::MouseEvent::CLICK, this, &Footer::onTap, true);
    return {};
}

platform::Status Footer::buildBackground(const platform::Library& library) {
    _fd = _mcFooter->getChildByName("fd");
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(_fd);
    if (!holder || holder->numChildren() == 0) {
        return platform::Error{"bad-view",
                               std::string("the symbol ") + kSymbol + " has no background holder \"fd\""};
    }
    auto tile = bitmap(library, "bkgFoot");
    if (!tile) {
        return tile.error();
    }
    auto strip = tirvel::outils::ScaleTool::scaleH(**tile, kTileWidth);
    if (!strip) {
        return strip.error();
    }
    holder->removeChild(holder->getChildAt(0));
    holder->addChildAt(*strip, 0);
    const double ratio = AppData::ratio;
    holder->setScaleX(holder->scaleX() * ratio / 2);
    holder->setScaleY(holder->scaleY() * ratio / 2);
    if (AppData::isIphoneX && !AppData::isTabletLayout) {
        holder->setHeight(holder->height() + kIphoneXExtra);
    }
    setY(AppData::appH - _fd->height());
    return {};
}

platform::Status Footer::buildStatsTabs(const platform::Library& library) {
    const double ratio = AppData::ratio;
    for (const StatsTab& tab : kStatsTabs) {
        auto clip = button(kStats, tab.name);
        auto fd = clip ? clip->child<DisplayObjectContainer>("fd") : nullptr;
        if (!fd) {
            return platform::Error{"bad-view",
                                   std::string("the statistics tab ") + tab.name + " has no \"fd\""};
        }
        auto icon = iconButton(library, "Classe142", tab.icon, tab.margin);
        if (!icon) {
            return icon.error();
        }
        if (fd->numChildren() > 0) {
            fd->removeChild(fd->getChildAt(0));
        }
        fd->addChildAt(*icon, 0);
        clip->setX(clip->x() * ratio);
        clip->setY(clip->y() * ratio);
        clip->setY((_fd->height() - clip->height()) / 2);
    }
    return {};
}

platform::Status Footer::buildIconButtons(const platform::Library& library) {
    auto stats = iconButton(library, "Classe142", "Classe178", 23);
    auto back = iconButton(library, "Classe143", "Classe161", 23);
    auto next = iconButton(library, "Classe143", "Classe160", 23);
    for (const auto* made : {&stats, &back, &next}) {
        if (!*made) {
            return made->error();
        }
    }
    btStats = *stats;
    btStats->setName("btStats");
    btPgBack = *back;
    btPgBack->setName("btPgBack");
    btPgNext = *next;
    btPgNext->setName("btPgNext");
    set(kMainSerieSel)->addChild(btStats);
    set(kCoursPages)->addChild(btPgBack);
    set(kCoursPages)->addChild(btPgNext);
    return {};
}

platform::Status Footer::buildTextButtons(const platform::Library& library) {
    auto source = button(kUserSel, "btInfoCompte");
    auto sourceLabel = source ? source->child<TextField>("tf") : nullptr;
    if (!sourceLabel) {
        return platform::Error{"bad-view",
                               std::string("the set ") + kUserSel + " has no labelled btInfoCompte"};
    }
    tFormatBt = sourceLabel->getTextFormat();
    tFormatBt.size = std::floor(kTextSize * AppData::ratio);
    tFormatBt.font = AppData::defaultBoldFont;
    for (const TextButton& spec : kTextButtons) {
        auto clip = button(spec.set, spec.name);
        auto fd = clip ? clip->child<DisplayObjectContainer>("fd") : nullptr;
        auto label = clip ? clip->child<TextField>("tf") : nullptr;
        if (!fd || !label) {
            return platform::Error{
                "bad-view", std::string("the button ") + spec.name + " of " + spec.set + " lacks fd or tf"};
        }
        auto background = bitmap(library, spec.background);
        if (!background) {
            return background.error();
        }
        if (platform::Status done =
                AppUtils::setBt(*fd, *label, **background, spec.label, tFormatBt, spec.left, spec.right,
                                spec.slice, spec.slice < 0 ? -1 : spec.slice + 1);
            !done) {
            return done;
        }
        clip->setY((_fd->height() - clip->height()) / 2);
        clip->setX(clip->x() * AppData::ratio);
    }
    return {};
}

void Footer::placeIconButtons() {
    const double ratio = AppData::ratio;
    auto help = button(kMainSerieSel, "btAide");
    btStats->setY(help->y());
    btStats->setX(help->x() + help->width() + kStatsIconGap * ratio);
    btPgBack->setX(help->x());
    btPgBack->setY(help->y());
    btPgNext->setY(help->y());
    btPgNext->setX(kTileWidth * ratio - btPgNext->width() - btPgBack->x());
    if (AppData::isIphoneX && !AppData::isTabletLayout) {
        btPgBack->setY(btPgBack->y() - kIphoneXExtra);
        btPgNext->setY(btPgNext->y() - kIphoneXExtra);
    }
}

void Footer::setFooter(const std::string& pId) {
    if (!_mcFooterMenuCt) {
        return;
    }
    _mcFooterMenuCt->removeChildren();
    _mcFooterMenuCt->setVisible(true);
    _mcFooter->setVisible(true);
    _fd->setVisible(true);
    auto inRange = [&pId](char section, char last) {
        return pId.size() == 3 && pId[0] == section && pId[1] == '.' &&
               pId[2] >= (section == '3' ? '0' : '1') && pId[2] <= last;
    };
    if (pId == "1") {
        _current = kUserSel;
    } else if (inRange('3', '6')) {
        _current = kMainSerieSel;
    } else if (inRange('6', '4')) {
        _current = kStats;
    } else if (pId == "7") {
        _current = kUserAccount;
    } else if (pId == "10") {
        _current = kCoursPages;
    } else {
        _current = kHelpOnly;
    }
    _mcFooterMenuCt->addChild(set(_current));
    if (_current == kUserSel) {
        showBtStart(false);
    } else if (_current == kMainSerieSel) {
        button(kMainSerieSel, "btDemarrer")->setVisible(false);
    }
}

void Footer::showBtStart(bool pEtat, const std::string& pStartEvent) {
    if (!_mcFooterMenuCt) {
        return;
    }
    _startEvent = pStartEvent;
    const bool thema = pStartEvent == ON_BT_START_THEMA_PRESSED;
    auto start = button(thema ? kMainSerieSel : kUserSel, "btDemarrer");
    if (!thema) {
        button(kUserSel, "btInfoCompte")->setVisible(pEtat);
    }
    if (!start->visible()) {
        const double stageWidth = stage() ? stage()->stageWidth() : AppData::appW;
        const double ratio = AppData::ratio;
        start->setAlpha(0);
        start->setX(stageWidth - start->width() - kStartFrom * ratio);
        platform::TweenOptions options;
        options.duration = kStartSeconds;
        platform::Tween::to(start, {{"alpha", 1}, {"x", stageWidth - start->width() - kStartTo * ratio}},
                            options);
    }
    start->setVisible(pEtat);
}

void Footer::showCtMenu(bool pEtat) {
    if (_mcFooterMenuCt) {
        _mcFooterMenuCt->setVisible(pEtat);
    }
}

void Footer::showBtCours(bool pBack, bool pNext) {
    if (btPgBack) {
        btPgBack->setVisible(pBack);
        btPgNext->setVisible(pNext);
    }
}

void Footer::iniBtStats(int pExcept) {
    int index = 0;
    for (const StatsTab& tab : kStatsTabs) {
        if (auto clip = button(kStats, tab.name)) {
            clip->setAlpha(index == pExcept ? kSelectedTabAlpha : 1);
        }
        ++index;
    }
}

void Footer::send(const char* type) {
    auto keep = pin();
    dispatchEvent(platform::Event(type));
}

void Footer::onTap(platform::MouseEvent& event) {
    auto* target = dynamic_cast<DisplayObject*>(event.target());
    if (!target) {
        return;
    }
    const std::string& name = target->name();
    if (name == "btDemarrer") {
        send(_startEvent.c_str());
    } else if (name == "btInfoCompte") {
        send(ON_BT_USERINFO_PRESSED);
    } else if (name == "btStats") {
        send(ON_GOSTATS_REQUEST);
    } else if (name == "btSuppr") {
        send(ON_DELETE_USER_REQUEST);
    } else if (name == "btPgBack") {
        send(ON_GOCOURS_PGBACK);
    } else if (name == "btPgNext") {
        send(ON_GOCOURS_PGNEXT);
    } else if (_current == kStats) {
        int index = 0;
        for (const StatsTab& tab : kStatsTabs) {
            if (name == tab.name) {
                if (index > 0) {
                    iniBtStats();
                    target->setAlpha(kSelectedTabAlpha);
                }
                send(tab.request);
                return;
            }
            ++index;
        }
    } else if (name == "btAide") {
        send(ON_GOHELP_REQUEST);
    }
}

}  // namespace shell
