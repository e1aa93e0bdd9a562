#pragma once

#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/data/Value.h"

namespace appdata {

class CurrentUserData;

// The profile registry "u/udata" and the active profile, behind the profile operations of the
// data store. The registry object holds `idUniq` (the id the next profile receives: ids only
// grow), `tabUsers` (the profiles in order of creation, each {id, username}), `mediaStore`, and
// whatever other members other components keep there; it is read again right before each change
// and written back with every member it holds.
//
// A registry that cannot be decoded is kept aside and rebuilt from the profile folders found
// under "u/", so that a new profile never receives the id of one whose records are on disk.
//
// Everything here is reached through the data store's own names (AppData::getUserList,
// AppData::currentUserData, ...), the one way in to the profiles.
class ProfileRegistry {
    friend class AppData;

    ProfileRegistry() = delete;

    static const platform::Value& list();
    static platform::Status create(const std::string& name, const std::string& mail);
    static platform::Status remove(int id);
    static platform::Status removeRecords(int id);
    static platform::Status rename(const std::string& name, const std::string& mail);
    static platform::Status select(int id);
    static std::shared_ptr<CurrentUserData> current();
    static platform::Result<int> socialShareInvit(bool done);

    // Forgets what was loaded; for tests.
    static void reset();

    static void load();
    static platform::Value rebuiltRegistry();
    static platform::Value registryForChange();
    static platform::Status writeRegistry(platform::Value registry);
    static int nextFreeId();
};

}  // namespace appdata
