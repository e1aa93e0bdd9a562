#include "src/prefs/PopPrefs.h"

#include "platform/core/TraceLog.h"

namespace prefs {

void PopPrefs::show() {
    ++_timesShown;
    platform::trace("preferences: asked for; the preferences popup is not part of this build yet");
}

}  // namespace prefs
