#pragma once

#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class Library;
class Sprite;
class Tween;
}  // namespace platform

namespace qcm {
class MediasLoader;
}  // namespace qcm

namespace qcmdata {
class Config;
class SerieXml;
}  // namespace qcmdata

namespace modules {

// The answer-key grid of a classroom run: one cell per question with its number and right
// letters, ten to a row from (34, 156) in pixels (not scaled), a row overlay over every full
// row, a hover label "revoir la question N" and a tap that sends "backToDiapoDemande" with
// diapoHistoBack set. Built whole by its constructor.
class ResultatQcmCollectif : public platform::EventDispatcher {
  public:
    static constexpr const char* ON_BACKTODIAPO = "backToDiapoDemande";
    static constexpr double kOriginX = 34;
    static constexpr double kOriginY = 156;
    static constexpr int kPerRow = 10;

    ResultatQcmCollectif(const platform::Library& pLibrary, std::shared_ptr<const qcmdata::SerieXml> pXml,
                         std::shared_ptr<platform::DisplayObjectContainer> pClip,
                         std::shared_ptr<qcm::MediasLoader> pLoader,
                         std::shared_ptr<const qcmdata::Config> pConfig,
                         std::shared_ptr<platform::DisplayObjectContainer> pLib = nullptr);
    ~ResultatQcmCollectif() override;

    int diapoHistoBack = 0;

    struct Cell {
        std::shared_ptr<platform::DisplayObjectContainer> mc;
        int id = 0;
    };
    const std::vector<Cell>& cells() const { return _cells; }
    const std::vector<std::shared_ptr<platform::DisplayObjectContainer>>& overlays() const {
        return _overlays;
    }

  private:
    const Cell* cellOf(platform::Event& pEvent) const;
    void onRollOver(platform::Event& pEvent);
    void onRollOut(platform::Event& pEvent);
    void onClick(platform::Event& pEvent);
    void fade(const Cell& pCell, double pTo);

    const platform::Library& _library;
    std::shared_ptr<const qcmdata::SerieXml> _xml;
    std::shared_ptr<platform::DisplayObjectContainer> _clip;
    std::shared_ptr<qcm::MediasLoader> _loader;
    std::shared_ptr<const qcmdata::Config> _config;
    std::shared_ptr<platform::DisplayObjectContainer> _lib;
    std::shared_ptr<platform::Sprite> _cellCt;
    std::vector<Cell> _cells;
    std::vector<std::shared_ptr<platform::DisplayObjectContainer>> _overlays;
};

}  // namespace modules
