#pragma once

#include "src/rubs/SerieGrid.h"

namespace rubs {

// The 10 series of oral questions, mode "oral".
class SerieOral : public SerieGrid {
  public:
    explicit SerieOral(const tirvel::display::RubNode& pData);
};

}  // namespace rubs
