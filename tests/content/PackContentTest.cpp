#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ContentPacks.h"
#include "platform/clip/ClipParser.h"
#include "platform/clip/GifDecoder.h"
#include "platform/clip/MediaSniffer.h"
#include "platform/core/EventLoop.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/media/VideoStream.h"
#include "platform/testing/TempFolder.h"

namespace {

using content::Kind;
using content::LoadedPack;
using qcmdata::Diapo;

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The theme codes a slide of this kind of series may carry.
bool themeFits(const std::string& code, Kind kind) {
    const auto& codes = content::themeCodes();
    if (kind == Kind::Oral) {
        return code.size() > 1 && code[0] == 'o' &&
               std::find(codes.begin(), codes.end(), code.substr(1)) != codes.end();
    }
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string withoutPrefix(const std::string& code) {
    return code.size() > 1 && code[0] == 'o' ? code.substr(1) : code;
}

TEST(PackContentTest, EveryPackHoldsFortyWellFormedQuestionsOfItsSeries) {
    for (const content::PackId& id : content::allPackIds()) {
        SCOPED_TRACE("s" + id.id + ".db");
        std::optional<LoadedPack> loaded = content::loadPack(id.id);
        ASSERT_TRUE(loaded);
        const qcmdata::SerieXml& serie = loaded->serie;
        EXPECT_EQ(serie.size(), 40);

        std::set<std::string> ids;
        std::vector<std::string> present;
        for (const Diapo& diapo : serie.diapos()) {
            SCOPED_TRACE("question " + diapo.diapoid);
            EXPECT_TRUE(ids.insert(diapo.diapoid).second) << "the question is twice in the series";
            EXPECT_EQ(diapo.refdb, id.id);
            EXPECT_TRUE(themeFits(diapo.themecode, id.kind)) << diapo.themecode;
            present.push_back(withoutPrefix(diapo.themecode));

            // The right letters name answers the slide has; a yes/no pair has one right letter.
            const std::vector<Diapo::Answer> answers = diapo.answers();
            EXPECT_GE(answers.size(), 2u);
            EXPECT_TRUE(Diapo::isLetterSet(diapo.brps)) << diapo.brps;
            for (char letter : diapo.brps) {
                EXPECT_LT(static_cast<std::size_t>(letter - 'A'), answers.size()) << "letter " << letter;
            }
            for (std::size_t i = 0; i + 1 < answers.size(); ++i) {
                if (answers[i].line == answers[i + 1].line && answers[i].text == "OUI" &&
                    answers[i + 1].text == "NON") {
                    const bool yes = contains(diapo.brps, std::string(1, answers[i].letter));
                    const bool no = contains(diapo.brps, std::string(1, answers[i + 1].letter));
                    EXPECT_NE(yes, no) << "yes/no pair " << answers[i].letter;
                }
            }
            EXPECT_FALSE(diapo.rTxt.empty()) << "no explanation";

            // The loader tells a correction from a question by "ar" in its name.
            const std::string question = Diapo::packFileName(diapo.questionMedia());
            const std::string correction = Diapo::packFileName(diapo.rAnim);
            const std::string voice = Diapo::packFileName(diapo.qSound);
            EXPECT_FALSE(contains(question, "ar")) << question;
            EXPECT_TRUE(contains(correction, "ar")) << correction;
            EXPECT_NE(question, correction);
            EXPECT_NE(question, voice);
            if (diapo.isVideoQuestion()) {
                EXPECT_TRUE(diapo.qAnim.empty());
                EXPECT_FALSE(voice.empty()) << "a question video waits for its voice-over";
                EXPECT_TRUE(diapo.qLT == Diapo::kNoLaunchTime || (diapo.qLT >= 0 && diapo.qLT < 6000))
                    << diapo.qLT;
            }
        }
        // The info element lists the themes the slides carry, in display order.
        std::vector<std::string> expected;
        for (const std::string& code : content::themeCodes()) {
            if (std::find(present.begin(), present.end(), code) != present.end()) {
                expected.push_back(code);
            }
        }
        EXPECT_EQ(serie.themes(), expected);
    }
}

TEST(PackContentTest, EveryQuestionFindsItsRowsInItsPack) {
    int videos = 0;
    int olderFormat = 0;
    int videoCorrections = 0;
    int voiced = 0;
    int total = 0;
    for (const content::PackId& id : content::allPackIds()) {
        SCOPED_TRACE("s" + id.id + ".db");
        std::optional<LoadedPack> loaded = content::loadPack(id.id);
        ASSERT_TRUE(loaded);
        for (const Diapo& diapo : loaded->serie.diapos()) {
            SCOPED_TRACE("question " + diapo.diapoid);
            const std::string question = Diapo::packFileName(diapo.questionMedia());
            const std::string correction = Diapo::packFileName(diapo.rAnim);
            const std::string voice = Diapo::packFileName(diapo.qSound);
            auto rows = loaded->pack.questionRows(question, correction, voice);
            ASSERT_TRUE(rows.ok()) << rows.error().describe();
            std::map<std::string, std::string> kinds;
            for (const appdata::SeriePack::Row& row : *rows) {
                kinds[row.filename] = row.filetype;
            }
            EXPECT_EQ(kinds.size(), voice.empty() ? 2u : 3u);
            auto expectedKind = [](const std::string& name) {
                return Diapo::isVideoName(name) ? "mp4" : "swf";
            };
            EXPECT_EQ(kinds[question], expectedKind(question));
            EXPECT_EQ(kinds[correction], expectedKind(correction));
            if (!voice.empty()) {
                EXPECT_EQ(kinds[voice], "mp3");
                ++voiced;
            }
            videos += diapo.isVideoQuestion();
            videoCorrections += diapo.isVideoCorrection();
            olderFormat += contains(question, ".gif");
            ++total;
        }
    }
    // Slides of every kind are played: videos, older-format animations with their voice-over,
    // video corrections, and a narration on most slides.
    EXPECT_GT(videos, 0);
    EXPECT_GT(olderFormat, 0);
    EXPECT_GT(videoCorrections, 0);
    EXPECT_GT(voiced, total * 3 / 4);
}

// Ticking always the same letter must not pay: over the numbered series, the right letter of
// the single-answer questions is A, B and C each at least a fifth of the time and no letter
// more than two fifths; and a yes/no pair always reads OUI then NON.
TEST(PackContentTest, TheRightLettersSpreadOverTheNumberedSeries) {
    std::map<char, int> right;
    int single = 0;
    for (int n = 1; n <= 45; ++n) {
        std::optional<LoadedPack> loaded = content::loadPack(std::to_string(n));
        ASSERT_TRUE(loaded);
        for (const Diapo& diapo : loaded->serie.diapos()) {
            const std::vector<Diapo::Answer> answers = diapo.answers();
            bool yesNo = false;
            for (const Diapo::Answer& answer : answers) {
                yesNo = yesNo || answer.kind == Diapo::AnswerKind::YesNo;
            }
            for (std::size_t i = 0; i + 1 < answers.size(); ++i) {
                EXPECT_FALSE(answers[i].text == "NON" && answers[i + 1].text == "OUI" &&
                             answers[i].line == answers[i + 1].line)
                    << diapo.diapoid;
            }
            if (!yesNo && diapo.brps.size() == 1 && answers.back().line == answers.front().line) {
                ++right[diapo.brps[0]];
                ++single;
            }
        }
    }
    ASSERT_GT(single, 0);
    for (char letter : std::string("ABCD")) {
        SCOPED_TRACE(std::string("letter ") + letter);
        EXPECT_LE(right[letter] * 100, single * 40);
        if (letter != 'D') {
            EXPECT_GE(right[letter] * 100, single * 20);
        }
    }
}

// The bytes of one media file of a pack, as the question media loader gets them.
struct MediaFile {
    std::string name;
    std::string filetype;
    platform::Bytes bytes;
    bool animatedQuestion = false;
    int launchTime = Diapo::kNoLaunchTime;
};

// Every media file of the packs once: the packs share files by name, and a name always holds
// the same bytes.
std::map<std::string, MediaFile> everyMediaFile() {
    std::map<std::string, MediaFile> files;
    for (const content::PackId& id : content::allPackIds()) {
        std::optional<LoadedPack> loaded = content::loadPack(id.id);
        if (!loaded) {
            continue;
        }
        for (const Diapo& diapo : loaded->serie.diapos()) {
            const std::string question = Diapo::packFileName(diapo.questionMedia());
            auto rows = loaded->pack.questionRows(question, Diapo::packFileName(diapo.rAnim),
                                                  Diapo::packFileName(diapo.qSound));
            if (!rows.ok()) {
                ADD_FAILURE() << rows.error().describe();
                continue;
            }
            for (const appdata::SeriePack::Row& row : *rows) {
                auto media = appdata::SeriePack::mediaOf(row);
                EXPECT_TRUE(media.ok()) << row.filename;
                if (!media.ok()) {
                    continue;
                }
                auto [at, fresh] =
                    files.try_emplace(row.filename, MediaFile{row.filename, row.filetype, *media});
                EXPECT_TRUE(fresh || at->second.bytes == *media)
                    << row.filename << " differs from pack to pack";
                if (row.filename == question) {
                    at->second.animatedQuestion = !diapo.qAnim.empty();
                    at->second.launchTime = diapo.qLT;
                }
            }
        }
    }
    return files;
}

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void checkPicture(const MediaFile& file) {
    EXPECT_EQ(platform::MediaSniffer::sniff(file.bytes), platform::MediaKind::ClipDocument);
    auto document = platform::clip::ClipParser::parse(file.bytes);
    ASSERT_TRUE(document.ok()) << document.error().describe();
    EXPECT_EQ((*document)->width, 800);
    EXPECT_EQ((*document)->height, 344);
    const int frames = (*document)->root.timeline ? (*document)->root.timeline->frameCount : 1;
    if (file.animatedQuestion) {
        EXPECT_GT(frames, 1) << "an animated question moves";
    }
}

void checkOlderFormat(const MediaFile& file) {
    EXPECT_EQ(platform::MediaSniffer::sniff(file.bytes), platform::MediaKind::AnimatedGif);
    auto gif = platform::GifDecoder::decode(file.bytes);
    ASSERT_TRUE(gif.ok()) << gif.error().describe();
    EXPECT_EQ(gif->width, 640);
    EXPECT_EQ(gif->height, 275);
    EXPECT_GT(gif->frames.size(), 1u);
}

void checkNarration(const MediaFile& file) {
    auto sound = platform::AudioDecoder::decode(file.bytes, platform::AudioDecoder::Accept::Mp3);
    ASSERT_TRUE(sound.ok()) << sound.error().describe();
    EXPECT_GT((*sound)->lengthMs(), 1000.0);
}

void checkVideo(const MediaFile& file, const TempFolder& folder) {
    // The player reads videos from files, as the media loader writes them into the pack folder.
    const std::string path = folder / file.name;
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
    }
    platform::EventLoop loop{std::make_unique<platform::VirtualClock>()};
    platform::setMainLoop(&loop);
    platform::AudioMixer mixer(loop, std::make_unique<platform::SilentAudioDevice>(loop));
    platform::AudioMixer::setCurrent(&mixer);
    std::optional<platform::VideoMetaData> meta;
    {
        auto stream = std::make_shared<platform::VideoStream>(loop);
        stream->setMetaDataHandler([&](const platform::VideoMetaData& data) { meta = data; });
        stream->play(path);
        loop.advance(0);
        stream->close();
    }
    platform::AudioMixer::setCurrent(nullptr);
    platform::setMainLoop(nullptr);
    ASSERT_TRUE(meta) << "the player read no metadata";
    EXPECT_EQ(meta->width, 1280);
    EXPECT_EQ(meta->height, 550);
    EXPECT_NEAR(meta->duration, 6.0, 0.2);
    if (file.launchTime != Diapo::kNoLaunchTime) {
        EXPECT_LT(file.launchTime, meta->duration * 1000);
    }
}

TEST(PackContentTest, EveryMediaFileIsOfItsKindAndSize) {
    const std::map<std::string, MediaFile> files = everyMediaFile();
    ASSERT_FALSE(files.empty());
    TempFolder folder;
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        if (file.filetype == "mp3") {
            checkNarration(file);
        } else if (file.filetype == "mp4") {
            checkVideo(file, folder);
        } else if (endsWith(name, ".gif")) {
            checkOlderFormat(file);
        } else {
            EXPECT_TRUE(endsWith(name, ".svg"));
            checkPicture(file);
        }
    }
}

TEST(PackContentTest, NumberedPacksStayUnderTwentyFiveMegabytes) {
    for (int n = 1; n <= 45; ++n) {
        std::ifstream pack(content::packPath(std::to_string(n)), std::ios::binary | std::ios::ate);
        ASSERT_TRUE(pack) << "s" << n << ".db";
        EXPECT_LT(static_cast<long long>(pack.tellg()), 25LL * 1024 * 1024) << "s" << n << ".db";
    }
}

}  // namespace
