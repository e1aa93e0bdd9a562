#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Header fields in the order they were sent or received, names spelled as sent. HTTP/2 sends
// names in lower case, so lookups ignore case.
class HttpHeaders {
  public:
    using Field = std::pair<std::string, std::string>;

    void add(std::string name, std::string value) { _fields.emplace_back(std::move(name), std::move(value)); }
    // The first field of that name, ignoring case; nullptr when there is none.
    const std::string* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    void remove(std::string_view name);
    // For a folded field that goes on over several lines.
    void appendToLast(const std::string& text) {
        if (!_fields.empty()) {
            _fields.back().second += text;
        }
    }

    const std::vector<Field>& fields() const { return _fields; }
    size_t size() const { return _fields.size(); }
    bool empty() const { return _fields.empty(); }
    auto begin() const { return _fields.begin(); }
    auto end() const { return _fields.end(); }

    static bool sameName(std::string_view a, std::string_view b);

  private:
    std::vector<Field> _fields;
};

}  // namespace platform
