#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/data/XmlElement.h"

namespace data {

// The grouping of the content packs into the six compiled-in parts of the question catalogue, and
// the rules every part must keep: each `diapo` carries a `diapoid` unique over all parts, a
// `refdb` naming one of its part's packs, and a `themecode`.
//
// The build checks the compiled-in parts with these rules (an ill-formed part fails the build),
// and the application checks again whatever parts it loads.
class CatalogueParts {
  public:
    static constexpr std::size_t kCount = 6;

    // "diapoXMLfree", "diapoXML6_25", "diapoXML26_45", "diapoXMLspeOrales",
    // "diapoXMLspeRecyclage", "diapoXMLspePieges": the order in which a pack's part is looked up.
    static const std::array<std::string_view, kCount>& names();

    // The first part whose packs hold the id read from a pack file name: an id made only of
    // decimal digits is compared as a number ("012" finds pack 12), any other id as text.
    static std::optional<std::size_t> partOfPack(std::string_view idText);
    // Whether a `refdb` text names one of the part's packs, exactly as the pack id is written.
    static bool holdsPack(std::size_t part, std::string_view refdb);

    // The roots of the six parts, in the order of names(). Errors: "bad-catalogue" with the
    // part and the question at fault (a missing attribute, a `refdb` of another part, or a
    // `diapoid` met twice).
    static platform::Status check(const std::array<platform::XmlElement, kCount>& roots);

    // The value of a whole decimal number, without sign or fraction; nothing for any other text.
    static std::optional<long long> wholeNumber(std::string_view text);
};

}  // namespace data
