#include "src/lessons/PopPlayer.h"

namespace lessons {

void PopPlayer::show() {
    auto keep = pin();
    dispatchEvent(ON_SHOW_RQT);
}

void PopPlayer::close() {
    auto keep = pin();
    dispatchEvent(ON_CLOSE_RQT);
}

}  // namespace lessons
