#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hosts/common/HostSetup.h"
#include "platform/net/HttpStream.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/PopLoad.h"

namespace hosts {
namespace {

TEST(HostOptions, ReadsTheServiceOptionsAndRefusesBadHosts) {
    auto options = parseHostOptions({"--storage", "/tmp/s", "--content-host", "127.0.0.1:40123",
                                     "--content-fallback-host", "localhost", "--ca-file", "ca.pem"});
    ASSERT_TRUE(options.ok()) << options.error().describe();
    EXPECT_EQ(options->storageRoot, "/tmp/s");
    EXPECT_EQ(options->contentHost, "127.0.0.1:40123");
    EXPECT_EQ(options->contentFallbackHost, "localhost");
    EXPECT_EQ(options->caFile, "ca.pem");
    for (const char* bad : {"127.0.0.1:1/evil", "user@host", "a b", ""}) {
        auto r = parseHostOptions({"--content-host", bad});
        ASSERT_FALSE(r.ok()) << bad;
        EXPECT_NE(r.error().message.find("takes HOST or HOST:PORT"), std::string::npos);
    }
    EXPECT_FALSE(parseHostOptions({"--storage"}).ok());
}

TEST(HostOptions, EachHeadlessRunGetsAFreshStorageAndTheGivenServers) {
    TempFolder out;
    HostOptions options;
    options.outDir = out.path();
    ASSERT_TRUE(applyServiceOptions(options, true).ok());
    const std::string storage = platform::storageRoots().applicationStorage();
    EXPECT_EQ(storage.rfind(out.path() + "/storage", 0), 0u) << storage;
    std::ofstream(storage + "/left-over") << "from the run before";
    ASSERT_TRUE(applyServiceOptions(options, true).ok());
    EXPECT_FALSE(std::filesystem::exists(storage + "/left-over"));
    EXPECT_TRUE(std::filesystem::is_directory(storage));

    // A given root is kept as it is; the servers and the CA file go where the download reads them.
    options.storageRoot = out / "kept";
    options.contentHost = options.contentFallbackHost = "127.0.0.1:40123";
    options.caFile = out / "ca.pem";
    std::ofstream(options.caFile) << "PEM";
    ASSERT_TRUE(applyServiceOptions(options, true).ok());
    EXPECT_EQ(platform::storageRoots().applicationStorage().rfind(out / "kept", 0), 0u);
    EXPECT_EQ(appdata::PopLoad::contentHost, "127.0.0.1:40123");
    EXPECT_EQ(appdata::PopLoad::contentFallbackHost, "127.0.0.1:40123");
    EXPECT_EQ(platform::HttpStream::extraCaFile(), options.caFile);

    options.caFile = out / "missing.pem";
    EXPECT_FALSE(applyServiceOptions(options, true).ok());
    platform::HttpStream::setExtraCaFile("");
    appdata::PopLoad::contentHost = appdata::PopLoad::contentFallbackHost = "127.0.0.1:8443";
}

}  // namespace
}  // namespace hosts
