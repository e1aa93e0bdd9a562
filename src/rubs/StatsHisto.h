#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/data/Value.h"
#include "src/tirvel/display/RubManager.h"
#include "src/ui/ButtonStatHisto.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class Sprite;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBase;
}  // namespace tirvel::ui

namespace rubs {

// The test history, screen [6,1]: the 100 newest recorded runs of the active profile, newest
// first, each with its date, title and faults; a tap replays the run in review through the
// launch request. The list is rebuilt only when the data store asks for it (AppData::redrawHisto:
// a new profile or a newly stored run), behind a wait overlay, at the end of the screen's opening.
class StatsHisto : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcStatHisto";
    static constexpr const char* kWaitSymbol = "mcWaitLoadFd";
    static constexpr const char* kEmptySymbol = "mcItemStatsVide";
    static constexpr const char* kTitle = "Derniers tests effectués";
    static constexpr int kMaxRows = 100;

    explicit StatsHisto(const tirvel::display::RubNode& pData);
    ~StatsHisto() override;

    void setSize(double pW, double pH) override;

    // The replay mode of an entry's kind, and the histoMode it sets (empty for none); nothing
    // for a kind that has no replay.
    struct Replay {
        std::string mode;
        std::string histoMode;
    };
    static std::optional<Replay> replayOf(const std::string& pTypeSerie);
    // dd/mm/yyyy of a run's end in local time, empty when the time cannot be a real date.
    static std::string dateText(const platform::Value& pDateRea);
    // "N faute", with an "s" above 1.
    static std::string faultsText(int pFaults);

    const std::vector<std::shared_ptr<ui::ButtonStatHisto>>& rows() const { return _rows; }
    std::shared_ptr<platform::DisplayObjectContainer> emptyRow() const { return _empty; }
    std::shared_ptr<platform::DisplayObjectContainer> waitOverlay() const { return _wait; }
    const tirvel::ui::ScrollTouchBase* scroller() const { return _scroller.get(); }

  private:
    void build();
    void rebuild();
    void addRow(const platform::Value& pEntry, int pIndex, int pPosition);
    void addEmptyRow();
    void onAdded(platform::Event& pEvent);
    void onRemoved(platform::Event& pEvent);
    void onOpenFinished(platform::Event& pEvent);
    void onRowReleased(platform::Event& pEvent);

    std::shared_ptr<platform::DisplayObjectContainer> _artwork;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::DisplayObjectContainer> _ct;
    std::shared_ptr<platform::Sprite> _list;
    std::shared_ptr<platform::DisplayObjectContainer> _wait;
    std::shared_ptr<platform::DisplayObjectContainer> _empty;
    std::vector<std::shared_ptr<ui::ButtonStatHisto>> _rows;
    std::unique_ptr<tirvel::ui::ScrollTouchBase> _scroller;
    double _baseY = 0;
    bool _rebuildDue = false;
    platform::CallHandle _fallback = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace rubs
