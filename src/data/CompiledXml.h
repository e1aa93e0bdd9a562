#pragma once

#include <string_view>

namespace data {

// The XML files of src/data/xml, compiled into the application: the build checks that each is
// well-formed (and that the catalogue parts keep their rules) and turns them into a generated
// source, so nothing is read from disk at start-up.
class CompiledXml {
  public:
    // The text of the file named name + ".xml", or the empty text when there is none.
    static std::string_view text(std::string_view name);
};

}  // namespace data
