#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hosts/common/HostSetup.h"
#include "platform/display/StageVideoAvailabilityEvent.h"

namespace hosts {
namespace {

using platform::StageVideoAvailabilityEvent;

platform::DeviceProfile withoutPlane(const std::string& preset) {
    platform::DeviceProfile device = *platform::DeviceProfile::preset(preset);
    device.hardwareVideoPlane = false;
    return device;
}

TEST(HostRuntime, TheStageAnswersLaterWhetherTheDeviceHasAVideoPlane) {
    struct Case {
        platform::DeviceProfile device;
        bool available;
    };
    for (const Case& c : {Case{*platform::DeviceProfile::preset("iphone8"), true},
                          Case{*platform::DeviceProfile::preset("android-tablet"), true},
                          Case{withoutPlane("android-small"), false}}) {
        SCOPED_TRACE(c.device.name);
        HostRuntime runtime(c.device, true);
        platform::Stage& stage = runtime.platform().stage();
        EXPECT_EQ(stage.videoPlanes().size(), c.available ? 1u : 0u);

        std::optional<std::string> answer;
        auto ask = [&] {
            return stage.addEventListener(
                StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY, [&](platform::Event& e) {
                    answer = static_cast<StageVideoAvailabilityEvent&>(e).availability;
                });
        };
        platform::ListenerId id = ask();
        EXPECT_FALSE(answer) << "the answer never comes inside the question";
        runtime.platform().loop().advance(1);
        EXPECT_EQ(answer, c.available ? "available" : "unavailable");

        // Asked again after the listener went: answered again.
        stage.removeEventListener(id);
        answer.reset();
        ask();
        runtime.platform().loop().advance(1);
        EXPECT_TRUE(answer);
    }
}

}  // namespace
}  // namespace hosts
