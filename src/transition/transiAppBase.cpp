#include "src/transition/transiAppBase.h"

#include "src/appdata/AppData.h"

namespace transition {

double transiAppBase::distance() const {
    return appdata::AppData::appW;
}

}  // namespace transition
