#pragma once

#include <vector>

#include "platform/events/EventDispatcher.h"
#include "src/tirvel/display/RubId.h"

namespace tirvel::appManager {

// The back and next stacks of the main tree's moves. Entries are the callers' own path arrays,
// compared by identity: the same array twice is one entry, an equal copy is another.
class HistoryManager : public platform::EventDispatcher {
  public:
    // Sent after each change of the current entry, back then next.
    static constexpr const char* BACK_AVAILABLE = "HistoryManager_backAv";
    static constexpr const char* BACK_UNAVAILABLE = "HistoryManager_backUnAv";
    static constexpr const char* NEXT_AVAILABLE = "HistoryManager_nextAv";
    static constexpr const char* NEXT_UNAVAILABLE = "HistoryManager_nextUnAv";

    HistoryManager() { ini(); }

    // No current entry, no marks, both stacks empty.
    void ini();
    void setCurrent(const display::RubPathPtr& pDataHisto);

    // With pOnlyInfo, the top of the back stack, untouched (none when empty). Otherwise marks a
    // back move, pops the top and returns it, and records it at once with autoSetCurrent.
    display::RubPathPtr getBack(bool pOnlyInfo = false, bool autoSetCurrent = false);
    // The same on the next stack, marking a next move.
    display::RubPathPtr getNext(bool pOnlyInfo = false, bool autoSetCurrent = false);

    bool checkBackAvailable() const { return !_tabBack.empty(); }
    bool checkNextAvailable() const { return !_tabNext.empty(); }
    // The back stack itself, top at its end.
    std::vector<display::RubPathPtr>& returnTabHistoBackTest() { return _tabBack; }
    const display::RubPathPtr& returnCurrent() const { return _current; }

    const std::vector<display::RubPathPtr>& tabNext() const { return _tabNext; }
    bool isCurrentBack() const { return _isCurrentBack; }
    bool isCurrentNext() const { return _isCurrentNext; }

  private:
    display::RubPathPtr _current;
    std::vector<display::RubPathPtr> _tabBack;
    std::vector<display::RubPathPtr> _tabNext;
    bool _isCurrentBack = false;
    bool _isCurrentNext = false;
};

}  // namespace tirvel::appManager
