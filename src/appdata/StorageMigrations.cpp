#include "src/appdata/StorageMigrations.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/TraceLog.h"
#include "platform/data/Value.h"
#include "platform/storage/FileSystem.h"
#include "src/appdata/AppData.h"
#include "src/appdata/DataError.h"
#include "src/appdata/PackFolder.h"
#include "src/data/CatalogueParts.h"

namespace appdata {

namespace {

using platform::Status;

constexpr const char* kRegistry = "u/udata";

// Step 1: old series numbers and the numbers they take now, in the order they are applied.
constexpr std::pair<int, int> kRenumbering[] = {
    {1, 10001},    {76, 10076},   {11, 10011}, {2, 10002},  {3, 10003},  {4, 10004},  {5, 10005},
    {6, 10006},    {7, 10007},    {8, 10008},  {9, 10009},  {10, 10010}, {70, 10070}, {71, 10071},
    {72, 10072},   {73, 10073},   {77, 10077}, {78, 10078}, {82, 10082}, {83, 10083}, {84, 10084},
    {146, 100146}, {147, 100147}, {12, 10012}, {13, 10013}};

// Step 1: old series numbers whose packs are deleted, in order.
std::vector<int> removedNumbers() {
    std::vector<int> numbers = {0, 58, 59, 60, 91, 92};
    for (int n = 36; n <= 57; ++n) {
        numbers.push_back(n);
    }
    for (int n = 61; n <= 69; ++n) {
        numbers.push_back(n);
    }
    numbers.insert(numbers.end(), {79, 80, 81});
    for (int n = 85; n <= 90; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

std::string packName(int number) {
    return "s" + std::to_string(number) + ".db";
}

Status fail(const std::string& step, const platform::Error& error) {
    platform::trace("error: storage migration " + step + " stopped: " + error.describe());
    return error;
}

Status removeEntry(const std::string& name) {
    platform::Result<std::string> path = PackFolder::entryPath(name);
    if (!path) {
        return path.error();
    }
    return platform::FileSystem::removeFile(*path);
}

Status renumberPacks() {
    for (const auto& [from, to] : kRenumbering) {
        platform::Result<std::string> source = PackFolder::entryPath(packName(from));
        platform::Result<std::string> target = PackFolder::entryPath(packName(to));
        if (!source || !target) {
            return !source ? source.error() : target.error();
        }
        if (platform::FileSystem::exists(*source)) {
            if (Status moved = platform::FileSystem::move(*source, *target, true); !moved) {
                return moved;
            }
            platform::trace("storage migration: " + packName(from) + " is now " + packName(to));
        }
    }
    for (int number : removedNumbers()) {
        platform::Result<std::string> path = PackFolder::entryPath(packName(number));
        if (!path) {
            return path.error();
        }
        if (platform::FileSystem::exists(*path)) {
            if (Status removed = platform::FileSystem::removeFile(*path); !removed) {
                return removed;
            }
        }
    }
    return Status::success();
}

Status removeEntries(bool (*matches)(const std::string&)) {
    if (!PackFolder::isReady()) {
        return Status::failure("not-ready", "the pack folder is not chosen yet");
    }
    platform::Result<std::vector<std::string>> names = platform::FileSystem::list(AppData::fileDirectory);
    if (!names) {
        return names.error();
    }
    for (const std::string& name : *names) {
        if (matches(name)) {
            if (Status removed = removeEntry(name); !removed) {
                return removed;
            }
            platform::trace("storage migration: " + name + " deleted");
        }
    }
    return Status::success();
}

bool isPackOrPartial(const std::string& name) {
    return name.find(".db") != std::string::npos || name.find(".tmp") != std::string::npos;
}

bool isOldPack(const std::string& name) {
    const std::optional<long long> number = data::CatalogueParts::wholeNumber(PackFolder::stemOf(name));
    const bool isPack = name.find(".db") != std::string::npos;
    return (isPack && number && *number >= 10070) || (number && (*number == 10011 || *number == 10012)) ||
           name.find(".cdb") != std::string::npos;
}

}  // namespace

Status StorageMigrations::update2018() {
    if (!AppData::isIOS) {
        return Status::success();
    }
    if (!PackFolder::isReady()) {
        platform::trace("storage migration: the pack folder is not chosen yet; nothing is done");
        return Status::failure("not-ready", "the pack folder is not chosen yet");
    }
    platform::Result<platform::Value> registry = AppData::readObjectOnAppStorage(kRegistry);
    if (!registry || !registry->isObject()) {
        const platform::Error error =
            registry ? platform::Error{DataError::CORRUPT, "u/udata is not a record"} : registry.error();
        platform::trace("storage migration: u/udata cannot be read, nothing is migrated: " +
                        error.describe());
        return error;
    }
    platform::Value flags = std::move(*registry);
    struct Step {
        const char* flag;
        Status (*run)();
    };
    const Step steps[] = {
        {kRenumberFlag, &renumberPacks},
        {kClearPacksFlag, [] { return removeEntries(&isPackOrPartial); }},
        {kOldPacksFlag, [] { return removeEntries(&isOldPack); }},
    };
    for (const Step& step : steps) {
        if (flags.has(step.flag)) {
            continue;
        }
        if (Status done = step.run(); !done) {
            return fail(step.flag, done.error());
        }
        flags.set(step.flag, true);
        if (Status written = AppData::writeObjectOnAppStorage(kRegistry, flags); !written) {
            return fail(step.flag, written.error());
        }
        platform::trace("storage migration " + std::string(step.flag) + " done");
    }
    return Status::success();
}

}  // namespace appdata
