#pragma once

#include "src/rubs/SerieGrid.h"

namespace rubs {

// The 3 refresher series, mode "recyclage".
class SerieRecyclage : public SerieGrid {
  public:
    explicit SerieRecyclage(const tirvel::display::RubNode& pData);
};

}  // namespace rubs
