#include <sstream>

#include "src/appdata/PackFolder.h"
#include "src/appdata/SeriePack.h"
#include "src/qcmdata/SerieXml.h"
#include "tests/src/appdata/PackFixture.h"

namespace appdata {
namespace {

using platform::Bytes;
using platform::FileSystem;

class PackBuilderTest : public PackFixture {
  protected:
    Bytes fixtureBytes(const std::string& relative) const {
        return FileSystem::readBytes(fixture(relative)).value();
    }

    // A copy of the fixture series to change.
    std::string copyOfSerie() const {
        const std::string folder = _root + "/source";
        std::filesystem::remove_all(folder);
        std::filesystem::copy(fixture("serie12"), folder);
        return folder;
    }

    static void replaceInSerie(const std::string& folder, const std::string& from, const std::string& to) {
        std::string text = FileSystem::readText(folder + "/serie.xml").value();
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        ASSERT_TRUE(FileSystem::writeText(folder + "/serie.xml", text).ok());
    }
};

TEST_F(PackBuilderTest, ASeriesPackReadsBackThroughTheApplication) {
    usePackFolder();
    auto built = tools::PackBuilder::buildSerie(fixture("serie12"), inPacks("s12.db"));
    ASSERT_TRUE(built.ok()) << built.error().describe();
    EXPECT_EQ(built->rows, 6);
    ASSERT_EQ(built->warnings.size(), 1u);
    EXPECT_NE(built->warnings[0].find("notes.txt"), std::string::npos);

    EXPECT_TRUE(PackFolder::checkDbSerie(12));
    auto pack = SeriePack::open(inPacks("s12.db"));
    ASSERT_TRUE(pack.ok());
    auto xml = pack->serieXml();
    ASSERT_TRUE(xml.ok()) << xml.error().describe();
    EXPECT_EQ(*xml, FileSystem::readText(fixture("serie12/serie.xml")).value());
    auto serie = qcmdata::SerieXml::parse(*xml);
    ASSERT_TRUE(serie.ok());

    struct Expected {
        const char* filename;
        const char* filetype;
    };
    const std::vector<std::vector<Expected>> questions = {
        {{"q1.png", "swf"}, {"r1ar.png", "swf"}, {"q1.mp3", "mp3"}},
        {{"q2.mp4", "mp4"}, {"r2ar.mp4", "mp4"}},
    };
    for (int number = 1; number <= 2; ++number) {
        const qcmdata::Diapo& diapo = *serie->diapo(number);
        auto rows = pack->questionRows(qcmdata::Diapo::packFileName(diapo.questionMedia()),
                                       qcmdata::Diapo::packFileName(diapo.rAnim),
                                       qcmdata::Diapo::packFileName(diapo.qSound));
        ASSERT_TRUE(rows.ok()) << rows.error().describe();
        const std::vector<Expected>& expected = questions[static_cast<std::size_t>(number - 1)];
        ASSERT_EQ(rows->size(), expected.size()) << "question " << number;
        for (const Expected& file : expected) {
            auto row = std::find_if(rows->begin(), rows->end(),
                                    [&](const SeriePack::Row& r) { return r.filename == file.filename; });
            ASSERT_NE(row, rows->end()) << file.filename;
            EXPECT_EQ(row->filetype, file.filetype);
            const Bytes source = fixtureBytes(std::string("serie12/") + file.filename);
            EXPECT_EQ(row->filelength, static_cast<std::int64_t>(source.size()));
            auto media = SeriePack::mediaOf(*row);
            ASSERT_TRUE(media.ok()) << media.error().describe();
            EXPECT_EQ(*media, source) << file.filename;
            if (row->filetype == std::string("mp4")) {
                EXPECT_GT(row->filedata.size(), source.size()) << "the video is the tail of its blob";
            }
        }
    }
}

TEST_F(PackBuilderTest, TheLessonPackIsKeyedByPage) {
    usePackFolder();
    auto built = tools::PackBuilder::buildCours(fixture("cours"), inPacks("scours.cdb"));
    ASSERT_TRUE(built.ok()) << built.error().describe();
    EXPECT_EQ(built->rows, 3);
    auto pack = SeriePack::open(inPacks("scours.cdb"));
    ASSERT_TRUE(pack.ok());
    auto picture = pack->lessonMedium("page3\\schema.png");
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(SeriePack::amf3ByteArray(*picture).value(), fixtureBytes("cours/page3/schema.png"));
    EXPECT_EQ(pack->lessonMedium("page3\\voix.mp3").value(), fixtureBytes("cours/page3/voix.mp3"));
    EXPECT_EQ(SeriePack::amf3ByteArray(pack->lessonMedium("page7\\anim.swf").value()).value(),
              fixtureBytes("cours/page7/anim.swf"));
    EXPECT_EQ(pack->lessonMedium("page3/schema.png").error().code, "not-found");
    EXPECT_EQ(pack->serieXml().error().code, "no-xml-row");
}

TEST_F(PackBuilderTest, WhatCannotBePackedIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
        const char* code;
    };
    const Case cases[] = {
        {"a media file is missing", [](const std::string& f) { std::filesystem::remove(f + "/q1.mp3"); },
         "missing-media"},
        {"no series XML", [](const std::string& f) { std::filesystem::remove(f + "/serie.xml"); },
         "missing-media"},
        {"a name that leaves the folder",
         [](const std::string& f) { replaceInSerie(f, "s12/q1.png", "s12/../q1.png"); }, "bad-name"},
        {"a name with a backslash",
         [](const std::string& f) { replaceInSerie(f, "s12/q1.png", "s12/a\\q1.png"); }, "bad-name"},
        {"a file over the size limit",
         [](const std::string& f) {
             std::filesystem::resize_file(f + "/q1.png", tools::PackBuilder::kMaxMediaBytes + 1);
         },
         "too-large"},
        {"an unknown theme code",
         [](const std::string& f) { replaceInSerie(f, "themecode=\"C\"", "themecode=\"C,X\""); },
         "bad-serie"},
        {"an unknown theme in info",
         [](const std::string& f) { replaceInSerie(f, "themes=\"L,C\"", "themes=\"L,oC\""); }, "bad-serie"},
        {"the media of another pack",
         [](const std::string& f) { replaceInSerie(f, "refdb=\"12\"", "refdb=\"13\""); }, "bad-serie"},
        {"one question id twice", [](const std::string& f) { replaceInSerie(f, "n12-t2", "n12-t1"); },
         "bad-serie"},
        {"question numbers that are not 1 to N",
         [](const std::string& f) { replaceInSerie(f, "nodiapo=\"2\"", "nodiapo=\"3\""); }, "bad-serie"},
        {"markup that is not XML", [](const std::string& f) { replaceInSerie(f, "</morvanixml>", ""); },
         "bad-serie"},
        {"a correction animation named without \"ar\"",
         [](const std::string& f) {
             std::filesystem::rename(f + "/r1ar.png", f + "/r1.png");
             replaceInSerie(f, "s12/r1ar.png", "s12/r1.png");
         },
         "bad-serie"},
        {"a question picture named with \"ar\"",
         [](const std::string& f) {
             std::filesystem::rename(f + "/q1.png", f + "/qar1.png");
             replaceInSerie(f, "s12/q1.png", "s12/qar1.png");
         },
         "bad-serie"},
        {"one file named as a video and a sound",
         [](const std::string& f) { replaceInSerie(f, "q_sound=\"\"", "q_sound=\"s12/q2.mp4\""); },
         "bad-serie"},
    };
    usePackFolder();
    touch("s12.db", "the pack there before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = copyOfSerie();
        c.change(folder);
        auto built = tools::PackBuilder::buildSerie(folder, inPacks("s12.db"));
        ASSERT_FALSE(built.ok());
        EXPECT_EQ(built.error().code, c.code) << built.error().describe();
        EXPECT_EQ(FileSystem::readText(inPacks("s12.db")).value(), "the pack there before");
        EXPECT_FALSE(packExists("s12.db.building"));
    }
    const std::string empty = _root + "/no-pages";
    ASSERT_TRUE(FileSystem::createDirectories(empty + "/images").ok());
    EXPECT_EQ(tools::PackBuilder::buildCours(empty, inPacks("scours.cdb")).error().code, "empty");
}

TEST_F(PackBuilderTest, CommandLine) {
    usePackFolder();
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{}, 2},
        {{"serie", fixture("serie12")}, 2},
        {{"zip", fixture("serie12"), inPacks("s12.db")}, 2},
        {{"serie", fixture("cours"), inPacks("s12.db")}, 1},
        {{"serie", fixture("serie12"), inPacks("s12.db")}, 0},
        {{"cours", fixture("cours"), inPacks("scours.cdb")}, 0},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(tools::PackBuilder::run(c.arguments, out, err), c.status) << err.str();
        EXPECT_EQ(out.str().empty(), c.status != 0);
    }
    EXPECT_TRUE(PackFolder::checkDbIntegrity(12));
}

}  // namespace
}  // namespace appdata
