#include "src/transition/transiAppBase.h"

#include "src/tirvel/display/Metrics.h"

namespace transition {

double transiAppBase::distance() const {
    return tirvel::display::Metrics::appW;
}

}  // namespace transition
