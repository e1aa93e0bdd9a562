#include "src/rubs/SectionMetrics.h"

#include "src/appdata/AppData.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"

namespace rubs {

using appdata::AppData;

double SectionMetrics::menuWidth() {
    return AppData::menuLeftRef ? AppData::menuLeftRef->width() : 0;
}

double SectionMetrics::headerHeight() {
    return AppData::headerMenuRef ? AppData::headerMenuRef->currentHeigth : 0;
}

}  // namespace rubs
