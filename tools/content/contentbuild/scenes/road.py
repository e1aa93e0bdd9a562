"""The view from the driver's seat: the road ahead in perspective, with its markings, signs,
lights, junctions, other road users and the weather, and the top of the dashboard.

The world is in metres: X across the road (the centre line of a two-way road at 0, the
driver's lane to the right), Z ahead of the driver. Positions given in the scene are those of
the last frame; an animation shows how the situation came about (the car driving on, the others
arriving, crossing or braking), so that a still and the end of its animation agree."""

import math

from ..svg import circle, el, group, num, path, polygon, rect, text, use
from . import measure, signs, sprites
from .palette import (ASPHALT, ASPHALT_NIGHT, ASPHALT_WET, BLACK, CAR_COLOURS, DARK, FIELD, GRASS,
                      GRASS_DARK, MARKING, ORANGE, RED, SIDEWALK, SKY_LOW, SKY_TOP, WHITE, YELLOW)
from .timeline import eased

W, H = 800, 344
VPX, HY = 400.0, 150.0
FOCAL = 520.0
EYE = 1.25
NEAR = 1.6

PLACES = ("ville", "campagne", "autoroute", "voie-rapide", "montagne", "tunnel", "chemin")
WEATHERS = ("sec", "pluie", "brouillard", "neige", "verglas")
TIMES = ("jour", "nuit")
MARKINGS = ("continue", "discontinue", "mixte", "mixte-continue", "aucune", "double")
KERBS = ("jaune-continue", "jaune-discontinue")
JUNCTIONS = ("droite", "gauche", "croix", "te", "rondpoint", "passage-niveau", "pietons")
LIGHTS = ("rouge", "orange", "vert", "clignotant", "eteint")
BEAMS = ("croisement", "route", "position", "brouillard")
WHERE = ("devant", "proche", "loin", "face", "face-proche", "droite", "gauche", "passage", "trottoir",
         "trottoir-gauche", "stationne", "bas-cote", "bau", "voie-gauche", "voie-droite", "anneau",
         "derriere", "cote")
STATES = ("freine", "clignote-gauche", "clignote-droite", "warning", "gyrophare", "arrive", "traverse",
          "roule", "double", "sort", "phares", "arret", "bras-gauche", "parapluie", "canne-blanche")
SIGN_SIDES = ("droite", "gauche", "meme")


def parse_actor(text):
    """"kind@where+state+state" -> (kind, where, states)."""
    states = text.split("+")
    head = states.pop(0)
    kind, _, where = head.partition("@")
    return kind, where or "devant", states


def parse_sign(text):
    """"id:side:distance" -> (id, side, distance or None)."""
    parts = text.split(":")
    sign_id, side, distance = parts[0], "droite", None
    for part in parts[1:]:
        if part in SIGN_SIDES:
            side = part
        else:
            try:
                distance = float(part)
            except ValueError:
                return sign_id, None, None
    return sign_id, side, distance


def validate(desc):
    faults = []

    def choice(name, allowed):
        value = desc.get(name)
        if value is not None and value not in allowed:
            faults.append(f"scene {name} {value!r} is not one of {', '.join(allowed)}")

    choice("road", PLACES)
    choice("weather", WEATHERS)
    choice("time", TIMES)
    choice("marking", MARKINGS)
    choice("junction", JUNCTIONS)
    choice("light", LIGHTS)
    choice("beams", BEAMS)
    choice("kerb", KERBS)
    if "arrow" in desc and desc["arrow"] not in ("rabattement",):
        faults.append("scene arrow is rabattement")
    for name in ("lanes",):
        if name in desc and desc[name] not in (1, 2, 3):
            faults.append("scene lanes is 1, 2 or 3")
    if "speed" in desc and (not isinstance(desc["speed"], int) or not 0 <= desc["speed"] <= 200):
        faults.append("scene speed is a whole number of km/h from 0 to 200")
    for sign in desc.get("signs", []):
        sign_id, side, _ = parse_sign(sign) if isinstance(sign, str) else (None, None, None)
        if sign_id not in signs.SIGNS or side is None:
            faults.append(f"scene sign {sign!r} is unknown (see the sign list in scenes/signs.py)")
    for field in ("ahead", "mirror"):
        for actor in desc.get(field, []):
            if not isinstance(actor, str):
                faults.append(f"scene {field} entries are texts")
                continue
            kind, where, states = parse_actor(actor)
            if kind not in sprites.KINDS:
                faults.append(f"scene road user {kind!r} is unknown")
            if where not in WHERE:
                faults.append(f"scene place {where!r} of {actor!r} is unknown")
            for state in states:
                if state not in STATES:
                    faults.append(f"scene state {state!r} of {actor!r} is unknown")
    highlight = desc.get("highlight")
    if highlight is not None and not _highlight_ok(desc, highlight):
        faults.append(f"scene highlight {highlight!r} names nothing of the scene (sign:N, ahead:N or light)")
    return faults


def _highlight_ok(desc, highlight):
    if highlight == "light":
        return "light" in desc
    kind, _, index = str(highlight).partition(":")
    if kind not in ("sign", "ahead") or not index.isdigit():
        return False
    items = desc.get("signs" if kind == "sign" else "ahead", [])
    return int(index) < len(items)


class Layout:
    """Where the lanes and edges of a kind of road lie."""

    def __init__(self, desc):
        self.place = desc.get("road", "campagne")
        lanes = desc.get("lanes")
        if self.place in ("autoroute", "voie-rapide"):
            self.lanes = lanes or (3 if self.place == "autoroute" else 2)
            self.lane_w = 3.5
            self.left = 0.0
            self.right = self.lanes * self.lane_w
            me = desc.get("me", self.lanes)
            self.my_lane_centre = (me - 0.5) * self.lane_w
            self.oncoming = -2.5 - self.lane_w / 2
        elif self.place == "chemin":
            self.lanes, self.lane_w = 1, 4.6
            self.left, self.right = -2.3, 2.3
            self.my_lane_centre = 0.7
            self.oncoming = -0.9
        else:
            self.lanes = lanes or 1
            self.lane_w = 3.0 if self.place == "ville" else 3.25
            self.left = -self.lane_w
            self.right = self.lane_w * self.lanes
            self.my_lane_centre = self.right - self.lane_w / 2
            self.oncoming = -self.lane_w / 2
        self.eye_x = self.my_lane_centre - 0.4
        self.kerb = 2.6 if self.place == "ville" else 0.0


class Camera:
    def __init__(self, eye_x, curve):
        self.eye_x = eye_x
        self.curve = curve
        self.z = 0.0

    def offset(self, zr):
        return self.curve * 0.0035 * zr * zr

    def project(self, x, z, height=0.0):
        zr = max(z - self.z, 0.05)
        sx = VPX + FOCAL * (x + self.offset(zr) - self.eye_x) / zr
        sy = HY + FOCAL * (EYE - height) / zr
        return sx, sy

    def scale(self, z):
        return FOCAL / max(z - self.z, 0.05) / 100.0


class Item:
    """One thing of the view, drawn for frame 1 and moved by keys for the later frames."""

    def __init__(self, depth, build, place=None, visible=None):
        self.depth = depth
        self.build = build          # camera -> node
        self.place = place          # (camera, progress) -> transform, or None for a still thing
        self.visible = visible      # (camera, progress) -> bool
        self.sprite = False
        self.blink = None


class RoadScene:
    def __init__(self, desc, timing, seed):
        self.desc = desc
        self.timing = timing
        self.seed = seed
        self.layout = Layout(desc)
        self.curve = {"gauche": -1.0, "droite": 1.0}.get(desc.get("curve"), 0.0)
        self.night = desc.get("time") == "nuit"
        self.weather = desc.get("weather", "sec")
        self.junction = desc.get("junction")
        self.jz = float(desc.get("junction_at", 16 if self.junction != "rondpoint" else 22))
        moving = not timing.still and self.curve == 0.0 and desc.get("drive", True)
        speed = float(desc.get("speed", 50 if self.layout.place == "ville" else 80)) / 3.6
        duration = (timing.frames - 1) / timing.rate if not timing.still else 0.0
        # The car slows towards the end of the action, where the question stands.
        self.travel = min(speed * duration * 0.6, 45.0) if moving else 0.0
        self.camera = Camera(self.layout.eye_x, self.curve)
        self.items = []
        self.boxes = {}

    # Camera position at a progress of the action: it arrives at 0 at the end.
    def camera_at(self, p):
        camera = Camera(self.layout.eye_x, self.curve)
        camera.z = -self.travel * (1.0 - eased(p))
        return camera

    def ground_colour(self):
        if self.weather == "neige":
            return "#EEF2F5"
        if self.night:
            return "#141A16"
        return {"ville": SIDEWALK, "autoroute": GRASS, "voie-rapide": GRASS, "montagne": "#8C8A6E",
                "tunnel": "#3A3A3A", "chemin": FIELD}.get(self.layout.place, GRASS)

    def asphalt(self):
        if self.night:
            return ASPHALT_NIGHT
        if self.weather in ("pluie", "verglas"):
            return ASPHALT_WET
        return ASPHALT

    def marking_colour(self):
        return "#B8B8B8" if self.night else MARKING

    # --- the static backdrop -----------------------------------------------------------------

    def backdrop(self, doc):
        place = self.layout.place
        if self.night:
            sky = [("0", "#06101F"), ("1", "#1B2A44")]
        elif self.weather in ("pluie", "brouillard"):
            sky = [("0", "#8E99A3"), ("1", "#C4CCD2")]
        elif self.weather == "neige":
            sky = [("0", "#B9C3CC"), ("1", "#E4E9ED")]
        else:
            sky = [("0", SKY_TOP), ("1", SKY_LOW)]
        doc.define("sky", el("linearGradient", *[el("stop", offset=o, stop_color=c) for o, c in sky],
                             x1="0", y1="0", x2="0", y2="1"))
        nodes = [rect(0, 0, W, HY + 2, "url(#sky)")]
        if place == "tunnel":
            nodes.append(rect(0, 0, W, HY + 2, "#2A2A2A"))
        elif place == "montagne":
            nodes.append(polygon([(0, HY), (0, 70), (120, 40), (230, 95), (330, 30), (470, 90), (560, 50),
                                  (700, 100), (800, 60), (800, HY)], "#7D8C9C" if not self.night else "#1E2633"))
            nodes.append(polygon([(260, 52), (330, 30), (380, 55), (350, 58), (330, 48), (300, 60)],
                                 WHITE, opacity=0.9))
        elif place == "ville":
            skyline = "#9AA7B3" if not self.night else "#18202C"
            for i, (x, h) in enumerate([(0, 40), (90, 65), (170, 45), (520, 70), (610, 50), (700, 62)]):
                nodes.append(rect(x, HY - h, 90, h + 2, skyline))
        else:
            hills = GRASS_DARK if not self.night else "#111A14"
            if self.weather == "neige":
                hills = "#DDE4EA"
            nodes.append(path("M0 150 C120 118 220 128 330 140 C440 122 560 116 680 134 C740 126 780 130 800 132 "
                              "L800 152 L0 152 Z", fill=hills))
        nodes.append(rect(0, HY, W, H - HY, self.ground_colour()))
        if place in ("campagne", "chemin") and not self.night and self.weather != "neige":
            nodes.append(rect(0, HY, W, 10, FIELD, opacity=0.6))
        doc.add(*nodes)

    # --- the road surface and its markings -----------------------------------------------------

    def zs(self, start=NEAR, end=420.0):
        values, z = [], start
        while z < end:
            values.append(z)
            z *= 1.18
        values.append(end)
        return values

    def road_end(self):
        if self.junction == "te":
            return self.jz + 3.5
        return 420.0

    def strip(self, camera, x0, x1, z0, z1, fill, **attrs):
        """A band of the ground between two X and two Z, following the curve."""
        zs = [z for z in self.zs(z0, z1)]
        left = [camera.project(x0, z) for z in zs]
        right = [camera.project(x1, z) for z in reversed(zs)]
        return polygon(left + right, fill, **attrs)

    def surface(self, doc):
        c = self.camera
        lay = self.layout
        end = self.road_end()
        nodes = []
        if lay.place == "ville":
            nodes.append(self.strip(c, lay.right, lay.right + 3.2, NEAR, end, "#A9A498" if not self.night else "#22262A"))
            nodes.append(self.strip(c, lay.left - 3.2, lay.left, NEAR, end, "#A9A498" if not self.night else "#22262A"))
            nodes.append(self.strip(c, lay.right, lay.right + 0.25, NEAR, end, "#D6D2C8" if not self.night else "#30343A"))
            nodes.append(self.strip(c, lay.left - 0.25, lay.left, NEAR, end, "#D6D2C8" if not self.night else "#30343A"))
        if lay.place in ("autoroute", "voie-rapide"):
            nodes.append(self.strip(c, lay.right, lay.right + 2.6, NEAR, end, self.asphalt()))
            nodes.append(self.strip(c, -2.0, lay.left, NEAR, end, GRASS if self.weather != "neige" else "#E8EDF0"))
            nodes.append(self.strip(c, -14.0, -2.0, NEAR, end, self.asphalt()))
        nodes.append(self.strip(c, lay.left, lay.right, NEAR, end, self.asphalt()))
        if self.weather == "verglas":
            nodes.append(self.strip(c, lay.left + 0.5, lay.right - 0.5, 6, 60, "#CFE3F2", opacity=0.35))
        if self.weather == "pluie":
            nodes.append(self.strip(c, lay.my_lane_centre - 1.2, lay.my_lane_centre - 0.6, 5, 90, "#9AA6B2",
                                    opacity=0.25))
        if self.weather == "neige":
            nodes.append(self.strip(c, lay.right - 0.6, lay.right, NEAR, end, "#F4F7F9", opacity=0.9))
            nodes.append(self.strip(c, lay.left, lay.left + 0.5, NEAR, end, "#F4F7F9", opacity=0.9))
        doc.add(*nodes)
        self.junction_surface(doc)

    def junction_surface(self, doc):
        c = self.camera
        lay = self.layout
        jz = self.jz
        kind = self.junction
        if kind in ("droite", "croix", "te"):
            doc.add(self.strip_x(c, lay.right, 60.0, jz - 3.5, jz + 3.5, self.asphalt()))
        if kind in ("gauche", "croix", "te"):
            doc.add(self.strip_x(c, -60.0, lay.left, jz - 3.5, jz + 3.5, self.asphalt()))
        if kind == "te":
            doc.add(self.strip_x(c, -60.0, 60.0, jz - 3.5, jz + 3.5, self.asphalt()))
            beyond = self.ground_colour() if lay.place != "ville" else "#A9A498"
            doc.add(self.strip_x(c, -60.0, 60.0, jz + 3.5, jz + 6.0, beyond))
        if kind == "rondpoint":
            cz = jz + 13.0
            centre_x = (lay.left + lay.right) / 2
            ring = [c.project(centre_x + 16 * math.cos(a), cz + 12 * math.sin(a)) for a in self.angles()]
            island = [c.project(centre_x + 7 * math.cos(a), cz + 6 * math.sin(a)) for a in self.angles()]
            kerb = [c.project(centre_x + 7.6 * math.cos(a), cz + 6.5 * math.sin(a)) for a in self.angles()]
            doc.add(polygon(ring, self.asphalt()), polygon(kerb, "#D8D8D8"),
                    polygon(island, GRASS if self.weather != "neige" else "#EEF2F5"))
            doc.add(polygon([c.project(centre_x - 1.0, cz - 3), c.project(centre_x + 1.0, cz - 3),
                             c.project(centre_x + 0.8, cz - 3, 2.5), c.project(centre_x - 0.8, cz - 3, 2.5)],
                            "#4E8C3A"))
        if kind == "passage-niveau":
            for offset in (-0.72, 0.72):
                doc.add(self.strip_x(c, -40.0, 40.0, jz + offset - 0.06, jz + offset + 0.06, "#9A9A9A"))
            doc.add(self.strip_x(c, -40.0, 40.0, jz - 1.4, jz - 1.2, "#6A5A48", opacity=0.6))

    def angles(self):
        return [2 * math.pi * i / 40 for i in range(40)]

    def strip_x(self, camera, x0, x1, z0, z1, fill, **attrs):
        """A band across the road between two Z (a side road, a stop line, a crossing)."""
        corners = [camera.project(x0, z0), camera.project(x1, z0), camera.project(x1, z1), camera.project(x0, z1)]
        return polygon(corners, fill, **attrs)

    def markings(self, doc):
        lay = self.layout
        colour = self.marking_colour()
        end = min(self.road_end(), 300.0)
        c = self.camera
        marking = self.desc.get("marking")
        if marking is None:
            marking = "discontinue" if lay.place in ("campagne", "ville") else "aucune"
        width = 0.15
        if lay.place not in ("autoroute", "voie-rapide", "chemin"):
            centre = 0.0
            if marking == "continue":
                doc.add(self.strip(c, centre - width / 2, centre + width / 2, NEAR, end, colour))
            elif marking == "double":
                doc.add(self.strip(c, centre - 0.25, centre - 0.1, NEAR, end, colour),
                        self.strip(c, centre + 0.1, centre + 0.25, NEAR, end, colour))
            elif marking == "mixte":
                # Dashed on the driver's side: crossing is allowed from here, not from the other side.
                doc.add(self.strip(c, centre - 0.25, centre - 0.1, NEAR, end, colour))
                self.dashes(doc, centre + 0.1, centre + 0.25, 3.0, 10.0, end)
            elif marking == "mixte-continue":
                doc.add(self.strip(c, centre + 0.1, centre + 0.25, NEAR, end, colour))
                self.dashes(doc, centre - 0.25, centre - 0.1, 3.0, 10.0, end)
            elif marking == "discontinue":
                self.dashes(doc, centre - width / 2, centre + width / 2, 3.0, 10.0, end)
            if lay.place == "campagne":
                self.dashes(doc, lay.right - 0.3, lay.right - 0.15, 3.0, 3.5, end)
                self.dashes(doc, lay.left + 0.15, lay.left + 0.3, 3.0, 3.5, end)
            for lane in range(1, lay.lanes):
                x = lane * lay.lane_w
                self.dashes(doc, x - 0.07, x + 0.07, 3.0, 10.0, end)
        elif lay.place != "chemin":
            doc.add(self.strip(c, lay.left + 0.2, lay.left + 0.4, NEAR, end, colour))
            for lane in range(1, lay.lanes):
                x = lane * lay.lane_w
                self.dashes(doc, x - 0.08, x + 0.08, 6.0, 12.0, end)
            self.dashes(doc, lay.right - 0.25, lay.right - 0.05, 39.0, 13.0, end)
        kerb = self.desc.get("kerb")
        if kerb == "jaune-continue":
            doc.add(self.strip(c, lay.right - 0.2, lay.right - 0.05, NEAR, end, "#F2C200"))
        elif kerb == "jaune-discontinue":
            self.dashes(doc, lay.right - 0.2, lay.right - 0.05, 1.0, 1.0, end, "#F2C200")
        if self.desc.get("temporary"):
            self.dashes(doc, lay.lane_w * 0.5 - 0.6, lay.lane_w * 0.5 - 0.45, 3.0, 4.0, end, "#F2C200")
            doc.add(self.strip(c, lay.right - 0.7, lay.right - 0.55, NEAR, end, "#F2C200"))
        if self.desc.get("arrow") == "rabattement":
            x = lay.my_lane_centre - 1.0
            self.ground(doc, [(x - 0.1, 14), (x + 0.15, 14), (x + 1.2, 20), (x + 0.95, 20)], colour)
            self.ground(doc, [(x + 0.7, 20.5), (x + 1.5, 19.2), (x + 1.35, 22)], colour)
        if self.junction == "pietons":
            for i in range(int((lay.right - lay.left) / 1.0)):
                x = lay.left + 0.25 + i * 1.0
                self.ground(doc, [(x, self.jz - 2.0), (x + 0.5, self.jz - 2.0), (x + 0.5, self.jz + 2.0),
                                  (x, self.jz + 2.0)], colour)
        stop_line = any(s.split(":")[0] in ("stop", "cedez") for s in self.desc.get("signs", []))
        if stop_line or self.desc.get("light") or self.junction == "passage-niveau":
            z = self.jz - (4.2 if self.junction != "passage-niveau" else 5.0)
            if any(s.split(":")[0] == "cedez" for s in self.desc.get("signs", [])):
                for i in range(int((lay.right - 0.2) / 0.9)):
                    x = 0.2 + i * 0.9
                    self.ground(doc, [(x, z), (x + 0.5, z), (x + 0.5, z + 0.35), (x, z + 0.35)], colour)
            else:
                self.ground(doc, [(0.1, z), (lay.right - 0.1, z), (lay.right - 0.1, z + 0.45), (0.1, z + 0.45)],
                            colour)

    def dashes(self, doc, x0, x1, dash, gap, end, colour=None):
        period = dash + gap
        # While the car drives on, the marks start where the car starts.
        z = NEAR - self.travel
        while z < end:
            self.ground(doc, [(x0, z), (x1, z), (x1, z + dash), (x0, z + dash)], colour or self.marking_colour())
            z += period

    def ground(self, doc, corners, fill, **attrs):
        """A mark painted on the road: it moves with the road as the car drives on."""
        depth = sum(z for _, z in corners) / len(corners)

        def build(camera):
            return polygon([camera.project(x, z) for x, z in corners], fill, **attrs)

        self.items.append(Item(depth, build, self._ground_place(depth), self._ground_visible(corners)))

    def _ground_place(self, depth):
        if not self.travel:
            return None

        def place(camera, p):
            first = self.camera_at(0.0)
            k = (depth - first.z) / max(depth - camera.z, 0.05)
            return f"translate({num(VPX)} {num(HY)}) scale({k:.4f}) translate({num(-VPX)} {num(-HY)})"
        return place

    def _ground_visible(self, corners):
        if not self.travel:
            return None
        near = min(z for _, z in corners)

        def visible(camera, p):
            return near - camera.z > NEAR
        return visible

    # --- things beside the road -------------------------------------------------------------

    def roadside(self):
        lay = self.layout
        place = lay.place
        rng = _Random(self.seed)
        if place == "campagne" or place == "chemin":
            for z in (14, 26, 40, 60, 85, 120):
                if self.near_junction(z):
                    continue
                side = lay.right + 4 + rng.next() * 6
                self.sprite(sprites.tree("sapin" if rng.next() < 0.3 else "feuillu"), side, z + rng.next() * 4)
                if rng.next() < 0.7:
                    self.sprite(sprites.tree(), lay.left - 5 - rng.next() * 6, z + 6 + rng.next() * 4)
        elif place == "ville":
            blocks = [(6, 13), (22, 34), (38, 55), (60, 90)]
            for z0, z1 in blocks:
                if self.junction in ("droite", "croix", "te") and z0 < self.jz + 4 and z1 > self.jz - 6:
                    z1 = min(z1, self.jz - 6)
                if z1 - z0 < 3:
                    continue
                self.building(lay.right + 3.4, z0, z1, rng, right=True)
            for z0, z1 in blocks:
                if self.junction in ("gauche", "croix", "te") and z0 < self.jz + 4 and z1 > self.jz - 6:
                    z1 = min(z1, self.jz - 6)
                if z1 - z0 < 3:
                    continue
                self.building(lay.left - 3.4, z0, z1, rng, right=False)
            for z in (12, 36, 60):
                self.sprite(sprites.lamp_post(self.night), lay.right + 2.6, z)
        elif place in ("autoroute", "voie-rapide"):
            self.rail(lay.right + 3.1)
            self.rail(-1.0)
            for z in (30, 70, 130):
                self.sprite(sprites.tree("sapin"), lay.right + 9 + rng.next() * 5, z)
        elif place == "montagne":
            self.items.append(Item(400, lambda camera: self.strip(camera, lay.right + 0.6, lay.right + 9.0, NEAR, 300,
                                                                 "#8A7F6E")))
            self.rail(lay.left - 0.6)
        elif place == "tunnel":
            def walls(camera):
                nodes = [self.strip(camera, lay.right + 0.6, lay.right + 1.2, NEAR, 300, "#777777"),
                         self.strip(camera, lay.left - 1.2, lay.left - 0.6, NEAR, 300, "#777777")]
                for z in self.zs(4, 200):
                    x0, y0 = camera.project(lay.left - 0.9, z, 5.5)
                    x1, y1 = camera.project(lay.right + 0.9, z, 5.5)
                    nodes.append(circle((x0 + x1) / 2, y0, max(1.5, 40 / z), "#FFE9A8"))
                return group(*nodes)
            self.items.append(Item(400, walls))

    def near_junction(self, z):
        return self.junction in ("droite", "croix", "gauche", "te") and abs(z - self.jz) < 6

    def building(self, x, z0, z1, rng, right):
        height = 8 + rng.next() * 8
        colour = ["#D9C7A8", "#C9A98B", "#BFC7CC", "#E0D6C3", "#B8A08A"][int(rng.next() * 5)]
        if self.night:
            colour = "#262B33"
        windows = []
        for level in range(1, int(height / 3)):
            for k in range(int((z1 - z0) / 3)):
                windows.append((z0 + 1 + k * 3, level * 3))

        def build(camera):
            corners = [camera.project(x, z0), camera.project(x, z1), camera.project(x, z1, height),
                       camera.project(x, z0, height)]
            parts = [polygon(corners, colour)]
            for zw, hw in windows:
                quad = [camera.project(x, zw, hw), camera.project(x, zw + 1.4, hw),
                        camera.project(x, zw + 1.4, hw + 1.6), camera.project(x, zw, hw + 1.6)]
                parts.append(polygon(quad, "#FFE08A" if self.night and (zw + hw) % 7 < 3 else "#5E7384"))
            return group(*parts)
        depth = (z0 + z1) / 2
        self.items.append(Item(depth + 0.5, build, self._ground_place(depth), None))

    def rail(self, x):
        def build(camera):
            return group(self.strip_rail(camera, x))
        self.items.append(Item(380, build))

    def strip_rail(self, camera, x):
        zs = self.zs(NEAR, 300)
        top = [camera.project(x, z, 0.75) for z in zs]
        bottom = [camera.project(x, z, 0.45) for z in reversed(zs)]
        return polygon(top + bottom, "#B7BDC2" if not self.night else "#4A5058")

    def sprite(self, node, x, z, motion=None, blink=None):
        """A thing standing on the ground at (x, z), drawn in centimetres."""
        def build(camera):
            return group(node)

        def transform(camera, pos):
            sx, sy = camera.project(pos[0], pos[1])
            return f"translate({num(sx)} {num(sy)}) scale({camera.scale(pos[1]):.4f})"

        def place(camera, p):
            pos = motion(p) if motion else (x, z)
            return transform(camera, pos)

        def visible(camera, p):
            pos = motion(p) if motion else (x, z)
            return pos[1] - camera.z > NEAR and pos[1] - camera.z < 400

        item = Item(z, build, place, visible)
        item.sprite = True
        item.blink = blink
        self.items.append(item)
        return item

    # --- signs, lights and road users ------------------------------------------------------------

    def place_signs(self):
        lay = self.layout
        last = {"droite": None, "gauche": None}
        stacked = {}
        default_z = self.jz - 5 if self.junction else 12.0
        for index, text_ in enumerate(self.desc.get("signs", [])):
            sign_id, side, distance = parse_sign(text_)
            if side == "meme" and last["droite"] is not None:
                x, z, level = last["droite"]
                level += 1
                stacked[index] = level
            else:
                x = lay.right + (0.9 if lay.place == "ville" else 1.4) if side != "gauche" else lay.left - 1.4
                if lay.place in ("autoroute", "voie-rapide") and side == "droite":
                    x = lay.right + 3.4
                z = distance if distance is not None else default_z + 4 * sum(
                    1 for s in self.desc.get("signs", [])[:index] if ":meme" not in s)
                level = 0
            last["droite" if side != "gauche" else "gauche"] = (x, z, level)
            panel = self.desc.get("panel") if index == 0 else None
            node = self.sign_node(sign_id, level, panel)
            item = self.sprite(node, x, z)
            self.boxes[f"sign:{index}"] = (item, (-70, -330 + level * 0 - (level * 140), 140, 150))

    def sign_node(self, sign_id, level, panel):
        ident = signs.ensure(self.doc, sign_id)
        size = 1.3
        centre = -270 - level * 140
        parts = []
        if level == 0:
            parts.append(rect(-5, centre, 10, -centre, "#9A9A9A"))
        parts.append(use(ident, transform=f"translate(0 {centre}) scale({size})"))
        if panel:
            width = max(130, measure.width(panel, 21) + 24)
            parts.append(rect(-width / 2, centre + 70, width, 36, WHITE, stroke=BLACK, stroke_width=3.0, rx=4.0))
            parts.append(text(0, centre + 96, panel, 21, BLACK, "middle", "bold", family="HelveticaNeue-Bold",
                              role="sign"))
        return group(*parts)

    def place_light(self):
        state = self.desc.get("light")
        if not state:
            return
        x = self.layout.right + (0.9 if self.layout.place == "ville" else 1.2)
        z = self.jz - 3.2
        item = self.sprite(sprites.traffic_light(state), x, z)
        self.boxes["light"] = (item, (-40, -440, 80, 170))
        if state == "clignotant":
            item.blink = "light"

    def place_crossing_things(self):
        lay = self.layout
        if self.junction == "passage-niveau":
            closed = self.desc.get("light") != "eteint"
            self.sprite(sprites.saint_andrew_cross(closed), lay.right + 1.3, self.jz - 4.0)
            self.sprite(sprites.barrier_arm(closed), lay.right + 0.8, self.jz - 3.0)

    def actor_position(self, where, index):
        lay = self.layout
        jz = self.jz
        table = {
            "devant": (lay.my_lane_centre, 16.0), "proche": (lay.my_lane_centre, 9.5),
            "loin": (lay.my_lane_centre, 34.0), "face": (lay.oncoming, 24.0), "face-proche": (lay.oncoming, 12.0),
            "droite": (lay.right + 3.1, jz + 1.7), "gauche": (lay.left - 3.1, jz - 1.7),
            "passage": (lay.my_lane_centre - 0.6, jz), "trottoir": (lay.right + 1.4, 12.0),
            "trottoir-gauche": (lay.left - 1.4, 14.0), "stationne": (lay.right - 0.2, 14.0),
            "bas-cote": (lay.right + 1.6, 20.0), "bau": (lay.right + 1.3, 26.0),
            "voie-gauche": (lay.my_lane_centre - lay.lane_w, 14.0),
            "voie-droite": (lay.my_lane_centre + lay.lane_w, 18.0),
            "anneau": ((lay.left + lay.right) / 2 - 4.0, jz + 2.0),
            "derriere": (lay.my_lane_centre, -8.0), "cote": (lay.my_lane_centre - lay.lane_w, 5.0),
        }
        x, z = table[where]
        return x, z + index * 0.01

    def view_for(self, kind, where, states):
        if where in ("droite", "anneau"):
            return "side-left" if where == "droite" else "side-right"
        if where == "gauche":
            return "side-right"
        if kind in ("pieton", "enfant") and where in ("passage",):
            return "side-left" if "traverse" in states or True else "front"
        if kind in ("pieton", "enfant", "chien", "cerf", "vache", "ballon") and where in ("trottoir", "trottoir-gauche",
                                                                                        "bas-cote", "devant", "proche",
                                                                                        "loin"):
            return "side-left" if where == "trottoir" else "side-right"
        if where in ("face", "face-proche"):
            return "front"
        return "rear"

    def place_actors(self):
        lay = self.layout
        for index, actor in enumerate(self.desc.get("ahead", [])):
            kind, where, states = parse_actor(actor)
            x, z = self.actor_position(where, index)
            if where == "stationne" and kind in ("camion", "bus", "car"):
                x += 0.3
            view = self.view_for(kind, where, states)
            colour = CAR_COLOURS[(index * 3 + self.seed) % len(CAR_COLOURS)]
            if kind in ("pieton", "enfant"):
                colour = ["#C0392B", "#2E86C1", "#F1C40F", "#27AE60"][(index + self.seed) % 4]
            if kind == "ballon":
                colour = "#E74C3C"
            if kind == "tram":
                colour = "#D8DDE2"
            if self.night and kind not in ("pieton", "enfant", "ballon", "chien", "cerf", "vache"):
                states = states + ["phares"]
            node, lights = sprites.draw(kind, view, colour, states)
            motion = self.motion_for(kind, where, states, x, z)
            blink = None
            if lights:
                node = group(node, group(*lights, rc_name="blink"))
                blink = "indicator"
            if "gyrophare" in states:
                blink = "beacon"
                node = group(node)
            item = self.sprite(node, x, z, motion, blink)
            half = sprites.WIDTH.get(kind, 0.9) * 100
            tall = {"camion": 400, "bus": 330, "car": 330, "tram": 400, "pompiers": 420, "ambulance": 350,
                    "tracteur": 300, "ballon": 40, "chien": 80, "cerf": 240, "vache": 180}.get(kind, 190)
            if view.startswith("side"):
                half = {"camion": 620, "bus": 620, "car": 620, "tram": 900, "pompiers": 620}.get(kind, 220)
            self.boxes[f"ahead:{index}"] = (item, (-half - 20, -tall - 20, 2 * half + 40, tall + 40))

    def motion_for(self, kind, where, states, x, z):
        lay = self.layout
        if self.timing.still:
            return None
        travel = self.travel
        if "arrive" in states:
            if where == "droite":
                return lambda p: (x + 14 * (1 - eased(p)), z)
            if where == "gauche":
                return lambda p: (x - 14 * (1 - eased(p)), z)
            if where in ("face", "face-proche"):
                return lambda p: (x, z + 30 * (1 - eased(p)))
            if where == "anneau":
                return lambda p: (x - 10 * (1 - eased(p)), z)
            return lambda p: (x, z + 10 * (1 - eased(p)))
        if "traverse" in states:
            start = lay.right + 1.6
            return lambda p: (start + (x - start) * eased(min(1.0, p * 1.15)), z)
        if "sort" in states:
            return lambda p: (lay.right - 0.2 + (x - lay.right + 0.2) * eased(p), z)
        if "double" in states:
            return lambda p: (x, z - travel * (1 - eased(p)) - 14 * (1 - p))
        if "roule" in states or where in ("devant", "proche", "loin", "voie-gauche", "voie-droite", "bau"):
            if "roule" in states or ("freine" not in states and where != "bau" and kind not in ("pieton", "enfant")):
                return lambda p: (x, z - travel * 0.75 * (1 - eased(p)))
        return None

    def place_mirror(self, doc):
        actors = self.desc.get("mirror", [])
        if not actors:
            return
        nodes = [rect(330, 8, 140, 46, "#1E1E1E", rx=10.0), rect(335, 12, 130, 38, "#9FB6C8", rx=8.0)]
        for index, actor in enumerate(actors):
            kind, where, states = parse_actor(actor)
            node, lights = sprites.draw(kind, "front", CAR_COLOURS[index + 1], states)
            scale = 0.12
            nodes.append(group(node, *lights, transform=f"translate({400 + (index - (len(actors) - 1) / 2) * 40} 46) "
                                                         f"scale({scale})"))
        doc.add(group(*nodes))

    # --- the weather and the car ------------------------------------------------------------------

    def effects(self, doc):
        timing = self.timing
        if self.night:
            beams = self.desc.get("beams", "croisement")
            reach = {"croisement": 32.0, "route": 110.0, "position": 6.0, "brouillard": 18.0}[beams]
            lay = self.layout
            doc.define("beam", el("linearGradient", el("stop", offset="0", stop_color="#FFF3C4", stop_opacity="0.55"),
                                  el("stop", offset="1", stop_color="#FFF3C4", stop_opacity="0"),
                                  x1="0", y1="1", x2="0", y2="0"))
            c = self.camera
            left, right = lay.my_lane_centre - 2.6, lay.my_lane_centre + 2.4
            if beams == "route":
                left, right = lay.left - 1, lay.right + 2
            doc.add(polygon([c.project(left + 1.2, NEAR), c.project(right - 0.6, NEAR), c.project(right, reach),
                             c.project(left, reach)], "url(#beam)"))
        if self.weather == "pluie":
            streaks = []
            rng = _Random(self.seed + 7)
            for _ in range(90):
                x, y = rng.next() * 820 - 10, rng.next() * 330
                streaks.append(f"M{x:.0f} {y:.0f} l-6 18")
            layer = path(" ".join(streaks), stroke="#DDE6EE", stroke_width=1.2, opacity=0.5)
            if not timing.still:
                frames = [(f"translate({(-6 * (f % 4)) % 24} {(18 * (f % 4)) % 72})", None)
                          for f in range(timing.frames)]
                from ..svg import animated
                animated(layer, frames)
            doc.add(layer)
            drops = [circle(rng.next() * 800, rng.next() * 300, 2 + rng.next() * 3, "#E8F0F6", opacity=0.35)
                     for _ in range(40)]
            doc.add(group(*drops))
        if self.weather == "brouillard":
            doc.define("fog", el("linearGradient", el("stop", offset="0", stop_color="#E6E9EB", stop_opacity="1"),
                                 el("stop", offset="0.45", stop_color="#E6E9EB", stop_opacity="0.85"),
                                 el("stop", offset="1", stop_color="#E6E9EB", stop_opacity="0.1"),
                                 x1="0", y1="0", x2="0", y2="1"))
            doc.add(rect(0, 0, W, H, "url(#fog)"))
        if self.weather == "neige":
            rng = _Random(self.seed + 11)
            flakes = group(*[circle(rng.next() * 800, rng.next() * 340, 1.5 + rng.next() * 2.5, WHITE, opacity=0.85)
                             for _ in range(120)])
            if not timing.still:
                from ..svg import animated
                animated(flakes, [(f"translate({(f % 6) * -2} {(f % 6) * 8})", None) for f in range(timing.frames)])
            doc.add(flakes)

    def dashboard(self, doc):
        speed = self.desc.get("speed")
        dark = "#1C1F22"
        doc.add(path("M0 344 L0 318 C150 300 650 300 800 318 L800 344 Z", fill=dark))
        doc.add(path("M40 344 C60 250 300 250 320 344", stroke="#101214", stroke_width=16.0))
        if speed is not None:
            cx, cy, r = 660, 300, 44
            parts = [circle(cx, cy, r + 4, "#0E0F10"), circle(cx, cy, r, "#15181B", stroke="#8A8F94", stroke_width=2.0)]
            for value in range(0, 201, 20):
                angle = math.radians(220 - value * 260 / 200)
                x0, y0 = cx + (r - 8) * math.cos(angle), cy - (r - 8) * math.sin(angle)
                x1, y1 = cx + (r - 2) * math.cos(angle), cy - (r - 2) * math.sin(angle)
                parts.append(el("line", x1=x0, y1=y0, x2=x1, y2=y1, stroke=WHITE, stroke_width=1.5))
                if value % 40 == 0:
                    tx, ty = cx + (r - 17) * math.cos(angle), cy - (r - 17) * math.sin(angle) + 3
                    parts.append(text(tx, ty, str(value), 8, "#D8D8D8", "middle", role="dial"))
            angle = math.radians(220 - min(speed, 200) * 260 / 200)
            parts.append(el("line", x1=float(cx), y1=float(cy), x2=cx + (r - 6) * math.cos(angle),
                            y2=cy - (r - 6) * math.sin(angle), stroke="#FF5A36", stroke_width=3.0,
                            stroke_linecap="round"))
            parts.append(circle(cx, cy, 4, "#FF5A36"))
            parts.append(text(cx, cy + 24, "km/h", 8, "#B0B0B0", "middle", role="dial"))
            doc.add(group(*parts))

    # --- assembling ---------------------------------------------------------------------------

    def build(self, doc):
        self.doc = doc
        self.backdrop(doc)
        self.surface(doc)
        self.markings(doc)
        self.roadside()
        self.place_crossing_things()
        self.place_signs()
        self.place_light()
        self.place_actors()
        self.emit(doc)
        self.effects(doc)
        self.place_mirror(doc)
        self.dashboard(doc)

    def emit(self, doc):
        timing = self.timing
        for item in sorted(self.items, key=lambda i: -i.depth):
            final = self.camera_at(1.0)
            if item.sprite:
                node = item.build(final)
                node.attrs["transform"] = item.place(final, 1.0) if timing.still else None
            else:
                node = item.build(self.camera_at(0.0) if (item.place and not timing.still) else final)
            if timing.still:
                if item.visible and not item.visible(final, 1.0):
                    continue
                doc.add(node)
                continue
            blinking = detach_named(node, "blink") if item.blink else None
            self.animate(node, item)
            doc.add(node)
            if blinking is not None:
                # Keys belong to direct children of the timeline: the blinking part becomes one,
                # following the thing it belongs to.
                part, inner = blinking
                wrapper = group(part)
                self.animate(wrapper, item, inner)
                self.blink(wrapper)
                doc.add(wrapper)

    def animate(self, node, item, inner=""):
        """Keys for the frames where the item moves or shows or hides; `inner` is a transform
        that follows the item's own (the place of a part inside it)."""
        from ..svg import key
        timing = self.timing
        last = None
        for frame in range(1, timing.frames + 1):
            p = timing.progress(frame)
            camera = self.camera_at(p)
            transform = item.place(camera, p) if item.place else None
            if inner:
                transform = f"{transform} {inner}" if transform else inner
            visible = item.visible(camera, p) if item.visible else True
            value = (transform, visible)
            if frame == 1:
                if transform is not None:
                    node.attrs["transform"] = transform
                if not visible:
                    node.attrs["visibility"] = "hidden"
            elif value != last:
                node.add(key(frame, transform=transform if transform != last[0] else None,
                             visibility=("visible" if visible else "hidden") if visible != last[1] else None))
            last = value

    def blink(self, node):
        """Indicators and beacons blink twice a second."""
        from ..svg import key
        timing = self.timing
        half = max(1, timing.rate // 4)
        for frame in range(2, timing.frames + 1):
            if ((frame - 2) // half) % 2 != ((frame - 1) // half) % 2:
                on = ((frame - 1) // half) % 2 == 0
                node.add(key(frame, opacity=1.0 if on else 0.15))

    def box(self, name):
        """The screen box of a highlighted thing in the last frame."""
        entry = self.boxes.get(name)
        if entry is None:
            return None
        item, (x, y, w, h) = entry
        final = self.camera_at(1.0)
        pos_transform = item.place(final, 1.0)
        numbers = [float(v) for v in pos_transform.replace("translate(", "").replace(") scale(", " ").rstrip(")").split()]
        sx, sy, k = numbers
        return sx + x * k, sy + y * k, w * k, h * k


def detach_named(node, name):
    """Takes the first descendant of that instance name out of the tree; returns it with the
    transforms of the groups it was in, outermost first, or None when there is none."""
    for index, child in enumerate(node.children):
        if child.attrs.get("rc:name") == name:
            del node.children[index]
            return child, ""
        found = detach_named(child, name)
        if found is not None:
            part, inner = found
            own = child.attrs.get("transform")
            return part, f"{own} {inner}".strip() if own else inner
    return None


class _Random:
    """A small fixed generator, so that a scene is drawn the same on every build."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def make(desc, timing, seed, correction):
    return RoadScene(desc, timing, seed)
