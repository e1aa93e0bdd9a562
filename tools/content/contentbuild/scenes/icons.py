"""Pictured objects and situations, for questions about the driver, the car's equipment, first
aid, the papers and the environment: one large drawing, an optional second one and a label."""

import math

from ..svg import circle, dashes, el, group, num, path, polygon, rect, text, with_role
from . import closeup, measure, pictos
from .palette import BLUE, DARK, GREEN, ORANGE, RED, WHITE, YELLOW

W, H = 800, 344
INK = "#263238"
SKIN = "#E8B88A"


def _phone():
    return group(rect(-48, -90, 96, 180, INK, rx=14.0), rect(-40, -76, 80, 140, "#7FB3D5", rx=4.0),
                 circle(0, 76, 7, "#90A4AE"), rect(-26, -50, 52, 10, WHITE, rx=4.0), rect(-26, -32, 36, 10, WHITE, rx=4.0))


def _emergency_phone():
    # No number on it: the questions it illustrates ask for the number.
    return group(_phone(), text(0, 10, "SOS", 30, RED, "middle", "bold", family="HelveticaNeue-Bold"))


def _glass():
    return group(path("M-40 -80 L40 -80 Q40 0 0 10 Q-40 0 -40 -80 Z", fill="#F2F7FA", stroke=INK, stroke_width=4.0),
                 path("M-36 -50 L36 -50 Q34 -2 0 6 Q-34 -2 -36 -50 Z", fill="#9B1B30"),
                 rect(-4, 8, 8, 60, INK), rect(-36, 66, 72, 10, INK, rx=4.0))


def _bottle():
    return group(rect(-30, -30, 60, 120, "#2E7D32", rx=10.0), rect(-12, -86, 24, 60, "#2E7D32"),
                 rect(-14, -96, 28, 14, "#5D4037"), rect(-30, 10, 60, 40, "#F5F0E1"))


def _pills(level=None):
    """A box of medicine; with a level, the warning triangle of that level (1 yellow, 2 orange,
    3 red) with a car in it, as on the boxes sold in France."""
    parts = [rect(-80, -50, 160, 110, WHITE, stroke=INK, stroke_width=4.0, rx=8.0),
             circle(-45, -10, 14, "#E57373"), circle(-45, 30, 14, "#64B5F6")]
    if level is not None:
        colour = {1: YELLOW, 2: ORANGE, 3: RED}[level]
        parts += [polygon([(30, -40), (70, 30), (-10, 30)], colour, stroke=INK, stroke_width=3.0),
                  group(pictos.car(INK), transform="translate(30 8) scale(0.55)"),
                  text(62, -18, str(level), 22, INK, "middle", "bold", family="HelveticaNeue-Bold")]
    return group(*parts)


def _tired():
    return group(circle(0, 0, 80, "#FFD54F", stroke=INK, stroke_width=4.0),
                 path("M-46 -14 Q-30 -4 -14 -14 M14 -14 Q30 -4 46 -14", stroke=INK, stroke_width=6.0),
                 el("ellipse", cx=0.0, cy=36.0, rx=18.0, ry=24.0, fill=INK),
                 text(70, -60, "z", 30, INK, "middle", "bold"), text(96, -86, "z", 24, INK, "middle", "bold"))


def _eye():
    return group(path("M-90 0 Q0 -80 90 0 Q0 80 -90 0 Z", fill=WHITE, stroke=INK, stroke_width=5.0),
                 circle(0, 0, 34, "#3E7D9B"), circle(0, 0, 16, INK), circle(10, -10, 6, WHITE))


def _clock():
    return group(circle(0, 0, 84, WHITE, stroke=INK, stroke_width=6.0),
                 path("M0 0 L0 -56 M0 0 L40 20", stroke=INK, stroke_width=7.0, stroke_linecap="round"),
                 *[circle(70 * math.cos(a * 0.5236), 70 * math.sin(a * 0.5236), 4, INK)
                   for a in range(12)])


def _tyre():
    return group(circle(0, 0, 88, "#212121"), circle(0, 0, 50, "#9E9E9E"), circle(0, 0, 18, "#616161"),
                 *[rect(-6, -88, 12, 22, "#424242", transform=f"rotate({a * 30})") for a in range(12)])


def _battery():
    return group(rect(-90, -50, 180, 110, INK, rx=8.0), rect(-70, -70, 30, 20, "#B0BEC5"),
                 rect(40, -70, 30, 20, "#B0BEC5"), text(-55, 20, "+", 50, RED, "middle", "bold"),
                 text(55, 20, "−", 50, WHITE, "middle", "bold"))


def _engine():
    return group(rect(-80, -40, 150, 90, "#78909C", rx=8.0), rect(-60, -70, 110, 30, "#607D8B", rx=4.0),
                 rect(70, -10, 24, 30, "#546E7A"), rect(-96, -10, 16, 40, "#546E7A"),
                 circle(-20, 5, 18, "#455A64"), circle(30, 5, 18, "#455A64"))


def _oil():
    return group(path("M-70 -10 L30 -10 L70 -50 L84 -40 L50 20 L-70 20 Z", fill="#FFB300", stroke=INK,
                      stroke_width=4.0), rect(-50, -40, 40, 30, "#FFB300", stroke=INK, stroke_width=4.0),
                 path("M84 -30 Q92 -10 84 0", stroke="#FFB300", stroke_width=6.0))


def _reservoir(colour):
    return group(rect(-60, -60, 120, 140, "#ECEFF1", stroke=INK, stroke_width=4.0, rx=14.0),
                 rect(-56, -10, 112, 86, colour, rx=10.0), rect(-30, -86, 60, 26, INK, rx=6.0),
                 path("M-60 -20 L-40 -20 M-60 40 L-40 40", stroke=INK, stroke_width=4.0),
                 text(-70, -16, "MAX", 14, INK, "end", "bold"), text(-70, 44, "MIN", 14, INK, "end", "bold"))


def _triangle():
    return group(polygon([(0, -90), (90, 70), (-90, 70)], RED, stroke=RED, stroke_width=10.0, stroke_linejoin="round"),
                 polygon([(0, -50), (54, 48), (-54, 48)], WHITE), rect(-6, 70, 12, 20, INK),
                 path("M-50 90 L50 90", stroke=INK, stroke_width=8.0))


def _vest():
    return group(path("M-60 -80 L-20 -80 L0 -50 L20 -80 L60 -80 L80 80 L-80 80 Z", fill="#D4E157", stroke=INK,
                      stroke_width=3.0),
                 rect(-76, 10, 152, 16, "#CFD8DC"), rect(-70, 44, 140, 16, "#CFD8DC"))


def _child_seat():
    return group(path("M-50 -90 Q-70 -90 -70 -60 L-60 60 L60 60 L70 -60 Q70 -90 50 -90 Z", fill="#455A64"),
                 rect(-40, -70, 80, 90, "#78909C", rx=10.0), circle(0, -36, 18, SKIN),
                 path("M-30 -10 L30 -10 L26 40 L-26 40 Z", fill="#EF5350"),
                 path("M-20 -14 L0 30 L20 -14", stroke=INK, stroke_width=5.0), rect(-80, 60, 160, 18, INK, rx=6.0))


def _belt():
    return group(circle(0, -60, 26, SKIN), path("M-50 -30 L50 -30 L60 80 L-60 80 Z", fill="#5C6BC0"),
                 path("M-44 -30 L56 70", stroke=INK, stroke_width=12.0), path("M-60 50 L60 50", stroke=INK,
                                                                               stroke_width=10.0),
                 rect(-14, 40, 28, 20, "#B0BEC5"))


def _first_aid():
    return group(rect(-90, -60, 180, 130, WHITE, stroke=INK, stroke_width=5.0, rx=12.0),
                 rect(-30, -90, 60, 30, INK, rx=8.0), rect(-14, -40, 28, 90, RED), rect(-45, -9, 90, 28, RED))


def _card(title, colour):
    return group(rect(-110, -70, 220, 140, colour, stroke=INK, stroke_width=4.0, rx=12.0),
                 rect(-96, -40, 60, 76, "#CFD8DC", rx=6.0), circle(-66, -12, 16, "#90A4AE"),
                 rect(-26, -34, 110, 12, INK, rx=3.0), rect(-26, -10, 90, 10, "#546E7A", rx=3.0),
                 rect(-26, 10, 100, 10, "#546E7A", rx=3.0),
                 text(0, -48, title, 16, INK, "middle", "bold", family="HelveticaNeue-Bold"))


def _document(title, mark=None):
    parts = [rect(-80, -100, 160, 200, WHITE, stroke=INK, stroke_width=4.0, rx=6.0),
             text(0, -66, title, 18, INK, "middle", "bold", family="HelveticaNeue-Bold")]
    for i in range(6):
        parts.append(rect(-60, -40 + i * 22, 120 - (i % 3) * 20, 8, "#90A4AE", rx=3.0))
    if mark == "shield":
        parts.append(path("M40 50 L70 60 Q70 92 40 100 Q10 92 10 60 Z", fill=GREEN))
    return group(*parts)


def _leaf():
    return group(path("M-70 70 Q-80 -60 70 -80 Q80 60 -70 70 Z", fill="#43A047"),
                 path("M-70 70 L40 -40", stroke="#1B5E20", stroke_width=6.0))


def _pump():
    return group(rect(-60, -90, 90, 180, "#43A047", rx=10.0), rect(-44, -70, 58, 46, "#E8F5E9", rx=4.0),
                 path("M30 -40 L60 -40 L60 40 Q60 60 76 60", stroke=INK, stroke_width=8.0),
                 rect(-70, 90, 110, 10, INK))


def _co2():
    return group(path("M-90 30 Q-100 -30 -40 -30 Q-20 -80 30 -60 Q80 -70 80 -20 Q110 10 80 40 L-80 40 Z",
                      fill="#90A4AE"),
                 text(0, 20, "CO2", 46, WHITE, "middle", "bold", family="HelveticaNeue-Bold"))


def _critair():
    # The sticker's own print, read as a sign's words.
    return with_role(group(circle(0, 0, 80, "#FFCA28", stroke=INK, stroke_width=3.0), circle(0, 0, 56, WHITE),
                           text(0, 22, "2", 64, INK, "middle", "bold", family="HelveticaNeue-Bold"),
                           text(0, -62, "CRIT'AIR", 14, INK, "middle", "bold", family="HelveticaNeue-Bold")),
                     "sign")


def _thermometer():
    return group(rect(-14, -90, 28, 130, WHITE, stroke=INK, stroke_width=4.0, rx=14.0), circle(0, 56, 28, RED),
                 rect(-6, -30, 12, 80, RED), path("M20 -70 L40 -70 M20 -40 L40 -40 M20 -10 L40 -10",
                                                   stroke=INK, stroke_width=4.0))


def _chain():
    return group(_tyre(), dashes(-80, -40, 80, 40, 10, 6, "#B0BEC5", 8.0), dashes(-80, 40, 80, -40, 10, 6, "#B0BEC5", 8.0),
                 dashes(0, -88, 0, 88, 10, 6, "#B0BEC5", 8.0))


def _ticket():
    return group(rect(-80, -100, 160, 200, "#FFF9C4", stroke=INK, stroke_width=4.0, rx=6.0),
                 text(0, 20, "€", 90, INK, "middle", "bold", family="HelveticaNeue-Bold"),
                 rect(-56, 50, 112, 10, "#90A4AE"), rect(-56, 70, 80, 10, "#90A4AE"))


def _disc_a():
    return group(circle(0, 0, 84, WHITE, stroke=INK, stroke_width=3.0),
                 text(0, 50, "A", 150, RED, "middle", "bold", family="HelveticaNeue-Bold"))


def _breathalyser():
    return group(rect(-30, -80, 60, 170, "#ECEFF1", stroke=INK, stroke_width=4.0, rx=20.0),
                 rect(-10, -110, 20, 34, "#42A5F5", rx=6.0), rect(-20, -40, 40, 30, "#263238", rx=4.0),
                 text(0, -19, "0,0", 14, "#76FF03", "middle", "bold"), circle(0, 40, 12, GREEN))


def _helmet():
    return group(path("M-80 30 Q-80 -80 10 -80 Q90 -80 90 20 L90 40 L-80 40 Z", fill="#E53935"),
                 path("M10 -40 L90 -30 L90 10 L20 10 Z", fill="#263238"), rect(-80, 40, 170, 14, INK, rx=6.0))


def _headrest():
    return group(rect(-40, -100, 80, 50, "#455A64", rx=18.0), rect(-10, -52, 6, 20, "#B0BEC5"),
                 rect(4, -52, 6, 20, "#B0BEC5"), path("M-50 -30 L50 -30 L60 60 L-60 60 Z", fill="#546E7A"),
                 rect(-70, 60, 150, 30, "#455A64", rx=8.0), circle(0, -110, 30, SKIN, opacity=0.85))


def _key():
    return group(circle(-50, 0, 40, "#FFC107"), circle(-50, 0, 14, WHITE),
                 rect(-12, -10, 110, 20, "#FFC107"), rect(70, 10, 12, 22, "#FFC107"), rect(90, 10, 10, 16, "#FFC107"))


def _door():
    return group(path("M-80 80 L-80 -30 L-20 -80 L60 -80 L60 80 Z", fill="#546E7A", stroke=INK, stroke_width=4.0),
                 path("M-66 -26 L-20 -66 L46 -66 L46 -26 Z", fill="#90CAF9"),
                 rect(20, 0, 30, 10, INK, rx=4.0), path("M60 -80 L100 -60 L100 96 L60 80", fill="#37474F"))


def _handbrake():
    return group(rect(-80, 40, 160, 40, "#37474F", rx=10.0),
                 path("M-40 50 L50 -60", stroke="#263238", stroke_width=26.0, stroke_linecap="round"),
                 rect(30, -88, 46, 40, "#263238", rx=10.0, transform="rotate(-50 53 -68)"))


def _victim():
    return group(rect(-110, 50, 220, 14, "#8D6E63", rx=4.0),
                 circle(-70, 26, 20, SKIN), path("M-50 20 L60 20 L60 46 L-50 46 Z", fill="#3949AB"),
                 path("M-40 20 L-10 -10 M20 46 L50 20 L70 46", stroke="#3949AB", stroke_width=14.0,
                      stroke_linecap="round"))


def _cpr():
    return group(_victim(), group(path("M-20 -60 L20 -60 L10 10 L-10 10 Z", fill="#FFB74D"),
                                  rect(-24, -80, 48, 24, "#E53935", rx=6.0)),
                 path("M-40 -70 L-60 -90 M40 -70 L60 -90", stroke=RED, stroke_width=5.0))


def _defibrillator():
    return group(rect(-90, -80, 180, 160, "#43A047", rx=14.0),
                 path("M0 50 C-60 0 -70 -50 -30 -56 C-10 -58 0 -40 0 -34 C0 -40 10 -58 30 -56 C70 -50 60 0 0 50 Z",
                      fill=WHITE),
                 polygon([(6, -40), (-14, 0), (2, 0), (-8, 36), (18, -8), (2, -8)], "#43A047"))


def _bleeding():
    return group(path("M-100 20 Q-40 -10 100 0 L100 40 Q-40 50 -100 40 Z", fill=SKIN),
                 el("ellipse", cx=10.0, cy=20.0, rx=22.0, ry=8.0, fill=RED),
                 group(path("M-30 -80 L30 -80 L24 -10 L-24 -10 Z", fill="#90CAF9"),
                       rect(-28, -14, 56, 20, WHITE, rx=4.0)),
                 path("M0 -100 L0 -82", stroke=RED, stroke_width=6.0))


def _extinguisher():
    return group(rect(-36, -60, 72, 150, RED, rx=24.0), rect(-14, -90, 28, 34, INK),
                 path("M14 -80 L60 -80 L70 -50", stroke=INK, stroke_width=8.0), rect(-26, 0, 52, 40, WHITE))


def _bulb():
    return group(circle(0, -20, 60, "#FFF176", stroke=INK, stroke_width=4.0), rect(-26, 40, 52, 40, "#9E9E9E"),
                 path("M-20 -20 L0 10 L20 -20", stroke=INK, stroke_width=4.0))


def _wiper():
    return group(path("M-100 80 Q0 -120 100 80 Z", fill="#B3E5FC", stroke=INK, stroke_width=4.0),
                 path("M0 80 L-60 -20", stroke=INK, stroke_width=10.0, stroke_linecap="round"),
                 *[circle(x, y, 5, "#4FC3F7") for x, y in ((30, 10), (50, 40), (20, 50), (60, 0))])


def _mirror():
    return group(rect(-100, -50, 200, 100, INK, rx=30.0), rect(-88, -38, 176, 76, "#B3E5FC", rx=24.0),
                 group(pictos.car(DARK), transform="translate(0 10) scale(1.6)"))


def _horn():
    return group(pictos.horn(INK), transform="scale(3.2)")


def _radar():
    return group(rect(-14, 0, 28, 96, "#78909C"), rect(-70, -80, 140, 90, "#ECEFF1", stroke=INK, stroke_width=4.0,
                                                         rx=10.0),
                 circle(-30, -36, 22, INK), circle(-30, -36, 10, "#4FC3F7"), rect(10, -60, 44, 24, INK, rx=4.0))


def _stopwatch():
    return group(_clock(), rect(-12, -110, 24, 24, INK, rx=4.0))


def _cone():
    return group(polygon([(0, -90), (50, 70), (-50, 70)], ORANGE), polygon([(-22, -10), (22, -10), (30, 20), (-30, 20)],
                                                                           WHITE),
                 rect(-70, 70, 140, 16, INK, rx=4.0))


def _noise():
    return group(path("M-70 -26 L-30 -26 L20 -70 L20 70 L-30 26 L-70 26 Z", fill=INK),
                 path("M40 -40 Q64 0 40 40 M60 -64 Q100 0 60 64", stroke=INK, stroke_width=8.0))


def _recycle():
    return group(rect(-60, -60, 120, 150, GREEN, rx=10.0), rect(-74, -80, 148, 24, "#2E7D32", rx=6.0),
                 group(pictos.roundabout(WHITE), transform="translate(0 16) scale(1.6)"))


def _car_icon():
    return group(pictos.car("#3D6FB6"), transform="scale(3.6)")


def _truck_icon():
    return group(pictos.truck("#E0A030"), transform="scale(3.4)")


def _bike_icon():
    return group(pictos.cyclist("#263238"), transform="scale(3.2)")


def _walker_icon():
    return group(pictos.pedestrian("#263238"), transform="scale(3.4)")


def _scooter_icon():
    return group(path("M-60 60 L60 60 L60 -70 L40 -70", stroke=INK, stroke_width=8.0), circle(-60, 66, 14, INK),
                 circle(60, 66, 14, INK), group(pictos.pedestrian(INK), transform="translate(0 0) scale(2.2)"))


def _airbag():
    return group(el("ellipse", cx=0.0, cy=-10.0, rx=80.0, ry=70.0, fill="#ECEFF1", stroke=INK, stroke_width=4.0),
                 text(0, 4, "AIRBAG", 26, INK, "middle", "bold", family="HelveticaNeue-Bold"),
                 path("M-70 80 A90 90 0 0 1 70 80", stroke=INK, stroke_width=14.0))


def _dash_light(name):
    return lambda: group(circle(0, 0, 90, "#111315"), group(closeup.light_icon(name, closeup.LIGHTS[name], 3.2)))


ICONS = {
    "telephone": _phone, "telephone-urgence": _emergency_phone, "verre": _glass, "bouteille": _bottle,
    "medicament": _pills, "medicament-1": lambda: _pills(1), "medicament-2": lambda: _pills(2),
    "medicament-3": lambda: _pills(3), "fatigue": _tired, "oeil": _eye, "horloge": _clock, "pneu": _tyre, "batterie": _battery,
    "moteur": _engine, "huile": _oil, "liquide-frein": lambda: _reservoir("#FFE082"),
    "lave-glace": lambda: _reservoir("#4FC3F7"), "liquide-refroidissement": lambda: _reservoir("#F48FB1"),
    "triangle": _triangle, "gilet": _vest, "siege-enfant": _child_seat, "ceinture": _belt, "trousse": _first_aid,
    "permis": lambda: _card("PERMIS DE CONDUIRE", "#F8BBD0"),
    "carte-grise": lambda: _document("CERTIFICAT D'IMMAT."), "assurance": lambda: _document("ASSURANCE", "shield"),
    "constat": lambda: _document("CONSTAT AMIABLE"), "controle-technique": lambda: _document("CONTRÔLE TECHN."),
    "feuille": _leaf, "pompe": _pump, "co2": _co2, "critair": _critair, "thermometre": _thermometer, "chaine": _chain,
    "amende": _ticket, "disque-a": _disc_a, "ethylotest": _breathalyser, "casque": _helmet, "appui-tete": _headrest,
    "cle": _key, "portiere": _door, "frein-a-main": _handbrake, "victime": _victim, "massage": _cpr,
    "defibrillateur": _defibrillator, "hemorragie": _bleeding, "extincteur": _extinguisher, "ampoule": _bulb,
    "essuie-glace": _wiper, "retroviseur": _mirror, "klaxon": _horn, "radar": _radar, "chrono": _stopwatch,
    "cone": _cone, "bruit": _noise, "recyclage": _recycle, "voiture": _car_icon, "camion": _truck_icon,
    "cycliste": _bike_icon, "pieton": _walker_icon, "trottinette": _scooter_icon, "airbag": _airbag,
    "voyant-huile": _dash_light("huile"), "voyant-moteur": _dash_light("moteur"),
}


def validate(desc):
    faults = []
    for field in ("icon", "with"):
        name = desc.get(field)
        if field == "with" and name is None:
            continue
        if name not in ICONS:
            faults.append(f"scene icon {name!r} is unknown; the icons are {', '.join(sorted(ICONS))}")
    label = desc.get("label")
    if label is not None and (not isinstance(label, str) or len(label) > 24):
        faults.append("scene label is a short text (24 characters at most)")
    return faults


class IconScene:
    def __init__(self, desc, timing, seed):
        self.desc = desc
        self.seed = seed

    def build(self, doc):
        tints = ["#E3F2FD", "#E8F5E9", "#FFF3E0", "#F3E5F5", "#E0F7FA", "#FBE9E7"]
        doc.define("iconGlow", el("radialGradient", el("stop", offset="0", stop_color=WHITE),
                                  el("stop", offset="1", stop_color=tints[self.seed % len(tints)]),
                                  cx="0.5", cy="0.5", r="0.7"))
        doc.add(rect(0, 0, W, H, "url(#iconGlow)"))
        second = self.desc.get("with")
        label = self.desc.get("label")
        x = 300 if second else 400
        y = 160 if label else 172
        doc.add(group(ICONS[self.desc["icon"]](), transform=f"translate({x} {y}) scale(1.05)"))
        if second:
            doc.add(group(ICONS[second](), transform=f"translate(560 {y}) scale(0.8)"))
        if label:
            width = measure.width(label, 26) + 40
            doc.add(rect(400 - width / 2, 282, width, 46, WHITE, stroke=INK, stroke_width=3.0, rx=10.0),
                    text(400, 315, label, 26, INK, "middle", "bold", family="HelveticaNeue-Bold"))

    def box(self, mark):
        return 300, 60, 200, 220


def make(desc, timing, seed, correction):
    return IconScene(desc, timing, seed)
