#include "src/appdata/PopLoad.h"

#include <algorithm>
#include <vector>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/data/Value.h"
#include "platform/input/MouseEvent.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/DownloadBytes.h"
#include "src/appdata/DownloadErrorEvent.h"
#include "src/appdata/PackCheck.h"
#include "src/appdata/PackFolder.h"
#include "src/shell/utils/AppUtils.h"

#ifndef ROADCODE_CONTENT_HOST
#define ROADCODE_CONTENT_HOST "127.0.0.1:8443"
#endif
#ifndef ROADCODE_CONTENT_FALLBACK_HOST
#define ROADCODE_CONTENT_FALLBACK_HOST "127.0.0.1:8443"
#endif

namespace appdata {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::TextField;
using platform::trace;
using shell::AppUtils;

std::string PopLoad::contentHost = ROADCODE_CONTENT_HOST;
std::string PopLoad::contentFallbackHost = ROADCODE_CONTENT_FALLBACK_HOST;

namespace {

constexpr double kIphoneXShift = 200;
constexpr double kDescriptionInset = 20;

// The twelve-character code of a pack on the servers: "rcpk", a kind letter and the number
// on seven digits ("rcpks0000012" for series 12, "rcpkp0000004" for trap series p4), or
// "rcpkcours000" for the lesson pack.
std::string serverCode(const std::string& id) {
    if (id == PopLoad::kCoursId) {
        return "rcpkcours000";
    }
    const bool trap = id.front() == 'p';
    std::string digits = trap ? id.substr(1) : id;
    digits.insert(0, 7 - digits.size(), '0');
    return std::string("rcpk") + (trap ? "p" : "s") + digits;
}

// A downloaded pack passes the pack probe with the engine's quick check; a pack that fails is
// deleted, so that no damaged file is ever left under a pack's name.
bool probePack(const std::string& path, const std::string& id) {
    const PackCheck::Contents contents =
        id == PopLoad::kCoursId ? PackCheck::Contents::Lessons : PackCheck::Contents::Series;
    return PackCheck::probeOrDelete(path, contents, true, "the downloaded pack").ok();
}

std::string percentText(uint64_t done, uint64_t total) {
    if (total == 0) {
        return "0 %";
    }
    const uint64_t percent = std::min<uint64_t>(100, (std::min(done, total) * 100 + total - 1) / total);
    return std::to_string(percent) + " %";
}

}  // namespace

struct PopLoad::View {
    std::shared_ptr<DisplayObject> fd;
    std::shared_ptr<DisplayObjectContainer> ct;
    std::shared_ptr<TextField> tfTitre;
    std::shared_ptr<TextField> tfInfo;
    std::shared_ptr<TextField> tfDescription;
    std::shared_ptr<DisplayObjectContainer> bt0;
    std::shared_ptr<DisplayObjectContainer> btLoadThis;
    std::shared_ptr<DisplayObjectContainer> btLoadAll;
    std::shared_ptr<TextField> btLoadThisLabel;
    std::shared_ptr<DisplayObject> box;
    std::shared_ptr<DisplayObject> separ;
    // The first part the symbol lacks, empty when it has them all.
    std::string missing;
};

const std::map<std::string, std::string, std::less<>>& PopLoad::obRefDb() {
    static const std::map<std::string, std::string, std::less<>> table = [] {
        std::map<std::string, std::string, std::less<>> stems;
        for (const std::string& id : PackFolder::knownPackIds()) {
            stems.emplace(id, serverCode(id) + "_" + kStemTag);
        }
        return stems;
    }();
    return table;
}

std::string PopLoad::packUrl(std::string_view host, std::string_view path, std::string_view pId) {
    const auto& table = obRefDb();
    auto stem = table.find(pId);
    if (stem == table.end()) {
        return {};
    }
    return "https://" + std::string(host) + std::string(path) + stem->second + ".db";
}

platform::Result<std::shared_ptr<PopLoad>> PopLoad::create(platform::Library& library) {
    library.bindClass(kSymbol, [] { return std::make_shared<PopLoad>(); });
    platform::Result<std::shared_ptr<PopLoad>> popup = library.createAs<PopLoad>(kSymbol);
    if (!popup) {
        return popup.error();
    }
    if (!(*popup)->_view->missing.empty()) {
        return platform::Error{"bad-view", std::string("the symbol ") + kSymbol + " has no part \"" +
                                               (*popup)->_view->missing + "\""};
    }
    return popup;
}

PopLoad::PopLoad() : _view(std::make_unique<View>()) {}

PopLoad::~PopLoad() {
    cancelLater();
    releaseDownload();
}

void PopLoad::childrenReady() {
    stop();
    View& v = *_view;
    auto find = [&v](const DisplayObjectContainer* parent, const char* name) -> platform::DisplayObjectPtr {
        platform::DisplayObjectPtr part = parent ? parent->getChildByName(name) : nullptr;
        if (!part && v.missing.empty()) {
            v.missing = name;
        }
        return part;
    };
    auto findText = [&](const DisplayObjectContainer* parent, const char* name) {
        auto field = std::dynamic_pointer_cast<TextField>(find(parent, name));
        if (!field && v.missing.empty()) {
            v.missing = name;
        }
        return field;
    };
    auto findButton = [&](const DisplayObjectContainer* parent, const char* name) {
        auto button = std::dynamic_pointer_cast<DisplayObjectContainer>(find(parent, name));
        if (!button && v.missing.empty()) {
            v.missing = name;
        }
        if (button) {
            findText(button.get(), "tf");
        }
        return button;
    };
    v.fd = find(this, "fd");
    v.ct = std::dynamic_pointer_cast<DisplayObjectContainer>(find(this, "ct"));
    if (!v.ct) {
        if (v.missing.empty()) {
            v.missing = "ct";
        }
        return;
    }
    DisplayObjectContainer* ct = v.ct.get();
    v.tfTitre = findText(ct, "tfTitre");
    v.tfInfo = findText(ct, "tfInfo");
    v.tfDescription = findText(ct, "tfDescription");
    v.bt0 = findButton(ct, kCloseButton);
    v.btLoadThis = findButton(ct, kLoadThisButton);
    v.btLoadAll = findButton(ct, kLoadAllButton);
    v.box = find(ct, "box");
    v.separ = find(ct, "separ");
    if (!v.missing.empty()) {
        trace(std::string("error: the symbol ") + kSymbol + " has no part \"" + v.missing + "\"");
        return;
    }
    v.btLoadThisLabel = v.btLoadThis->child<TextField>("tf");

    v.fd->setWidth(AppData::appW);
    v.fd->setHeight(AppData::appH);
    AppUtils::changePropRatio(*v.tfTitre, true, true, true, true, true);
    v.tfTitre->setAutoSize(platform::TextFieldAutoSize::Left);
    for (const auto& button : {v.bt0, v.btLoadThis, v.btLoadAll}) {
        AppUtils::changePropRatio(*button, true, true, false, false);
        AppUtils::changeInnerRatio(*button, true);
        // A button takes presses as a whole; its parts take none.
        button->setMouseChildren(false);
        button->setButtonMode(true);
    }
    v.bt0->child<TextField>("tf")->setAutoSize(platform::TextFieldAutoSize::Left);
    AppUtils::changePropRatio(*v.box);
    AppUtils::changePropRatio(*v.separ);
    for (const auto& field : {v.tfInfo, v.tfDescription}) {
        AppUtils::changePropRatio(*field, true, true, true, true, true);
        field->setAutoSize(platform::TextFieldAutoSize::Center);
    }
    if (AppData::isIphoneX && !AppData::isTabletLayout) {
        v.ct->setY(v.ct->y() + kIphoneXShift);
    }
    v.bt0->addEventListener(platform::MouseEvent::CLICK, this, &PopLoad::onCloseClick);
    v.btLoadThis->addEventListener(platform::MouseEvent::CLICK, this, &PopLoad::onLoadThisClick);
    v.btLoadAll->addEventListener(platform::MouseEvent::CLICK, this, &PopLoad::onLoadAllClick);
}

void PopLoad::show(const std::string& pIdS, bool pAutoLoadAll) {
    if (!_view->ct || !_view->missing.empty()) {
        trace(std::string("error: the pack download popup was not built from its symbol ") + kSymbol);
        return;
    }
    auto keep = pin();
    cancelLater();
    // A new request replaces a download still running; its partial file stays for a resume.
    releaseDownload();
    View& v = *_view;
    v.fd->setWidth(AppData::appW);
    v.fd->setHeight(AppData::appH);
    v.tfInfo->setVisible(false);
    v.tfDescription->setVisible(false);
    v.btLoadThis->setVisible(true);
    v.btLoadAll->setVisible(true);
    v.ct->setX(AppData::appW / 2 - v.ct->width() / 2);
    v.tfDescription->setWidth(v.box->width() - kDescriptionInset);
    v.tfDescription->setX(v.box->x() + (v.box->width() - v.tfDescription->width()) / 2);

    _multiLoadIdInfo = 1;
    _multiLoad = false;
    _tabLoad.clear();
    _currentIdLoad = pIdS;
    if (pIdS == kCoursId) {
        v.btLoadThisLabel->setText("Charger le cours");
        v.btLoadAll->setVisible(false);
    } else {
        v.btLoadThisLabel->setText("Charger et démarrer ce test");
        v.btLoadAll->setVisible(true);
    }
    dispatchEvent(platform::Event(ON_SHOW_RQT));
    if (pAutoLoadAll) {
        startLoadAll();
    }
}

void PopLoad::onCloseClick(platform::MouseEvent&) {
    auto keep = pin();
    cancelLater();
    releaseDownload();
    dispatchEvent(platform::Event(ON_ABORT));
}

void PopLoad::onLoadThisClick(platform::MouseEvent&) {
    if (_dl || _later || !_view->btLoadThis->visible()) {
        return;
    }
    _multiLoad = false;
    showLoading();
    loadDb(_currentIdLoad);
}

void PopLoad::onLoadAllClick(platform::MouseEvent&) {
    if (_dl || _later || !_view->btLoadAll->visible()) {
        return;
    }
    startLoadAll();
}

void PopLoad::startLoadAll() {
    AppData::refCurrentDL = "autoAll";
    _multiLoad = true;
    _tabLoad.clear();
    showLoading();
    platform::Result<std::vector<platform::Value>> missing = AppData::getTestsListToDL();
    if (!missing) {
        trace("error: the packs to load cannot be listed: " + missing.error().describe());
        _multiLoad = false;
        sendLater(ON_ERROR);
        return;
    }
    for (const platform::Value& id : *missing) {
        _tabLoad.push_back(id.asString());
    }
    _numFileToLoad = static_cast<int>(_tabLoad.size());
    if (_tabLoad.empty()) {
        // Every series pack is there already: the request is met at once.
        _multiLoad = false;
        idToLaunch.clear();
        sendLater(ON_COMPLETE);
        return;
    }
    _currentIdLoad = _tabLoad.front();
    _tabLoad.pop_front();
    loadDb(_currentIdLoad);
}

void PopLoad::showLoading() {
    _view->tfInfo->setVisible(true);
    _view->tfDescription->setVisible(true);
    _view->btLoadThis->setVisible(false);
    _view->btLoadAll->setVisible(false);
}

void PopLoad::loadDb(const std::string& pId) {
    View& v = *_view;
    if (pId == kCoursId) {
        v.tfInfo->setText("Chargement du " + pId);
    } else if (_multiLoad) {
        v.tfInfo->setText("Chargement du test " + std::to_string(_multiLoadIdInfo) + " sur " +
                          std::to_string(_numFileToLoad));
    } else {
        v.tfInfo->setText("Chargement du test");
    }
    v.tfDescription->setText("0 %");

    const std::string url = packUrl(contentHost, kPrimaryPath, pId);
    const std::string fallbackUrl = packUrl(contentFallbackHost, kFallbackPath, pId);
    // Only the pack ids of the table ever reach a file name.
    platform::Result<std::string> tmp = platform::Path::childOf(AppData::fileDirectory, "s" + pId + ".tmp");
    platform::Result<std::string> dest = platform::Path::childOf(
        AppData::fileDirectory, pId == kCoursId ? std::string("scours.cdb") : "s" + pId + ".db");
    if (url.empty() || AppData::fileDirectory.empty() || !tmp || !dest) {
        trace("error: no pack to download for the id \"" + pId + "\"" +
              (AppData::fileDirectory.empty() ? std::string(" (no pack folder)") : std::string()));
        _multiLoad = false;
        _tabLoad.clear();
        sendLater(ON_ERROR);
        return;
    }
    fileTmp = *tmp;
    fileDest = *dest;
    _dl = std::make_shared<DownloadBytes>();
    _dl->addEventListener(DownloadBytes::ON_PROGRESS, this, &PopLoad::onDlProgress);
    _dl->addEventListener(DownloadBytes::ON_COMPLETE, this, &PopLoad::onDlComplete);
    _dl->addEventListener(DownloadBytes::ON_ERROR, this, &PopLoad::onDlError);
    _dl->ini(url, fileTmp, fileDest, {}, "GET", fallbackUrl);
}

void PopLoad::onDlProgress(platform::Event&) {
    if (!_dl) {
        return;
    }
    _view->tfDescription->setText(percentText(_dl->currentBytePos(), _dl->bytesTot()));
}

void PopLoad::onDlComplete(platform::Event&) {
    auto keep = pin();
    if (!probePack(fileDest, _currentIdLoad)) {
        failurePath();
        return;
    }
    if (_multiLoad && !_tabLoad.empty()) {
        ++_multiLoadIdInfo;
        releaseDownload();
        _currentIdLoad = _tabLoad.front();
        _tabLoad.pop_front();
        loadDb(_currentIdLoad);
        return;
    }
    idToLaunch = _currentIdLoad;
    releaseDownload();
    _multiLoad = false;
    dispatchEvent(platform::Event(ON_COMPLETE));
}

void PopLoad::onDlError(DownloadErrorEvent& event) {
    auto keep = pin();
    trace("error: the pack " + _currentIdLoad + " was not loaded: " + event.failure.describe());
    failurePath();
}

void PopLoad::failurePath() {
    releaseDownload();
    // A failure ends a load-all; the packs already loaded stay.
    _multiLoad = false;
    _tabLoad.clear();
    dispatchEvent(platform::Event(ON_ERROR));
}

void PopLoad::releaseDownload() {
    if (!_dl) {
        return;
    }
    std::shared_ptr<DownloadBytes> download = std::move(_dl);
    download->close();
    download->removeEventListenersOf(this);
}

void PopLoad::sendLater(const char* type) {
    cancelLater();
    std::string event = type;
    _later = platform::mainLoop().callLater(
        0,
        [this, event] {
            _later = 0;
            auto keep = pin();
            dispatchEvent(platform::Event(event));
        },
        lifeToken());
}

void PopLoad::cancelLater() {
    if (_later) {
        platform::mainLoop().cancel(_later);
        _later = 0;
    }
}

}  // namespace appdata
