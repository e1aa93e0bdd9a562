#pragma once

#include "src/rubs/SerieGrid.h"

namespace rubs {

// The 12 trap series "p1" to "p12", mode "piege".
class SeriePiege : public SerieGrid {
  public:
    explicit SeriePiege(const tirvel::display::RubNode& pData);
};

}  // namespace rubs
