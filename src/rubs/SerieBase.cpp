#include "src/rubs/SerieBase.h"

#include "src/appdata/AppData.h"

namespace rubs {

namespace {

SerieGrid::Family family() {
    std::vector<platform::Value> ids(appdata::AppData::tabSerieBase.begin(),
                                     appdata::AppData::tabSerieBase.end());
    return {std::move(ids), "tabSeriePerformed", "base", false, true};
}

}  // namespace

SerieBase::SerieBase(const tirvel::display::RubNode& pData) : SerieGrid(pData, family()) {}

}  // namespace rubs
