#pragma once

#include "src/rubs/SerieGrid.h"

namespace rubs {

// The 45 numbered series, mode "base", with a touch scroller.
class SerieBase : public SerieGrid {
  public:
    explicit SerieBase(const tirvel::display::RubNode& pData);
};

}  // namespace rubs
