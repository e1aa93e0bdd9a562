#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// A vector whose first N elements live inline, so hot paths such as event dispatch need no
// heap allocation for the usual small sizes.
template <class T, size_t N>
class InlineVector {
  public:
    void push_back(T value) {
        if (_size < N) {
            _inline[_size] = std::move(value);
        } else {
            _overflow.push_back(std::move(value));
        }
        ++_size;
    }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T& operator[](size_t i) { return i < N ? _inline[i] : _overflow[i - N]; }
    const T& operator[](size_t i) const { return i < N ? _inline[i] : _overflow[i - N]; }

  private:
    std::array<T, N> _inline;  // left uninitialised for plain types: only written slots are read
    std::vector<T> _overflow;
    size_t _size = 0;
};

}  // namespace platform
