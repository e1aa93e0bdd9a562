"""Frame timing shared by the scene builders."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Timing:
    """How a scene is played: `frames` frames at `rate` per second. A still has one frame, taken
    at the end of the action (`final`), which is what a question asks about."""

    frames: int = 1
    rate: int = 12

    @property
    def still(self):
        return self.frames == 1

    def seconds(self, frame):
        """Time of a frame (1-based) in seconds; a still shows the end of the action."""
        if self.still:
            return None
        return (frame - 1) / self.rate

    def progress(self, frame):
        """0 at the first frame, 1 at the last; a still is at 1."""
        if self.still:
            return 1.0
        return (frame - 1) / max(1, self.frames - 1)


STILL = Timing(1, 12)
ANIM = Timing(48, 12)          # a question or correction animation in a pack: 4 s
GIF = Timing(30, 10)           # an older-format animation: 3 s, looping
VIDEO = Timing(150, 25)        # a video: 6 s
VIDEO_MS = 6000


def eased(p):
    """Smooth start and stop."""
    return p * p * (3 - 2 * p)
