"""Road users and roadside things seen from the driver's seat, drawn in centimetres around the
middle of their ground contact (x to the right, y up as negative), so that a sprite placed at a
distance is scaled by the projection alone."""

from ..svg import circle, el, group, path, polygon, rect
from .palette import BLACK, BLUE, DARK, ORANGE, RED, WHITE, YELLOW

GLASS = "#26323D"
GLASS_FRONT = "#8FB3CC"
TYRE = "#151515"
LIGHT_ON = "#FFF6C8"


def _flip(node, facing):
    """Side views are drawn facing right; facing left mirrors them."""
    if facing == "left":
        return group(node, transform="scale(-1 1)")
    return node


def indicator(x, y, lit):
    return rect(x - 8, y - 6, 16, 12, ORANGE if lit else "#A0602A", rx=3.0)


def beacon(x, y, colour=BLUE):
    return group(rect(x - 14, y - 10, 28, 12, colour, rx=4.0), circle(x, y - 4, 22, colour, opacity=0.45))


# Each builder returns (node, lights) where lights are extra nodes that can blink.

def car(view, colour, state):
    brake = "freine" in state
    lights = []
    if view == "rear":
        node = group(
            rect(-88, -70, 176, 52, colour, rx=14.0),
            path("M-74 -70 L-60 -128 L60 -128 L74 -70 Z", fill=colour),
            path("M-64 -76 L-54 -120 L54 -120 L64 -76 Z", fill=GLASS),
            rect(-86, -66, 30, 14, "#FF2A2A" if brake else "#9B1B1B", rx=4.0),
            rect(56, -66, 30, 14, "#FF2A2A" if brake else "#9B1B1B", rx=4.0),
            rect(-26, -46, 52, 14, WHITE, stroke=BLACK, stroke_width=2.0),
            rect(-90, -26, 180, 10, DARK, rx=4.0),
            rect(-84, -16, 34, 16, TYRE), rect(50, -16, 34, 16, TYRE),
        )
        if brake:
            node.add(circle(-71, -59, 22, "#FF3B3B", opacity=0.35), circle(71, -59, 22, "#FF3B3B", opacity=0.35),
                     rect(-14, -126, 28, 6, "#FF2A2A"))
        if "clignote-gauche" in state:
            lights.append(indicator(-78, -78, True))
        if "clignote-droite" in state:
            lights.append(indicator(78, -78, True))
        if "warning" in state:
            lights.extend([indicator(-78, -78, True), indicator(78, -78, True)])
        return node, lights
    if view == "front":
        on = "phares" in state
        node = group(
            rect(-88, -70, 176, 52, colour, rx=14.0),
            path("M-74 -70 L-60 -126 L60 -126 L74 -70 Z", fill=colour),
            path("M-64 -76 L-54 -118 L54 -118 L64 -76 Z", fill=GLASS_FRONT),
            rect(-84, -64, 34, 16, LIGHT_ON if on else "#E8E8E8", rx=5.0),
            rect(50, -64, 34, 16, LIGHT_ON if on else "#E8E8E8", rx=5.0),
            rect(-40, -56, 80, 14, DARK, rx=3.0),
            rect(-90, -26, 180, 10, DARK, rx=4.0),
            rect(-84, -16, 34, 16, TYRE), rect(50, -16, 34, 16, TYRE),
        )
        if on:
            node.add(circle(-67, -56, 60, "#FFF8D0", opacity=0.35), circle(67, -56, 60, "#FFF8D0", opacity=0.35))
        if "clignote-gauche" in state:
            lights.append(indicator(78, -80, True))
        if "clignote-droite" in state:
            lights.append(indicator(-78, -80, True))
        return node, lights
    facing = "left" if view == "side-left" else "right"
    node = group(
        path("M-210 -24 L-210 -68 L-150 -78 L-95 -128 L70 -128 L120 -80 L205 -68 L210 -24 Z", fill=colour),
        path("M-140 -80 L-92 -120 L-12 -120 L-12 -80 Z M0 -80 L0 -120 L64 -120 L108 -80 Z", fill=GLASS),
        circle(-135, -24, 34, TYRE), circle(135, -24, 34, TYRE),
        circle(-135, -24, 14, "#9A9A9A"), circle(135, -24, 14, "#9A9A9A"),
        rect(196, -66, 14, 12, LIGHT_ON if "phares" in state else "#E8E8E8"),
    )
    if "clignote-gauche" in state or "clignote-droite" in state:
        lights.append(indicator(200, -78, True))
    return _flip(group(node, *lights), facing), []


def truck(view, colour, state):
    brake = "freine" in state
    lights = []
    if view == "rear":
        node = group(
            rect(-125, -360, 250, 320, "#E4E4E4", stroke="#9A9A9A", stroke_width=4.0),
            path("M0 -360 L0 -44", stroke="#9A9A9A", stroke_width=4.0),
            rect(-125, -44, 250, 14, DARK),
            rect(-118, -70, 34, 16, "#FF2A2A" if brake else "#9B1B1B"),
            rect(84, -70, 34, 16, "#FF2A2A" if brake else "#9B1B1B"),
            rect(-110, -30, 60, 30, TYRE), rect(50, -30, 60, 30, TYRE),
            rect(-80, -310, 160, 40, YELLOW), path("M-80 -290 L80 -290", stroke=BLACK, stroke_width=3.0),
        )
        if "clignote-gauche" in state:
            lights.append(indicator(-101, -86, True))
        if "clignote-droite" in state:
            lights.append(indicator(101, -86, True))
        return node, lights
    if view == "front":
        node = group(
            rect(-125, -300, 250, 260, colour, rx=10.0),
            rect(-110, -280, 220, 90, GLASS_FRONT, rx=6.0),
            rect(-80, -150, 160, 60, DARK, rx=4.0),
            rect(-115, -80, 40, 20, LIGHT_ON if "phares" in state else "#E8E8E8"),
            rect(75, -80, 40, 20, LIGHT_ON if "phares" in state else "#E8E8E8"),
            rect(-125, -44, 250, 14, DARK),
            rect(-110, -30, 60, 30, TYRE), rect(50, -30, 60, 30, TYRE),
        )
        return node, lights
    facing = "left" if view == "side-left" else "right"
    node = group(
        rect(-600, -380, 420, 330, "#E4E4E4", stroke="#9A9A9A", stroke_width=4.0),
        path("M-170 -50 L-170 -300 L110 -300 L200 -190 L210 -50 Z", fill=colour),
        path("M-20 -290 L100 -290 L180 -195 L-20 -195 Z", fill=GLASS),
        circle(-520, -40, 46, TYRE), circle(-410, -40, 46, TYRE), circle(100, -40, 46, TYRE),
        rect(-600, -60, 810, 14, DARK),
    )
    return _flip(node, facing), []


def bus(view, colour, state):
    if view in ("rear", "front"):
        node = group(
            rect(-125, -310, 250, 290, colour, rx=16.0),
            rect(-110, -290, 220, 100 if view == "front" else 70, GLASS_FRONT if view == "front" else GLASS,
                 rx=8.0),
            rect(-116, -70, 34, 16, "#FF2A2A" if "freine" in state else "#9B1B1B") if view == "rear"
            else rect(-116, -70, 40, 18, "#E8E8E8"),
            rect(82 if view == "rear" else 76, -70, 34 if view == "rear" else 40, 16, "#FF2A2A" if
                 "freine" in state and view == "rear" else ("#9B1B1B" if view == "rear" else "#E8E8E8")),
            rect(-110, -26, 60, 26, TYRE), rect(50, -26, 60, 26, TYRE),
        )
        if "arret" in state:
            node.add(indicator(-110, -110, True), indicator(110, -110, True))
        lights = [indicator(-110, -110, True)] if "clignote-gauche" in state and view == "rear" else []
        return node, lights
    facing = "left" if view == "side-left" else "right"
    node = group(rect(-600, -300, 1200, 270, colour, rx=18.0),
                 *[rect(-560 + i * 150, -270, 120, 100, GLASS, rx=6.0) for i in range(8)],
                 circle(-420, -30, 45, TYRE), circle(400, -30, 45, TYRE))
    return _flip(node, facing), []


def motorbike(view, colour, state):
    if view in ("rear", "front"):
        node = group(
            rect(-14, -70, 28, 70, TYRE, rx=8.0),
            rect(-36, -100, 72, 40, colour, rx=10.0),
            path("M-30 -100 L-26 -150 L26 -150 L30 -100 Z", fill="#303A48"),
            circle(0, -168, 20, colour if view == "rear" else "#222222"),
            rect(-10, -84, 20, 10, "#FF2A2A" if "freine" in state else ("#9B1B1B" if view == "rear" else LIGHT_ON)),
        )
        return node, []
    facing = "left" if view == "side-left" else "right"
    node = group(
        circle(-70, -32, 32, TYRE), circle(75, -32, 32, TYRE),
        path("M-70 -32 L-20 -80 L50 -80 L75 -32", stroke=DARK, stroke_width=8.0),
        path("M-40 -90 L30 -90 L45 -70 L-30 -70 Z", fill=colour),
        path("M-10 -90 L0 -150 L20 -150 L30 -100 Z", fill="#303A48"),
        circle(14, -168, 19, colour),
    )
    return _flip(node, facing), []


def bicycle(view, colour, state):
    if view in ("rear", "front"):
        node = group(
            rect(-4, -66, 8, 66, TYRE),
            path("M-22 -150 L22 -150 L16 -90 L-16 -90 Z", fill=colour),
            path("M-12 -90 L-10 -40 M12 -90 L10 -40", stroke="#303A48", stroke_width=9.0),
            circle(0, -168, 15, "#E0B08A" if view == "front" else "#5A3A22"),
            rect(-6, -80, 12, 8, RED if view == "rear" else WHITE),
        )
        if "bras-gauche" in state:
            node.add(path("M-18 -140 L-70 -130", stroke=colour, stroke_width=10.0, stroke_linecap="round"))
        return node, []
    facing = "left" if view == "side-left" else "right"
    node = group(
        el("circle", cx=-55.0, cy=-34.0, r=32.0, fill="none", stroke=TYRE, stroke_width=5.0),
        el("circle", cx=55.0, cy=-34.0, r=32.0, fill="none", stroke=TYRE, stroke_width=5.0),
        path("M-55 -34 L-20 -80 L40 -80 L55 -34 M-20 -80 L0 -34 L40 -80", stroke=DARK, stroke_width=5.0),
        path("M-20 -96 L-4 -150 L16 -148 L10 -96 Z", fill=colour),
        circle(6, -166, 14, "#E0B08A"),
        path("M0 -100 L20 -60 L10 -40", stroke="#303A48", stroke_width=9.0),
    )
    return _flip(node, facing), []


def tractor(view, colour, state):
    if view in ("rear", "front"):
        node = group(
            rect(-110, -160, 60, 160, TYRE, rx=14.0), rect(50, -160, 60, 160, TYRE, rx=14.0),
            rect(-60, -150, 120, 90, colour),
            rect(-55, -270, 110, 120, GLASS, stroke=colour, stroke_width=10.0),
            beacon(0, -276, ORANGE),
        )
        return node, []
    facing = "left" if view == "side-left" else "right"
    node = group(circle(-80, -80, 80, TYRE), circle(110, -45, 45, TYRE),
                 rect(-60, -170, 200, 90, colour),
                 rect(-100, -290, 110, 130, GLASS, stroke=colour, stroke_width=10.0))
    return _flip(node, facing), []


def tram(view, colour, state):
    if view in ("rear", "front"):
        node = group(rect(-130, -330, 260, 310, colour, rx=30.0),
                     rect(-110, -300, 220, 120, GLASS_FRONT, rx=12.0),
                     rect(-120, -80, 40, 18, LIGHT_ON), rect(80, -80, 40, 18, LIGHT_ON),
                     path("M0 -330 L0 -380 M-60 -390 L60 -390", stroke=DARK, stroke_width=6.0))
        return node, []
    facing = "left" if view == "side-left" else "right"
    node = group(rect(-900, -330, 1800, 300, colour, rx=30.0),
                 *[rect(-860 + i * 220, -300, 170, 130, GLASS, rx=8.0) for i in range(8)],
                 path("M-600 -330 L-600 -380 M-700 -390 L-500 -390", stroke=DARK, stroke_width=6.0))
    return _flip(node, facing), []


def emergency(view, colour, state, kind):
    body = "#F2F2F2" if kind in ("police", "ambulance") else RED
    if kind == "police":
        node, lights = car(view, body, state)
        band = rect(-88, -50, 176, 10, BLUE) if view in ("rear", "front") else rect(-210, -62, 420, 12, BLUE)
        return group(node, band, group(beacon(0, -132 if view in ("rear", "front") else -128, BLUE),
                                       rc_name="blink")), lights
    node, lights = (truck if kind == "pompiers" else bus)(view, body, state)
    if kind == "ambulance" and view in ("rear", "front"):
        node.add(rect(-20, -200, 40, 12, RED), rect(-6, -214, 12, 40, RED))
    top = -312 if view in ("rear", "front") else -390
    return group(node, group(beacon(-60, top, BLUE), beacon(60, top, BLUE), rc_name="blink")), lights


def person(view, colour, state, child=False):
    scale = 0.68 if child else 1.0
    skin = "#E0B08A"
    if view in ("front", "rear"):
        node = group(
            path("M-22 -150 L22 -150 L26 -80 L-26 -80 Z", fill=colour),
            rect(-18, -82, 14, 82, "#2F3A4C"), rect(4, -82, 14, 82, "#2F3A4C"),
            path("M-24 -148 L-34 -90 M24 -148 L34 -90", stroke=colour, stroke_width=10.0, stroke_linecap="round"),
            circle(0, -168, 16, skin if view == "front" else "#5A3A22"),
        )
    else:
        node = group(
            path("M-16 -150 L16 -150 L20 -80 L-20 -80 Z", fill=colour),
            path("M-6 -82 L-28 0 M6 -82 L26 0", stroke="#2F3A4C", stroke_width=13.0, stroke_linecap="round"),
            path("M0 -146 L-26 -96 M6 -146 L28 -100", stroke=colour, stroke_width=9.0, stroke_linecap="round"),
            circle(2, -168, 16, skin),
        )
        if view == "side-left":
            node = group(node, transform="scale(-1 1)")
    if "parapluie" in state:
        node.add(path("M-60 -196 Q0 -250 60 -196 Z", fill="#3A3A8A"), path("M0 -220 L0 -150", stroke=DARK,
                                                                              stroke_width=3.0))
    if "canne-blanche" in state:
        node.add(path("M30 -90 L60 0", stroke=WHITE, stroke_width=5.0))
    if scale != 1.0:
        node = group(node, transform=f"scale({scale})")
    return node, []


def animal(view, colour, state, kind):
    if kind == "chien":
        node = group(path("M-40 -50 L30 -50 L40 -70 L58 -66 L56 -48 L44 -44 L40 -20 L32 -20 L30 -34 L-30 -34 "
                          "L-32 -20 L-40 -20 L-42 -42 L-58 -60 Z", fill=colour))
    elif kind == "cerf":
        node = group(path("M-80 -120 L50 -124 L70 -170 L90 -172 L96 -150 L70 -116 L60 -60 L66 0 L54 0 L44 -60 "
                          "L-50 -64 L-56 0 L-68 0 L-70 -70 L-90 -90 Z", fill=colour),
                     path("M75 -170 L60 -220 L40 -236 M60 -220 L74 -240 M88 -172 L100 -220 L116 -230",
                          stroke=colour, stroke_width=6.0, stroke_linecap="round"))
    else:
        node = group(path("M-100 -150 L80 -150 L96 -170 L130 -160 L126 -120 L96 -110 L90 -60 L90 0 L74 0 L70 -60 "
                          "L-70 -60 L-74 0 L-90 0 L-92 -60 L-110 -80 Z", fill=colour),
                     circle(-20, -110, 18, WHITE), circle(30, -126, 14, WHITE))
    if view == "side-left":
        node = group(node, transform="scale(-1 1)")
    return node, []


def ball(view, colour, state):
    return group(circle(0, -18, 18, colour), path("M-18 -18 L18 -18", stroke=WHITE, stroke_width=3.0)), []


def scooter(view, colour, state):
    """An electric kick scooter and its rider."""
    node, _ = person("front" if view in ("front", "rear") else view, colour, state)
    if view in ("front", "rear"):
        node.add(rect(-4, -110, 8, 110, DARK))
    else:
        node.add(path("M-40 0 L40 0 L40 -120", stroke=DARK, stroke_width=6.0), circle(-40, -6, 8, TYRE),
                 circle(40, -6, 8, TYRE))
    return node, []


KINDS = {
    "voiture": car, "camion": truck, "bus": bus, "car": bus, "moto": motorbike, "velo": bicycle,
    "tracteur": tractor, "tram": tram, "pieton": person, "enfant": person, "ballon": ball, "chien": animal,
    "cerf": animal, "vache": animal, "police": emergency, "ambulance": emergency, "pompiers": emergency,
    "trottinette": scooter,
}

# Half widths in metres, for placing beside a lane.
WIDTH = {"voiture": 0.9, "camion": 1.25, "bus": 1.25, "car": 1.25, "moto": 0.4, "velo": 0.3, "tracteur": 1.1,
         "tram": 1.3, "pieton": 0.3, "enfant": 0.2, "ballon": 0.2, "chien": 0.3, "cerf": 0.5, "vache": 0.6,
         "police": 0.9, "ambulance": 1.25, "pompiers": 1.25, "trottinette": 0.3}


def draw(kind, view, colour, state):
    builder = KINDS[kind]
    if builder is emergency:
        node, lights = emergency(view, colour, state, kind)
    elif builder is person:
        node, lights = person(view, colour, state, child=(kind == "enfant"))
    elif builder is animal:
        node, lights = animal(view, "#6B4A2B" if kind != "vache" else "#3A3A3A", state, kind)
    else:
        node, lights = builder(view, colour, state)
    return node, lights


def tree(kind="feuillu"):
    if kind == "sapin":
        return group(rect(-25, -120, 50, 120, "#5A3E26"),
                     polygon([(0, -900), (260, -120), (-260, -120)], "#2F6B3A"))
    return group(rect(-30, -300, 60, 300, "#5A3E26"), circle(0, -520, 260, "#3F8A45"),
                 circle(-150, -420, 170, "#4D9A4F"), circle(160, -430, 160, "#3A7E40"))


def lamp_post(lit=False):
    parts = [rect(-8, -800, 16, 800, "#6F6F6F"), path("M0 -800 L-120 -820", stroke="#6F6F6F", stroke_width=14.0),
             rect(-170, -830, 70, 24, "#DADADA")]
    if lit:
        parts.append(circle(-135, -812, 60, "#FFF3B0", opacity=0.5))
    return group(*parts)


def traffic_light(state, post=True):
    """A three-light signal on a post; state is rouge, orange, vert, clignotant or eteint."""
    colours = {"rouge": (RED, "#402020", "#203020"), "orange": ("#402020", ORANGE, "#203020"),
               "vert": ("#402020", "#403820", "#3BD16F"), "clignotant": ("#402020", ORANGE, "#203020"),
               "eteint": ("#402020", "#403820", "#203020")}[state]
    parts = []
    if post:
        parts.append(rect(-7, -300, 14, 300, "#5A5A5A"))
    parts.append(rect(-26, -420, 52, 130, "#1E1E1E", rx=8.0))
    for index, colour in enumerate(colours):
        parts.append(circle(0, -397 + index * 40, 15, colour))
    lit = {"rouge": 0, "orange": 1, "clignotant": 1, "vert": 2}.get(state)
    if lit is not None:
        parts.append(group(circle(0, -397 + lit * 40, 15, colours[lit]),
                           circle(0, -397 + lit * 40, 28, colours[lit], opacity=0.3), rc_name="blink"))
    return group(*parts)


def warning_triangle():
    return group(polygon([(0, -60), (36, 0), (-36, 0)], RED), polygon([(0, -44), (24, -8), (-24, -8)], WHITE))


def barrier_arm(closed=True):
    """The red and white arm of a level crossing, seen across the road."""
    parts = [rect(-12, -120, 24, 120, "#5A5A5A")]
    if closed:
        for i in range(8):
            parts.append(rect(-12 - 50 * (i + 1), -110, 50, 16, RED if i % 2 == 0 else WHITE))
    else:
        parts.append(rect(-8, -520, 16, 400, RED))
    return group(*parts)


def saint_andrew_cross(light_on=True):
    return group(
        rect(-7, -320, 14, 320, "#5A5A5A"),
        path("M-70 -330 L70 -230 M70 -330 L-70 -230", stroke=WHITE, stroke_width=22.0),
        path("M-70 -330 L70 -230 M70 -330 L-70 -230", stroke=RED, stroke_width=10.0),
        rect(-30, -220, 60, 50, "#1E1E1E", rx=6.0),
        circle(0, -195, 16, RED if light_on else "#402020"),
    )
