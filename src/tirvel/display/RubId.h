#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tirvel::display {

// One element of a screen path: a number or a text. Screens are found by the text form of the
// id, so 3 and "3" name the same screen while "03" names another.
class RubId {
  public:
    RubId(double number) : _value(number) {}
    RubId(int number) : _value(static_cast<double>(number)) {}
    RubId(std::string text) : _value(std::move(text)) {}
    RubId(const char* text) : _value(std::string(text)) {}

    bool isNumber() const { return std::holds_alternative<double>(_value); }
    // Numbers in decimal: whole ones without a point, others as the shortest text that reads
    // back the same number.
    std::string text() const;

    // Loose equality: by text form, so 4 == "4" and 1.1 == "1.1".
    bool operator==(const RubId& other) const { return text() == other.text(); }

  private:
    std::variant<double, std::string> _value;
};

// A screen path: ids from the root of a tree. Paths travel as shared arrays because the
// history compares them by identity, not by content.
using RubPath = std::vector<RubId>;
using RubPathPtr = std::shared_ptr<RubPath>;

inline RubPathPtr makeRubPath(std::initializer_list<RubId> ids) {
    return std::make_shared<RubPath>(ids);
}

// The path joined with a separator, for the trace log and for keys built from paths.
std::string joinRubPath(const RubPath& path, const std::string& separator = ",");

}  // namespace tirvel::display
