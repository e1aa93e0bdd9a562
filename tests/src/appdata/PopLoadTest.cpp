/*
 * Drives the download popup from a tap to its outcome against a local content server. A run starts
 * with show, goes on by a button or the load-all flag, writes a .tmp file, moves it onto the
 * pack's name and probes it. It ends in ON_COMPLETE, ON_ERROR or ON_ABORT, which the recorder
 * keeps in order. The tests compare these events with the popup's texts, the files in the pack
 * folder and the requests the server saw. The hosts in PopLoad and the values in AppData are
 * static, so the fixture sets them for each test and puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DownloadFixture.h"
#include "platform/clip/Library.h"
#include "platform/data/Amf3Reader.h"
#include "platform/data/Amf3Writer.h"
#include "platform/display/Stage.h"
#include "platform/net/HttpStream.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/appdata/DownloadBytes.h"
#include "src/appdata/PopLoad.h"
#include "tools/contentserver/ContentServer.h"

namespace appdata {
namespace {

using platform::DisplayObjectContainer;
using platform::FileSystem;
using platform::TextField;
using tools::ContentServer;

const std::string kAssets = std::string(ROADCODE_SOURCE_DIR) + "/assets";
const std::string kSerieXml =
    R"(<morvanixml><info themes="L"/><diapo nodiapo="1" diapoid="l-1" themecode="L" brps="A">)"
    R"(<q txt="Je passe" A="OUI" B="NON" C="" D=""/></diapo></morvanixml>)";

// The series XML lies in the filedata column as an AMF3 string, not as plain text, so a pack made
// for these tests needs this step.
std::vector<uint8_t> amf3Text(const std::string& text) {
    return platform::Amf3Writer::encode(platform::Value(text)).valueOr({});
}

// The lesson pack is left out, as a load-all does not fetch it either. Three of the lists hold
// numbers and one holds text ids, so the numbers are turned into text to give a single type.
std::vector<std::string> allSeriesIds() {
    std::vector<std::string> ids;
    for (int id : AppData::tabSerieBase) {
        ids.push_back(std::to_string(id));
    }
    for (int id : AppData::tabSerieOral) {
        ids.push_back(std::to_string(id));
    }
    for (const std::string& id : AppData::tabSeriePieges) {
        ids.push_back(id);
    }
    for (int id : AppData::tabSerieRecycle) {
        ids.push_back(std::to_string(id));
    }
    return ids;
}

// The layout names a folder under the assets, "handset" or "tablet". Its document must be in the
// library before create looks for the symbol. Each failure is passed back, so the caller can print
// which step went wrong.
platform::Result<std::shared_ptr<PopLoad>> makePopup(platform::Library& library, const std::string& layout) {
    auto document = FileSystem::readBytes(kAssets + "/" + layout + "/spPopLoad.svg");
    if (!document) {
        return document.error();
    }
    if (auto added = library.addDocumentBytes(*document); !added) {
        return added.error();
    }
    return PopLoad::create(library);
}

// The handset popup on a headless stage, shown by the stage as the shell shows it, with the two
// content servers on the local server and the pack folder in a fresh folder.
class PopLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppData::reset();
        AppData::appW = 320;
        AppData::appH = 480;
        AppData::fileDirectory = folder.path();
        // The server starts first, because its port and its certificate file are needed on the
        // next lines.
        ASSERT_TRUE(server.start().ok());
        // Packs are fetched over HTTPS. The client has to accept the local server's certificate,
        // or each download would fail before its first byte.
        platform::HttpStream::setExtraCaFile(server.caFile());
        PopLoad::contentHost = "127.0.0.1:" + std::to_string(server.port());
        // Both hosts are the same server, so the primary and the fallback address differ only by
        // their path.
        PopLoad::contentFallbackHost = PopLoad::contentHost;
        auto made = makePopup(library, "handset");
        ASSERT_TRUE(made) << made.error().describe();
        popup = *made;
        // The popup only asks to be shown, and its owner puts it on the stage. Without this
        // listener it would never get there, and the taps would meet no button.
        popup->addEventListener(PopLoad::ON_SHOW_RQT,
                                [this](platform::Event&) { h.stage().addChild(popup); });
        for (const char* type :
             {PopLoad::ON_SHOW_RQT, PopLoad::ON_ABORT, PopLoad::ON_COMPLETE, PopLoad::ON_ERROR}) {
            events.watch(*popup, type);
        }
    }
    void TearDown() override {
        // The popup is released while the server and its settings still stand. The CA file and the
        // hosts are static, and a later suite would otherwise inherit a port that nobody serves
        // any more.
        popup.reset();
        platform::HttpStream::setExtraCaFile("");
        PopLoad::contentHost = PopLoad::contentFallbackHost = "127.0.0.1:8443";
        AppData::reset();
    }

    // The fields and buttons sit inside the box "ct", so the helpers below go through it. The
    // backdrop "fd" is a direct child of the popup and is fetched without them.
    std::shared_ptr<DisplayObjectContainer> ct() const { return popup->child<DisplayObjectContainer>("ct"); }
    std::shared_ptr<TextField> field(const std::string& name) const { return ct()->child<TextField>(name); }
    std::shared_ptr<DisplayObjectContainer> button(const std::string& name) const {
        return ct()->child<DisplayObjectContainer>(name);
    }
    std::string label(const std::string& buttonName) const {
        return button(buttonName)->child<TextField>("tf")->text();
    }
    void tap(const std::string& buttonName) {
        // The bounds are taken in stage coordinates, so the position of the popup and of its box
        // is already included. A button from x 40 with width 100 is tapped at 90.
        platform::Rectangle bounds = button(buttonName)->getBounds(&h.stage());
        h.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // Puts a pack on both content servers under its stem.
    void serve(const std::string& id, const std::vector<uint8_t>& bytes) {
        // The server knows a pack by its stem and not by its local name s12.db. The id must be in
        // the table, since at() throws for an unknown one.
        const std::string name = PopLoad::obRefDb().at(id) + ".db";
        for (const char* path : {PopLoad::kPrimaryPath, PopLoad::kFallbackPath}) {
            ASSERT_TRUE(FileSystem::writeBytes(server.root() + path + name, bytes).ok());
        }
    }
    // The file is made in the pack folder under a name no pack uses and is removed at once, so
    // only its bytes are left and the folder holds just what the test placed.
    std::vector<uint8_t> realPack(size_t padding = 0) {
        std::string path = folder / "made.pack";
        EXPECT_TRUE(makePack(path, amf3Text(kSerieXml), padding));
        auto bytes = FileSystem::readBytes(path).valueOr({});
        FileSystem::removeFile(path);
        return bytes;
    }
    // Empty files will do, because the popup finds out what is missing by name. Leaving out 1 to 4
    // thus gives a load-all of exactly four packs.
    void placeSeriesPacksExcept(const std::vector<std::string>& missing) {
        for (const std::string& id : allSeriesIds()) {
            if (std::find(missing.begin(), missing.end(), id) == missing.end()) {
                ASSERT_TRUE(FileSystem::writeText(folder / ("s" + id + ".db"), "").ok());
            }
        }
    }
    // Waits for success or failure; an abort does not end the wait. The counts add up over a test,
    // so a second run needs events.clear() first, or this returns at once with the old outcome.
    bool runToOutcome() {
        return pumpUntil(h.loop(), [&] {
            return events.count(PopLoad::ON_COMPLETE) + events.count(PopLoad::ON_ERROR) > 0;
        });
    }

    // Declared first, so it is built before and destroyed after the members that follow. Its size
    // matches the appW and appH set above.
    platform::testing::Headless h{320, 480, 30};
    TempFolder folder;
    ContentServer server;
    platform::Library library;
    std::shared_ptr<PopLoad> popup;
    platform::testing::EventRecorder events;
};

TEST(PopLoadTable, EveryPackIdHasItsOwnStem) {
    const auto& stems = PopLoad::obRefDb();
    EXPECT_EQ(stems.size(), 71u);
    std::set<std::string> distinct;
    // Twelve letters, digits or underscores, then an underscore and a suffix of letters and
    // digits. The stems must also differ from one another, because two ids with the same stem
    // would fetch the same file.
    const std::regex format("[A-Za-z0-9_]{12}_[A-Za-z0-9]+");
    for (const auto& [id, stem] : stems) {
        EXPECT_TRUE(std::regex_match(stem, format)) << id << ": " << stem;
        distinct.insert(stem);
    }
    EXPECT_EQ(distinct.size(), stems.size());
    for (const char* id : {"1", "45", "10001", "10013", "p1", "p12", "cours"}) {
        EXPECT_TRUE(stems.count(id)) << id;
    }
    EXPECT_EQ(PopLoad::packUrl("h:1", PopLoad::kPrimaryPath, "12"),
              "https://h:1/qcm/diapos/appDB/" + stems.at("12") + ".db");
    EXPECT_EQ(PopLoad::packUrl("h", PopLoad::kFallbackPath, "p4"),
              "https://h/app/qcm/assets/diaposExt/appDB/" + stems.at("p4") + ".db");
    // An unknown id gives an empty address. The cases lie just outside the groups, such as 0, 46
    // and p13, or try to name a path.
    for (const char* id : {"46", "0", "../s1", "", "p13"}) {
        EXPECT_EQ(PopLoad::packUrl("h", PopLoad::kPrimaryPath, id), "") << id;
    }
}

// Both layouts build with every part; the parts are scaled once by ratio, and the content box
// sits 200 pixels lower on a tall-screen iPhone in the handset layout only.
TEST(PopLoadView, BothLayoutsScaleTheirPartsAndShiftOnlyTheTallHandset) {
    // The shift is what the content box is expected to move down. The tablet row has isIphoneX set
    // as well and still expects 0, so the layout decides and not the flag alone.
    const struct {
        const char* layout;
        bool tablet;
        double ratio;
        bool iphoneX;
        double shift;
    } cases[] = {
        {"handset", false, 2, false, 0},
        {"handset", false, 3, true, 200},
        {"tablet", true, 2, true, 0},
    };
    platform::testing::Headless h(320, 480, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " at ratio " + std::to_string(c.ratio));
        AppData::reset();
        AppData::isTabletLayout = c.tablet;
        platform::Library designLibrary;
        auto design = makePopup(designLibrary, c.layout);
        ASSERT_TRUE(design) << design.error().describe();
        // The first popup was built right after the reset and serves as the measure. Ratio and
        // isIphoneX change only now, because they take effect while a popup is built. Each popup
        // has its own library, so the first build cannot influence the second.
        AppData::ratio = c.ratio;
        AppData::isIphoneX = c.iphoneX;
        platform::Library scaledLibrary;
        auto scaled = makePopup(scaledLibrary, c.layout);
        ASSERT_TRUE(scaled) << scaled.error().describe();
        auto part = [](const std::shared_ptr<PopLoad>& p, const char* name) {
            return p->child<DisplayObjectContainer>("ct")->getChildByName(name);
        };
        auto fontSize = [&](const std::shared_ptr<PopLoad>& p, const char* name) {
            return std::dynamic_pointer_cast<TextField>(part(p, name))->getTextFormat().size.value_or(0);
        };
        for (const char* name : {"box", "separ"}) {
            // A part scaled twice would show here: at ratio 2 a width of 100 must become 200, not
            // 400.
            EXPECT_DOUBLE_EQ(part(*scaled, name)->width(), part(*design, name)->width() * c.ratio) << name;
            EXPECT_DOUBLE_EQ(part(*scaled, name)->y(), part(*design, name)->y() * c.ratio) << name;
        }
        for (const char* name : {"bt0", "bt1", "bt2"}) {
            EXPECT_DOUBLE_EQ(part(*scaled, name)->x(), part(*design, name)->x() * c.ratio) << name;
            auto scaledButton = std::dynamic_pointer_cast<DisplayObjectContainer>(part(*scaled, name));
            auto designButton = std::dynamic_pointer_cast<DisplayObjectContainer>(part(*design, name));
            EXPECT_DOUBLE_EQ(scaledButton->getChildByName("fd")->width(),
                             designButton->getChildByName("fd")->width() * c.ratio);
            // With its children shut out from the mouse, a press on the label or the background
            // counts as a press on the button.
            EXPECT_FALSE(scaledButton->mouseChildren());
        }
        for (const char* name : {"tfTitre", "tfInfo", "tfDescription"}) {
            // Font sizes are rounded down after scaling: 12.5 at ratio 3 gives 37 and not 37.5.
            EXPECT_EQ(fontSize(*scaled, name), std::floor(fontSize(*design, name) * c.ratio)) << name;
        }
        // The box keeps its designed y and only gets the shift added, with no ratio applied. The
        // backdrop is not scaled either: it is as wide as the app.
        EXPECT_DOUBLE_EQ((*scaled)->child<DisplayObjectContainer>("ct")->y(),
                         (*design)->child<DisplayObjectContainer>("ct")->y() + c.shift);
        EXPECT_DOUBLE_EQ((*scaled)->getChildByName("fd")->width(), AppData::appW);
    }
    // These tests do not use the fixture, so no TearDown would clear the ratio and the flags for
    // the next test.
    AppData::reset();
}

TEST(PopLoadView, ASymbolWithoutOneOfItsPartsIsRefused) {
    platform::testing::Headless h(320, 480, 30);
    std::string document = FileSystem::readText(kAssets + "/handset/spPopLoad.svg").valueOr("");
    // The new name is as long as the old one, 13 characters with rc:name and quotes. The part is
    // renamed and not cut out, so the document still loads and the refusal must come from create.
    document.replace(document.find(R"(rc:name="bt2")"), 13, R"(rc:name="btX")");
    platform::Library library;
    ASSERT_TRUE(library.addDocumentBytes(std::vector<uint8_t>(document.begin(), document.end())).ok());
    auto popup = PopLoad::create(library);
    ASSERT_FALSE(popup);
    // The message has to name the part that is missing, so that a faulty layout can be put right
    // from the error alone.
    EXPECT_NE(popup.error().message.find("bt2"), std::string::npos) << popup.error().message;
}

TEST_F(PopLoadTest, ShowOffersTheLoadsOfTheRequest) {
    const struct {
        const char* id;
        bool loadAllShown;
        const char* loadThisLabel;
    } cases[] = {
        {"cours", false, "Charger le cours"},
        {"12", true, "Charger et démarrer ce test"},
        {"p4", true, "Charger et démarrer ce test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        events.clear();
        // The popup was built for a width of 320. Changing the width now shows that show lays the
        // popup out again each time and does not keep the size it was built with.
        AppData::appW = 360;
        popup->show(c.id);
        EXPECT_EQ(events.types(), std::vector<std::string>{PopLoad::ON_SHOW_RQT});
        EXPECT_TRUE(h.stage().contains(popup.get()));
        // Load-all is offered for a series and a trap pack, but not for the lesson pack, which is
        // not part of that list.
        EXPECT_EQ(button("bt2")->visible(), c.loadAllShown);
        EXPECT_TRUE(button("bt1")->visible());
        EXPECT_EQ(label("bt1"), c.loadThisLabel);
        EXPECT_FALSE(field("tfInfo")->visible());
        EXPECT_FALSE(field("tfDescription")->visible());
        EXPECT_DOUBLE_EQ(popup->getChildByName("fd")->width(), 360);
        EXPECT_DOUBLE_EQ(popup->getChildByName("fd")->height(), 480);
        // Centred in a width of 360: a box 300 wide would start at 180 - 150 = 30.
        EXPECT_DOUBLE_EQ(ct()->x(), 180 - ct()->width() / 2);
        // Showing the popup starts nothing by itself; without the load-all flag a download needs a
        // press.
        EXPECT_FALSE(popup->currentDownload());
    }
}

// A real pack on the local server: downloaded, moved onto its name, probed and read back.
TEST_F(PopLoadTest, ARealPackIsDownloadedMovedProbedAndRead) {
    const std::vector<uint8_t> pack = realPack(400 * 1024);
    serve("12", pack);
    popup->show("12");
    tap("bt1");
    // Checked before the loop turns again, so the buttons are already gone and the texts in place
    // when the tap returns. A second press then finds no button.
    EXPECT_FALSE(button("bt1")->visible());
    EXPECT_FALSE(button("bt2")->visible());
    EXPECT_TRUE(field("tfInfo")->visible());
    EXPECT_EQ(field("tfInfo")->text(), "Chargement du test");
    EXPECT_EQ(field("tfDescription")->text(), "0 %");
    ASSERT_TRUE(popup->currentDownload());
    std::vector<std::string> shown;
    // Keeps the label as it reads at each progress event, so the text the user sees is checked and
    // not only the byte counts behind it.
    popup->currentDownload()->addEventListener(DownloadBytes::ON_PROGRESS, [&](platform::Event&) {
        shown.push_back(field("tfDescription")->text());
    });
    ASSERT_TRUE(runToOutcome());
    ASSERT_EQ(events.count(PopLoad::ON_COMPLETE), 1);
    EXPECT_EQ(popup->idToLaunch, "12");
    EXPECT_FALSE(popup->currentDownload());

    const std::string dest = folder / "s12.db";
    EXPECT_EQ(FileSystem::readBytes(dest).valueOr({}), pack);
    // The finished file is moved, not copied, so no .tmp remains for a later request to take up.
    EXPECT_FALSE(FileSystem::exists(folder / "s12.tmp"));
    auto db = platform::SqlConnection::openReadOnly(dest);
    ASSERT_TRUE(db);
    // Reads the pack back from disk: the row of type xml, then its blob, then the AMF3 text. The
    // result must equal the XML that went in.
    auto rows = db->query("SELECT filedata FROM serie WHERE filetype = ?", {"xml"});
    ASSERT_TRUE(rows && rows->size() == 1u);
    const platform::Bytes blob = rows->rows[0][0].bytes();
    auto xml = platform::Amf3Reader::decode(blob);
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->text(), kSerieXml);

    // The percentage starts at "0 %" and moves by whole written chunks, never back.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "0 %");
    int last = 0;
    for (const std::string& text : shown) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match, std::regex("(\\d+) %"))) << text;
        int percent = std::stoi(match[1]);
        // Equal values in a row are allowed, a step back is not: 0, 0, 16 passes and 16, 0 fails.
        EXPECT_GE(percent, last);
        EXPECT_LE(percent, 100);
        last = percent;
    }
    const auto& requested = server.requests();
    // A single request to the primary path: a good download neither tries again nor turns to the
    // fallback.
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_NE(requested[0].find(std::string(PopLoad::kPrimaryPath) + PopLoad::obRefDb().at("12") + ".db"),
              std::string::npos);
}

TEST_F(PopLoadTest, TheLessonPackLoadsIntoItsOwnFile) {
    serve("cours", realPack());
    popup->show("cours");
    tap("bt1");
    EXPECT_EQ(field("tfInfo")->text(), "Chargement du cours");
    ASSERT_TRUE(runToOutcome());
    ASSERT_EQ(events.count(PopLoad::ON_COMPLETE), 1);
    EXPECT_EQ(popup->idToLaunch, "cours");
    // The lesson pack has the extension cdb. A file scours.db would show that the name was built
    // as for a series, and the folder checks would not find it.
    EXPECT_TRUE(FileSystem::exists(folder / "scours.cdb"));
    EXPECT_FALSE(FileSystem::exists(folder / "scours.tmp"));
    EXPECT_FALSE(FileSystem::exists(folder / "scours.db"));
}

TEST_F(PopLoadTest, LoadAllStartsWithTheFirstMissingPackAndCountsThem) {
    for (int id = 1; id <= 5; ++id) {
        ASSERT_TRUE(FileSystem::writeText(folder / ("s" + std::to_string(id) + ".db"), "").ok());
    }
    // Set to another value first, so that "autoAll" below can only come from the tap.
    AppData::refCurrentDL = "test";
    popup->show("12");
    tap("bt2");
    EXPECT_EQ(AppData::refCurrentDL, "autoAll");
    // Packs 1 to 5 are present, so 70 - 5 = 65 are missing and 6 comes first. The id 12 that the
    // popup was shown for plays no part in a load-all.
    EXPECT_EQ(field("tfInfo")->text(), "Chargement du test 1 sur 65");
    ASSERT_TRUE(popup->currentDownload());
    EXPECT_EQ(popup->currentDownload()->url(),
              PopLoad::packUrl(PopLoad::contentHost, PopLoad::kPrimaryPath, "6"));
    tap("bt0");
    EXPECT_EQ(events.types().back(), PopLoad::ON_ABORT);
    EXPECT_FALSE(popup->currentDownload());

    // With the empty id and the flag, the load-all starts without a press.
    AppData::refCurrentDL = "";
    popup->show("", true);
    EXPECT_EQ(AppData::refCurrentDL, "autoAll");
    ASSERT_TRUE(popup->currentDownload());
    // The aborted run stored nothing, so the new list is as long as the first and counting starts
    // at 1 again.
    EXPECT_EQ(field("tfInfo")->text(), "Chargement du test 1 sur 65");
}

// Outcomes known at once still come on the next turn of the loop, never inside the call.
TEST_F(PopLoadTest, OutcomesKnownAtOnceComeOnTheNextTurn) {
    const struct {
        const char* name;
        bool everyPackPresent;
        bool noPackFolder;
        const char* id;
        bool loadAll;
        const char* outcome;
    } cases[] = {
        {"load-all with nothing missing", true, false, "", true, PopLoad::ON_COMPLETE},
        {"an id without a stem", false, false, "99", false, PopLoad::ON_ERROR},
        {"no pack folder", false, true, "12", false, PopLoad::ON_ERROR},
        {"no pack folder, load-all", false, true, "", true, PopLoad::ON_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        AppData::fileDirectory = c.noPackFolder ? "" : folder.path();
        // The files placed here stay for the later cases. These do not depend on them: they fail
        // on the unknown id or on the empty folder path.
        if (c.everyPackPresent) {
            placeSeriesPacksExcept({});
        }
        popup->show(c.id, c.loadAll);
        if (!c.loadAll) {
            tap("bt1");
        }
        // When the call returns, only the request to be shown has come. A caller can therefore
        // still attach its listeners after show without missing the outcome.
        EXPECT_EQ(events.types(), std::vector<std::string>{PopLoad::ON_SHOW_RQT});
        h.advance(1);
        EXPECT_EQ(events.types(), (std::vector<std::string>{PopLoad::ON_SHOW_RQT, c.outcome}));
        EXPECT_FALSE(popup->currentDownload());
    }
    // All of these were decided locally, so no case may have reached the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(PopLoadTest, AFileThatIsNotAUsablePackIsDeletedAndReported) {
    // A pack whose rows read well but whose index is damaged: only the engine's check sees it.
    std::vector<uint8_t> damaged;
    {
        const std::string path = folder / "damaged.sqlite";
        ASSERT_TRUE(makePack(path, amf3Text(kSerieXml)));
        auto db = platform::SqlConnection::openReadWrite(path);
        ASSERT_TRUE(db && db->execute("CREATE INDEX byName ON serie (filename)").ok());
        // The schema table gives the page where the index starts. That page is spoiled below,
        // while the pages of the table itself stay readable.
        auto root = db->query("SELECT rootpage FROM sqlite_master WHERE name = 'byName'");
        ASSERT_TRUE(root && root->size() == 1u);
        const int64_t page = root->rows[0][0].toInt();
        // The connection is closed before the file is read as bytes, so that what it wrote is in
        // the file.
        db->close();
        damaged = FileSystem::readBytes(path).valueOr({});
        FileSystem::removeFile(path);
        ASSERT_GE(damaged.size(), static_cast<size_t>(page * 4096));
        // SQLite counts pages from 1, so page 3 of 4096 bytes starts at byte 8192. The first byte
        // of such a page gives its type, and 0xFF is not a valid one. The check above makes sure
        // the page lies inside the file.
        damaged[static_cast<size_t>((page - 1) * 4096)] = 0xFF;
    }
    std::string noTable;
    {
        const std::string path = folder / "other.sqlite";
        auto db = platform::SqlConnection::openReadWrite(path);
        ASSERT_TRUE(db && db->execute("CREATE TABLE other (x INTEGER)").ok());
        db->close();
        noTable = fileText(path);
        FileSystem::removeFile(path);
    }
    const struct {
        const char* name;
        std::vector<uint8_t> body;
    } cases[] = {
        {"not SQLite", std::vector<uint8_t>(70000, 'z')},
        {"no table serie", std::vector<uint8_t>(noTable.begin(), noTable.end())},
        {"a damaged page", damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The same name on the server is overwritten in each case, so pack 7 is a different broken
        // file each time.
        serve("7", c.body);
        popup->show("7");
        tap("bt1");
        ASSERT_TRUE(runToOutcome());
        EXPECT_EQ(events.count(PopLoad::ON_ERROR), 1);
        EXPECT_FALSE(FileSystem::exists(folder / "s7.db"));
        // The partial name must be free as well, or the next case would continue from the rest of
        // this file instead of starting anew.
        EXPECT_FALSE(FileSystem::exists(folder / "s7.tmp"));
    }
}

// The third pack of a load-all fails the probe: its file goes, the first two stay, and the
// rest of the list is dropped.
TEST_F(PopLoadTest, AFailedPackEndsTheLoadAllAndKeepsThePacksBeforeIt) {
    placeSeriesPacksExcept({"1", "2", "3", "4"});
    serve("1", realPack());
    serve("2", realPack());
    serve("3", std::vector<uint8_t>(60000, 'z'));
    serve("4", realPack());
    popup->show("", true);
    ASSERT_TRUE(runToOutcome());
    EXPECT_EQ(events.count(PopLoad::ON_ERROR), 1);
    // The label still shows the pack that failed: of the four missing ones, the third.
    EXPECT_EQ(field("tfInfo")->text(), "Chargement du test 3 sur 4");
    EXPECT_TRUE(FileSystem::exists(folder / "s1.db"));
    EXPECT_TRUE(FileSystem::exists(folder / "s2.db"));
    EXPECT_FALSE(FileSystem::exists(folder / "s3.db"));
    EXPECT_FALSE(FileSystem::exists(folder / "s4.db"));
    // A minute on the virtual clock gives a delayed retry or a next download the time to appear
    // before the requests are counted.
    h.advance(60000);
    // The load-all stopped at the damaged pack: nothing asks for the one after it. (A slow turn
    // of the loop may let the virtual inactivity timer retry a pack already loaded, so the
    // requests are counted for the last pack only.)
    const std::string lastStem = PopLoad::obRefDb().at("4");
    const auto& lines = server.requests();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [&](const std::string& line) { return line.find(lastStem) != std::string::npos; }),
        0);

    // A new load-all lists the missing packs again.
    events.clear();
    // A good pack now replaces the damaged one on the server. Packs 1 and 2 are already stored, so
    // the new list holds 3 and 4 and counts up to 2.
    serve("3", realPack());
    popup->show("", true);
    EXPECT_EQ(field("tfInfo")->text(), "Chargement du test 1 sur 2");
    ASSERT_TRUE(runToOutcome());
    EXPECT_EQ(events.count(PopLoad::ON_COMPLETE), 1);
    // After a load-all the id to launch is that of the last pack loaded, not of the first.
    EXPECT_EQ(popup->idToLaunch, "4");
    EXPECT_TRUE(FileSystem::exists(folder / "s4.db"));
}

TEST_F(PopLoadTest, ClosingDuringADownloadKeepsThePartialFileForTheNextRequest) {
    const std::vector<uint8_t> pack = realPack(300 * 1024);
    serve("12", pack);
    // The server stops after 120,000 bytes, well before the end of a pack padded with 307,200. The
    // fault applies once, so the second request is served in full.
    ASSERT_TRUE(server
                    .setFaults(R"({")" + std::string(PopLoad::kPrimaryPath) + PopLoad::obRefDb().at("12") +
                               R"(.db": {"mode": "stall", "after": 120000, "times": 1}})")
                    .ok());
    popup->show("12");
    tap("bt1");
    // Waits until some bytes have been counted as received. A tap before that could leave an empty
    // partial file, and there would be nothing to resume.
    ASSERT_TRUE(pumpUntil(h.loop(), [&] { return popup->currentDownload()->currentBytePos() > 0; }));
    tap("bt0");
    EXPECT_EQ(events.types().back(), PopLoad::ON_ABORT);
    EXPECT_FALSE(popup->currentDownload());
    // The size is read from the file and not taken as 120,000, because less than the server sent
    // may have been written when the popup was closed.
    const uint64_t kept = FileSystem::size(folder / "s12.tmp").valueOr(0);
    EXPECT_GT(kept, 0u);
    EXPECT_FALSE(FileSystem::exists(folder / "s12.db"));
    h.advance(60000);
    // Still one request after a minute: closing also ends the retries, and a stalled download does
    // not go on behind the closed popup.
    EXPECT_EQ(server.requests().size(), 1u);

    popup->show("12");
    tap("bt1");
    ASSERT_TRUE(runToOutcome());
    ASSERT_EQ(events.count(PopLoad::ON_COMPLETE), 1);
    // Byte ranges count from 0, so with 65,536 bytes kept the next one needed is number 65536 and
    // the request asks for "bytes=65536-".
    EXPECT_NE(server.requests().back().find("bytes=" + std::to_string(kept) + "-"), std::string::npos);
    // Equal bytes over the whole file show that the two parts join without a gap or an overlap.
    EXPECT_EQ(FileSystem::readBytes(folder / "s12.db").valueOr({}), pack);
}

}  // namespace
}  // namespace appdata
