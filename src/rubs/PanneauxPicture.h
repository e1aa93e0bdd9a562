#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "src/tirvel/chargement/ChargeurMedia.h"

namespace rubs {

// Makes the picture of a road sign or of a category icon from its class name: the bytes compiled
// into the application under that name (data::PanneauxAssets), decoded on a worker by a fresh
// media loader that the caller adds to its cell at once; the picture shows in the loader once
// decoded.
//
// A picture is data only. The loader never adds a loaded document's classes to the application,
// and bytes that would run anything once loaded (a symbol bound to a class name, a frame action,
// a sound) are refused before loading: the cell stays without a picture, as it does for a name
// with no picture (both traced) and for bytes the loader cannot decode.
class PanneauxPicture {
  public:
    PanneauxPicture() = delete;

    static std::shared_ptr<tirvel::chargement::ChargeurMedia> create(std::string_view className);
    // The same from the bytes themselves; pName names them in the trace.
    static std::shared_ptr<tirvel::chargement::ChargeurMedia> fromBytes(std::span<const uint8_t> bytes,
                                                                        std::string_view pName);
    // The class name of a sign's picture, from its `url` ("a01__swf").
    static std::string signClass(std::string_view url);
};

}  // namespace rubs
