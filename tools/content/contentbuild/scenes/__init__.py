"""Scenes: the pictures of the questions, drawn by the build as clip documents.

A question names its scene as a table; one of its keys says the kind:

- road: the view from the driver's seat (road.py);
- plan: a junction seen from above, with lettered vehicles (plan.py);
- sign: one or more road signs close up (closeup.py);
- dash: the instrument panel with its warning lights (closeup.py);
- icon: a pictured object or situation (icons.py).

The same scene gives the question's still or animation, its GIF or video, and its correction
picture, which adds the key of the answer and a mark on what matters.
"""

from ..svg import Document, circle, el, group, rect, text
from . import closeup, icons, measure, plan, road
from .palette import GREEN, WHITE
from .timeline import ANIM, GIF, STILL, VIDEO, VIDEO_MS, Timing  # noqa: F401

KINDS = {"road": road, "plan": plan, "sign": closeup, "dash": closeup, "icon": icons}

COMMON = {"highlight", "seed"}
FIELDS = {
    "road": {"road", "weather", "time", "marking", "lanes", "me", "curve", "junction", "junction_at", "light",
             "signs", "panel", "ahead", "mirror", "speed", "beams", "drive", "kerb", "temporary", "arrow"},
    "plan": {"plan", "vehicles", "signs", "lights", "walkers", "order", "markings", "tram"},
    "sign": {"sign", "panel", "place", "time", "weather"},
    "dash": {"dash", "speed", "fuel"},
    "icon": {"icon", "label", "with"},
}

STAGES = {"still": (800, 344), "anim": (800, 344), "gif": (640, 275), "video": (1280, 550)}


def kind_of(desc):
    """The kind of a scene: the one key of KINDS it holds."""
    if not isinstance(desc, dict):
        return None
    kinds = [name for name in KINDS if name in desc]
    return kinds[0] if len(kinds) == 1 else None


def validate(desc, motion="still", correction="still"):
    kind = kind_of(desc)
    if kind is None:
        return [f"a scene is a table with exactly one of the keys {', '.join(KINDS)}"]
    unknown = set(desc) - FIELDS[kind] - COMMON
    if unknown:
        return [f"unknown scene field(s) {', '.join(sorted(unknown))} for a {kind} scene"]
    faults = KINDS[kind].validate(desc)
    if kind in ("sign", "dash", "icon") and (motion == "video" or correction == "video"):
        faults.append(f"a {kind} scene has nothing that moves: it cannot make a video")
    if kind == "plan" and motion == "video":
        faults.append("a plan scene makes a correction video, not a question video")
    if correction == "anim" and kind not in ("plan", "road"):
        faults.append(f"a {kind} scene has no correction animation")
    return faults


def timing_for(form):
    return {"still": STILL, "anim": ANIM, "gif": GIF, "video": VIDEO}[form]


def render(desc, form, seed, correction=None, timing=None):
    """The clip document of a scene in one of the forms still, anim, gif or video, with the
    form's timing unless another is given. With a correction ({key, highlight}), the answer's
    key and mark are drawn over it."""
    kind = kind_of(desc)
    width, height = STAGES[form]
    timing = timing or timing_for(form)
    doc = Document(width, height, frame_rate=timing.rate, frame_count=timing.frames)
    scene = KINDS[kind].make(desc, timing, seed + int(desc.get("seed", 0)), correction is not None)
    scene.build(doc)
    if correction is not None:
        mark = desc.get("highlight")
        if mark is not None:
            box = scene.box(mark)
            if box is not None:
                doc.add(highlight(box, timing))
        if correction.get("key"):
            doc.add(caption(correction["key"]))
    return doc


def highlight(box, timing):
    x, y, w, h = box
    cx, cy = x + w / 2, y + h / 2
    r = max(w, h) / 2 + 8
    ring = group(el("circle", cx=float(cx), cy=float(cy), r=float(r), fill="none", stroke="#FFD400",
                    stroke_width=5.0),
                 el("circle", cx=float(cx), cy=float(cy), r=float(r + 5), fill="none", stroke="#1A1A1A",
                    stroke_width=1.5, opacity=0.6))
    if not timing.still:
        from ..svg import key
        for frame in range(2, timing.frames + 1):
            if (frame - 1) % (timing.rate // 2 or 1) == 0:
                on = ((frame - 1) // (timing.rate // 2 or 1)) % 2 == 0
                ring.add(key(frame, opacity=1.0 if on else 0.35))
    return ring


def caption(words):
    """The key of the answer in a white badge with a green tick, sized to its words."""
    width = 40 + measure.width(words, 16) + 14
    return group(
        rect(12, 12, width, 38, "#FFFFFF", opacity=0.92, rx=8.0),
        circle(33, 31, 12, GREEN),
        el("path", d="M27 31 L31 36 L39 26", fill="none", stroke=WHITE, stroke_width=3.5, stroke_linecap="round",
           stroke_linejoin="round"),
        text(52, 37, words, 16, "#1A1A1A", "start", "bold", family="HelveticaNeue-Bold"),
    )
