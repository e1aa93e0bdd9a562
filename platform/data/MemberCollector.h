#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/Value.h"

namespace platform {

// Gathers the members of an object as a decoder reads them: a repeated name replaces the earlier
// value where it stands, so the names stay distinct. Long member lists get a hash index, so that
// hostile input with many members costs linear time.
class MemberCollector {
  public:
    void add(std::string name, Value value);
    std::size_t size() const { return _members.size(); }
    std::vector<ValueMember> take() { return std::move(_members); }

  private:
    static constexpr std::size_t kIndexFrom = 16;

    std::vector<ValueMember> _members;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace platform
