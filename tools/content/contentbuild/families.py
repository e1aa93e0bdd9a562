"""Families of questions generated from tables of facts (content/facts/*.toml).

A facts file names its family and lists rows; each family turns a row into one or more
questions in the same form as the written ones, which then go through the same checks and the
same placing of the answers.
"""


def choice_question(question_id, right, wrong, extra):
    """A question with one right answer among plain answers; the build places them."""
    table = {"id": question_id, "answers": [right] + list(wrong), "right": right}
    table.update(extra)
    return table


def require(row, names, origin, faults, family):
    missing = [name for name in names if name not in row]
    if missing:
        faults.add(origin, row.get("id"), "format", f"a {family} row needs {', '.join(missing)}")
        return False
    return True


# --- road signs --------------------------------------------------------------------------------

SIGN_ASK = {
    "danger": "Ce panneau m'annonce :",
    "priorite": "Ce panneau signifie :",
    "interdiction": "Ce panneau m'indique :",
    "fin": "Ce panneau m'indique :",
    "obligation": "Ce panneau m'impose :",
    "indication": "Ce panneau m'indique :",
    "zone": "Ce panneau m'indique l'entrée :",
    "temporaire": "Ce panneau jaune m'annonce :",
}


def signs(data, origin, faults):
    out = []
    for row in data.get("row", []):
        if not require(row, ("id", "sign", "category", "meaning", "wrong", "explain"), origin, faults, "signs"):
            continue
        if row["category"] not in SIGN_ASK:
            faults.add(origin, row["id"], "format", f"unknown sign category {row['category']!r}")
            continue
        scene = {"sign": row["sign"]}
        for name in ("panel", "place"):
            if name in row:
                scene[name] = row[name]
        extra = {
            "theme": row.get("theme", "L"),
            "lead": row.get("ask", SIGN_ASK[row["category"]]),
            "explain": row["explain"],
            "scene": scene,
        }
        for name in ("key", "trap", "refresher"):
            if name in row:
                extra[name] = row[name]
        out.append((origin, choice_question(row["id"], row["meaning"], row["wrong"], extra)))
    return out


# --- speed limits -----------------------------------------------------------------------------

SPEED_VALUES = (30, 50, 70, 80, 90, 100, 110, 130)


def speed_answers(right, wrong=None):
    """The right limit and the two nearest others, as texts."""
    if wrong is None:
        others = sorted((v for v in SPEED_VALUES if v != right), key=lambda v: (abs(v - right), -v))
        wrong = sorted(others[:2])
    return f"{right} km/h", [f"{w} km/h" for w in wrong]


SPEED_CASES = {
    "sec": ("{where}, par temps sec, la vitesse maximale autorisée est de :", "sec"),
    "pluie": ("{where}, par temps de pluie, la vitesse maximale autorisée est de :", "pluie"),
    "probatoire": ("Je suis en permis probatoire. {where}, par temps sec, je ne dois pas dépasser :", "sec"),
    "brouillard": ("{where}, quand la visibilité tombe sous 50 mètres, je ne dois pas dépasser :", "brouillard"),
}


def speeds(data, origin, faults):
    out = []
    for row in data.get("row", []):
        if not require(row, ("where", "road", "limits", "ids", "explain"), origin, faults, "speeds"):
            continue
        for case, question_id in row["ids"].items():
            if case not in SPEED_CASES or case not in row["limits"]:
                faults.add(origin, question_id, "format", f"unknown or unlimited speed case {case!r}")
                continue
            template, weather = SPEED_CASES[case]
            right = row["limits"][case]
            right_text, wrong = speed_answers(right, row.get("wrong", {}).get(case))
            scene = {"road": row["road"], "weather": weather}
            scene.update(row.get("scene", {}))
            explain = row["explain"][case] if isinstance(row["explain"], dict) else row["explain"]
            extra = {
                "theme": "L",
                "lead": template.format(where=row["where"]),
                "explain": explain,
                "scene": scene,
                "key": f"{right} km/h maximum",
            }
            if case in row.get("trap", []):
                extra["trap"] = True
            if case in row.get("refresher", []):
                extra["refresher"] = True
            out.append((origin, choice_question(question_id, right_text, wrong, extra)))
    return out


# --- distances ---------------------------------------------------------------------------------

def metres(value):
    return f"{value} m".replace(".", ",")


DISTANCE_CASES = {
    "reaction": ("À {speed} km/h, pendant la seconde qu'il me faut pour réagir, ma voiture parcourt environ :",
                 "Distance de réaction : {value} m",
                 "En une seconde, on parcourt la vitesse divisée par 3,6 : à {speed} km/h, cela fait environ {value} "
                 "mètres, avant même d'avoir commencé à freiner."),
    "arret": ("À {speed} km/h, sur route sèche, ma distance d'arrêt est d'environ :",
              "Distance d'arrêt : {value} m",
              "Sur route sèche, la distance d'arrêt (réaction et freinage) vaut à peu près le chiffre des dizaines "
              "de la vitesse multiplié par lui-même : à {speed} km/h, environ {value} mètres."),
    "arret-mouille": ("À {speed} km/h, sur route mouillée, ma distance d'arrêt est d'environ :",
                      "Sur le mouillé : {value} m",
                      "Sur route mouillée, la distance de freinage augmente fortement : il faut compter environ une "
                      "fois et demie la distance d'arrêt sur route sèche, soit environ {value} mètres à {speed} km/h."),
    "securite": ("À {speed} km/h, la distance de sécurité minimale avec le véhicule qui me précède est d'environ :",
                 "Deux secondes : {value} m",
                 "La distance de sécurité correspond à au moins deux secondes de trajet : à {speed} km/h, environ "
                 "{value} mètres. Je la compte en secondes à partir d'un repère fixe."),
}


def distance_value(case, speed):
    tens = speed / 10
    if case == "reaction":
        return round(speed / 3.6)
    if case == "arret":
        return round(tens * tens)
    if case == "arret-mouille":
        return int(round(tens * tens * 1.5 / 5) * 5)
    return int(round(2 * speed / 3.6 / 5) * 5)


def distance_wrong(value):
    """Two wrong distances clearly apart from the right one, rounded as a learner would read them."""
    def rounded(v):
        return max(2, int(round(v / 5) * 5)) if v >= 20 else max(2, int(round(v)))
    low, high = rounded(value * 0.5), rounded(value * 2)
    if low == value:
        low = max(1, value - 3)
    return [low, high]


def distances(data, origin, faults):
    out = []
    for row in data.get("row", []):
        if not require(row, ("speed", "ids", "road"), origin, faults, "distances"):
            continue
        speed = row["speed"]
        for case, question_id in row["ids"].items():
            if case not in DISTANCE_CASES:
                faults.add(origin, question_id, "format", f"unknown distance case {case!r}")
                continue
            ask, key, explain = DISTANCE_CASES[case]
            value = distance_value(case, speed)
            wrong = distance_wrong(value)
            scene = {"road": row["road"], "ahead": ["voiture@devant"], "speed": speed}
            if case == "arret-mouille":
                scene["weather"] = "pluie"
            extra = {
                "theme": "C",
                "lead": ask.format(speed=speed),
                "explain": explain.format(speed=speed, value=value),
                "key": key.format(value=value),
                "scene": scene,
            }
            out.append((origin, choice_question(question_id, f"{value} mètres",
                                                [f"{w} mètres" for w in wrong], extra)))
    return out


# --- points and fines ----------------------------------------------------------------------------

POINT_VALUES = (1, 2, 3, 4, 6)


def plural(value, word):
    return f"{value} {word}{'s' if value > 1 else ''}"


def sanctions(data, origin, faults):
    out = []
    for row in data.get("row", []):
        if not require(row, ("id", "offence", "points", "explain", "scene"), origin, faults, "sanctions"):
            continue
        points = row["points"]
        others = [v for v in POINT_VALUES if v != points]
        others.sort(key=lambda v: (abs(v - points), v))
        wrong = row.get("wrong", sorted(others[:2]))
        extra = {
            "theme": row.get("theme", "D"),
            "lead": f"{row['offence']} me fait perdre :",
            "explain": row["explain"],
            "key": f"{plural(points, 'point')} en moins",
            "scene": row["scene"],
        }
        for name in ("trap", "refresher"):
            if name in row:
                extra[name] = row[name]
        out.append((origin, choice_question(row["id"], plural(points, "point"),
                                            [plural(w, "point") for w in wrong], extra)))
    return out


# --- warning lights ------------------------------------------------------------------------------

def lights(data, origin, faults):
    out = []
    for row in data.get("row", []):
        if not require(row, ("id", "light", "meaning", "wrong", "explain"), origin, faults, "lights"):
            continue
        extra = {
            "theme": row.get("theme", "M"),
            "lead": row.get("ask", "Ce voyant allumé au tableau de bord signale :"),
            "explain": row["explain"],
            "scene": {"dash": [row["light"]], "speed": row.get("speed", 70)},
        }
        if "key" in row:
            extra["key"] = row["key"]
        out.append((origin, choice_question(row["id"], row["meaning"], row["wrong"], extra)))
        if "action" in row:
            action = row["action"]
            if not require(action, ("id", "right", "wrong", "explain"), origin, faults, "lights action"):
                continue
            extra = {
                "theme": row.get("theme", "M"),
                "lead": action.get("ask", "Ce voyant s'allume pendant que je roule. Je dois :"),
                "explain": action["explain"],
                "scene": {"dash": [row["light"]], "speed": 90},
            }
            out.append((origin, choice_question(action["id"], action["right"], action["wrong"], extra)))
    return out


# --- emergency numbers ---------------------------------------------------------------------------

def numbers(data, origin, faults):
    out = []
    rows = data.get("row", [])
    every = [row["number"] for row in rows if "number" in row]
    for row in rows:
        if not require(row, ("id", "number", "service", "explain"), origin, faults, "numbers"):
            continue
        wrong = [n for n in every if n != row["number"]][:2] if "wrong" not in row else row["wrong"]
        extra = {
            "theme": "PS",
            "lead": f"Pour joindre {row['service']}, j'appelle le :",
            "explain": row["explain"],
            "key": f"Le {row['number']}",
            "scene": {"icon": "telephone-urgence", "label": row.get("label", "Appel d'urgence")},
        }
        if "kind" in row:
            extra["kind"] = row["kind"]
            extra["theme"] = row.get("theme", "PS")
        out.append((origin, choice_question(row["id"], row["number"], wrong, extra)))
    return out


FAMILIES = {"signs": signs, "speeds": speeds, "distances": distances, "sanctions": sanctions, "lights": lights,
            "numbers": numbers}


def generate(data, origin, faults):
    family = data.get("family")
    if family not in FAMILIES:
        faults.add(origin, None, "format", f"family must be one of {', '.join(FAMILIES)}")
        return []
    return FAMILIES[family](data, origin, faults)
