#include "src/transition/transiAppBase.h"

#include "src/metrics/ScreenMetrics.h"

namespace transition {

double transiAppBase::distance() const {
    return metrics::ScreenMetrics::appW;
}

}  // namespace transition
