#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DownloadFixture.h"
#include "platform/net/HttpStream.h"
#include "platform/storage/FileSystem.h"
#include "src/appdata/DownloadBytes.h"
#include "tools/contentserver/ContentServer.h"
#include "tools/contentserver/NginxServer.h"

namespace appdata {
namespace {

using platform::EventLoop;
using platform::FileSystem;
using platform::VirtualClock;
using tools::NginxServer;

constexpr size_t kSize = 2 * 1024 * 1024;
const std::string kPack = "/qcm/diapos/appDB/pack_s7.db";

// Downloads from nginx serving a packs folder: what a real installation meets on an ordinary
// static web server, with its own Range, If-Range, ETag and Last-Modified.
class NginxDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!NginxServer::available()) {
            GTEST_SKIP() << NginxServer::kBinary << " is not installed";
        }
        ASSERT_TRUE(FileSystem::createDirectories(packs / "qcm/diapos/appDB").ok());
        ASSERT_TRUE(FileSystem::writeText(served(), tools::ContentServer::patternBytes(0, kSize)).ok());
        ASSERT_TRUE(nginx.start(packs.path()).ok());
        platform::HttpStream::setExtraCaFile(nginx.caFile());
    }
    void TearDown() override { platform::HttpStream::setExtraCaFile(""); }

    std::string served() const { return packs / kPack.substr(1); }
    // The last request on the plain path, without its path.
    std::string lastPlainRequest() const {
        std::string last;
        for (const std::string& line : nginx.requests()) {
            if (line.rfind(kPack + " ", 0) == 0) {
                last = line.substr(kPack.size() + 1);
            }
        }
        return last;
    }

    // A download through the slow path, closed once its first bytes reached the disk.
    uint64_t cutDownload() {
        auto download = std::make_shared<DownloadBytes>(loop);
        download->ini(nginx.url("/slow" + kPack), partial, dest, {}, "GET", "");
        EXPECT_TRUE(pumpUntil(loop, [&] { return download->currentBytePos() > 0; }));
        download->close();
        return FileSystem::size(partial).valueOr(0);
    }
    // A download on the plain path to its end; true when it completed.
    bool download() {
        auto download = std::make_shared<DownloadBytes>(loop);
        int complete = 0;
        int error = 0;
        download->addEventListener(DownloadBytes::ON_COMPLETE, [&](platform::Event&) { ++complete; });
        download->addEventListener(DownloadBytes::ON_ERROR, [&](platform::Event&) { ++error; });
        download->ini(nginx.url(kPack), partial, dest, {}, "GET", "");
        EXPECT_TRUE(pumpUntil(loop, [&] { return complete + error > 0; }));
        download->close();
        return complete == 1;
    }

    EventLoop loop{std::make_unique<VirtualClock>()};
    TempFolder packs;
    TempFolder folder;
    NginxServer nginx;
    std::string partial = folder / "s7.tmp";
    std::string dest = folder / "s7.db";
};

TEST_F(NginxDownloadTest, DownloadsAPack) {
    ASSERT_TRUE(download());
    EXPECT_TRUE(fileText(dest) == fileText(served()));
    EXPECT_FALSE(FileSystem::exists(partial));
    ASSERT_EQ(nginx.requests().size(), 1u);
    EXPECT_EQ(lastPlainRequest(), "200 \"-\" \"-\" " + std::to_string(kSize));
}

TEST_F(NginxDownloadTest, ResumesAfterACut) {
    const uint64_t kept = cutDownload();
    ASSERT_GT(kept, 0u);
    ASSERT_LT(kept, kSize);
    ASSERT_TRUE(download());
    EXPECT_TRUE(fileText(dest) == fileText(served()));
    // nginx checked the validator the resume sent and sent only the rest.
    const std::string last = lastPlainRequest();
    EXPECT_EQ(last.rfind("206 \"bytes=" + std::to_string(kept) + "-\" \"\\x22", 0), 0u) << last;
    EXPECT_EQ(last.substr(last.rfind(' ') + 1), std::to_string(kSize - kept)) << last;
}

TEST_F(NginxDownloadTest, AFileChangedAfterACutComesWhole) {
    const uint64_t kept = cutDownload();
    ASSERT_GT(kept, 0u);
    // A new version of the same size; nginx's validators count whole seconds, so the
    // modification time moves on by more than one.
    const auto before = std::filesystem::last_write_time(served());
    ASSERT_TRUE(FileSystem::writeText(served(), std::string(kSize, 'n')).ok());
    std::filesystem::last_write_time(served(), before + std::chrono::seconds(5));
    ASSERT_TRUE(download());
    EXPECT_TRUE(fileText(dest) == std::string(kSize, 'n'));
    const std::string last = lastPlainRequest();
    EXPECT_EQ(last.rfind("200 \"bytes=" + std::to_string(kept) + "-\" \"\\x22", 0), 0u) << last;
}

}  // namespace
}  // namespace appdata
