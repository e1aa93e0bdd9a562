#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// The road-sign pictures and the category icons compiled into the application, found by their
// full class name: "Main_Panneaux_Assets_pa_" followed by a sign's `url` ("a01__swf") for a sign
// picture, the `urlP` of a category of DataFixe::mainPanneauxXML for an icon
// ("Main_Panneaux_Icons_cat1__swf"). Each picture is a clip document (docs/clip-format.md) of
// one frame on a 100 by 100 stage, which a Loader decodes from the bytes: data only, with no class,
// no frame action and nothing outside itself, so loading one adds nothing to the application's
// class registry and runs nothing. The content build draws them (tools/content, signs) and
// generates the table; it lives in the program for its whole run.
//
// The signs of each category are listed by the category files shipped in the installed folder,
// "Assets4/p/get_panos_<id>.xml" (AppData::relativePath + "Assets4/p/..."), read through
// platform::storageRoots().inInstalled(path).
class PanneauxAssets {
  public:
    static constexpr std::string_view kSignPrefix = "Main_Panneaux_Assets_pa_";
    static constexpr std::string_view kIconPrefix = "Main_Panneaux_Icons_cat";
    // The picture's stage, in design units.
    static constexpr int kDesignSize = 100;

    struct Entry {
        const char* className;
        std::span<const uint8_t> bytes;
    };

    // Every picture, sign pictures and icons, in increasing class-name order.
    static const std::vector<Entry>& entries();
    // The bytes of a picture class; empty when no picture has that name.
    static std::span<const uint8_t> bytesOf(std::string_view className);
    // The class name of a sign's picture: the prefix followed by its `url` ("a01__swf").
    static std::string signClassName(std::string_view url);
};

}  // namespace data
