#pragma once

#include "platform/display/Sprite.h"

namespace lessons {

// The lesson media player, reached through AppData::popupPlayer. It never places itself: show()
// sends ON_SHOW_RQT, on which the shell hides its chrome and adds it on top, and its close sends
// ON_CLOSE_RQT, on which the shell takes it away and shows the chrome again. This first version
// shows nothing; the player with its picture, sound and animation views takes its place.
class PopPlayer : public platform::Sprite {
  public:
    static constexpr const char* ON_SHOW_RQT = "ON_SHOW_RQT";
    static constexpr const char* ON_CLOSE_RQT = "ON_CLOSE_RQT_PLAYER";

    void show();
    void close();
};

}  // namespace lessons
