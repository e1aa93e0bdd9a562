#include "platform/data/MemberCollector.h"

namespace platform {

void MemberCollector::add(std::string name, Value value) {
    if (_members.empty()) {
        // Records mostly have a handful of members; one allocation covers them.
        _members.reserve(8);
    }
    if (_members.size() < kIndexFrom) {
        for (ValueMember& member : _members) {
            if (member.name == name) {
                member.value = std::move(value);
                return;
            }
        }
    } else {
        if (_index.empty()) {
            for (std::size_t i = 0; i < _members.size(); ++i) {
                _index.emplace(_members[i].name, i);
            }
        }
        auto [found, added] = _index.emplace(name, _members.size());
        if (!added) {
            _members[found->second].value = std::move(value);
            return;
        }
    }
    _members.push_back(ValueMember{std::move(name), std::move(value)});
}

}  // namespace platform
