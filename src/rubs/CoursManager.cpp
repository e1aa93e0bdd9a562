#include "src/rubs/CoursManager.h"

#include "src/appdata/AppData.h"
#include "src/rubs/CoursMenu.h"

namespace rubs {

using appdata::AppData;

CoursManager::CoursManager(const tirvel::display::RubNode& pData) : RubManager(pData) {}

platform::Result<bool> CoursManager::goRub(tirvel::display::RubPath& pData) {
    if (AppData::isTabletLayout) {
        return true;
    }
    const std::optional<std::string> previous = _currentRubId;
    if (!pData.empty()) {
        _currentRubId = pData.back().text();
    }
    auto moved = RubManager::goRub(pData);
    if (previous && moved) {
        if (auto menu = std::dynamic_pointer_cast<CoursMenu>(rubAct)) {
            menu->setBackItemInfo(*previous);
        }
    }
    return moved;
}

std::vector<std::string> CoursManager::splitGroup(const std::string& pGroup) {
    std::vector<std::string> ids;
    size_t start = 0;
    while (true) {
        const size_t comma = pGroup.find(',', start);
        ids.push_back(pGroup.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return ids;
        }
        start = comma + 1;
    }
}

void CoursManager::resetHandOver() {
    idPageSelected.clear();
    currentMediaType.reset();
    currentMediaLink.reset();
    currentMediaImgRef.reset();
    idPageBackMedia = 0;
    _currentRubId.reset();
}

}  // namespace rubs
