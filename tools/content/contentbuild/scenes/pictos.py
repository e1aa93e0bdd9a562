"""Black pictograms of the road signs and icons, drawn around (0, 0) within about 26 units."""

import math

from ..svg import circle, el, group, path, polygon, rect, text
from .palette import BLACK, GREEN, RED, WHITE, YELLOW


def car(fill=BLACK):
    return path("M-24 6 L-24 -2 L-17 -4 L-11 -12 L9 -12 L16 -4 L24 -2 L24 6 Z "
                "M-16 6 m-5 0 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0 "
                "M16 6 m-5 0 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0", fill=fill)


def truck(fill=BLACK):
    return group(
        rect(-26, -16, 32, 20, fill),
        path("M8 -10 L18 -10 L25 -2 L25 4 L8 4 Z", fill=fill),
        circle(-17, 7, 5, fill), circle(-6, 7, 5, fill), circle(17, 7, 5, fill),
    )


def pedestrian(fill=BLACK, scale=1.0):
    node = group(
        circle(2, -22, 5, fill),
        path("M-2 -15 L6 -15 L9 -1 L5 -1 L3 -9 L2 2 L8 22 L3 23 L-2 6 L-7 22 L-12 21 L-6 1 L-5 -8 "
             "L-9 -1 L-13 -3 Z", fill=fill),
    )
    if scale != 1.0:
        node.attrs["transform"] = f"scale({scale})"
    return node


def children(fill=BLACK):
    return group(
        group(pedestrian(fill), transform="translate(-9 0)"),
        group(pedestrian(fill), transform="translate(11 6) scale(0.75)"),
    )


def bicycle(fill=BLACK, stroke_width=3.0):
    return group(
        el("circle", cx=-13.0, cy=8.0, r=9.0, fill="none", stroke=fill, stroke_width=stroke_width),
        el("circle", cx=14.0, cy=8.0, r=9.0, fill="none", stroke=fill, stroke_width=stroke_width),
        path("M-13 8 L-4 -8 L10 -8 L14 8 M-4 -8 L1 8 L10 -8 M-6 -12 L-1 -12 M10 -8 L8 -14 L13 -14",
             stroke=fill, stroke_width=stroke_width, stroke_linejoin="round", stroke_linecap="round"),
    )


def cyclist(fill=BLACK):
    return group(bicycle(fill, 2.6), circle(3, -24, 4.5, fill),
                 path("M0 -19 L6 -19 L8 -10 L1 -9 L-3 -10 Z", fill=fill))


def cow(fill=BLACK):
    return group(
        path("M-18 -8 L12 -8 L14 -12 L22 -12 L26 -6 L22 -2 L16 -2 L14 8 L10 8 L10 0 L-12 0 L-12 8 "
             "L-16 8 L-16 0 L-20 -2 L-22 6 L-24 6 L-22 -6 Z", fill=fill),
        path("M16 -12 L15 -16 M20 -12 L21 -16", stroke=fill, stroke_width=2.0),
    )


def deer(fill=BLACK):
    return group(
        path("M-18 -4 L8 -6 L12 -14 L16 -14 L18 -10 L14 -4 L12 6 L14 18 L10 18 L8 6 L-8 4 L-10 18 "
             "L-14 18 L-14 4 L-20 2 Z", fill=fill),
        path("M13 -14 L10 -24 L6 -28 M10 -24 L14 -28 M16 -14 L20 -24 L24 -26 M20 -24 L18 -28",
             stroke=fill, stroke_width=2.0, stroke_linecap="round"),
    )


def rider(fill=BLACK):
    return group(cow(fill), circle(-2, -24, 4, fill), path("M-5 -20 L2 -20 L2 -8 L-5 -8 Z", fill=fill))


def locomotive(fill=BLACK):
    return group(
        rect(-24, -8, 30, 14, fill), rect(6, -18, 14, 24, fill), rect(-18, -18, 6, 10, fill),
        circle(-16, 10, 5, fill), circle(-2, 10, 5, fill), circle(14, 10, 5, fill),
        path("M-24 6 L-30 10 L-24 10 Z", fill=fill),
    )


def barrier(fill=BLACK):
    return group(
        rect(-24, -10, 48, 6, fill), rect(-24, 2, 48, 6, fill),
        rect(-20, -14, 4, 30, fill), rect(-2, -14, 4, 30, fill), rect(16, -14, 4, 30, fill),
    )


def tram(fill=BLACK):
    return group(
        path("M-20 -16 L20 -16 L22 12 L-22 12 Z", fill=fill),
        rect(-15, -11, 30, 10, WHITE),
        path("M0 -16 L0 -22 M-8 -26 L8 -26", stroke=fill, stroke_width=2.0),
        rect(-24, 14, 48, 3, fill),
    )


def skid(fill=BLACK):
    return group(
        group(car(fill), transform="translate(0 -10) scale(0.7)"),
        path("M-12 4 C-18 10 -6 14 -12 22 M8 4 C2 10 14 14 8 22", stroke=fill, stroke_width=3.0),
    )


def bump(fill=BLACK):
    return path("M-26 10 L-14 10 C-10 -6 10 -6 14 10 L26 10 L26 14 L-26 14 Z", fill=fill)


def speed_bump(fill=BLACK):
    return path("M-26 10 L-14 10 L-8 2 L8 2 L14 10 L26 10 L26 14 L-26 14 Z", fill=fill)


def narrowing(side="both", fill=BLACK):
    left = "M-14 22 L-14 2 L-6 -10 L-6 -24" if side in ("both", "left") else "M-10 22 L-10 -24"
    right = "M14 22 L14 2 L6 -10 L6 -24" if side in ("both", "right") else "M10 22 L10 -24"
    return path(left + " " + right, stroke=fill, stroke_width=5.0, stroke_linejoin="round")


def curve(direction="right", double=False, fill=BLACK):
    flip = "" if direction == "right" else "scale(-1 1)"
    if double:
        d = "M-6 24 L-6 8 C-6 -2 8 -2 8 -10 C8 -18 -2 -18 -2 -22"
        head = "M-9 -17 L-2 -28 L4 -18 Z"
    else:
        d = "M-8 24 L-8 0 C-8 -14 2 -18 10 -18"
        head = "M6 -25 L18 -18 L6 -11 Z"
    return group(path(d, stroke=fill, stroke_width=7.0), path(head, fill=fill), transform=flip or None)


def slope(fill=BLACK):
    return group(polygon([(-26, -14), (26, 16), (-26, 16)], fill),
                 text(8, -2, "10%", 13, fill, "middle", "bold", family="HelveticaNeue-Bold"))


def two_way(fill=BLACK):
    return group(
        path("M-8 22 L-8 -12", stroke=fill, stroke_width=6.0), polygon([(-16, -10), (-8, -24), (0, -10)], fill),
        path("M8 -22 L8 12", stroke=fill, stroke_width=6.0), polygon([(0, 10), (8, 24), (16, 10)], fill),
    )


def rocks(fill=BLACK):
    return group(
        path("M-24 24 L-24 -24 L-14 -24 L-14 24 Z", fill=fill),
        circle(0, -14, 5, fill), circle(6, -2, 4, fill), circle(14, 10, 6, fill), circle(-4, 16, 4, fill),
    )


def quay(fill=BLACK):
    return group(
        group(car(fill), transform="translate(-2 -12) rotate(25) scale(0.7)"),
        path("M-26 -2 L-8 -2 L-8 24 L-26 24 Z", fill=fill),
        path("M-4 12 Q2 8 8 12 T20 12 M-4 20 Q2 16 8 20 T20 20", stroke=fill, stroke_width=2.5),
    )


def windsock(fill=BLACK):
    return group(
        rect(-22, -24, 3, 50, fill),
        path("M-19 -22 L22 -16 L22 -6 L-19 -2 Z", fill=fill),
        path("M-6 -20 L-6 -4 M6 -18 L6 -6", stroke=WHITE, stroke_width=3.0),
    )


def queue(fill=BLACK):
    return group(
        group(car(fill), transform="translate(0 -14) scale(0.55)"),
        group(car(fill), transform="translate(0 2) scale(0.7)"),
        group(car(fill), transform="translate(0 18) scale(0.85)"),
    )


def exclamation(fill=BLACK):
    return group(path("M-4 -24 L4 -24 L2 8 L-2 8 Z", fill=fill), circle(0, 17, 4, fill))


def saint_andrew(fill=BLACK):
    return path("M-18 -18 L18 18 M18 -18 L-18 18", stroke=fill, stroke_width=7.0)


def priority_cross(fill=BLACK):
    return group(rect(-5, -24, 10, 48, fill), rect(-16, -3, 32, 6, fill))


def roundabout(fill=BLACK):
    parts = []
    for start in (-60, 60, 180):
        a0, a1 = math.radians(start), math.radians(start - 95)
        r = 17
        x0, y0 = r * math.cos(a0), r * math.sin(a0)
        x1, y1 = r * math.cos(a1), r * math.sin(a1)
        dx, dy = math.sin(a1), -math.cos(a1)
        nx, ny = -dy, dx
        tip = (x1 + 9 * dx, y1 + 9 * dy)
        parts.append(path(f"M{x0:.2f} {y0:.2f} A{r} {r} 0 0 0 {x1:.2f} {y1:.2f}", stroke=fill,
                          stroke_width=6.0))
        parts.append(polygon([(x1 + 7 * nx, y1 + 7 * ny), tip, (x1 - 7 * nx, y1 - 7 * ny)], fill))
    return group(*parts)


def traffic_light(fill=BLACK):
    return group(rect(-9, -26, 18, 50, fill, rx=4.0), circle(0, -15, 5.5, RED), circle(0, -1, 5.5, YELLOW),
                 circle(0, 13, 5.5, GREEN))


def worker(fill=BLACK):
    return group(
        circle(-4, -20, 5, fill),
        path("M-8 -13 L2 -13 L8 2 L4 3 L1 -4 L0 6 L6 22 L1 23 L-4 10 L-10 22 L-14 21 L-8 5 L-10 -6 Z",
             fill=fill),
        path("M6 -6 L22 14", stroke=fill, stroke_width=3.0),
        path("M-26 22 L-14 16 L-14 22 Z M18 12 L26 18 L16 20 Z", fill=fill),
    )


def gravel(fill=BLACK):
    return group(
        group(car(fill), transform="translate(-6 6) scale(0.8)"),
        circle(14, -8, 2.5, fill), circle(20, -14, 2, fill), circle(22, -4, 2.5, fill), circle(10, -18, 2, fill),
    )


def arrow(direction="up", fill=BLACK, length=40.0, width=9.0):
    half = length / 2
    head = width * 1.5
    d = (f"M{-width / 2} {half} L{-width / 2} {-half + head} L{-head} {-half + head} L0 {-half} "
         f"L{head} {-half + head} L{width / 2} {-half + head} L{width / 2} {half} Z")
    rotation = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    return group(path(d, fill=fill), transform=f"rotate({rotation})" if rotation else None)


def turn_arrow(direction="right", fill=BLACK):
    flip = None if direction == "right" else "scale(-1 1)"
    return group(
        path("M-8 24 L-8 -2 C-8 -10 -2 -12 4 -12 L6 -12", stroke=fill, stroke_width=8.0),
        polygon([(4, -24), (22, -12), (4, 0)], fill),
        transform=flip,
    )


def u_turn(fill=BLACK):
    return group(
        path("M10 24 L10 -6 C10 -22 -14 -22 -14 -6 L-14 4", stroke=fill, stroke_width=7.0),
        polygon([(-24, 2), (-14, 18), (-4, 2)], fill),
    )


def horn(fill=BLACK):
    return group(path("M-20 -6 L-8 -6 L14 -20 L14 20 L-8 6 L-20 6 Z", fill=fill),
                 path("M18 -10 Q24 0 18 10", stroke=fill, stroke_width=3.0))


def snow_chain(fill=BLACK):
    return group(el("circle", cx=0.0, cy=0.0, r=20.0, fill="none", stroke=fill, stroke_width=7.0),
                 path("M-14 -14 L14 14 M14 -14 L-14 14 M0 -20 L0 20 M-20 0 L20 0", stroke=fill,
                      stroke_width=3.0))


def bus(fill=BLACK):
    return group(rect(-26, -14, 52, 22, fill, rx=3.0), rect(-22, -10, 10, 8, WHITE), rect(-8, -10, 10, 8, WHITE),
                 rect(6, -10, 10, 8, WHITE), circle(-14, 10, 5, fill), circle(14, 10, 5, fill))


def motorway(fill=WHITE):
    return group(
        path("M-22 24 L-6 -14 M22 24 L6 -14", stroke=fill, stroke_width=5.0),
        path("M0 24 L0 14 M0 6 L0 -2", stroke=fill, stroke_width=3.0),
        el("rect", x=-24.0, y=-26.0, width=48.0, height=10.0, fill=fill),
        path("M-20 -16 L-20 -8 M20 -16 L20 -8", stroke=fill, stroke_width=3.0),
    )


def tunnel(fill=BLACK):
    return group(path("M-26 24 L-26 -4 C-26 -30 26 -30 26 -4 L26 24 L16 24 L16 -2 C16 -18 -16 -18 -16 -2 "
                      "L-16 24 Z", fill=fill),
                 path("M-4 24 L-2 8 M4 24 L2 8", stroke=fill, stroke_width=2.0))


def parking_letter(fill=WHITE, size=62):
    return text(0, size * 0.36, "P", size, fill, "middle", "bold", family="HelveticaNeue-Bold")


def dead_end(fill=WHITE):
    return group(rect(-6, -10, 12, 34, fill), rect(-22, -26, 44, 14, RED))


def zebra(fill=WHITE):
    return group(rect(-22, 14, 8, 10, fill), rect(-8, 14, 8, 10, fill), rect(6, 14, 8, 10, fill),
                 rect(20, 14, 4, 10, fill))
