#include "src/rubs/SerieRecyclage.h"

#include "src/appdata/AppData.h"

namespace rubs {

namespace {

SerieGrid::Family family() {
    std::vector<platform::Value> ids(appdata::AppData::tabSerieRecycle.begin(),
                                     appdata::AppData::tabSerieRecycle.end());
    return {std::move(ids), "tabSerieRecyclagePerformed", "recyclage", true, false};
}

}  // namespace

SerieRecyclage::SerieRecyclage(const tirvel::display::RubNode& pData) : SerieGrid(pData, family()) {}

}  // namespace rubs
