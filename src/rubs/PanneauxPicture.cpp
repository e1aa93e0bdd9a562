#include "src/rubs/PanneauxPicture.h"

#include <vector>

#include "platform/clip/ClipParser.h"
#include "platform/core/TraceLog.h"
#include "src/data/PanneauxAssets.h"

namespace rubs {

namespace {

bool runsNothing(const platform::clip::Symbol& symbol) {
    return symbol.className.empty() && !(symbol.timeline && !symbol.timeline->actions.empty());
}

// Why the document would run something once loaded; empty when it is only a drawing. Bytes that
// are not a clip document are left to the loader, which shows a still or refuses them.
std::string whyNotData(std::span<const uint8_t> bytes) {
    auto parsed = platform::clip::ClipParser::parse(bytes);
    if (!parsed) {
        return {};
    }
    const platform::clip::ClipDocument& document = **parsed;
    if (!document.sounds.empty()) {
        return "it holds sounds";
    }
    if (!runsNothing(document.root)) {
        return "its timeline has actions";
    }
    for (const platform::clip::Symbol& symbol : document.symbols) {
        if (!runsNothing(symbol)) {
            return "its symbol " + symbol.id + " is bound to a class or has actions";
        }
    }
    return {};
}

}  // namespace

std::shared_ptr<tirvel::chargement::ChargeurMedia> PanneauxPicture::create(std::string_view className) {
    std::span<const uint8_t> bytes = data::PanneauxAssets::bytesOf(className);
    if (bytes.empty()) {
        platform::trace("error: road signs: no picture is named " + std::string(className));
        return nullptr;
    }
    return fromBytes(bytes, className);
}

std::shared_ptr<tirvel::chargement::ChargeurMedia> PanneauxPicture::fromBytes(std::span<const uint8_t> bytes,
                                                                              std::string_view pName) {
    if (const std::string why = whyNotData(bytes); !why.empty()) {
        platform::trace("error: road signs: the picture " + std::string(pName) + " is not shown, " + why);
        return nullptr;
    }
    auto media = std::make_shared<tirvel::chargement::ChargeurMedia>();
    media->setMouseEnabled(false);
    media->setMouseChildren(false);
    media->cli()->loader()->loadBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return media;
}

std::string PanneauxPicture::signClass(std::string_view url) {
    return data::PanneauxAssets::signClassName(url);
}

}  // namespace rubs
