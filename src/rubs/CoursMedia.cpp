#include "src/rubs/CoursMedia.h"

#include "platform/data/Amf3Reader.h"
#include "platform/data/Value.h"
#include "platform/storage/Path.h"
#include "src/appdata/AppData.h"
#include "src/appdata/PackCheck.h"
#include "src/appdata/SeriePack.h"

namespace rubs {

using appdata::AppData;

std::string CoursMedia::packKey(const std::string& pPageId, const std::string& pFile) {
    return "page" + pPageId + "\\" + pFile;
}

std::string CoursMedia::assetPath(const std::string& pPageId, const std::string& pFile) {
    return AppData::relativePath + "Assets" + std::to_string(static_cast<int>(AppData::appVersionRef)) +
           "/c/page" + pPageId + "/" + pFile;
}

std::string CoursMedia::link(const std::string& pPageId, const std::string& pFile) {
    return AppData::mediaDB ? packKey(pPageId, pFile) : assetPath(pPageId, pFile);
}

platform::Result<platform::SqlConnection> CoursMedia::openPack() {
    if (AppData::fileDirectory.empty()) {
        return platform::Error{"no-pack-folder", "the pack folder is not chosen yet"};
    }
    return appdata::PackCheck::open(platform::Path::join(AppData::fileDirectory, "scours.cdb"));
}

platform::Result<std::vector<std::uint8_t>> CoursMedia::readRow(platform::SqlConnection& pPack,
                                                                const std::string& pKey) {
    auto rows =
        pPack.query("SELECT filedata FROM serie WHERE filename = ? LIMIT 1", {platform::SqlValue(pKey)});
    if (!rows) {
        return rows.error();
    }
    if (rows->rows.empty() || rows->rows[0].empty()) {
        return platform::Error{"no-row", "the lesson pack has no row " + pKey};
    }
    std::vector<std::uint8_t> bytes = rows->rows[0][0].takeBytes();
    if (bytes.size() > kMaxMediaBytes) {
        return platform::Error{"too-large", pKey + " holds " + std::to_string(bytes.size()) + " bytes"};
    }
    return bytes;
}

platform::Result<std::vector<std::uint8_t>> CoursMedia::unwrapPicture(
    const std::vector<std::uint8_t>& pBlob) {
    auto value = platform::Amf3Reader::decode(pBlob);
    if (!value) {
        return platform::Error{"bad-media", value.error().describe()};
    }
    if (!value->isBytes()) {
        return platform::Error{"bad-media", "the row holds no byte array"};
    }
    if (value->asBytes().size() > kMaxMediaBytes) {
        return platform::Error{"too-large",
                               "a picture of " + std::to_string(value->asBytes().size()) + " bytes"};
    }
    return value->asBytes();
}

platform::Result<std::vector<std::uint8_t>> CoursMedia::readPicture(platform::SqlConnection& pPack,
                                                                    const std::string& pKey) {
    auto blob = readRow(pPack, pKey);
    if (!blob) {
        return blob.error();
    }
    return unwrapPicture(*blob);
}

platform::Result<std::vector<std::uint8_t>> CoursMedia::readVideo(platform::SqlConnection& pPack,
                                                                  const std::string& pKey) {
    auto rows = pPack.query("SELECT filelength, filedata FROM serie WHERE filename = ? LIMIT 1",
                            {platform::SqlValue(pKey)});
    if (!rows) {
        return rows.error();
    }
    if (rows->rows.empty() || rows->rows[0].size() < 2) {
        return platform::Error{"no-row", "the lesson pack has no row " + pKey};
    }
    const std::int64_t length = rows->rows[0][0].toInt();
    std::vector<std::uint8_t> blob = rows->rows[0][1].takeBytes();
    if (blob.size() > kMaxVideoBytes) {
        return platform::Error{"too-large", pKey + " holds " + std::to_string(blob.size()) + " bytes"};
    }
    auto video = appdata::SeriePack::tail(blob, length);
    if (!video) {
        return platform::Error{"bad-media", video.error().describe()};
    }
    return std::move(*video);
}

}  // namespace rubs
