#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A small string-keyed map kept as a vector in insertion order. Faster than a tree for the
// handful of keys an event dispatcher holds; lookups are linear.
template <class Value>
class FlatMap {
  public:
    using Item = std::pair<std::string, Value>;
    using iterator = typename std::vector<Item>::iterator;
    using const_iterator = typename std::vector<Item>::const_iterator;

    iterator begin() { return _items.begin(); }
    iterator end() { return _items.end(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    bool empty() const { return _items.empty(); }
    size_t size() const { return _items.size(); }

    iterator find(std::string_view key) { return _items.begin() + indexOf(key, hashOf(key)); }
    // With the key's hash already known (see hashOf).
    iterator find(std::string_view key, size_t hash) { return _items.begin() + indexOf(key, hash); }
    static size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
    const_iterator find(std::string_view key) const { return _items.begin() + indexOf(key, hashOf(key)); }
    Value& operator[](std::string_view key) {
        auto it = find(key);
        if (it != _items.end()) {
            return it->second;
        }
        _items.emplace_back(std::string(key), Value{});
        _hashes.push_back(hashOf(key));
        return _items.back().second;
    }
    iterator erase(iterator it) {
        _hashes.erase(_hashes.begin() + (it - _items.begin()));
        return _items.erase(it);
    }
    void erase(std::string_view key) {
        auto it = find(key);
        if (it != _items.end()) {
            erase(it);
        }
    }
    void clear() {
        _items.clear();
        _hashes.clear();
    }

  private:
    // Compares hashes first: most lookups then touch one key's characters at most.
    std::ptrdiff_t indexOf(std::string_view key, size_t h) const {
        if (_items.empty()) {
            return 0;
        }
        for (size_t i = 0; i < _hashes.size(); ++i) {
            if (_hashes[i] == h && sameText(_items[i].first, key)) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return static_cast<std::ptrdiff_t>(_items.size());
    }

    // Event types are short: a plain loop beats a call to memcmp.
    static bool sameText(const std::string& a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < b.size(); ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    std::vector<Item> _items;
    std::vector<size_t> _hashes;
};

}  // namespace platform
