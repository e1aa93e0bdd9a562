"""A junction seen from above: the arms of the roads, their signs and lights, the vehicles
numbered 1, 2, 3 and the learner's own red car, each with an arrow for where it is going. The
correction can drive the vehicles through the junction in the order of `order`."""

import math

from ..svg import circle, dashes, el, group, num, path, polygon, rect, text, use
from . import signs
from .palette import BLACK, CAR_COLOURS, GRASS, ME, WHITE, YELLOW
from .timeline import eased

W, H = 800, 344
CX, CY = 400.0, 172.0
LANE = 30.0
ROAD = 2 * LANE
RING_OUT, RING_IN = 104.0, 58.0

LAYOUTS = ("croix", "te", "rondpoint", "route")
ARMS = ("nord", "sud", "est", "ouest")
# A vehicle already on the ring of a roundabout, left of the island, going round.
RING = "anneau"
TURNS = ("droite", "gauche", "droit", "demi-tour", "arret")
KINDS = ("voiture", "camion", "bus", "moto", "velo", "police", "pompiers", "ambulance", "tram", "tracteur")
LIGHT_STATES = ("rouge", "orange", "vert", "clignotant", "eteint")

# Unit vectors of travel towards the centre, by arm.
INWARD = {"sud": (0.0, -1.0), "nord": (0.0, 1.0), "est": (-1.0, 0.0), "ouest": (1.0, 0.0)}


def parse_vehicle(text):
    parts = text.split(":")
    if len(parts) != 4:
        return None
    label, kind, arm, turn = parts
    return label, kind, arm, turn


def validate(desc):
    faults = []
    layout = desc.get("plan")
    if layout not in LAYOUTS:
        faults.append(f"scene plan {layout!r} is not one of {', '.join(LAYOUTS)}")
    labels = []
    for vehicle in desc.get("vehicles", []):
        parsed = parse_vehicle(vehicle) if isinstance(vehicle, str) else None
        if parsed is None:
            faults.append(f"scene vehicle {vehicle!r} is not label:kind:arm:turn")
            continue
        label, kind, arm, turn = parsed
        if label != "moi" and not (label.isdigit() and len(label) == 1):
            faults.append(f"scene vehicle label {label!r} is moi or one digit")
        if kind not in KINDS:
            faults.append(f"scene vehicle kind {kind!r} is not one of {', '.join(KINDS)}")
        if arm == RING and layout != "rondpoint":
            faults.append("scene vehicle arm anneau exists on a rondpoint plan only")
        elif arm != RING and (arm not in ARMS or (layout == "te" and arm == "nord")):
            faults.append(f"scene vehicle arm {arm!r} does not exist on a {layout} plan")
        if turn not in TURNS:
            faults.append(f"scene vehicle turn {turn!r} is not one of {', '.join(TURNS)}")
        labels.append(label)
    if len(set(labels)) != len(labels):
        faults.append("scene vehicle labels repeat")
    for mark in desc.get("signs", []):
        arm, _, sign_id = str(mark).partition(":")
        if arm not in ARMS or sign_id not in signs.SIGNS:
            faults.append(f"scene plan sign {mark!r} is not arm:sign")
    for mark in desc.get("lights", []):
        arm, _, state = str(mark).partition(":")
        if arm not in ARMS or state not in LIGHT_STATES:
            faults.append(f"scene plan light {mark!r} is not arm:state")
    if desc.get("markings", "aucun") != "aucun":
        faults.append("scene markings takes \"aucun\" only: a roundabout without give-way lines")
    for arm in desc.get("walkers", []):
        if arm not in ARMS:
            faults.append(f"scene walkers {arm!r} is not an arm")
    order = desc.get("order", [])
    for label in order:
        if label not in labels:
            faults.append(f"scene order names {label!r}, which is not a vehicle of the scene")
    highlight = desc.get("highlight")
    if highlight is not None and not (str(highlight).startswith("vehicle:") and highlight[8:] in labels):
        faults.append(f"scene highlight {highlight!r} is not vehicle:LABEL")
    return faults


def arm_point(arm, along, across=0.0):
    """A point on an arm: `along` from the centre outwards, `across` to the right of the traffic
    that comes in on it."""
    dx, dy = INWARD[arm]
    # Outwards is -inward; the right of incoming traffic is inward rotated clockwise.
    rx, ry = -dy, dx
    return CX - dx * along + rx * across, CY - dy * along + ry * across


def heading(dx, dy):
    return math.degrees(math.atan2(dy, dx)) + 90.0


class PlanScene:
    def __init__(self, desc, timing, seed, correction):
        self.desc = desc
        self.timing = timing
        self.seed = seed
        self.correction = correction
        self.layout = desc["plan"]
        self.vehicles = [parse_vehicle(v) for v in desc.get("vehicles", [])]
        self.order = desc.get("order", []) if correction else []
        self.nodes = {}

    def arms(self):
        if self.layout == "te":
            return ("sud", "est", "ouest")
        if self.layout == "route":
            return ("est", "ouest")
        return ARMS

    def ground(self, doc):
        doc.add(rect(0, 0, W, H, GRASS))
        asphalt = "#62676C"
        kerb = "#C9C4B8"
        if self.layout == "route":
            doc.add(rect(0, CY - ROAD / 2 - 4, W, ROAD + 8, kerb), rect(0, CY - ROAD / 2, W, ROAD, asphalt))
            doc.add(dashes(0, CY, W, CY, 18, 22, WHITE, 2.5))
            return
        for arm in self.arms():
            x0, y0 = arm_point(arm, 0, -ROAD / 2 - 4)
            x1, y1 = arm_point(arm, 400, ROAD / 2 + 4)
            doc.add(rect(min(x0, x1), min(y0, y1), abs(x1 - x0), abs(y1 - y0), kerb))
        for arm in self.arms():
            x0, y0 = arm_point(arm, 0, -ROAD / 2)
            x1, y1 = arm_point(arm, 400, ROAD / 2)
            doc.add(rect(min(x0, x1), min(y0, y1), abs(x1 - x0), abs(y1 - y0), asphalt))
        if self.layout == "rondpoint":
            doc.add(circle(CX, CY, RING_OUT + 4, kerb), circle(CX, CY, RING_OUT, asphalt),
                    circle(CX, CY, RING_IN + 4, kerb), circle(CX, CY, RING_IN, GRASS),
                    circle(CX, CY, 16, "#3F8A45"))
        else:
            doc.add(rect(CX - ROAD / 2, CY - ROAD / 2, ROAD, ROAD, asphalt))
        # Centre lines of the arms and the lines where traffic stops or gives way.
        start = RING_OUT + 6 if self.layout == "rondpoint" else ROAD / 2 + 6
        for arm in self.arms():
            x0, y0 = arm_point(arm, start + 26, 0)
            x1, y1 = arm_point(arm, 420, 0)
            doc.add(dashes(x0, y0, x1, y1, 14, 16, WHITE, 2.5))
            mark = self.sign_of(arm)
            a0 = arm_point(arm, start, 2)
            a1 = arm_point(arm, start, ROAD / 2 - 2)
            if mark == "stop" or self.light_of(arm):
                doc.add(el("line", x1=a0[0], y1=a0[1], x2=a1[0], y2=a1[1], stroke=WHITE, stroke_width=5.0))
            elif mark in ("cedez",) or (self.layout == "rondpoint" and self.desc.get("markings") != "aucun"):
                doc.add(dashes(a0[0], a0[1], a1[0], a1[1], 6, 5, WHITE, 4.0))
        for arm in self.desc.get("walkers", []):
            for i in range(6):
                p0 = arm_point(arm, start + 8, -ROAD / 2 + 4 + i * 10)
                dx, dy = INWARD[arm]
                w, h = (6, 16) if dy else (16, 6)
                doc.add(rect(p0[0] - w / 2, p0[1] - h / 2, w, h, WHITE))

    def sign_of(self, arm):
        for mark in self.desc.get("signs", []):
            a, _, sign_id = mark.partition(":")
            if a == arm:
                return sign_id
        return None

    def light_of(self, arm):
        for mark in self.desc.get("lights", []):
            a, _, state = mark.partition(":")
            if a == arm:
                return state
        return None

    def furniture(self, doc):
        start = RING_OUT + 14 if self.layout == "rondpoint" else ROAD / 2 + 22
        for mark in self.desc.get("signs", []):
            arm, _, sign_id = mark.partition(":")
            x, y = arm_point(arm, start + 10, ROAD / 2 + 22)
            ident = signs.ensure(doc, sign_id)
            doc.add(circle(x, y, 20, WHITE, opacity=0.85), use(ident, transform=f"translate({num(x)} {num(y)}) scale(0.34)"))
        for mark in self.desc.get("lights", []):
            arm, _, state = mark.partition(":")
            x, y = arm_point(arm, start - 4, ROAD / 2 + 18)
            colours = {"rouge": ("#FF2A2A", "#402020", "#203020"), "orange": ("#402020", "#FFA51F", "#203020"),
                       "vert": ("#402020", "#403820", "#3BD16F"), "clignotant": ("#402020", "#FFA51F", "#203020"),
                       "eteint": ("#402020", "#403820", "#203020")}[state]
            parts = [rect(x - 8, y - 22, 16, 44, "#1E1E1E", rx=4.0)]
            parts += [circle(x, y - 13 + i * 13, 5, colour) for i, colour in enumerate(colours)]
            doc.add(group(*parts))

    def entry(self, arm, index):
        """Where a vehicle waits on its arm, the index-th in its lane."""
        start = RING_OUT + 34 if self.layout == "rondpoint" else ROAD / 2 + 36
        if self.layout == "route":
            x = 150 + index * 120 if arm == "ouest" else 650 - index * 120
            return (x, CY + LANE / 2) if arm == "ouest" else (x, CY - LANE / 2)
        return arm_point(arm, start + index * 62, LANE / 2)

    def path_points(self, arm, turn, index):
        """The way a vehicle goes from its place, through the junction, out of view."""
        if arm == RING:
            points = self.path_points("ouest", turn, 0)
            r = (RING_OUT + RING_IN) / 2
            start = min(range(len(points)), key=lambda i: math.dist(points[i], (CX - r, CY)))
            return points[start:]
        sx, sy = self.entry(arm, index)
        dx, dy = INWARD[arm]
        if self.layout == "route":
            return [(sx + dx * t * 500, sy) for t in (0, 0.5, 1)]
        if turn == "arret":
            return [(sx, sy)] * 3
        exits = {"droit": {"sud": "nord", "nord": "sud", "est": "ouest", "ouest": "est"},
                 "droite": {"sud": "est", "est": "nord", "nord": "ouest", "ouest": "sud"},
                 "gauche": {"sud": "ouest", "ouest": "nord", "nord": "est", "est": "sud"},
                 "demi-tour": {"sud": "sud", "nord": "nord", "est": "est", "ouest": "ouest"}}
        out_arm = exits[turn][arm]
        ox, oy = arm_point(out_arm, 460, -LANE / 2)
        if self.layout == "rondpoint":
            r = (RING_OUT + RING_IN) / 2
            a_in = math.atan2(sy - CY, sx - CX)
            a_out = math.atan2(oy - CY, ox - CX)
            # Round the island anticlockwise as seen on the map.
            if a_out >= a_in:
                a_out -= 2 * math.pi
            points = [(sx, sy)]
            first, last = a_in - 0.3, a_out + 0.3
            steps = max(4, int(abs(last - first) / 0.25))
            for i in range(steps + 1):
                a = first + (last - first) * i / steps
                points.append((CX + r * math.cos(a), CY + r * math.sin(a)))
            points.append((ox, oy))
            return points
        ex, ey = CX - dx * (ROAD / 2) + (-dy) * (LANE / 2), CY - dy * (ROAD / 2) + dx * (LANE / 2)
        qx, qy = arm_point(out_arm, ROAD / 2, -LANE / 2)
        if turn == "droit":
            control = ((ex + qx) / 2, (ey + qy) / 2)
        elif turn == "demi-tour":
            control = (CX, CY)
        else:
            control = (ex, qy) if dx == 0 else (qx, ey)
        points = [(sx, sy), (ex, ey)]
        for i in range(1, 11):
            t = i / 10
            bx = (1 - t) ** 2 * ex + 2 * (1 - t) * t * control[0] + t * t * qx
            by = (1 - t) ** 2 * ey + 2 * (1 - t) * t * control[1] + t * t * qy
            points.append((bx, by))
        points.append((ox, oy))
        return points

    def along(self, points, t):
        """A point and heading at a fraction of a polyline's length."""
        lengths = [math.dist(points[i], points[i + 1]) for i in range(len(points) - 1)]
        total = sum(lengths) or 1.0
        goal = t * total
        for i, length in enumerate(lengths):
            if goal <= length or i == len(lengths) - 1:
                f = 0 if length == 0 else min(1.0, goal / length)
                (x0, y0), (x1, y1) = points[i], points[i + 1]
                angle = heading(x1 - x0, y1 - y0) if length else None
                return x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, angle
            goal -= length
        x, y = points[-1]
        return x, y, None

    def vehicle_node(self, label, kind, colour):
        length, width = {"voiture": (52, 28), "camion": (96, 34), "bus": (110, 34), "moto": (40, 16),
                         "velo": (40, 14), "police": (52, 28), "pompiers": (90, 34), "ambulance": (70, 32),
                         "tram": (180, 34), "tracteur": (50, 30)}[kind]
        parts = [rect(-width / 2, -length / 2, width, length, colour, rx=6.0, stroke="#1A1A1A", stroke_width=1.5)]
        if kind in ("voiture", "police", "ambulance", "pompiers", "bus", "camion", "tracteur", "tram"):
            parts.append(rect(-width / 2 + 4, -length / 2 + 7, width - 8, 9, "#26323D", rx=2.0))
        if kind in ("police", "pompiers", "ambulance"):
            parts.append(rect(-6, -4, 12, 8, "#2F6BFF"))
        if kind in ("moto", "velo"):
            parts.append(circle(0, 2, 6, "#333333"))
        badge = "moi" if label == "moi" else label
        parts.append(group(circle(0, 0, 12 if label != "moi" else 14, WHITE, stroke="#1A1A1A", stroke_width=1.5),
                           text(0, 5 if label != "moi" else 4, badge, 14 if label != "moi" else 10, BLACK, "middle",
                                "bold", family="HelveticaNeue-Bold", role="mark")))
        return group(*parts)

    def arrow_node(self, points):
        d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in points[:-1])
        (x0, y0), (x1, y1) = points[-3], points[-2]
        angle = math.atan2(y1 - y0, x1 - x0)
        tip = (x1 + 10 * math.cos(angle), y1 + 10 * math.sin(angle))
        left = (x1 + 8 * math.cos(angle + 2.2), y1 + 8 * math.sin(angle + 2.2))
        right = (x1 + 8 * math.cos(angle - 2.2), y1 + 8 * math.sin(angle - 2.2))
        return group(path(d, stroke="#FFE14D", stroke_width=4.0, stroke_linejoin="round", opacity=0.9),
                     polygon([left, tip, right], "#FFE14D"))

    def build(self, doc):
        self.ground(doc)
        self.furniture(doc)
        counts = {}
        timing = self.timing
        for number, (label, kind, arm, turn) in enumerate(self.vehicles):
            index = counts.get(arm, 0)
            counts[arm] = index + 1
            points = self.path_points(arm, turn, index)
            colour = ME if label == "moi" else CAR_COLOURS[(number * 3 + self.seed) % len(CAR_COLOURS)]
            if kind == "pompiers":
                colour = "#C62828"
            if kind in ("police", "ambulance"):
                colour = "#EEEEEE"
            if turn != "arret" and not self.order:
                doc.add(self.arrow_node(points[1:]))
            body = self.vehicle_node(label, kind, colour)
            x, y, angle = self.along(points, 0.0)
            if arm == RING:
                angle = 180.0
            else:
                angle = heading(*INWARD[arm]) if self.layout != "route" else (90.0 if arm == "ouest" else -90.0)
            # The number stays upright: it is a child of the timeline of its own, following the car.
            badge = body.children.pop()
            body.attrs["transform"] = f"translate({num(x)} {num(y)}) rotate({num(angle)})"
            badge.attrs["transform"] = f"translate({num(x)} {num(y)})"
            if self.order and label in self.order and not timing.still:
                self.drive(body, badge, points, self.order.index(label), len(self.order))
            self.nodes[label] = (x, y)
            doc.add(body, badge)

    def drive(self, body, badge, points, slot, slots):
        from ..svg import key
        timing = self.timing
        start_angle = None
        last = None
        for frame in range(2, timing.frames + 1):
            p = timing.progress(frame)
            local = (p * (slots + 0.5) - slot) / 1.2
            local = max(0.0, min(1.0, local))
            x, y, angle = self.along(points, eased(local))
            if angle is None:
                angle = start_angle
            start_angle = angle
            value = (round(x, 1), round(y, 1), round(angle or 0, 1))
            if value != last:
                body.add(key(frame, transform=f"translate({num(x)} {num(y)}) rotate({num(angle or 0)})"))
                badge.add(key(frame, transform=f"translate({num(x)} {num(y)})"))
            last = value

    def box(self, mark):
        label = mark[len("vehicle:"):]
        if label not in self.nodes:
            return None
        x, y = self.nodes[label]
        return x - 30, y - 30, 60, 60


def make(desc, timing, seed, correction):
    return PlanScene(desc, timing, seed, correction)
