"""Close views: road signs on their post against a quiet landscape, and the instrument panel
with its warning lights."""

import math

from ..svg import circle, el, group, num, path, polygon, rect, text, use
from . import measure, signs
from .palette import BLUE, GRASS, GRASS_DARK, GREEN, ORANGE, RED, SKY_LOW, SKY_TOP, WHITE, YELLOW

W, H = 800, 344

PLACES = ("campagne", "ville", "autoroute", "montagne")

# Warning and information lights, by the colour they show.
LIGHTS = {
    "huile": RED, "temperature": RED, "batterie": RED, "frein": RED, "ceinture": RED, "airbag": RED,
    "direction": RED, "porte": RED, "abs": ORANGE, "moteur": ORANGE, "prechauffage": ORANGE, "carburant": ORANGE,
    "esp": ORANGE, "pneus": ORANGE, "brouillard-arriere": ORANGE, "plaquettes": ORANGE,
    "feux-croisement": GREEN, "feux-position": GREEN, "brouillard-avant": GREEN, "clignotant": GREEN,
    "feux-route": BLUE, "regulateur": GREEN, "detresse": RED,
}


def validate(desc):
    faults = []
    if "sign" in desc:
        ids = desc["sign"] if isinstance(desc["sign"], list) else [desc["sign"]]
        if not ids or len(ids) > 3:
            faults.append("a sign scene shows one to three signs")
        for sign_id in ids:
            if sign_id not in signs.SIGNS:
                faults.append(f"scene sign {sign_id!r} is unknown (see the sign list in scenes/signs.py)")
        if desc.get("place", "campagne") not in PLACES:
            faults.append(f"scene place is one of {', '.join(PLACES)}")
        if "panel" in desc and not isinstance(desc["panel"], str):
            faults.append("scene panel is a text")
    else:
        lit = desc["dash"]
        if not isinstance(lit, list):
            faults.append("scene dash is a list of lights")
            lit = []
        for light in lit:
            if light not in LIGHTS:
                faults.append(f"scene light {light!r} is unknown; the lights are {', '.join(sorted(LIGHTS))}")
        if "speed" in desc and not (isinstance(desc["speed"], int) and 0 <= desc["speed"] <= 220):
            faults.append("scene speed is a whole number of km/h")
    return faults


def landscape(doc, place, night=False):
    doc.define("closeSky", el("linearGradient", el("stop", offset="0", stop_color="#0B1A33" if night else SKY_TOP),
                              el("stop", offset="1", stop_color="#23365A" if night else SKY_LOW),
                              x1="0", y1="0", x2="0", y2="1"))
    nodes = [rect(0, 0, W, H, "url(#closeSky)")]
    ground = "#1A2418" if night else GRASS
    if place == "ville":
        for x, h, colour in ((0, 150, "#D9C7A8"), (150, 190, "#BFC7CC"), (560, 170, "#C9A98B"), (690, 210, "#E0D6C3")):
            nodes.append(rect(x, 250 - h, 140, h, colour if not night else "#262B33"))
            for row in range(int(h / 40)):
                for col in range(3):
                    nodes.append(rect(x + 18 + col * 42, 250 - h + 16 + row * 40, 22, 24, "#5E7384"))
        ground = "#A9A498" if not night else "#22262A"
    elif place == "montagne":
        nodes.append(polygon([(0, 250), (0, 120), (160, 60), (300, 140), (440, 50), (620, 130), (800, 80),
                              (800, 250)], "#7D8C9C"))
    else:
        nodes.append(path("M0 250 C150 200 300 215 420 230 C540 205 680 200 800 222 L800 252 L0 252 Z",
                          fill=GRASS_DARK if not night else "#111A14"))
    nodes.append(rect(0, 250, W, H - 250, ground))
    nodes.append(polygon([(250, H), (380, 250), (420, 250), (560, H)], "#5C6166" if not night else "#2A2D31"))
    nodes.append(polygon([(398, 262), (402, 262), (404, 290), (396, 290)], WHITE, opacity=0.8))
    nodes.append(polygon([(396, 305), (404, 305), (407, 340), (393, 340)], WHITE, opacity=0.8))
    doc.add(*nodes)


class SignScene:
    def __init__(self, desc, timing, seed):
        self.desc = desc
        self.ids = desc["sign"] if isinstance(desc["sign"], list) else [desc["sign"]]

    def build(self, doc):
        landscape(doc, self.desc.get("place", "campagne"), self.desc.get("time") == "nuit")
        count = len(self.ids)
        size = {1: 150.0, 2: 112.0, 3: 84.0}[count]
        panel = self.desc.get("panel")
        panel_h = size * 0.34 if panel else 0.0
        total = size * count * 1.06 + panel_h
        top = max(14.0, (300 - total) / 2 - 6)
        x = 560.0
        doc.add(rect(x - 5, top + size / 2, 10, H - top, "#8F8F8F"))
        self.centres = []
        y = top
        for sign_id in self.ids:
            ident = signs.ensure(doc, sign_id)
            scale = size / 100.0
            if sign_id in signs.RECTANGULAR:
                scale *= 0.9
            doc.add(use(ident, transform=f"translate({num(x)} {num(y + size / 2)}) scale({scale:.3f})"))
            self.centres.append((x, y + size / 2))
            y += size * 1.06
        if panel:
            width = max(size * 1.1, measure.width(panel, panel_h * 0.5) + 24)
            doc.add(rect(x - width / 2, y, width, panel_h, WHITE, stroke="#1A1A1A", stroke_width=3.0, rx=5.0))
            doc.add(text(x, y + panel_h * 0.68, panel, panel_h * 0.5, "#1A1A1A", "middle", "bold",
                         family="HelveticaNeue-Bold", role="sign"))
        self.size = size

    def box(self, mark):
        index = int(str(mark).partition(":")[2] or 0)
        if index >= len(self.centres):
            return None
        x, y = self.centres[index]
        return x - self.size / 2, y - self.size / 2, self.size, self.size


def light_icon(name, colour, size=1.0):
    """A warning light's symbol, about 40 units wide."""
    c = colour
    s = {
        "huile": group(path("M-18 4 L10 4 L18 -6 L22 -4 L14 10 L-18 10 Z", fill=c), path("M-10 4 L-6 -8 L4 -8 L6 4",
                       fill=c), path("M22 4 Q24 10 22 12", stroke=c, stroke_width=2.5)),
        "temperature": group(rect(-3, -18, 6, 22, c), circle(0, 6, 6, c), path("M6 -12 L12 -12 M6 -6 L12 -6",
                             stroke=c, stroke_width=2.5), path("M-20 14 Q-14 10 -8 14 T4 14 T16 14", stroke=c,
                                                                stroke_width=2.5)),
        "batterie": group(rect(-20, -10, 40, 24, c, rx=2.0), rect(-15, -15, 6, 5, c), rect(9, -15, 6, 5, c),
                          path("M-14 1 L-6 1 M6 1 L14 1 M10 -3 L10 5", stroke="#1E1E1E", stroke_width=2.5)),
        "frein": group(el("circle", cx=0.0, cy=0.0, r=13.0, fill="none", stroke=c, stroke_width=3.5),
                       path("M-19 -10 Q-24 0 -19 10 M19 -10 Q24 0 19 10", stroke=c, stroke_width=3.0),
                       text(0, 6, "!", 17, c, "middle", "bold", family="HelveticaNeue-Bold")),
        "ceinture": group(circle(2, -14, 5, c), path("M-6 -6 L10 -6 L12 16 L-8 16 Z", fill=c),
                          path("M-8 -6 L12 12", stroke="#1E1E1E", stroke_width=3.0)),
        "airbag": group(circle(-8, -12, 5, c), path("M-14 -4 L-2 -4 L0 14 L-16 14 Z", fill=c), circle(10, -2, 9, c)),
        "direction": group(el("circle", cx=0.0, cy=0.0, r=14.0, fill="none", stroke=c, stroke_width=3.5),
                           text(0, 6, "!", 17, c, "middle", "bold", family="HelveticaNeue-Bold")),
        "porte": group(path("M-16 12 L-16 -8 L-4 -16 L16 -16 L16 12 Z", fill="none", stroke=c, stroke_width=3.0),
                       path("M16 -4 L26 4", stroke=c, stroke_width=3.0)),
        "abs": group(el("circle", cx=0.0, cy=0.0, r=15.0, fill="none", stroke=c, stroke_width=3.0),
                     text(0, 5, "ABS", 12, c, "middle", "bold", family="HelveticaNeue-Bold")),
        "moteur": path("M-18 -6 L-12 -6 L-12 -12 L4 -12 L4 -8 L12 -8 L16 -2 L20 -2 L20 10 L16 10 L12 14 L-12 14 "
                       "L-12 6 L-18 6 Z", fill=c),
        "prechauffage": path("M-14 10 Q-20 0 -14 -6 Q-8 -12 -2 -6 Q4 0 10 -6 Q16 -12 20 -4", stroke=c,
                             stroke_width=3.5),
        "carburant": group(rect(-14, -14, 18, 28, c, rx=2.0), rect(-10, -10, 10, 8, "#1E1E1E"),
                           path("M4 -8 L12 -4 L12 10 L16 10", stroke=c, stroke_width=2.5)),
        "esp": group(group(path("M-14 -4 L-8 -12 L8 -12 L14 -4 L14 6 L-14 6 Z", fill=c)),
                     path("M-12 10 Q-6 16 -12 20 M8 10 Q14 16 8 20", stroke=c, stroke_width=2.5)),
        "pneus": group(path("M-16 -12 Q-20 4 -12 14 L12 14 Q20 4 16 -12", stroke=c, stroke_width=3.5),
                       text(0, 7, "!", 18, c, "middle", "bold", family="HelveticaNeue-Bold")),
        "brouillard-arriere": group(path("M-4 -12 Q-16 0 -4 12 Z", fill=c),
                                    path("M2 -8 L20 -8 M2 0 L20 0 M2 8 L20 8", stroke=c, stroke_width=3.0),
                                    path("M10 -14 Q6 0 10 14", stroke=c, stroke_width=2.0)),
        "plaquettes": group(el("circle", cx=0.0, cy=0.0, r=11.0, fill="none", stroke=c, stroke_width=3.0),
                            path("M-18 -12 L-18 -8 M-18 -5 L-18 -1 M-18 2 L-18 6 M-18 9 L-18 12 M18 -12 L18 -8 M18 -5 L18 -1 "
                                 "M18 2 L18 6 M18 9 L18 12", stroke=c, stroke_width=3.0)),
        "feux-croisement": group(path("M4 -12 Q18 0 4 12 Z", fill=c),
                                 path("M-2 -8 L-18 -2 M-2 0 L-18 6 M-2 8 L-18 14", stroke=c, stroke_width=3.0)),
        "feux-position": group(circle(-10, 0, 7, c), circle(10, 0, 7, c),
                               path("M-22 -8 L-18 -4 M22 -8 L18 -4 M-22 8 L-18 4 M22 8 L18 4", stroke=c,
                                    stroke_width=2.5)),
        "brouillard-avant": group(path("M4 -12 Q18 0 4 12 Z", fill=c),
                                  path("M-2 -8 L-18 -8 M-2 0 L-18 0 M-2 8 L-18 8", stroke=c, stroke_width=3.0),
                                  path("M-10 -14 Q-6 0 -10 14", stroke=c, stroke_width=2.0)),
        "clignotant": group(polygon([(-20, 0), (-8, -10), (-8, 10)], c), polygon([(20, 0), (8, -10), (8, 10)], c)),
        "feux-route": group(path("M4 -12 Q18 0 4 12 Z", fill=c),
                            path("M-2 -8 L-18 -8 M-2 -2 L-18 -2 M-2 4 L-18 4 M-2 10 L-18 10", stroke=c,
                                 stroke_width=3.0)),
        "regulateur": group(path("M-16 10 A18 18 0 1 1 16 10", stroke=c, stroke_width=3.5), path("M0 4 L8 -10",
                                                                                               stroke=c, stroke_width=3.5)),
        "detresse": group(polygon([(0, -16), (16, 12), (-16, 12)], "none", stroke=c, stroke_width=3.5),
                          polygon([(0, -6), (8, 7), (-8, 7)], "none", stroke=c, stroke_width=2.5)),
    }[name]
    return group(s, transform=f"scale({size})" if size != 1.0 else None)


class DashScene:
    def __init__(self, desc, timing, seed):
        self.desc = desc
        self.lit = desc["dash"]

    def dial(self, cx, cy, r, top, value, label):
        parts = [circle(cx, cy, r + 8, "#0C0D0E"), circle(cx, cy, r, "#16191C", stroke="#6E747A", stroke_width=2.0)]
        for i in range(0, 11):
            angle = math.radians(220 - i * 26)
            x0, y0 = cx + (r - 12) * math.cos(angle), cy - (r - 12) * math.sin(angle)
            x1, y1 = cx + (r - 3) * math.cos(angle), cy - (r - 3) * math.sin(angle)
            parts.append(el("line", x1=x0, y1=y0, x2=x1, y2=y1, stroke=WHITE, stroke_width=2.0))
            if i % 2 == 0:
                tx, ty = cx + (r - 28) * math.cos(angle), cy - (r - 28) * math.sin(angle) + 5
                parts.append(text(tx, ty, str(int(top * i / 10)), 13, "#D8D8D8", "middle", role="dial"))
        angle = math.radians(220 - min(value, top) / top * 260)
        parts.append(el("line", x1=float(cx), y1=float(cy), x2=cx + (r - 10) * math.cos(angle),
                        y2=cy - (r - 10) * math.sin(angle), stroke="#FF5A36", stroke_width=4.0, stroke_linecap="round"))
        parts.append(circle(cx, cy, 7, "#FF5A36"))
        parts.append(text(cx, cy + r * 0.55, label, 13, "#B0B0B0", "middle", role="dial"))
        return group(*parts)

    def build(self, doc):
        doc.add(rect(0, 0, W, H, "#2B3036"))
        doc.add(path("M30 330 L30 60 Q30 24 70 24 L730 24 Q770 24 770 60 L770 330 Z", fill="#111315"))
        speed = self.desc.get("speed", 0)
        doc.add(self.dial(175, 170, 118, 200, speed, "km/h"))
        doc.add(self.dial(625, 170, 118, 8, 0.9 if speed == 0 else 2.4, "x1000 tr/min"))
        doc.add(rect(318, 60, 164, 220, "#0A0B0C", rx=14.0))
        self.centres = []
        lit = self.lit
        positions = {1: [(400, 160)], 2: [(400, 115), (400, 215)]}.get(
            len(lit), [(360, 120), (440, 120), (360, 210), (440, 210)])
        for index, name in enumerate(lit[:4]):
            x, y = positions[index]
            scale = {1: 1.9, 2: 1.3}.get(len(lit), 0.95)
            doc.add(circle(x, y, 34 * scale, LIGHTS[name], opacity=0.12))
            doc.add(group(light_icon(name, LIGHTS[name], scale), transform=f"translate({x} {y})"))
            self.centres.append((x, y))
        # The unlit lights along the bottom, so that the lit ones stand out as on a real panel.
        spare = [n for n in ("ceinture", "batterie", "huile", "abs", "moteur", "feux-croisement") if n not in lit]
        for index, name in enumerate(spare[:6]):
            doc.add(group(light_icon(name, "#3A3F44", 0.6), transform=f"translate({330 + index * 28} 300)"))

    def box(self, mark):
        index = int(str(mark).partition(":")[2] or 0)
        if index >= len(self.centres):
            return None
        x, y = self.centres[index]
        return x - 40, y - 40, 80, 80


def make(desc, timing, seed, correction):
    if "sign" in desc:
        return SignScene(desc, timing, seed)
    return DashScene(desc, timing, seed)
