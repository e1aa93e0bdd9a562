/*
 * Chooses the folder that holds the packs, maps pack ids to file names and back, and tells which
 * packs are present, usable or missing. ini stores the chosen folder in AppData::fileDirectory,
 * and until that is an absolute path the methods that need the folder refuse to work. Ids are
 * checked against one fixed list before they become a path. checkDbSerie lists the folder, then
 * either brings the question catalogue up to date or probes a single pack, which may delete it;
 * getTestsListToDL names what is then absent.
 */
#include "src/appdata/PackFolder.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/data/NumberText.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/StorageRoots.h"
#include "src/appdata/AppData.h"
#include "src/appdata/PackCheck.h"
#include "src/appdata/QuestionCatalogue.h"
#include "src/data/CatalogueParts.h"

namespace appdata {

namespace {

using platform::Value;

// Numbers become text so that numbered series, trap series and the lessons pack "cours" can be
// searched in one list. The order here is also the order in which getTestsListToDL reports missing
// packs.
std::vector<std::string> allPackIds() {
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
    ids.emplace_back("cours");
    return ids;
}

// Below a root that the host did not set, there is no folder to choose.
std::string below(const std::string& root, const std::string& relative) {
    return root.empty() ? std::string() : platform::Path::join(root, relative);
}

// The write probe: the candidate passes when it can be created and a file written in it.
bool passesWriteProbe(const std::string& folder) {
    if (platform::Status made = platform::FileSystem::createDirectories(folder); !made) {
        platform::trace("pack folder: write probe of " + folder + " failed: " + made.error().describe());
        return false;
    }
    const std::string probe = platform::Path::join(folder, PackFolder::kWriteTestFile);
    // A folder can exist and still refuse writes, so only a real write settles it.
    if (platform::Status written = platform::FileSystem::writeText(probe, "writeTest"); !written) {
        platform::trace("pack folder: write probe of " + folder + " failed: " + written.error().describe());
        return false;
    }
    return true;
}

// The modes whose series is drawn from the question catalogue, or rebuilt from it.
bool usesCatalogue(const std::string& mode) {
    return mode == "exam" || mode == "thema" || mode == "histo";
}

std::string decimalText(int number) {
    return std::to_string(number);
}

}  // namespace

// The list is built from the AppData tables on the first call; a later change to those tables is
// not seen.
const std::vector<std::string>& PackFolder::knownPackIds() {
    static const std::vector<std::string> ids = allPackIds();
    return ids;
}

bool PackFolder::isKnownPackId(std::string_view id) {
    const std::vector<std::string>& ids = knownPackIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Brings an id given as a string, an integer or a double to the text form used in knownPackIds.
// Any other type gives nothing, and a string is returned as it is, so callers still have to check
// that the id is known.
std::optional<std::string> PackFolder::packIdText(const Value& id) {
    if (id.isString()) {
        return id.text();
    }
    if (id.isInteger()) {
        return platform::NumberText::format(id.asInt64());
    }
    if (id.isDouble()) {
        const double number = id.asNumber();
        // Accepts 12.0 but not 12.5, NaN or an infinity. Below 1e15 a double still holds every
        // whole number exactly.
        if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 1e15) {
            return platform::NumberText::format(number);
        }
    }
    return std::nullopt;
}

std::string PackFolder::packFileName(std::string_view id) {
    return id == "cours" ? std::string("scours.cdb") : "s" + std::string(id) + ".db";
}

std::string PackFolder::stemOf(std::string_view entryName) {
    // A name that begins with "." has no stem.
    if (entryName.empty() || entryName.front() == '.') {
        return {};
    }
    const std::size_t dot = entryName.find('.');
    const std::size_t end = dot == std::string_view::npos ? entryName.size() : dot;
    // Drops the one-letter prefix and everything from the first dot: in "s12.db" the dot is at 3,
    // so two characters from position 1 give "12". "scours.cdb" gives "cours". The test for an
    // empty name above keeps end - 1 from wrapping around.
    return std::string(entryName.substr(1, end - 1));
}

// Gives 0 for a stem that is not a whole number or is above INT_MAX, so different stems can share
// the number 0.
int PackFolder::packNumber(std::string_view stem) {
    const std::optional<long long> number = data::CatalogueParts::wholeNumber(stem);
    return number && *number <= INT_MAX ? static_cast<int>(*number) : 0;
}

bool PackFolder::isReady() {
    return platform::Path::isAbsolute(AppData::fileDirectory);
}

platform::Result<std::string> PackFolder::entryPath(std::string_view name) {
    if (!isReady()) {
        return platform::Error{"not-ready", "the pack folder is not chosen yet"};
    }
    return platform::Path::childOf(AppData::fileDirectory, name);
}

platform::Result<std::string> PackFolder::packPath(const Value& id) {
    const std::optional<std::string> text = packIdText(id);
    // Unknown ids stop here, so text from the caller becomes part of a file name only when it
    // matches a known id.
    if (!text || !isKnownPackId(*text)) {
        return platform::Error{"bad-pack-id", "no pack has the id " + id.debugString()};
    }
    return entryPath(packFileName(*text));
}

platform::Result<std::vector<std::string>> PackFolder::listSeriesPacks() {
    if (!isReady()) {
        return platform::Error{"not-ready", "the pack folder is not chosen yet"};
    }
    platform::Result<std::vector<std::string>> names = platform::FileSystem::list(AppData::fileDirectory);
    if (!names) {
        return names.error();
    }
    std::vector<std::string> packs;
    for (std::string& name : *names) {
        // "scours.cdb" does not contain ".db", which keeps the lessons pack out of the series
        // list.
        if (name.find(".db") != std::string::npos) {
            packs.push_back(std::move(name));
        }
    }
    return packs;
}

platform::Result<std::string> PackFolder::checkFileDir(bool pIsIOS) {
    const platform::StorageRoots& roots = platform::storageRoots();
    const std::string candidate =
        pIsIOS ? below(roots.cache(), "morvani/code/db")
               : below(roots.documents(), std::string("Android/data/") + kAndroidAppId + "/code/db");
    std::string folder = candidate;
    // Existence is asked first because the write probe would create the folder. Outside iOS, a
    // candidate that is absent or fails the probe gives way to the application's own storage; on
    // iOS the candidate is kept whatever the probe says.
    const bool candidateExisted = !candidate.empty() && platform::FileSystem::exists(candidate);
    const bool candidatePassed = candidateExisted && passesWriteProbe(candidate);
    if (!candidatePassed && !pIsIOS) {
        folder = below(roots.applicationStorage(), "code/db");
        if (!folder.empty()) {
            if (platform::Status made = platform::FileSystem::createDirectories(folder); !made) {
                // Only traced, because the directory check below tries again and returns the error
                // if the folder still cannot be made.
                platform::trace("pack folder: " + made.error().describe());
            }
        }
    }
    if (folder.empty()) {
        return platform::Error{"no-storage", "the storage folders are not set"};
    }
    if (!platform::FileSystem::isDirectory(folder)) {
        if (platform::Status made = platform::FileSystem::createDirectories(folder); !made) {
            platform::trace("error: pack folder " + folder + " cannot be made: " + made.error().describe());
            return made.error();
        }
    }
    // From here on failures are traced without failing the call: the pack folder can be used
    // without its video folder or the marker file.
    const std::string videos = platform::Path::join(folder, kVideoFolder);
    if (!platform::FileSystem::isDirectory(videos)) {
        if (platform::Status made = platform::FileSystem::createDirectories(videos); !made) {
            platform::trace("error: video folder " + videos + ": " + made.error().describe());
        }
    }
    if (AppData::isAndroTab) {
        const std::string marker = platform::Path::join(videos, kNoMediaFile);
        if (!platform::FileSystem::exists(marker)) {
            if (platform::Status made = platform::FileSystem::writeText(marker, ""); !made) {
                platform::trace("error: " + made.error().describe());
            }
        }
    }
    return folder;
}

// Must run before the methods that need the folder, and after the storage roots and the AppData
// platform flags are set. On failure fileDirectory keeps its earlier value.
void PackFolder::ini() {
    platform::Result<std::string> folder = checkFileDir(AppData::isIOS);
    if (!folder) {
        platform::trace("error: no pack folder: " + folder.error().describe());
        return;
    }
    AppData::fileDirectory = *folder;
    platform::trace("pack folder: " + *folder);
}

bool PackFolder::checkDbSerie(const Value& pId) {
    if (!isReady()) {
        platform::trace("pack check: the pack folder is not chosen yet");
        return false;
    }
    // Without mediaDB there is no pack to look for, so the check passes.
    if (!AppData::mediaDB) {
        return true;
    }
    platform::Result<std::vector<std::string>> packs = listSeriesPacks();
    if (!packs) {
        platform::trace("error: pack check: " + packs.error().describe());
        return false;
    }
    if (usesCatalogue(AppData::modeSerie)) {
        std::vector<int> numbers;
        std::vector<std::string> stems;
        for (const std::string& name : *packs) {
            stems.push_back(stemOf(name));
            numbers.push_back(packNumber(stems.back()));
        }
        // Sorts by decimal text, so 10 comes before 2. The comparison with tabIdSerieDb below
        // depends on order: another sort would make equal sets look different and rebuild the
        // catalogue each time.
        std::sort(numbers.begin(), numbers.end(),
                  [](int a, int b) { return decimalText(a) < decimalText(b); });
        std::sort(stems.begin(), stems.end());
        // The stems are compared as well because the numbers alone cannot tell apart two packs
        // that packNumber turns into 0.
        if (numbers != AppData::tabIdSerieDb || stems != QuestionCatalogue::indexedPacks()) {
            if (platform::Status rebuilt = QuestionCatalogue::doFullXML(); !rebuilt) {
                platform::trace("error: pack check: " + rebuilt.error().describe());
                return false;
            }
        }
        return true;
    }
    // Outside the catalogue modes, no id means no particular pack to check.
    if (pId.isNull() || pId.isUndefined()) {
        return true;
    }
    const std::optional<std::string> id = packIdText(pId);
    if (!id || !isKnownPackId(*id)) {
        platform::trace("error: pack check: no pack has the id " + pId.debugString());
        return false;
    }
    const std::string name = "s" + *id + ".db";
    if (std::find(packs->begin(), packs->end(), name) == packs->end()) {
        return false;
    }
    return checkDbIntegrity(pId);
}

// False covers an unknown id, a folder not yet chosen and a failed probe. After a probe that found
// damage the file has normally been deleted, so getTestsListToDL will report that pack as missing.
bool PackFolder::checkDbIntegrity(const Value& pId) {
    const std::optional<std::string> id = packIdText(pId);
    if (!id || !isKnownPackId(*id)) {
        platform::trace("error: pack probe: no pack has the id " + pId.debugString());
        return false;
    }
    platform::Result<std::string> path = entryPath("s" + *id + ".db");
    if (!path) {
        platform::trace("pack probe: " + path.error().describe());
        return false;
    }
    return PackCheck::probeOrDelete(*path, PackCheck::Contents::Series, false, "pack").ok();
}

platform::Result<std::vector<Value>> PackFolder::getTestsListToDL() {
    platform::Result<std::vector<std::string>> packs = listSeriesPacks();
    if (!packs) {
        return packs.error();
    }
    std::vector<std::string> stems;
    for (const std::string& name : *packs) {
        stems.push_back(stemOf(name));
    }
    auto present = [&](const std::string& id) {
        return std::find(stems.begin(), stems.end(), id) != stems.end();
    };
    std::vector<Value> missing;
    for (const std::string& id : knownPackIds()) {
        // The lessons pack is skipped because listSeriesPacks never returns it, so it would always
        // look missing.
        if (id == "cours" || present(id)) {
            continue;
        }
        // Series are named by their number, trap series by their text id.
        const bool trap = id.front() == 'p';
        // std::stoi throws on text that does not start with a number, so a trap id that is not
        // numeric has to begin with "p".
        missing.push_back(trap ? Value(id) : Value(std::stoi(id)));
    }
    return missing;
}

}  // namespace appdata
