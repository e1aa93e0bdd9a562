#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace data {

// The registry of the 70 series thumbnails compiled into the application, found by the class
// name "data.VignetteSerie_vignS" followed by the series id ("data.VignetteSerie_vignS7",
// "data.VignetteSerie_vignSp4"). The pictures are PNG files the content build draws from each
// pack's own first still picture, 168 by 114 pixels. Start-up makes one instance; the table
// lives in the program whether or not one exists.
class VignetteSerie {
  public:
    static constexpr std::string_view kClassPrefix = "data.VignetteSerie_vignS";

    struct Entry {
        const char* id;
        std::span<const uint8_t> png;
    };

    // Every thumbnail, in the order numbered, oral, refresher, trap series.
    static const std::vector<Entry>& entries();
    // The PNG bytes of a thumbnail class, empty when the registry holds no such class.
    static std::span<const uint8_t> bytesOf(std::string_view className);
};

}  // namespace data
