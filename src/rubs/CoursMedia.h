#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/sqlite/SqlConnection.h"

namespace rubs {

// How a lesson medium named by a frame is found: in pack mode (AppData::mediaDB) a row of the
// lesson pack "scours.cdb" of the pack folder under the key "page" + page id + "\" + file name;
// otherwise a shipped asset under "Assets4/c/page<id>/". The pack is read only, through the pack
// limits (PackCheck), one connection per page layout or per medium of the player.
//
// The pack comes from the network, so its bytes are not trusted: a picture or an animation must
// be one AMF3 byte array that fills its blob (its length checked by the reader), at most
// kMaxMediaBytes long; a narration is the whole blob, as long; a video row at most
// kMaxVideoBytes.
class CoursMedia {
  public:
    static constexpr std::size_t kMaxMediaBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kMaxVideoBytes = 64 * 1024 * 1024;

    // "page" + pageId + "\" + file.
    static std::string packKey(const std::string& pPageId, const std::string& pFile);
    // The shipped-asset path of the file.
    static std::string assetPath(const std::string& pPageId, const std::string& pFile);
    // The key in pack mode, the asset path otherwise.
    static std::string link(const std::string& pPageId, const std::string& pFile);

    // Opens the lesson pack of the pack folder. Errors: the pack check's, or SQLite's.
    static platform::Result<platform::SqlConnection> openPack();
    // The first row's bytes under the key. Errors: "no-row", "too-large", SQLite's.
    static platform::Result<std::vector<std::uint8_t>> readRow(platform::SqlConnection& pPack,
                                                               const std::string& pKey);
    // The file inside a picture or animation row. Errors: "bad-media" when the blob is not one
    // byte array that fills it, "too-large".
    static platform::Result<std::vector<std::uint8_t>> unwrapPicture(const std::vector<std::uint8_t>& pBlob);
    // readRow then unwrapPicture.
    static platform::Result<std::vector<std::uint8_t>> readPicture(platform::SqlConnection& pPack,
                                                                   const std::string& pKey);
    // The video file of a row stored as the series packs store theirs: the last `filelength`
    // bytes of the blob. Errors: "no-row", "too-large", "bad-media" for a length the blob does
    // not hold, SQLite's.
    static platform::Result<std::vector<std::uint8_t>> readVideo(platform::SqlConnection& pPack,
                                                                 const std::string& pKey);
};

}  // namespace rubs
