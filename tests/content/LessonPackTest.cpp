#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/data/Amf3Reader.h"
#include "platform/data/XmlDocument.h"
#include "platform/net/HttpStream.h"
#include "platform/storage/Path.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/DownloadBytes.h"
#include "src/appdata/PackCheck.h"
#include "src/appdata/PopLoad.h"
#include "src/data/DataCours.h"
#include "tools/contentserver/ContentServer.h"

namespace {

using appdata::PackCheck;
using appdata::PopLoad;
namespace fs = std::filesystem;

std::string lessonPack() {
    return platform::Path::join(ROADCODE_CONTENT_DIR, "packs/scours.cdb");
}

bool startsWith(const std::vector<std::uint8_t>& bytes, std::string_view head) {
    return bytes.size() >= head.size() &&
           std::equal(head.begin(), head.end(), bytes.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// Every file a lesson page names is a row of the lesson pack under "page" + id + "\" + name:
// pictures and animations as AMF3 byte arrays of a JPEG, a PNG or a clip document, narrations as
// MP3 bytes.
TEST(LessonPackTest, ThePackPassesTheChecksAndHoldsEveryFileThePagesName) {
    ASSERT_TRUE(PackCheck::probe(lessonPack(), PackCheck::Contents::Lessons, true));
    auto db = PackCheck::open(lessonPack());
    ASSERT_TRUE(db) << db.error().describe();
    auto pages = platform::XmlDocument::parse(data::DataCours::lecours());
    ASSERT_TRUE(pages);
    size_t files = 0;
    for (const auto& page : pages->root().children("rub")) {
        for (const auto& frame : page.children("cadre")) {
            for (const char* attribute : {"img", "imgfull", "son"}) {
                if (!frame.hasAttribute(attribute)) {
                    continue;
                }
                const std::string name = frame.attribute(attribute);
                const std::string key = "page" + page.attribute("id") + "\\" + name;
                auto rows =
                    db->query("SELECT filedata FROM serie WHERE filename = ?", {platform::SqlValue(key)});
                ASSERT_TRUE(rows) << key;
                ASSERT_EQ(rows->rows.size(), 1u) << key;
                const std::vector<std::uint8_t> blob = rows->rows[0][0].bytes();
                ++files;
                if (name.ends_with(".mp3")) {
                    EXPECT_TRUE(startsWith(blob, "ID3") || (blob.size() > 1 && blob[0] == 0xFF)) << key;
                    continue;
                }
                auto value = platform::Amf3Reader::decode(blob);
                ASSERT_TRUE(value && value->isBytes()) << key;
                const auto& bytes = value->asBytes();
                if (name.ends_with(".jpg")) {
                    EXPECT_TRUE(startsWith(bytes, "\xFF\xD8")) << key;
                } else if (name.ends_with(".png")) {
                    EXPECT_TRUE(startsWith(bytes, "\x89PNG")) << key;
                } else {
                    EXPECT_TRUE(startsWith(bytes, "<?xml") || startsWith(bytes, "<svg")) << key;
                }
            }
        }
    }
    EXPECT_GT(files, 60u);
}

TEST(LessonPackTest, TheLessonPackDownloadsFromTheLocalContentServer) {
    tools::ContentServer server;
    ASSERT_TRUE(server.start().ok());
    platform::HttpStream::setExtraCaFile(server.caFile());
    const std::string url = PopLoad::packUrl("host", PopLoad::kPrimaryPath, PopLoad::kCoursId);
    const std::string relative = url.substr(std::string("https://host/").size());
    const std::string served = platform::Path::join(ROADCODE_CONTENT_DIR, "server/www/" + relative);
    ASSERT_TRUE(fs::exists(served)) << served;
    fs::create_directories(fs::path(server.root() + "/" + relative).parent_path());
    fs::copy_file(served, server.root() + "/" + relative);

    platform::EventLoop loop{std::make_unique<platform::VirtualClock>()};
    TempFolder folder;
    auto download = std::make_shared<appdata::DownloadBytes>(loop);
    int complete = 0;
    int error = 0;
    download->addEventListener(appdata::DownloadBytes::ON_COMPLETE, [&](platform::Event&) { ++complete; });
    download->addEventListener(appdata::DownloadBytes::ON_ERROR, [&](platform::Event&) { ++error; });
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    download->ini(PopLoad::packUrl(host, PopLoad::kPrimaryPath, PopLoad::kCoursId), folder / "scours.tmp",
                  folder / "scours.cdb", {}, "GET",
                  PopLoad::packUrl(host, PopLoad::kFallbackPath, PopLoad::kCoursId));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (complete + error == 0 && std::chrono::steady_clock::now() < deadline) {
        if (!loop.waitForPosted(30)) {
            loop.advance(1000);
        }
    }
    download->close();
    platform::HttpStream::setExtraCaFile("");
    ASSERT_EQ(complete, 1);
    EXPECT_EQ(fs::file_size(folder / "scours.cdb"), fs::file_size(lessonPack()));
    EXPECT_TRUE(PackCheck::probe(folder / "scours.cdb", PackCheck::Contents::Lessons, true));
}

}  // namespace
