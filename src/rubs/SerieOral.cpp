#include "src/rubs/SerieOral.h"

#include "src/appdata/AppData.h"

namespace rubs {

namespace {

SerieGrid::Family family() {
    std::vector<platform::Value> ids(appdata::AppData::tabSerieOral.begin(),
                                     appdata::AppData::tabSerieOral.end());
    return {std::move(ids), "tabSerieOralPerformed", "oral", false, false};
}

}  // namespace

SerieOral::SerieOral(const tirvel::display::RubNode& pData) : SerieGrid(pData, family()) {}

}  // namespace rubs
