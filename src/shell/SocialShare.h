#pragma once

#include <string>

namespace platform {
class Event;
}

namespace shell {

// The facade through which a test result would be posted to a social network. Nothing is shared:
// no learner data leaves the device, every operation only writes to the trace log, and the share
// popup tells the learner that sharing is not available.
class SocialShare {
  public:
    SocialShare() = delete;

    static constexpr const char* DO_FB_POST = "DO_FB_POST";
    static constexpr const char* DO_FB_FRIEND_INVIT = "DO_FB_FRIEND_INVIT";

    static void ini();
    static bool initialised() { return _initialised; }
    static void showSocialShare(const std::string& action);
    static void fbAuth();
    static void onFacebookEvent(platform::Event& event);
    static void showFBShareDialog();
    static void postOnTwitter();
    static void invitViaFB();
    static void onPopShareEvent(platform::Event& event);

  private:
    static inline bool _initialised = false;
};

}  // namespace shell
