#include "src/data/DataCours.h"

#include "src/data/CompiledXml.h"

namespace data {

const std::string& DataCours::structure() {
    static const std::string text(CompiledXml::text("structure"));
    return text;
}

const std::string& DataCours::lecours() {
    static const std::string text(CompiledXml::text("lecours"));
    return text;
}

}  // namespace data
