#include "src/rubs/SeriePiege.h"

#include "src/appdata/AppData.h"

namespace rubs {

namespace {

SerieGrid::Family family() {
    std::vector<platform::Value> ids;
    for (const std::string& id : appdata::AppData::tabSeriePieges) {
        ids.emplace_back(id);
    }
    return {std::move(ids), "tabSeriePiegePerformed", "piege", true, false};
}

}  // namespace

SeriePiege::SeriePiege(const tirvel::display::RubNode& pData) : SerieGrid(pData, family()) {}

}  // namespace rubs
