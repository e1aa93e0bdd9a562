"""The road signs, each drawn around (0, 0) about 100 units high, and placed through `use`."""

from ..svg import circle, el, group, path, polygon, rect, text, with_role
from . import measure, pictos
from .palette import BLACK, BLUE, GREY, RED, WHITE, YELLOW

TRIANGLE = [(0, -50), (52, 40), (-52, 40)]
TRIANGLE_IN = [(0, -33), (38, 32), (-38, 32)]


def danger(picto, background=WHITE):
    return group(
        polygon(TRIANGLE, RED, stroke=RED, stroke_width=8.0, stroke_linejoin="round"),
        polygon(TRIANGLE_IN, background, stroke=background, stroke_width=2.0, stroke_linejoin="round"),
        group(picto, transform="translate(0 8) scale(0.8)"),
    )


def give_way():
    return group(
        polygon([(-52, -40), (52, -40), (0, 50)], RED, stroke=RED, stroke_width=8.0, stroke_linejoin="round"),
        polygon([(-37, -31), (37, -31), (0, 33)], WHITE, stroke=WHITE, stroke_width=2.0,
                stroke_linejoin="round"),
    )


def stop():
    octagon = [(-19, -46), (19, -46), (46, -19), (46, 19), (19, 46), (-19, 46), (-46, 19), (-46, -19)]
    inner = [(x * 0.9, y * 0.9) for x, y in octagon]
    return group(polygon(octagon, WHITE), polygon(inner, RED),
                 text(0, 11, "STOP", 30, WHITE, "middle", "bold", family="HelveticaNeue-Bold"))


def priority_road(ended=False):
    parts = [polygon([(0, -50), (50, 0), (0, 50), (-50, 0)], WHITE, stroke=GREY, stroke_width=1.5),
             polygon([(0, -36), (36, 0), (0, 36), (-36, 0)], YELLOW)]
    if ended:
        parts.append(path("M-30 22 L22 -30", stroke=BLACK, stroke_width=7.0))
        parts.append(path("M-36 12 L12 -36 M-12 36 L36 -12", stroke=BLACK, stroke_width=2.0))
    return group(*parts)


def prohibition(picto=None, background=WHITE):
    parts = [circle(0, 0, 46, RED), circle(0, 0, 36, background)]
    if picto is not None:
        parts.append(picto)
    return group(*parts)


def limit(value):
    size = 38 if len(value) < 3 else 30
    return prohibition(text(0, size * 0.36, value, size, BLACK, "middle", "bold", family="HelveticaNeue-Bold"))


def no_entry():
    return group(circle(0, 0, 46, RED), circle(0, 0, 44, RED, stroke=WHITE, stroke_width=2.0),
                 rect(-32, -8, 64, 16, WHITE))


def no_parking(cross=False):
    parts = [circle(0, 0, 46, RED), circle(0, 0, 36, BLUE)]
    parts.append(path("M-25 -25 L25 25", stroke=RED, stroke_width=9.0))
    if cross:
        parts.append(path("M25 -25 L-25 25", stroke=RED, stroke_width=9.0))
    return group(*parts)


def crossed(picto):
    """A prohibition whose pictogram is struck out."""
    return prohibition(group(picto, path("M-26 -26 L26 26", stroke=RED, stroke_width=7.0)))


def ending(picto=None):
    parts = [circle(0, 0, 46, WHITE, stroke=GREY, stroke_width=2.0)]
    if picto is not None:
        parts.append(group(picto, opacity=0.55))
    parts.append(path("M-32 30 L30 -32", stroke=BLACK, stroke_width=4.0))
    if picto is None:
        parts.append(path("M-38 20 L20 -38 M-20 38 L38 -20", stroke=BLACK, stroke_width=4.0))
    return group(*parts)


def obligation(picto):
    return group(circle(0, 0, 46, WHITE), circle(0, 0, 43, BLUE), picto)


def square(picto, background=BLUE, border=WHITE):
    return group(rect(-46, -46, 92, 92, border, rx=8.0), rect(-42, -42, 84, 84, background, rx=6.0), picto)


def two_overtaking(trucks=False):
    left = pictos.car(RED) if not trucks else pictos.truck(RED)
    return prohibition(group(group(left, transform="translate(-13 0) scale(0.55)"),
                             group(pictos.car(BLACK), transform="translate(13 0) scale(0.55)")))


def oncoming_give_way():
    # Traffic keeps to the right: the oncoming arrow, black (it has priority), comes down on the
    # left towards me; my direction, red (I give way), goes up on the right.
    return prohibition(group(
        path("M-10 -24 L-10 10", stroke=BLACK, stroke_width=6.0), polygon([(-18, 8), (-10, 22), (-2, 8)], BLACK),
        path("M10 24 L10 -10", stroke=RED, stroke_width=6.0), polygon([(2, -8), (10, -22), (18, -8)], RED)))


def oncoming_priority():
    # My direction, white and larger, goes up on the right; the oncoming one, red, comes down on
    # the left.
    return square(group(
        path("M12 26 L12 -8", stroke=WHITE, stroke_width=9.0), polygon([(0, -6), (12, -26), (24, -6)], WHITE),
        path("M-14 -20 L-14 8", stroke=RED, stroke_width=5.0), polygon([(-21, 6), (-14, 20), (-7, 6)], RED)))


def zone(label, inner):
    return group(rect(-60, -46, 120, 92, WHITE, stroke=GREY, stroke_width=2.0, rx=6.0),
                 group(inner, transform="translate(0 -10) scale(0.62)"),
                 text(0, 38, label, 16, BLACK, "middle", "bold", family="HelveticaNeue-Bold"))


def winter_equipment(ended=False):
    """The entry (or end) of the zone where winter tyres, or chains or socks on board, are due."""
    parts = [rect(-60, -46, 120, 92, WHITE, stroke=GREY, stroke_width=2.0, rx=6.0),
             circle(0, -14, 24, BLUE),
             group(pictos.snow_chain(WHITE), transform="translate(0 -14) scale(0.8)"),
             text(0, 24, "ÉQUIPEMENTS HIVER", 11, BLACK, "middle", "bold", family="HelveticaNeue-Bold"),
             text(0, 38, "OBLIGATOIRES", 11, BLACK, "middle", "bold", family="HelveticaNeue-Bold")]
    if ended:
        parts.append(path("M-52 38 L52 -38", stroke=RED, stroke_width=5.0))
    return group(*parts)


# Direction signs: the colour of the panel tells the kind of route (blue a motorway, green a
# main route, white a local one, brown a place to visit, yellow a temporary diversion).
DIRECTION_COLOURS = {"autoroute": ("#1F5FAF", WHITE), "principale": ("#1E7B45", WHITE),
                     "locale": (WHITE, BLACK), "touristique": ("#7A4A26", WHITE), "deviation": (YELLOW, BLACK)}


def direction(kind, place):
    background, ink = DIRECTION_COLOURS[kind]
    outline = [(-60, -24), (40, -24), (62, 0), (40, 24), (-60, 24)]
    inner = [(-56, -20), (38, -20), (57, 0), (38, 20), (-56, 20)]
    return group(polygon(outline, ink if background != WHITE else BLACK), polygon(inner, background),
                 text(-6, 7, place, 19 if len(place) < 7 else 14, ink, "middle", "bold", family="HelveticaNeue-Bold"))


def meeting_zone():
    return group(rect(-60, -46, 120, 92, WHITE, rx=6.0), rect(-56, -42, 112, 84, BLUE, rx=5.0),
                 group(pictos.pedestrian(WHITE), transform="translate(-30 -2) scale(0.8)"),
                 group(pictos.car(WHITE), transform="translate(18 8) scale(0.7)"),
                 circle(-10, 14, 5, WHITE),
                 group(limit("20"), transform="translate(30 -22) scale(0.3)"),
                 text(0, 38, "ZONE DE RENCONTRE", 9, WHITE, "middle", "bold", family="HelveticaNeue-Bold"))


def pedestrian_area():
    return group(rect(-60, -46, 120, 92, WHITE, rx=6.0), rect(-56, -42, 112, 84, BLUE, rx=5.0),
                 group(pictos.pedestrian(WHITE), transform="translate(-12 -4) scale(0.9)"),
                 group(pictos.children(WHITE), transform="translate(18 0) scale(0.7)"),
                 text(0, 38, "AIRE PIÉTONNE", 11, WHITE, "middle", "bold", family="HelveticaNeue-Bold"))


def town(name="BELVAL", ended=False):
    parts = [rect(-70, -30, 140, 60, WHITE, stroke=RED, stroke_width=6.0, rx=4.0),
             text(0, 7, name, 20, BLACK, "middle", "bold", family="HelveticaNeue-Bold")]
    if ended:
        parts.append(path("M-62 24 L62 -24", stroke=RED, stroke_width=6.0))
    return group(*parts)


def pedestrian_crossing_sign():
    return square(group(polygon([(0, -34), (34, 30), (-34, 30)], WHITE),
                        group(pictos.pedestrian(BLACK), transform="translate(2 0) scale(0.8)"),
                        pictos.zebra(BLACK)))


def advised_speed(value, ended=False):
    parts = [square(text(0, 14, value, 38, WHITE, "middle", "bold", family="HelveticaNeue-Bold"))]
    if ended:
        parts.append(path("M-34 34 L34 -34", stroke=RED, stroke_width=6.0))
    return group(*parts)


def minimum_speed(value):
    return obligation(text(0, 13, value, 36, WHITE, "middle", "bold", family="HelveticaNeue-Bold"))


def size_limit(label, vertical):
    marks = ("M0 -30 L-6 -22 L6 -22 Z M0 30 L-6 22 L6 22 Z" if vertical
             else "M-30 0 L-22 -6 L-22 6 Z M30 0 L22 -6 L22 6 Z")
    return prohibition(group(path(marks, fill=BLACK),
                             text(0, 6, label, 16, BLACK, "middle", "bold", family="HelveticaNeue-Bold")))


def gap_limit(label):
    return prohibition(group(group(pictos.truck(BLACK), transform="translate(-14 -8) scale(0.4)"),
                             group(pictos.truck(BLACK), transform="translate(14 -8) scale(0.4)"),
                             text(0, 20, label, 14, BLACK, "middle", "bold", family="HelveticaNeue-Bold")))


def keep_side(direction="right"):
    angle = 45 if direction == "right" else -45
    return obligation(group(pictos.arrow("down", WHITE, 44, 11), transform=f"rotate({-angle})"))


def temporary(picto):
    return danger(picto, background=YELLOW)


def _build():
    p = pictos
    table = {
        # Danger
        "virage-droite": lambda: danger(p.curve("right")),
        "virage-gauche": lambda: danger(p.curve("left")),
        "virages-droite": lambda: danger(p.curve("right", True)),
        "virages-gauche": lambda: danger(p.curve("left", True)),
        "cassis": lambda: danger(p.bump()),
        "ralentisseur": lambda: danger(p.speed_bump()),
        "retrecissement": lambda: danger(p.narrowing("both")),
        "retrecissement-droite": lambda: danger(p.narrowing("right")),
        "retrecissement-gauche": lambda: danger(p.narrowing("left")),
        "glissant": lambda: danger(p.skid()),
        "passage-niveau-barrieres": lambda: danger(p.barrier()),
        "passage-niveau-sans": lambda: danger(p.locomotive()),
        "tramway": lambda: danger(p.tram()),
        "enfants": lambda: danger(p.children()),
        "pietons": lambda: danger(p.pedestrian()),
        "autres-dangers": lambda: danger(p.exclamation()),
        "animaux-domestiques": lambda: danger(p.cow()),
        "animaux-sauvages": lambda: danger(p.deer()),
        "cavaliers": lambda: danger(p.rider()),
        "descente": lambda: danger(p.slope()),
        "double-sens": lambda: danger(p.two_way()),
        "chute-pierres": lambda: danger(p.rocks()),
        "quai": lambda: danger(p.quay()),
        "cyclistes": lambda: danger(p.bicycle()),
        "vent": lambda: danger(p.windsock()),
        # Queues are announced by a temporary sign only.
        "bouchon": lambda: temporary(p.queue()),
        "feux": lambda: danger(p.traffic_light()),
        "intersection-droite": lambda: danger(p.saint_andrew()),
        "intersection-prioritaire": lambda: danger(p.priority_cross()),
        "rond-point": lambda: danger(p.roundabout()),
        "travaux": lambda: temporary(p.worker()),
        "gravillons": lambda: temporary(p.gravel()),
        "retrecissement-temporaire": lambda: temporary(p.narrowing("both")),
        # Priority
        "cedez": give_way,
        "stop": stop,
        "prioritaire": priority_road,
        "fin-prioritaire": lambda: priority_road(True),
        "cedez-sens-inverse": oncoming_give_way,
        "priorite-sens-inverse": oncoming_priority,
        # Prohibition
        "sens-interdit": no_entry,
        "interdit-tous": lambda: prohibition(),
        "interdit-gauche": lambda: crossed(p.turn_arrow("left")),
        "interdit-droite": lambda: crossed(p.turn_arrow("right")),
        "demi-tour-interdit": lambda: crossed(p.u_turn()),
        "depassement-interdit": lambda: two_overtaking(),
        "depassement-interdit-pl": lambda: two_overtaking(trucks=True),
        "stationnement-interdit": lambda: no_parking(),
        "arret-interdit": lambda: no_parking(cross=True),
        "interdit-pietons": lambda: prohibition(p.pedestrian()),
        "interdit-velos": lambda: prohibition(group(p.bicycle(), transform="scale(0.9)")),
        "interdit-camions": lambda: prohibition(group(p.truck(), transform="scale(0.9)")),
        "klaxon-interdit": lambda: crossed(p.horn()),
        "hauteur-limitee": lambda: size_limit("3,5 m", True),
        "largeur-limitee": lambda: size_limit("2 m", False),
        "poids-limite": lambda: prohibition(text(0, 8, "5,5 t", 22, BLACK, "middle", "bold",
                                                 family="HelveticaNeue-Bold")),
        "distance-minimale": lambda: gap_limit("70 m"),
        # End of prohibitions
        "fin-interdictions": lambda: ending(),
        "fin-depassement-interdit": lambda: ending(group(group(p.car(GREY), transform="translate(-13 0) scale(0.55)"),
                                                         group(p.car(GREY), transform="translate(13 0) scale(0.55)"))),
        # Obligation
        "obligation-droite": lambda: obligation(p.turn_arrow("right", WHITE)),
        "obligation-gauche": lambda: obligation(p.turn_arrow("left", WHITE)),
        "obligation-tout-droit": lambda: obligation(p.arrow("up", WHITE, 50, 11)),
        "contournement-droite": lambda: keep_side("right"),
        "contournement-gauche": lambda: keep_side("left"),
        "piste-cyclable": lambda: obligation(group(p.bicycle(WHITE), transform="scale(0.95)")),
        "chemin-pietons": lambda: obligation(p.pedestrian(WHITE)),
        "chaines": lambda: obligation(p.snow_chain(WHITE)),
        "vitesse-minimale-30": lambda: minimum_speed("30"),
        "fin-piste-cyclable": lambda: group(obligation(group(p.bicycle(WHITE), transform="scale(0.95)")),
                                            path("M-32 32 L32 -32", stroke=RED, stroke_width=7.0)),
        # Indication
        "parking": lambda: square(p.parking_letter()),
        "sens-unique": lambda: square(p.arrow("up", WHITE, 60, 14)),
        "impasse": lambda: square(p.dead_end()),
        "passage-pietons": pedestrian_crossing_sign,
        "vitesse-conseillee-70": lambda: advised_speed("70"),
        "fin-vitesse-conseillee-70": lambda: advised_speed("70", True),
        "autoroute": lambda: square(p.motorway()),
        "fin-autoroute": lambda: group(square(p.motorway()), path("M-34 34 L34 -34", stroke=RED, stroke_width=7.0)),
        "route-express": lambda: square(group(p.car(WHITE), transform="scale(1.2)")),
        "tunnel": lambda: square(group(p.tunnel(WHITE)), ),
        "hopital": lambda: square(text(0, 18, "H", 54, WHITE, "middle", "bold", family="HelveticaNeue-Bold")),
        "bus": lambda: square(text(0, 10, "BUS", 28, WHITE, "middle", "bold", family="HelveticaNeue-Bold")),
        "zone-30": lambda: zone("ZONE", limit("30")),
        "fin-zone-30": lambda: group(zone("ZONE", limit("30")), path("M-52 38 L52 -38", stroke=BLACK,
                                                                        stroke_width=4.0)),
        "zone-rencontre": meeting_zone,
        "equipements-hiver": winter_equipment,
        "direction-autoroute": lambda: direction("autoroute", "LYON"),
        "direction-principale": lambda: direction("principale", "Orléans"),
        "direction-locale": lambda: direction("locale", "Mairie"),
        "direction-touristique": lambda: direction("touristique", "Abbaye"),
        "deviation": lambda: direction("deviation", "Déviation"),
        "fin-equipements-hiver": lambda: winter_equipment(True),
        "aire-pietonne": pedestrian_area,
        "agglomeration": lambda: town(),
        "fin-agglomeration": lambda: town(ended=True),
    }
    for value in ("30", "50", "70", "80", "90", "110", "130"):
        table[f"limite-{value}"] = (lambda v: lambda: limit(v))(value)
        table[f"fin-limite-{value}"] = (lambda v: lambda: ending(text(0, 13, v, 36, GREY, "middle", "bold",
                                                                      family="HelveticaNeue-Bold")))(value)
    return table


SIGNS = _build()

# The shape a sign is cut from, for the plan views that draw a small mark of it.
RECTANGULAR = {"zone-30", "fin-zone-30", "zone-rencontre", "equipements-hiver", "fin-equipements-hiver",
               "direction-autoroute", "direction-principale", "direction-locale", "direction-touristique",
               "deviation",
               "aire-pietonne", "agglomeration",
               "fin-agglomeration"}


def ensure(doc, sign_id):
    """Defines the sign's symbol in the document once; returns its id for `use`."""
    ident = "sign-" + sign_id
    if not doc.has(ident):
        doc.define(ident, el("symbol", with_role(SIGNS[sign_id](), "sign"), overflow="visible"))
    return ident


def sign_with_post(doc, sign_id, x, y_ground, height, panel=None, post_colour="#9A9A9A"):
    """A sign on its post: `height` is the sign's drawn height; the post reaches the ground."""
    ident = ensure(doc, sign_id)
    scale = height / 100.0
    top = y_ground - height * 2.2
    parts = [rect(x - height * 0.04, top, height * 0.08, y_ground - top, post_colour)]
    parts.append(el("use", href="#" + ident, transform=f"translate({x:.1f} {top + height * 0.5:.1f}) "
                                                       f"scale({scale:.3f})"))
    if panel:
        width = max(height * 1.0, measure.width(panel, height * 0.19) + height * 0.2)
        py = top + height * 1.08
        parts.append(rect(x - width / 2, py, width, height * 0.32, WHITE, stroke=BLACK,
                          stroke_width=max(1.0, height * 0.02), rx=height * 0.03))
        parts.append(text(x, py + height * 0.23, panel, height * 0.19, BLACK, "middle", "bold",
                          family="HelveticaNeue-Bold", role="sign"))
    return group(*parts)
