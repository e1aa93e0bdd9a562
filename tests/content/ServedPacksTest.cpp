#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "ContentPacks.h"
#include "platform/core/EventLoop.h"
#include "platform/net/HttpStream.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/DownloadBytes.h"
#include "src/appdata/PopLoad.h"
#include "tools/contentserver/ContentServer.h"

namespace {

using appdata::PopLoad;
namespace fs = std::filesystem;

std::string servedFolder() {
    return platform::Path::join(ROADCODE_CONTENT_DIR, "server/www");
}

// The file the content server sends for the pack's address on one of the two servers.
std::string servedPath(std::string_view serverPath, const std::string& id) {
    const std::string url = PopLoad::packUrl("host", serverPath, id);
    return servedFolder() + url.substr(std::string("https://host").size());
}

TEST(ServedPacksTest, EveryPackIsServedWhereTheApplicationAsksForIt) {
    for (const content::PackId& id : content::allPackIds()) {
        SCOPED_TRACE("s" + id.id + ".db");
        const auto size = fs::file_size(content::packPath(id.id));
        for (std::string_view path : {PopLoad::kPrimaryPath, PopLoad::kFallbackPath}) {
            const std::string served = servedPath(path, id.id);
            ASSERT_TRUE(fs::exists(served)) << served;
            EXPECT_EQ(fs::file_size(served), size) << served;
        }
    }
}

TEST(ServedPacksTest, TheDownloadFetchesABuiltPackFromTheLocalContentServer) {
    tools::ContentServer server;
    ASSERT_TRUE(server.start().ok());
    platform::HttpStream::setExtraCaFile(server.caFile());
    const std::string relative = servedPath(PopLoad::kPrimaryPath, "p3").substr(servedFolder().size() + 1);
    fs::create_directories(fs::path(server.root() + "/" + relative).parent_path());
    fs::copy_file(servedPath(PopLoad::kPrimaryPath, "p3"), server.root() + "/" + relative);

    platform::EventLoop loop{std::make_unique<platform::VirtualClock>()};
    TempFolder folder;
    auto download = std::make_shared<appdata::DownloadBytes>(loop);
    int complete = 0;
    int error = 0;
    download->addEventListener(appdata::DownloadBytes::ON_COMPLETE, [&](platform::Event&) { ++complete; });
    download->addEventListener(appdata::DownloadBytes::ON_ERROR, [&](platform::Event&) { ++error; });
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    download->ini(PopLoad::packUrl(host, PopLoad::kPrimaryPath, "p3"), folder / "sp3.tmp", folder / "sp3.db",
                  {}, "GET", PopLoad::packUrl(host, PopLoad::kFallbackPath, "p3"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (complete + error == 0 && std::chrono::steady_clock::now() < deadline) {
        if (!loop.waitForPosted(30)) {
            loop.advance(1000);
        }
    }
    download->close();
    platform::HttpStream::setExtraCaFile("");
    ASSERT_EQ(complete, 1);
    // What arrived is the pack as built, and it reads as the trap series p3.
    EXPECT_EQ(fs::file_size(folder / "sp3.db"), fs::file_size(content::packPath("p3")));
    auto pack = appdata::SeriePack::open(folder / "sp3.db");
    ASSERT_TRUE(pack.ok());
    auto text = pack->serieXml();
    ASSERT_TRUE(text.ok());
    auto serie = qcmdata::SerieXml::parse(*text);
    ASSERT_TRUE(serie.ok());
    EXPECT_EQ(serie->diapo(1)->refdb, "p3");
}

}  // namespace
