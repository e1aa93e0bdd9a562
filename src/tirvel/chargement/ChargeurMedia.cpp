#include "src/tirvel/chargement/ChargeurMedia.h"

#include <algorithm>

#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"
#include "platform/render/Bitmap.h"

namespace tirvel::chargement {

using platform::Event;
using platform::LoaderInfo;

ChargeurMedia::ChargeurMedia(double pLargeur, double pHauteur, bool pLissage, bool pOverSize)
    : _loader(std::make_shared<platform::Loader>()),
      _largeur(pLargeur),
      _hauteur(pHauteur),
      _lissage(pLissage),
      _overSize(pOverSize) {
    addChild(_loader);
}

ChargeurMedia::~ChargeurMedia() {
    disarm();
}

platform::Status ChargeurMedia::load(const std::string& pURL) {
    if (!platform::hasMainLoop()) {
        return platform::Status::failure("load", "Erreur chargement : no event loop to complete the load on");
    }
    arm();
    _loader->load(pURL);
    return platform::Status::success();
}

void ChargeurMedia::arm() {
    // The object's own flag, not the presence of some listener on cli(): a caller listening
    // there must not keep the forwarding from being armed.
    if (_armed) {
        return;
    }
    _armed = true;
    const auto& info = cli();
    info->addEventListener(Event::INIT, this, &ChargeurMedia::forward);
    info->addEventListener(Event::OPEN, this, &ChargeurMedia::forward);
    info->addEventListener(LoaderInfo::PROGRESS, this, &ChargeurMedia::forward);
    info->addEventListener(Event::COMPLETE, this, &ChargeurMedia::onComplete);
    info->addEventListener(LoaderInfo::IO_ERROR, this, &ChargeurMedia::onIoError);
}

void ChargeurMedia::disarm() {
    if (!_armed) {
        return;
    }
    _armed = false;
    const auto& info = cli();
    info->removeEventListener(Event::INIT, this, &ChargeurMedia::forward);
    info->removeEventListener(Event::OPEN, this, &ChargeurMedia::forward);
    info->removeEventListener(LoaderInfo::PROGRESS, this, &ChargeurMedia::forward);
    info->removeEventListener(Event::COMPLETE, this, &ChargeurMedia::onComplete);
    info->removeEventListener(LoaderInfo::IO_ERROR, this, &ChargeurMedia::onIoError);
}

void ChargeurMedia::forward(Event& event) {
    dispatchEvent(event);
}

void ChargeurMedia::onComplete(Event& event) {
    if (auto picture = std::dynamic_pointer_cast<platform::Bitmap>(cli()->content())) {
        picture->setSmoothing(_lissage);
    }
    resize(_largeur, _hauteur);
    // Disarmed before the notice, so that a listener may start the next load at once.
    disarm();
    dispatchEvent(event);
}

void ChargeurMedia::onIoError(Event&) {
    platform::trace("ioError: " + cli()->errorText());
    disarm();
    dispatchEvent(ON_NOT_FOUND);
}

void ChargeurMedia::close() {
    _loader->close();
    // Stopping comes before the plain unload: once unloaded, the content could not be reached
    // to stop the sounds and timelines it started.
    _loader->unloadAndStop();
    _loader->unload();
}

void ChargeurMedia::resize(double pLargeur, double pHauteur) {
    if (pLargeur == -1) {
        return;
    }
    double width = cli()->width();
    double height = cli()->height();
    if (!(width > 0) || !(height > 0)) {
        return;  // nothing loaded: no nominal size to fit
    }
    setScaleX(1);
    setScaleY(1);
    double factor = pLargeur / width;
    if (pHauteur >= 0) {
        factor = std::min(factor, pHauteur / height);
    }
    if (factor < 1 || _overSize) {
        setScaleX(factor);
        setScaleY(factor);
    }
}

}  // namespace tirvel::chargement
