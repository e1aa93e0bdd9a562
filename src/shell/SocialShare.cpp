#include "src/shell/SocialShare.h"

#include "platform/core/TraceLog.h"
#include "platform/events/Event.h"

namespace shell {

void SocialShare::ini() {
    _initialised = true;
}

void SocialShare::showSocialShare(const std::string& action) {
    platform::trace("share: \"" + action + "\" asked; sharing is not available, nothing leaves the device");
}

void SocialShare::fbAuth() {}

void SocialShare::onFacebookEvent(platform::Event&) {}

void SocialShare::showFBShareDialog() {}

void SocialShare::postOnTwitter() {}

void SocialShare::invitViaFB() {}

void SocialShare::onPopShareEvent(platform::Event&) {}

}  // namespace shell
