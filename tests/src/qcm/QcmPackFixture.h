#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Amf3Writer.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/Headless.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/SeriePack.h"
#include "src/qcm/MainQcm.h"
#include "src/qcmdata/SerieXml.h"
#include "tools/packbuilder/PackBuilder.h"

// A pack folder holding the fixture series 7 packed by the pack builder, its voice-overs being
// the sample narration: question 1 a still, a six-frame correction and a voice-over; question 2
// a still and a correction; question 3 two videos and a voice-over.
class QcmPackFixture : public ::testing::Test {
  protected:
    void SetUp() override { freshPacks(); }

    void TearDown() override { qcm::MainQcm::reset(); }

    // The pack folder with only the built pack in it, as at the start of a run.
    void freshPacks() {
        qcm::MainQcm::reset();
        qcm::MainQcm::fileDirectory = folder / "packs";
        std::filesystem::remove_all(qcm::MainQcm::fileDirectory);
        std::filesystem::remove_all(source());
        ASSERT_TRUE(platform::FileSystem::createDirectories(qcm::MainQcm::fileDirectory).ok());
        std::filesystem::copy(fixture("serie7"), source());
        for (const char* voice : {"v1.mp3", "v3.mp3"}) {
            std::filesystem::copy_file(std::string(ROADCODE_MEDIA_SAMPLES) + "/narration.mp3",
                                       source() + "/" + voice);
        }
        auto built = tools::PackBuilder::buildSerie(source(), inPacks("s7.db"));
        ASSERT_TRUE(built.ok()) << built.error().describe();
        serie = serieOf(platform::FileSystem::readText(source() + "/serie.xml").value());
        ASSERT_TRUE(serie);
    }

    static std::string fixture(const std::string& name) {
        return std::string(ROADCODE_TEST_DATA) + "/" + name;
    }
    std::string source() const { return folder / "source"; }
    std::string inPacks(const std::string& name) const { return qcm::MainQcm::fileDirectory + "/" + name; }
    platform::Bytes sourceBytes(const std::string& name) const {
        return platform::FileSystem::readBytes(source() + "/" + name).value();
    }

    static std::shared_ptr<const qcmdata::SerieXml> serieOf(const std::string& text) {
        auto parsed = qcmdata::SerieXml::parse(text);
        EXPECT_TRUE(parsed.ok()) << parsed.error().describe();
        return parsed ? std::make_shared<const qcmdata::SerieXml>(std::move(*parsed)) : nullptr;
    }

    // The series with one piece of its text replaced.
    std::shared_ptr<const qcmdata::SerieXml> serieWith(const std::string& from, const std::string& to) const {
        std::string text = platform::FileSystem::readText(source() + "/serie.xml").value();
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        return serieOf(text);
    }

    // The rows the built pack holds, to be changed and written into a pack made by hand.
    std::vector<appdata::SeriePack::Row> packRows() const {
        auto db = platform::SqlConnection::openReadOnly(inPacks("s7.db"));
        auto rows = db->query("SELECT filename, filetype, filelength, filedata FROM serie");
        std::vector<appdata::SeriePack::Row> found;
        for (auto& row : rows->rows) {
            found.push_back({row[0].text(), row[1].text(), row[2].toInt(), row[3].takeBytes()});
        }
        return found;
    }

    void writePack(
        const std::string& name, const std::vector<appdata::SeriePack::Row>& rows,
        const std::string& table =
            "CREATE TABLE serie (filename TEXT, filetype TEXT, filelength INTEGER, filedata BLOB)") const {
        std::filesystem::remove(inPacks(name));
        auto db = platform::SqlConnection::openReadWrite(inPacks(name));
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->execute(table).ok());
        for (const appdata::SeriePack::Row& row : rows) {
            ASSERT_TRUE(db->execute("INSERT INTO serie VALUES (?, ?, ?, ?)",
                                    {row.filename, row.filetype, row.filelength, row.filedata})
                            .ok());
        }
    }

    static platform::Bytes amf3Bytes(const std::string& text) {
        return platform::Amf3Writer::encode(platform::Value::bytes(platform::Bytes(text.begin(), text.end())))
            .value();
    }

    // Lets completions land one turn at a time until the condition holds (a state in the middle
    // of a load); false once the work has all landed without it.
    bool landUntil(const std::function<bool()>& done) {
        while (!done()) {
            if (!headless.loop().waitForPosted(platform::testing::Headless::kSettleMs)) {
                return done();
            }
        }
        return true;
    }
    // Lets the asynchronous work under way land.
    void settle() {
        platform::Status settled = headless.settle();
        ASSERT_TRUE(settled.ok()) << settled.error().describe();
    }

    platform::testing::Headless headless;
    TempFolder folder;
    std::shared_ptr<const qcmdata::SerieXml> serie;
};
