#include "src/appdata/ProfileRegistry.h"

#include <algorithm>

#include "platform/core/TraceLog.h"
#include "platform/storage/FileError.h"
#include "platform/storage/FileSystem.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/DataError.h"
#include "src/appdata/RecordFiles.h"

namespace appdata {

namespace {

using platform::Value;

constexpr const char* kRegistryPath = "u/udata";
constexpr const char* kDefaultName = "hello";

struct State {
    bool loaded = false;
    Value users = Value::array();
    int nextId = 1;
    // The registry as last read or written, whose members carry over when a later read fails.
    Value registry = Value::object();
    std::shared_ptr<CurrentUserData> current;
};

State& state() {
    static State instance;
    return instance;
}

bool isRegistry(const Value& value) {
    return value.isObject() && value.get("tabUsers").isArray();
}

int highestListedId(const Value& users) {
    int highest = 0;
    for (const Value& user : users.elements()) {
        highest = std::max(highest, user.get("id").asInt(0));
    }
    return highest;
}

std::string profileFolder(int id) {
    return "u/" + std::to_string(id);
}

}  // namespace

// Profile folders on disk, read back into a registry: ids in ascending order, names from the
// personal records that can be read.
Value ProfileRegistry::rebuiltRegistry() {
    std::vector<int> ids;
    if (platform::Result<std::string> folder = RecordFiles::resolve("u")) {
        if (platform::Result<std::vector<std::string>> names = platform::FileSystem::list(*folder)) {
            for (const std::string& name : *names) {
                const bool decimal =
                    !name.empty() && name.size() <= 9 && name.front() != '0' &&
                    std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
                if (decimal && platform::FileSystem::isDirectory(*folder + "/" + name)) {
                    ids.push_back(std::stoi(name));
                }
            }
        }
    }
    std::sort(ids.begin(), ids.end());
    Value users = Value::array();
    for (int id : ids) {
        platform::Result<Value> perso = RecordFiles::read(CurrentUserData::recordPath(id, "perso"));
        Value user = Value::object();
        user.set("id", id);
        user.set("username", perso ? perso->get("username").asString() : std::string());
        users.push(std::move(user));
    }
    Value registry = Value::object();
    registry.set("idUniq", (ids.empty() ? 0 : ids.back()) + 1);
    registry.set("tabUsers", std::move(users));
    registry.set("mediaStore", "db");
    return registry;
}

void ProfileRegistry::load() {
    State& s = state();
    s.loaded = true;
    AppData::mediaDB = true;
    RecordFiles::removeStaleTemps();
    platform::Result<Value> read = RecordFiles::read(kRegistryPath);
    if (read && isRegistry(*read)) {
        s.registry = std::move(*read);
    } else if (!read && read.error().code == platform::FileError::NOT_FOUND) {
        s.registry = Value::object();
        s.registry.set("idUniq", 1);
        s.registry.set("tabUsers", Value::array());
        s.registry.set("mediaStore", "db");
        if (platform::Status written = RecordFiles::write(kRegistryPath, s.registry); !written) {
            platform::trace("error: profile registry not created: " + written.error().describe());
        }
    } else if (!read && read.error().code != DataError::CORRUPT) {
        // Unreadable for now (permission, I/O): nothing is written over it; new profiles still
        // skip every id whose folder exists.
        platform::trace("error: profile registry unreadable: " + read.error().describe());
        s.registry = rebuiltRegistry();
    } else {
        const std::string why = read ? "it holds no profile list" : read.error().describe();
        platform::Result<std::string> aside = RecordFiles::keepAside(kRegistryPath);
        platform::trace("error: profile registry damaged (" + why + "); " +
                        (aside ? "kept aside as " + *aside : "it could not be kept aside") +
                        "; rebuilt from the profile folders");
        Value rebuilt = rebuiltRegistry();
        // Markers and other members of a registry that decoded but lost its list carry over.
        if (read && read->isObject()) {
            for (const platform::ValueMember& member : read->members()) {
                if (!rebuilt.has(member.name)) {
                    rebuilt.set(member.name, member.value);
                }
            }
        }
        s.registry = std::move(rebuilt);
        if (platform::Status written = RecordFiles::write(kRegistryPath, s.registry); !written) {
            platform::trace("error: rebuilt profile registry not written: " + written.error().describe());
        }
    }
    s.users = s.registry.get("tabUsers");
    s.nextId = std::max({s.registry.get("idUniq").asInt(0), highestListedId(s.users) + 1, 1});
}

const Value& ProfileRegistry::list() {
    if (!state().loaded) {
        load();
    }
    return state().users;
}

// The next id that no profile folder uses yet; normally the registry's idUniq itself.
int ProfileRegistry::nextFreeId() {
    State& s = state();
    int id = s.nextId;
    while (RecordFiles::exists(profileFolder(id))) {
        platform::trace("profile registry: id " + std::to_string(id) +
                        " already has records on disk; skipped");
        ++id;
    }
    return id;
}

Value ProfileRegistry::registryForChange() {
    platform::Result<Value> read = RecordFiles::read(kRegistryPath);
    if (read && read->isObject()) {
        return std::move(*read);
    }
    if (!read && read.error().code == DataError::CORRUPT) {
        platform::Result<std::string> aside = RecordFiles::keepAside(kRegistryPath);
        platform::trace("error: profile registry damaged (" + read.error().describe() + "); " +
                        (aside ? "kept aside as " + *aside : "it could not be kept aside") +
                        "; written again from memory");
    } else if (read.ok() || read.error().code != platform::FileError::NOT_FOUND) {
        platform::trace("error: profile registry unreadable before a change (" +
                        (read ? read->debugString() : read.error().describe()) +
                        "); written again from memory");
    }
    return state().registry;
}

platform::Status ProfileRegistry::writeRegistry(Value registry) {
    State& s = state();
    registry.set("idUniq", s.nextId);
    registry.set("tabUsers", s.users);
    platform::Status written = RecordFiles::write(kRegistryPath, registry);
    if (!written) {
        platform::trace("error: profile registry not written: " + written.error().describe());
    }
    s.registry = std::move(registry);
    return written;
}

platform::Status ProfileRegistry::create(const std::string& name, const std::string& mail) {
    list();
    State& s = state();
    const int id = nextFreeId();
    s.nextId = id + 1;
    platform::Status result;
    auto keep = [&result](platform::Status written, const std::string& path) {
        if (!written) {
            platform::trace("error: new profile: " + path + " not written: " + written.error().describe());
            if (result) {
                result = std::move(written);
            }
        }
    };
    keep(RecordFiles::write(CurrentUserData::recordPath(id, "perso"),
                            CurrentUserData::defaultPerso(name, mail)),
         CurrentUserData::recordPath(id, "perso"));
    keep(RecordFiles::write(CurrentUserData::recordPath(id, "pref"), CurrentUserData::defaultPref()),
         CurrentUserData::recordPath(id, "pref"));
    keep(RecordFiles::write(CurrentUserData::recordPath(id, "stats"), CurrentUserData::defaultStats()),
         CurrentUserData::recordPath(id, "stats"));
    Value user = Value::object();
    user.set("id", id);
    user.set("username", name);
    s.users.push(std::move(user));
    platform::Status registry = writeRegistry(registryForChange());
    return result ? registry : result;
}

platform::Status ProfileRegistry::remove(int id) {
    list();
    State& s = state();
    const Value wanted(id);
    for (std::size_t i = 0; i < s.users.size(); ++i) {
        if (s.users.at(i).get("id").looseEquals(wanted)) {
            s.users.removeAt(i);
            return writeRegistry(registryForChange());
        }
    }
    return platform::Status::success();
}

platform::Status ProfileRegistry::removeRecords(int id) {
    if (id < 1) {
        return platform::Status::failure(DataError::BAD_NAME, "no profile has the id " + std::to_string(id));
    }
    for (const Value& user : list().elements()) {
        if (user.get("id").looseEquals(Value(id))) {
            return platform::Status::failure(
                "listed", "profile " + std::to_string(id) + " is still listed; its records stay");
        }
    }
    platform::Result<std::string> folder = RecordFiles::resolve(profileFolder(id));
    if (!folder) {
        return folder.error();
    }
    platform::Status removed = platform::FileSystem::removeTree(*folder);
    if (!removed) {
        platform::trace("error: records of profile " + std::to_string(id) +
                        " not deleted: " + removed.error().describe());
    }
    return removed;
}

platform::Status ProfileRegistry::rename(const std::string& name, const std::string& mail) {
    State& s = state();
    if (!s.current) {
        return platform::Status::failure("no-profile", "no profile is active");
    }
    s.current->obPerso.set("username", name);
    s.current->obPerso.set("usermail", mail);
    const std::string path = CurrentUserData::recordPath(AppData::currentUserId, "perso");
    platform::Status perso = RecordFiles::write(path, s.current->obPerso);
    if (!perso) {
        platform::trace("error: " + path + " not written: " + perso.error().describe());
    }
    list();
    const Value wanted(AppData::currentUserId);
    for (std::size_t i = 0; i < s.users.size(); ++i) {
        if (s.users.at(i).get("id").looseEquals(wanted)) {
            s.users.edit(i).set("username", name);
            break;
        }
    }
    platform::Status registry = writeRegistry(registryForChange());
    return perso ? registry : perso;
}

platform::Status ProfileRegistry::select(int id) {
    State& s = state();
    AppData::redrawHisto = true;
    std::string name = kDefaultName;
    for (const Value& user : s.users.elements()) {
        if (user.get("id").looseEquals(Value(id)) && user.get("username").isString()) {
            name = user.get("username").text();
            break;
        }
    }
    platform::Result<std::shared_ptr<CurrentUserData>> loaded = CurrentUserData::load(id, name);
    if (!loaded) {
        platform::trace("error: profile " + std::to_string(id) + " not selected (" +
                        loaded.error().describe() + "); the active profile stays " +
                        std::to_string(AppData::currentUserId));
        return loaded.error();
    }
    AppData::currentUserId = id;
    s.current = std::move(*loaded);
    return platform::Status::success();
}

std::shared_ptr<CurrentUserData> ProfileRegistry::current() {
    return state().current;
}

platform::Result<int> ProfileRegistry::socialShareInvit(bool done) {
    platform::Result<Value> read = RecordFiles::read(kRegistryPath);
    if (!read) {
        return read.error();
    }
    if (!read->isObject()) {
        return platform::Error{DataError::CORRUPT,
                               std::string(kRegistryPath) + " holds " + read->debugString()};
    }
    Value registry = std::move(*read);
    int counter = registry.get("socialInvitCount").asInt(0);
    if (done || counter != -1) {
        counter = done ? -1 : counter + 1;
        registry.set("socialInvitCount", counter);
        if (platform::Status written = RecordFiles::write(kRegistryPath, registry); !written) {
            platform::trace("error: profile registry not written: " + written.error().describe());
            return written.error();
        }
        state().registry = std::move(registry);
    }
    return counter;
}

void ProfileRegistry::reset() {
    state() = State{};
}

}  // namespace appdata
