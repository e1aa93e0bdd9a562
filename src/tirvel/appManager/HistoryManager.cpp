#include "src/tirvel/appManager/HistoryManager.h"

namespace tirvel::appManager {
namespace {

display::RubPathPtr pop(std::vector<display::RubPathPtr>& stack) {
    if (stack.empty()) {
        return nullptr;
    }
    display::RubPathPtr top = std::move(stack.back());
    stack.pop_back();
    return top;
}

}  // namespace

void HistoryManager::ini() {
    _current = nullptr;
    _isCurrentBack = false;
    _isCurrentNext = false;
    _tabBack.clear();
    _tabNext.clear();
}

void HistoryManager::setCurrent(const display::RubPathPtr& pDataHisto) {
    if (pDataHisto == _current) {
        return;  // a pending back or next mark stays
    }
    if (_current) {
        (_isCurrentBack ? _tabNext : _tabBack).push_back(_current);
    }
    if (!_isCurrentBack && !_isCurrentNext) {
        _tabNext.clear();
    }
    _current = pDataHisto;
    _isCurrentBack = false;
    _isCurrentNext = false;
    dispatchEvent(checkBackAvailable() ? BACK_AVAILABLE : BACK_UNAVAILABLE);
    dispatchEvent(checkNextAvailable() ? NEXT_AVAILABLE : NEXT_UNAVAILABLE);
}

display::RubPathPtr HistoryManager::getBack(bool pOnlyInfo, bool autoSetCurrent) {
    if (pOnlyInfo) {
        return _tabBack.empty() ? nullptr : _tabBack.back();
    }
    _isCurrentBack = true;
    _isCurrentNext = false;
    display::RubPathPtr entry = pop(_tabBack);
    if (autoSetCurrent) {
        setCurrent(entry);
    }
    return entry;
}

display::RubPathPtr HistoryManager::getNext(bool pOnlyInfo, bool autoSetCurrent) {
    if (pOnlyInfo) {
        return _tabNext.empty() ? nullptr : _tabNext.back();
    }
    _isCurrentNext = true;
    _isCurrentBack = false;
    display::RubPathPtr entry = pop(_tabNext);
    if (autoSetCurrent) {
        setCurrent(entry);
    }
    return entry;
}

}  // namespace tirvel::appManager
