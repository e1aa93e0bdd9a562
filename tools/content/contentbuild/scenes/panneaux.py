"""The pictures of the road-sign catalogue, by picture id, and the icons of its 15 categories.

Each drawing is made around (0, 0) and fits a square of SIZE units, the catalogue cell's size
(the build centres it on a SIZE x SIZE stage). The shapes and colours are those of the French
signs: red-bordered triangles for dangers, red rings for prohibitions, blue discs for
obligations, blue squares for indications, yellow grounds for temporary signs.
"""

import math

from ..svg import circle, el, group, path, polygon, rect, text
from . import pictos, signs
from .palette import BLACK, BLUE, GREEN, GREY, RED, WHITE, YELLOW

SIZE = 100
BOLD = "HelveticaNeue-Bold"
BROWN = "#7A4A26"
MOTORWAY_BLUE = "#1F5FAF"
ROUTE_GREEN = "#1E7B45"
AMBER = "#F29100"


def fit(node, scale=1.0, dx=0.0, dy=0.0):
    """The drawing moved and scaled about its origin."""
    parts = []
    if dx or dy:
        parts.append(f"translate({dx:g} {dy:g})")
    if scale != 1.0:
        parts.append(f"scale({scale:g})")
    return group(node, transform=" ".join(parts) or None)


def label(x, y, words, size, fill=BLACK, anchor="middle"):
    return text(x, y, words, size, fill, anchor, "bold", family=BOLD, role="sign")


# --- shapes --------------------------------------------------------------------------------------

def danger(picto, background=WHITE):
    """The triangle of signs.danger, about 112 units wide, brought within the cell."""
    return fit(signs.danger(picto, background), 0.86, dy=4)


def temporary(picto):
    return danger(picto, YELLOW)


def prohibition(picto=None, background=WHITE):
    return signs.prohibition(picto, background)


def obligation(picto):
    return signs.obligation(picto)


def square(picto, background=BLUE):
    return signs.square(picto, background)


def panel(width, height, background=WHITE, border=BLACK, inner=None, radius=5.0, border_width=3.0):
    """A rectangular panel centred on the origin with a coloured rim."""
    parts = [rect(-width / 2, -height / 2, width, height, border, rx=radius)]
    parts.append(rect(-width / 2 + border_width, -height / 2 + border_width, width - 2 * border_width,
                      height - 2 * border_width, background, rx=max(0.0, radius - border_width / 2)))
    if inner is not None:
        parts.append(inner)
    return group(*parts)


def service(picto):
    """A service sign: a white square on a blue panel, the pictogram black on it."""
    return group(rect(-40, -46, 80, 92, BLUE, rx=5.0), rect(-32, -38, 64, 64, WHITE, rx=2.0),
                 fit(picto, 0.95, dy=-6))


def struck(node, colour=RED, width=7.0, reach=32):
    return group(node, path(f"M{-reach} {reach} L{reach} {-reach}", stroke=colour, stroke_width=width,
                            stroke_linecap="round"))


# --- pictograms the shared set lacks -------------------------------------------------------------

def lifting_bridge(fill=BLACK):
    """A bascule bridge open over the water: both leaves raised from their piers, a gap between them."""
    return group(rect(-30, 6, 10, 8, fill), rect(20, 6, 10, 8, fill),
                 polygon([(-24, 8), (-7, -14), (-3, -11), (-19, 8)], fill),
                 polygon([(24, 8), (7, -14), (3, -11), (19, 8)], fill),
                 path("M-26 20 Q-20 16 -13 20 T0 20 T13 20 T26 20", stroke=fill, stroke_width=2.5))


def sheep(fill=BLACK):
    wool = [circle(x, y, 7, fill) for x, y in ((-12, -4), (-4, -8), (5, -8), (12, -4), (-8, 2), (4, 2))]
    return group(*wool, el("ellipse", cx=19.0, cy=-8.0, rx=6.0, ry=4.5, fill=fill),
                 path("M-10 6 L-10 16 M-4 6 L-4 16 M6 6 L6 16 M11 6 L11 16", stroke=fill, stroke_width=2.5))


def cow(fill=BLACK):
    """A cow standing to the right: deep body, head low, horns and tail."""
    return group(
        path("M-22 -12 C-22 -15 -19 -16 -16 -16 L10 -16 C14 -16 16 -14 18 -11 L24 -12 L28 -6 L26 0 L21 0 "
             "L16 -2 L15 6 L14 18 L10 18 L9 8 L-12 8 L-13 18 L-17 18 L-18 6 C-21 3 -22 0 -22 -6 Z", fill=fill),
        path("M21 -11 L19 -17 M25 -11 L27 -17", stroke=fill, stroke_width=2.5, stroke_linecap="round"),
        path("M-22 -12 C-27 -8 -27 0 -26 8", stroke=fill, stroke_width=2.0, stroke_linecap="round"),
        transform="translate(0 2)")


def horse_rider(fill=BLACK):
    """A rider on a horse walking to the right."""
    horse = path("M-20 -2 C-20 -8 -14 -10 -8 -10 L8 -10 L14 -20 L18 -24 L24 -20 L26 -16 L22 -14 L18 -14 "
                 "L14 -4 L14 4 L16 16 L12 16 L10 6 L6 4 L-10 4 L-12 8 L-10 16 L-14 16 L-16 6 L-20 4 "
                 "L-26 10 L-24 2 Z", fill=fill)
    rider = group(circle(-1, -30, 4.5, fill), path("M-5 -25 L3 -25 L4 -14 L1 -6 L-3 -6 L-2 -14 Z", fill=fill),
                  path("M-1 -10 L4 2", stroke=fill, stroke_width=3.0, stroke_linecap="round"))
    return group(horse, rider, transform="translate(0 4)")


def two_way(fill=BLACK):
    """Traffic both ways, as driven on the right: the oncoming arrow down on the left, one's own
    arrow up on the right."""
    return group(pictos.two_way(fill), transform="scale(-1 1)")


def leaping_deer(fill=BLACK):
    """A stag in mid-leap to the right: forelegs reaching forward, hind legs stretched back."""
    body = path("M-16 -6 L-8 -9 L6 -10 L10 -12 L14 -18 L17 -23 L20 -23 L26 -18 L25 -15 L18 -15 L16 -10 "
                "L15 -4 L20 1 L25 8 L22 10 L15 4 L11 0 L-2 1 L-10 1 L-16 5 L-26 11 L-28 8 L-19 1 L-19 -3 "
                "L-22 -8 Z", fill=fill)
    legs = path("M12 -1 L17 6 L14 11 M-12 0 L-20 8 L-24 16", stroke=fill, stroke_width=2.6,
                stroke_linecap="round", stroke_linejoin="round")
    antlers = path("M17 -23 L13 -30 L8 -32 M13 -30 L13 -35 M19 -23 L20 -31 L25 -34 M20 -28 L17 -33",
                   stroke=fill, stroke_width=2.0, stroke_linecap="round", stroke_linejoin="round")
    return group(body, legs, antlers, transform="translate(0 6)")


def windsock():
    """A red and white windsock on its pole, blown to the right."""
    def edge(x):
        t = (x + 19) / 41
        return -22 + 6 * t, -2 - 4 * t
    cuts = [-19, -9, 1, 11, 22]
    bands = []
    for i in range(4):
        (x0, x1) = cuts[i], cuts[i + 1]
        (t0, b0), (t1, b1) = edge(x0), edge(x1)
        bands.append(polygon([(x0, t0), (x1, t1), (x1, b1), (x0, b0)], RED if i % 2 == 0 else WHITE))
    outline = polygon([(-19, -22), (22, -16), (22, -6), (-19, -2)], "none", stroke=BLACK, stroke_width=1.5)
    return group(rect(-23, -25, 4, 52, BLACK), *bands, outline, transform="translate(0 2)")


def roundabout(fill=BLACK):
    """Three arrows chasing each other anticlockwise round a circle, as traffic drives a roundabout."""
    parts = []
    radius = 17.0
    for start in (90, 210, 330):
        a0, a1 = math.radians(start), math.radians(start + 78)
        x0, y0 = radius * math.cos(a0), -radius * math.sin(a0)
        x1, y1 = radius * math.cos(a1), -radius * math.sin(a1)
        dx, dy = -math.sin(a1), -math.cos(a1)
        nx, ny = -dy, dx
        parts.append(path(f"M{x0:.2f} {y0:.2f} A{radius:g} {radius:g} 0 0 0 {x1:.2f} {y1:.2f}", stroke=fill,
                          stroke_width=6.0))
        parts.append(polygon([(x1 + 7 * nx, y1 + 7 * ny), (x1 + 12 * dx, y1 + 12 * dy), (x1 - 7 * nx, y1 - 7 * ny)],
                             fill))
    return group(*parts)


def chained_tyre(fill=WHITE, ground=BLUE):
    """A tyre seen from the side, the cross links of a snow chain over its tread."""
    links = []
    for step in range(14):
        angle = math.radians(step * 360 / 14)
        c, s = math.cos(angle), math.sin(angle)
        links.append(f"M{16.5 * c:.2f} {16.5 * s:.2f} L{25.5 * c:.2f} {25.5 * s:.2f}")
    return group(el("circle", cx=0.0, cy=0.0, r=21.0, fill="none", stroke=fill, stroke_width=11.0),
                 path(" ".join(links), stroke=ground, stroke_width=2.2),
                 el("circle", cx=0.0, cy=0.0, r=21.0, fill="none", stroke=ground, stroke_width=1.5),
                 circle(0, 0, 8, fill), circle(0, 0, 3, ground))


def car_from_behind(fill=BLACK):
    """A car seen from behind: cabin with its white rear window over the body, the wheels showing under it."""
    return group(polygon([(-9, -15), (9, -15), (13, -4), (-13, -4)], fill),
                 polygon([(-7, -12.5), (7, -12.5), (9.5, -6), (-9.5, -6)], WHITE),
                 rect(-16, -5, 32, 14, fill, rx=3.0), rect(-5, 1, 10, 4, WHITE),
                 rect(-15, 8, 7, 7, fill, rx=1.5), rect(8, 8, 7, 7, fill, rx=1.5))


def truck_from_behind(fill=BLACK):
    """A lorry seen from behind: the tall box with its doors, the twin wheels under it."""
    return group(rect(-15, -22, 30, 32, fill, rx=1.5), path("M0 -19 L0 7", stroke=WHITE, stroke_width=1.2),
                 rect(-15, 10, 9, 6, fill, rx=1.5), rect(6, 10, 9, 6, fill, rx=1.5))


def no_overtaking(trucks=False):
    """Overtaking forbidden: the one who would overtake, red, on the left of the black car he would pass."""
    left = truck_from_behind(RED) if trucks else car_from_behind(RED)
    return prohibition(group(group(left, transform="translate(-16.5 0)"),
                             group(car_from_behind(BLACK), transform="translate(16.5 0)")))


def humps(fill=BLACK):
    """An uneven road: two bumps one after the other on the road's line."""
    return path("M-28 10 L-22 10 C-18 -4 -8 -4 -4 10 L4 10 C8 -4 18 -4 22 10 L28 10 L28 14 L-28 14 Z", fill=fill)


def hump(fill=BLACK):
    """A speed hump built across the road: one rounded bump on the road's line."""
    return path("M-28 10 L-16 10 C-11 -6 11 -6 16 10 L28 10 L28 14 L-28 14 Z", fill=fill)


def falling_rocks(fill=BLACK):
    """Stones falling from a rock face on the left and lying on the road below it."""
    face = polygon([(-28, 16), (-28, -26), (-17, -26), (-14, -12), (-18, -2), (-12, 16)], fill)

    def stone(x, y, r):
        return polygon([(x - r, y), (x - r * 0.4, y - r), (x + r * 0.7, y - r * 0.8), (x + r, y + r * 0.2),
                        (x + r * 0.3, y + r), (x - r * 0.7, y + r * 0.8)], fill)
    stones = [stone(-6, -16, 4.5), stone(2, -6, 3.5), stone(-2, 4, 5.0), stone(9, 8, 4.0), stone(4, 15, 3.0),
              stone(16, 14, 3.5)]
    return group(face, *stones, rect(-28, 18, 56, 3, fill), transform="translate(3 0) scale(0.9)")


def exclamation(fill=BLACK):
    """The bold exclamation mark of the other dangers."""
    return group(path("M-6 -26 L6 -26 L3 8 L-3 8 Z", fill=fill), circle(0, 17, 5.5, fill))


def plane(fill=BLACK):
    """An aeroplane seen from above, climbing away to the upper left."""
    return group(path("M0 -30 C3 -30 3.5 -26 3.5 -22 L3.5 20 L1.5 28 L-1.5 28 L-3.5 20 L-3.5 -22 C-3.5 -26 -3 -30 0 -30 Z",
                      fill=fill),
                 polygon([(-3, -8), (-29, 6), (-29, 11), (-3, 3), (3, 3), (29, 11), (29, 6), (3, -8)], fill),
                 polygon([(-2, 17), (-12, 23), (-12, 27), (-2, 24), (2, 24), (12, 27), (12, 23), (2, 17)], fill),
                 transform="rotate(-40)")


def crossing_cross(double=False):
    """The Saint Andrew's cross of a level crossing, white with a red rim."""
    arm_w, arm_l = 14.0, 96.0
    parts = []
    for angle in (45, -45):
        parts.append(rect(-arm_l / 2, -arm_w / 2, arm_l, arm_w, RED, transform=f"rotate({angle})"))
    for angle in (45, -45):
        parts.append(rect(-arm_l / 2 + 3, -arm_w / 2 + 3, arm_l - 6, arm_w - 6, WHITE, transform=f"rotate({angle})"))
    cross = group(*parts)
    if not double:
        return fit(cross, 0.95)
    # The second, smaller chevron under the cross: one outline, its white inside stopping short
    # of the ends so that the red rim closes them.
    under = group(path("M-32 72 L0 44 L32 72", stroke=RED, stroke_width=13.0, stroke_linejoin="miter"),
                  path("M-29.7 70 L0 44 L29.7 70", stroke=WHITE, stroke_width=7.0, stroke_linejoin="miter"))
    return fit(group(cross, under), 0.76, dy=-15)


def position_beacon(bands):
    """A level crossing's position beacon: a white panel crossed by red bands, one band per 50 m."""
    parts = [rect(-16, -46, 32, 92, RED, rx=2.0), rect(-14, -44, 28, 88, WHITE)]
    top = -30
    for band in range(bands):
        y = top + band * 26
        parts.append(polygon([(-14, y + 10), (14, y - 6), (14, y + 6), (-14, y + 22)], RED))
    return group(*parts)


def flashing_light():
    """A level crossing's flashing red light: one lamp on its black disc, its visor over it, above the cross."""
    return group(rect(-4, -20, 8, 66, GREY),
                 circle(0, -30, 16, BLACK), circle(0, -30, 10, RED),
                 path("M-12 -40 C-8 -47 8 -47 12 -40", stroke=BLACK, stroke_width=4.0),
                 fit(crossing_cross(), 0.5, dy=22))


def crossing_stop():
    return group(rect(-3, -30, 6, 78, GREY), fit(crossing_cross(), 0.52, dy=-22), fit(signs.stop(), 0.48, dy=26))


def km_marker(road, number, cap, ink):
    """A road marker: its cap in the colour of the road's class, bearing the road's number, over the
    white post with its kilometre."""
    parts = [path("M-24 46 L-24 -14 C-24 -40 24 -40 24 -14 L24 46 Z", WHITE, stroke=BLACK, stroke_width=2.0),
             path("M-23 -12 C-23 -39 23 -39 23 -12 Z", cap),
             label(0, -17, road, 13, ink), label(0, 20, number, 22), label(0, 38, "km", 12)]
    return group(*parts)


def direction_panel(background, ink, place, arrow_left=False):
    outline = [(-48, -20), (34, -20), (50, 0), (34, 20), (-48, 20)]
    if arrow_left:
        outline = [(-x, y) for x, y in outline]
    inner = [(x * 0.92, y * 0.8) for x, y in outline]
    rim = ink if background != WHITE else BLACK
    size = 15 if len(place) < 8 else 11
    return group(polygon(outline, rim), polygon(inner, background),
                 label(6 if arrow_left else -6, size * 0.36, place, size, ink))


def direction_stack(panels):
    return group(*[fit(p, 1.0, dy=48 * (i - (len(panels) - 1) / 2)) for i, p in enumerate(panels)])


def chevrons(count):
    """A bend beacon: white chevrons on blue, pointing where the road turns."""
    width = 30 * count + 20
    parts = [rect(-width / 2, -22, width, 44, BLUE, rx=2.0)]
    for i in range(count):
        x = -width / 2 + 14 + 30 * i
        parts.append(polygon([(x, -16), (x + 10, -16), (x + 22, 0), (x + 10, 16), (x, 16), (x + 12, 0)], WHITE))
    node = group(*parts)
    return fit(node, min(1.0, 96 / width))


def delineator():
    """A white post leaning to the road, its black band slanted, the amber reflector of the right-hand
    side in the band."""
    return group(polygon([(-10, 46), (-10, -30), (10, -40), (10, 46)], WHITE, stroke=GREY, stroke_width=1.5),
                 polygon([(-10, -14), (10, -24), (10, -2), (-10, 8)], BLACK),
                 polygon([(-4, -11), (4, -15), (4, -3), (-4, 1)], AMBER))


def bend_post(cap=None):
    """A bend post: a white cylinder with its reflective collar; a red cap where snow is frequent."""
    parts = [path("M-12 46 L-12 -34 L0 -44 L12 -34 L12 46 Z", WHITE, stroke=GREY, stroke_width=1.5)]
    if cap is not None:
        parts.append(path("M-12 -16 L-12 -34 L0 -44 L12 -34 L12 -16 Z", cap))
    parts.append(rect(-12, -16, 24, 14, "#F4F4F4", stroke=GREY, stroke_width=1.0))
    return group(*parts)


def plate(lines, width=92, height=46, size=16, ink=BLACK, background=WHITE):
    inner = group(*[label(0, (i - (len(lines) - 1) / 2) * (size * 1.15) + size * 0.36, words, size, ink)
                    for i, words in enumerate(lines)])
    return panel(width, height, background, ink, inner, radius=4.0, border_width=2.5)


def light_housing(lamps, width=28):
    """A traffic light: a dark housing with its lamps, each (colour, lit, picto or None)."""
    height = 28 * len(lamps) + 8
    parts = [rect(-width / 2, -height / 2, width, height, "#222222", rx=6.0)]
    for i, (colour, lit, picto) in enumerate(lamps):
        y = -height / 2 + 18 + 28 * i
        shown = colour if lit else "#4A4A4A"
        if picto is None:
            parts.append(circle(0, y, 11, shown))
        else:
            parts.append(circle(0, y, 11, "#111111"))
            parts.append(fit(picto(shown), 0.38, dy=y))
    return group(*parts)


def walking(fill):
    return pictos.pedestrian(fill)


def standing(fill):
    return group(circle(0, -20, 5, fill), path("M-6 -13 L6 -13 L7 8 L3 8 L3 24 L-3 24 L-3 8 L-7 8 Z", fill=fill))


def cycle(fill):
    return pictos.bicycle(fill, 3.5)


def bar(colour, vertical=True):
    return lambda fill: rect(-4, -22, 8, 44, colour) if vertical else rect(-22, -4, 44, 8, colour)


def light_r11(lit):
    return light_housing([(RED, lit == "red", None), (YELLOW, lit == "amber", None), (GREEN, lit == "green", None)])


def motorway_exit(number):
    """Exit sign at the exit: the number and the arrow on the blue of a motorway."""
    return group(rect(-48, -30, 96, 60, MOTORWAY_BLUE, rx=4.0), rect(-45, -27, 90, 54, MOTORWAY_BLUE,
                                                                   stroke=WHITE, stroke_width=2.0, rx=3.0),
                 rect(-36, -20, 24, 18, WHITE, rx=2.0), label(-24, -6, number, 13, MOTORWAY_BLUE),
                 label(-24, 16, "SORTIE", 9, WHITE),
                 path("M6 18 L6 -4 L20 -14", stroke=WHITE, stroke_width=5.0, stroke_linejoin="round"),
                 polygon([(14, -20), (28, -20), (24, -6)], WHITE))


def fork(left, right):
    return group(rect(-48, -34, 96, 68, MOTORWAY_BLUE, rx=4.0),
                 path("M0 30 L0 8 L-22 -12", stroke=WHITE, stroke_width=5.0, stroke_linejoin="round"),
                 path("M0 8 L22 -12", stroke=WHITE, stroke_width=5.0),
                 polygon([(-30, -6), (-30, -22), (-14, -20)], WHITE),
                 polygon([(30, -6), (30, -22), (14, -20)], WHITE),
                 label(-24, -24, left, 10, WHITE), label(24, -24, right, 10, WHITE))


def advance_exit(distance):
    return group(rect(-48, -34, 96, 68, MOTORWAY_BLUE, rx=4.0), label(0, -14, "SORTIE", 13, WHITE),
                 rect(-30, -6, 60, 18, WHITE, rx=2.0), label(0, 8, distance, 13, MOTORWAY_BLUE),
                 label(0, 28, "Belval", 11, WHITE))


# --- the picture table -----------------------------------------------------------------------------

def _build():
    p = pictos
    table = {
        # Dangers
        "a01": lambda: danger(p.curve("right")),
        "a02": lambda: danger(p.curve("left")),
        "a03": lambda: danger(p.curve("right", True)),
        "a04": lambda: danger(p.curve("left", True)),
        "a05": lambda: danger(humps()),
        "a06": lambda: danger(hump()),
        "a07": lambda: danger(p.narrowing("both")),
        "a08": lambda: danger(p.narrowing("right")),
        "a09": lambda: danger(p.narrowing("left")),
        "a10": lambda: danger(p.skid()),
        "a11": lambda: danger(lifting_bridge()),
        "a12": lambda: danger(p.tram()),
        "a13": lambda: danger(p.children()),
        "a14": lambda: danger(p.pedestrian()),
        "a15": lambda: danger(cow()),
        "a16": lambda: danger(sheep()),
        "a17": lambda: danger(leaping_deer()),
        "a18": lambda: danger(horse_rider()),
        "a19": lambda: danger(p.slope()),
        "a20": lambda: danger(two_way()),
        "a21": lambda: danger(falling_rocks()),
        "a22": lambda: danger(p.quay()),
        "a23": lambda: danger(p.bicycle()),
        "a24": lambda: danger(plane()),
        "a25": lambda: danger(windsock()),
        "a26": lambda: danger(p.traffic_light()),
        "a27": lambda: danger(exclamation()),
        "a28": lambda: danger(p.saint_andrew()),
        # Level crossings
        "b01": lambda: danger(p.barrier()),
        "b02": lambda: danger(p.locomotive()),
        "b03": lambda: crossing_cross(),
        "b04": lambda: crossing_cross(double=True),
        "b05": lambda: position_beacon(3),
        "b06": lambda: position_beacon(2),
        "b07": lambda: position_beacon(1),
        "b08": flashing_light,
        "b09": crossing_stop,
        # Intersections and priority
        "c01": lambda: danger(p.priority_cross()),
        "c02": lambda: fit(signs.give_way(), 0.88, dy=-4),
        "c03": signs.stop,
        "c04": signs.priority_road,
        "c05": lambda: signs.priority_road(True),
        "c06": lambda: danger(roundabout()),
        "c07": lambda: group(fit(signs.give_way(), 0.56, dy=-20), fit(plate(["150 m"], 80, 28, 16), 1.0, dy=34)),
        "c08": lambda: group(fit(signs.stop(), 0.56, dy=-20), fit(plate(["150 m"], 80, 28, 16), 1.0, dy=34)),
        # Prohibitions
        "d01": signs.no_entry,
        "d02": lambda: prohibition(),
        "d03": lambda: signs.crossed(p.turn_arrow("left")),
        "d04": lambda: signs.crossed(p.turn_arrow("right")),
        "d05": lambda: signs.crossed(p.u_turn()),
        "d06": lambda: no_overtaking(),
        "d07": lambda: no_overtaking(trucks=True),
        # Parking
        "e01": lambda: signs.no_parking(),
        "e02": lambda: signs.no_parking(cross=True),
        "e03": lambda: group(circle(0, 0, 46, RED), circle(0, 0, 36, BLUE),
                             path("M-25 -25 L25 25", stroke=RED, stroke_width=9.0), label(-10, 26, "I", 22, WHITE)),
        "e04": lambda: group(circle(0, 0, 46, RED), circle(0, 0, 36, BLUE),
                             path("M-25 -25 L25 25", stroke=RED, stroke_width=9.0), label(-9, 26, "II", 22, WHITE)),
        "e05": lambda: fit(signs.zone("ZONE", signs.no_parking()), 0.8),
        "e06": lambda: group(fit(signs.zone("ZONE", signs.no_parking()), 0.8),
                             path("M-46 30 L46 -30", stroke=BLACK, stroke_width=4.0)),
        # Obligations
        "f01": lambda: obligation(p.turn_arrow("right", WHITE)),
        "f02": lambda: obligation(p.turn_arrow("left", WHITE)),
        "f03": lambda: obligation(p.arrow("up", WHITE, 50, 11)),
        "f04": lambda: signs.keep_side("right"),
        "f05": lambda: signs.keep_side("left"),
        "f06": lambda: obligation(fit(p.bicycle(WHITE), 0.95)),
        "f07": lambda: obligation(p.pedestrian(WHITE)),
        "f08": lambda: obligation(chained_tyre()),
        # Indications
        "g01": lambda: square(p.parking_letter()),
        "g02": lambda: square(p.dead_end()),
        "g02_2": lambda: square(group(p.dead_end(), fit(p.pedestrian(WHITE), 0.5, dx=-24, dy=-19))),
        "g03": signs.pedestrian_crossing_sign,
        "c9": lambda: square(p.arrow("up", WHITE, 60, 14)),
        "g04": lambda: signs.advised_speed("70"),
        "g05": lambda: signs.advised_speed("70", True),
        # Directions
        "h01": lambda: direction_stack([direction_panel(MOTORWAY_BLUE, WHITE, "LYON")]),
        "h02": lambda: direction_stack([direction_panel(ROUTE_GREEN, WHITE, "Orléans")]),
        "h03": lambda: direction_stack([direction_panel(WHITE, BLACK, "Mairie")]),
        "h04": lambda: direction_stack([direction_panel(BROWN, WHITE, "Abbaye")]),
        "h05": lambda: direction_stack([direction_panel(YELLOW, BLACK, "Déviation")]),
        # Location and markers
        "i01": lambda: fit(signs.town(), 0.68),
        "i02": lambda: fit(signs.town(ended=True), 0.68),
        "i03": lambda: km_marker("N 7", "12", RED, WHITE),
        "i04": lambda: km_marker("D 14", "7", YELLOW, BLACK),
        "i05": lambda: fit(panel(130, 44, WHITE, BLACK, label(0, 7, "Les Granges", 18)), 0.74),
        # Services
        "j01": lambda: service(group(rect(-6, -18, 12, 36, RED), rect(-18, -6, 36, 12, RED))),
        "j02": lambda: service(path("M-14 -18 L-6 -18 L-2 -8 L-8 -4 C-6 2 -2 6 4 8 L8 2 L18 6 L18 14 "
                                    "C4 16 -16 -2 -14 -18 Z", BLACK)),
        "j03": lambda: service(group(rect(-14, -18, 20, 38, BLACK, rx=2.0), rect(-10, -14, 12, 10, WHITE),
                                     path("M6 -8 L12 -8 L14 12 L18 12 L18 -10 L12 -16", stroke=BLACK,
                                          stroke_width=3.0, stroke_linejoin="round"))),
        "j04": lambda: service(group(path("M-12 -20 L-12 -6 M-16 -20 L-16 -8 C-16 -4 -8 -4 -8 -8 L-8 -20 "
                                          "M-12 -6 L-12 20", stroke=BLACK, stroke_width=3.0, stroke_linecap="round"),
                                     path("M10 20 L10 -20 C16 -16 18 -6 14 0 L10 0", stroke=BLACK,
                                          stroke_width=3.5, stroke_linejoin="round"))),
        "j04_2": lambda: service(group(rect(-22, -2, 44, 10, BLACK), rect(-22, -16, 6, 30, BLACK),
                                       rect(-14, -8, 12, 6, BLACK, rx=3.0), rect(16, 4, 6, 10, BLACK))),
        # Beacons and delineators
        "k01": lambda: chevrons(3),
        "k02": lambda: fit(chevrons(1), 1.6),
        "k03": delineator,
        "k04": lambda: bend_post(),
        "k05": lambda: bend_post(RED),
        # Plates
        "l01": lambda: plate(["150 m"]),
        "l02": lambda: plate(["sur 2 km"], size=15),
        "l03": lambda: panel(92, 46, WHITE, BLACK, fit(p.truck(), 1.1), radius=4.0, border_width=2.5),
        "l04": lambda: plate(["SAUF", "RIVERAINS"], 92, 50, 13),
        "l05": lambda: plate(["8h30 - 19h30"], size=13),
        # Traffic lights
        "m01": lambda: light_r11("red"),
        "m02": lambda: light_r11("amber"),
        "m03": lambda: light_r11("green"),
        "m04": lambda: fit(light_housing([(YELLOW, True, None)]), 2.0),
        "m05": lambda: fit(light_housing([(RED, True, standing), (GREEN, False, walking)]), 1.5),
        "m06": lambda: light_housing([(RED, True, cycle), (YELLOW, False, cycle), (GREEN, False, cycle)]),
        # Temporary signs
        "n01": lambda: temporary(p.worker()),
        "n02": lambda: temporary(p.narrowing("both")),
        "n03": lambda: temporary(p.gravel()),
        "n04": lambda: temporary(p.queue()),
        "n05": lambda: temporary(exclamation()),
        # Motorway exits and forks
        "o01": lambda: advance_exit("1\u00a0000 m"),
        "o02": lambda: advance_exit("500 m"),
        "o03": lambda: motorway_exit("12"),
        "o04": lambda: fork("PARIS", "LYON"),
    }
    return table


PICTURES = _build()


# --- category icons -------------------------------------------------------------------------------

ICONS = {
    1: lambda: PICTURES["a27"](),
    2: lambda: PICTURES["b03"](),
    3: lambda: PICTURES["c02"](),
    4: lambda: PICTURES["d01"](),
    5: lambda: PICTURES["e01"](),
    6: lambda: PICTURES["f03"](),
    7: lambda: PICTURES["g01"](),
    8: lambda: fit(direction_panel(ROUTE_GREEN, WHITE, "Centre"), 0.95),
    9: lambda: PICTURES["i03"](),
    10: lambda: PICTURES["j01"](),
    11: lambda: PICTURES["k01"](),
    12: lambda: PICTURES["l01"](),
    13: lambda: PICTURES["m01"](),
    14: lambda: PICTURES["n01"](),
    15: lambda: PICTURES["o04"](),
}

