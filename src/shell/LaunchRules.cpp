#include "src/shell/LaunchRules.h"

#include <algorithm>
#include <cmath>

namespace shell {

bool LaunchRules::isDrawnMode(const std::string& modeSerie) {
    return modeSerie == "exam" || modeSerie == "thema" || modeSerie == "histo";
}

bool LaunchRules::isSerieReplayMode(const std::string& modeSerie) {
    return modeSerie == "histoS" || modeSerie == "histoO" || modeSerie == "histoP" || modeSerie == "histoR";
}

platform::Value LaunchRules::resolvedSerieId(const std::string& modeSerie,
                                             const platform::Value& idSerieSelected,
                                             const platform::Value& tabSerieHistoBase) {
    if (!isSerieReplayMode(modeSerie)) {
        return idSerieSelected;
    }
    const double at = idSerieSelected.asNumber(-1);
    if (!idSerieSelected.isNumber() || at < 0 || at != std::floor(at) || !tabSerieHistoBase.isArray() ||
        at >= static_cast<double>(tabSerieHistoBase.size())) {
        return platform::Value::null();
    }
    const platform::Value& entry = tabSerieHistoBase.at(static_cast<size_t>(at));
    return entry.isObject() ? entry.get("s") : platform::Value::null();
}

bool LaunchRules::packsEnough(const std::string& modeSerie, bool mediaDB,
                              const std::vector<int>& tabIdSerieDb) {
    if (!isDrawnMode(modeSerie) || !mediaDB) {
        return true;
    }
    const bool hasFirst = std::find(tabIdSerieDb.begin(), tabIdSerieDb.end(), 1) != tabIdSerieDb.end();
    return hasFirst && tabIdSerieDb.size() >= 5;
}

std::string LaunchRules::packIdText(const platform::Value& id) {
    if (id.isNumber()) {
        const double n = id.asNumber();
        if (n == std::floor(n) && std::abs(n) < 1e15) {
            return std::to_string(static_cast<long long>(n));
        }
        return {};
    }
    return id.isString() ? id.asString() : std::string();
}

}  // namespace shell
