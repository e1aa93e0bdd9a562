#pragma once

namespace data {

// The registry of the series thumbnails, found by the class name "data.VignetteSerie_vignS"
// followed by the series id. Start-up makes one instance, which makes the registry part of the
// application; nobody reads the instance. The thumbnails themselves are not built yet, so the
// registry is empty.
class VignetteSerie {
  public:
    static constexpr const char* kClassPrefix = "data.VignetteSerie_vignS";
};

}  // namespace data
