#include "src/tirvel/display/RubId.h"

#include <charconv>
#include <cmath>

namespace tirvel::display {
namespace {

std::string numberText(double n) {
    if (std::isnan(n)) {
        return "NaN";
    }
    if (std::isinf(n)) {
        return n > 0 ? "Infinity" : "-Infinity";
    }
    if (n == 0) {
        return "0";  // also for -0
    }
    char buffer[400];
    std::to_chars_result r{};
    if (std::trunc(n) == n) {
        r = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::fixed, 0);
    } else {
        r = std::to_chars(buffer, buffer + sizeof buffer, n);
    }
    return std::string(buffer, r.ptr);
}

}  // namespace

std::string RubId::text() const {
    if (const auto* n = std::get_if<double>(&_value)) {
        return numberText(*n);
    }
    return std::get<std::string>(_value);
}

std::string joinRubPath(const RubPath& path, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += path[i].text();
    }
    return out;
}

}  // namespace tirvel::display
