"""Dealing the question bank into the 70 series, and writing what the other steps need: each
pack's series XML, the six parts of the question catalogue, and the list of media files.

Outputs, under OUT/plan:
- series/s<id>.xml: the series XML of each pack (its `refdb` is the pack);
- catalogue/<part>.xml: the catalogue parts; each question appears once, in the first pack
  that plays it (its home), so that a generated test never holds the same question twice;
- media.json: every media file to make, by name, with what it is made from;
- packs.json: the files of each pack's series;
- lessons.json: the files of each lesson page (contentbuild/lessons.py), whose recipes join
  media.json;
- held.json and series/s<id>-held.xml: the questions some packs hold beyond their series
  (the first numbered packs, see first_packs_extra), with their files;
- summary.txt: questions per theme and kind, and how often they are played.
Files are written only when their content changes, so that a build with nothing changed does
nothing downstream.
"""

import hashlib
import json
import os
import random
import re
import tomllib
import zlib
from xml.sax.saxutils import quoteattr

from . import placement, rules, source, speech

CATALOGUE_PARTS = ("diapoXMLfree", "diapoXML6_25", "diapoXML26_45", "diapoXMLspeOrales",
                   "diapoXMLspeRecyclage", "diapoXMLspePieges")


def part_of_pack(pack_id):
    if pack_id in ("1", "2", "3", "4", "5", "10001", "p1", "10011"):
        return "diapoXMLfree"
    if pack_id.startswith("p"):
        return "diapoXMLspePieges"
    number = int(pack_id)
    if 6 <= number <= 25:
        return "diapoXML6_25"
    if 26 <= number <= 45:
        return "diapoXML26_45"
    if 10002 <= number <= 10010:
        return "diapoXMLspeOrales"
    return "diapoXMLspeRecyclage"


def write_if_changed(path, text):
    """Writes a file only when its text differs; returns whether it did."""
    data = text.encode("utf-8")
    try:
        with open(path, "rb") as handle:
            if handle.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as handle:
        handle.write(data)
    os.replace(temporary, path)
    return True


# --- reading the plan of series ----------------------------------------------------------------

def load_series_plan(content_dir):
    path = os.path.join(content_dir, "series.toml")
    origin = "content/series.toml"
    try:
        with open(path, "rb") as handle:
            plan = tomllib.load(handle)
    except (OSError, tomllib.TOMLDecodeError) as error:
        raise source.SourceError([f"{origin}: {error}"])
    faults = []
    for kind in ("numbered", "refresher", "trap", "oral"):
        table = plan.get(kind)
        if not isinstance(table, dict) or not isinstance(table.get("count"), int):
            faults.append(f"{origin}: [{kind}] needs first, last and count")
            continue
        themes = table.get("themes")
        if themes is not None:
            unknown = set(themes) - set(rules.THEMES)
            if unknown:
                faults.append(f"{origin}: [{kind}] names unknown themes {', '.join(sorted(unknown))}")
            if sum(themes.values()) != table["count"]:
                faults.append(f"{origin}: [{kind}] theme counts add up to {sum(themes.values())}, "
                              f"not {table['count']}")
    if faults:
        raise source.SourceError(faults)
    return plan


def pack_ids(plan):
    """The series of each kind, in the order they are dealt (and so in which homes are taken)."""
    numbered = [str(i) for i in range(plan["numbered"]["first"], plan["numbered"]["last"] + 1)]
    refresher = [str(i) for i in range(plan["refresher"]["first"], plan["refresher"]["last"] + 1)]
    trap = [f"p{i}" for i in range(plan["trap"]["first"], plan["trap"]["last"] + 1)]
    oral = [str(i) for i in range(plan["oral"]["first"], plan["oral"]["last"] + 1)]
    return [("numbered", numbered), ("refresher", refresher), ("trap", trap), ("oral", oral)]


# --- dealing ----------------------------------------------------------------------------------

class Dealer:
    def __init__(self, questions, seed):
        self.rng = random.Random(seed)
        self.uses = {q["id"]: 0 for q in questions}

    def pick(self, pool, count, taken, what):
        """count questions of pool not taken yet, the least played first, ties drawn at random."""
        free = [q for q in pool if q["id"] not in taken]
        if len(free) < count:
            raise source.SourceError([f"content/series.toml: {what} needs {count} questions, the bank has "
                                      f"{len(free)}: write more or lower the count"])
        self.rng.shuffle(free)
        free.sort(key=lambda q: self.uses[q["id"]])
        chosen = free[:count]
        for q in chosen:
            self.uses[q["id"]] += 1
            taken.add(q["id"])
        return chosen


def by_theme(questions):
    table = {theme: [] for theme in rules.THEMES}
    for q in questions:
        table[q["theme"]].append(q)
    return table


def spread(themes, count):
    """Theme counts for count questions, in the proportions of themes (largest remainders)."""
    total = sum(themes.values())
    exact = {t: themes[t] * count / total for t in themes}
    result = {t: int(exact[t]) for t in themes}
    left = count - sum(result.values())
    for t in sorted(themes, key=lambda t: exact[t] - result[t], reverse=True)[:left]:
        result[t] += 1
    return result


def deal(questions, plan):
    """The questions of every series, in play order: {pack id: [question, ...]}."""
    dealer = Dealer(questions, plan.get("seed", 1))
    base = [q for q in questions if q["kind"] == "base"]
    base_by_theme = by_theme(base)
    oral_by_theme = by_theme([q for q in questions if q["kind"] == "oral"])
    trap_pool = [q for q in questions if q["kind"] == "piege" or q["trap"]]
    refresher_pool = [q for q in questions if q["kind"] == "recyclage" or q["refresher"]]
    numbered_themes = plan["numbered"]["themes"]
    series = {}
    for kind, ids in pack_ids(plan):
        table = plan[kind]
        for pack in ids:
            taken = set()
            chosen = []
            if kind in ("numbered", "oral"):
                pools = base_by_theme if kind == "numbered" else oral_by_theme
                for theme, count in table["themes"].items():
                    chosen += dealer.pick(pools[theme], count, taken, f"series {pack}, theme {theme}")
            else:
                pool = refresher_pool if kind == "refresher" else trap_pool
                chosen += dealer.pick(pool, min(table["preferred"], table["count"]), taken,
                                      f"{kind} series {pack}")
                rest = table["count"] - len(chosen)
                for theme, count in spread(numbered_themes, rest).items():
                    chosen += dealer.pick(base_by_theme[theme], count, taken,
                                          f"{kind} series {pack}, theme {theme}")
            dealer.rng.shuffle(chosen)
            series[pack] = chosen
    return series, dealer.uses


def first_packs_extra(questions, series, plan):
    """Questions the first numbered packs hold beyond their series: {pack: [question, ...]}.

    A thematic test draws 20 questions of one theme from the packs on the device, and the first
    packs are the fewest the application downloads; their series follow the proportions of the
    exam, which leaves fewer than 20 questions of the small themes. Each of those packs also
    holds, with its media and in the catalogue, some base questions of the themes they lack
    (those played least, then those played last), so that together they hold `per_theme` of
    each theme."""
    table = plan.get("first_packs")
    if not table:
        return {}
    packs = [str(n) for n in range(plan["numbered"]["first"], plan["numbered"]["first"] + table["count"])]
    held = {q["id"] for pack in packs for q in series[pack]}
    extra = {pack: [] for pack in packs}
    order = {}
    for pack, chosen in series.items():
        for q in chosen:
            order.setdefault(q["id"], len(order))
    turn = 0
    for theme, pool in by_theme([q for q in questions if q["kind"] == "base"]).items():
        have = sum(1 for q in pool if q["id"] in held)
        missing = table["per_theme"] - have
        free = [q for q in pool if q["id"] not in held]
        if missing > len(free):
            raise source.SourceError([f"content/series.toml: the first {table['count']} packs need "
                                      f"{table['per_theme']} questions of theme {theme}, the bank has {have + len(free)}"])
        # Questions no series plays first, then those the last series play.
        free.sort(key=lambda q: -order.get(q["id"], len(order)))
        for q in free[:max(0, missing)]:
            extra[packs[turn % len(packs)]].append(q)
            turn += 1
    return extra


# --- media -------------------------------------------------------------------------------------

def seed_of(question_id):
    return zlib.crc32(question_id.encode()) & 0xFFFF


def question_media(question):
    """(question file, correction file, voice file or "") of a question."""
    qid = question["id"]
    ext = {"still": ".svg", "anim": ".svg", "gif": ".gif", "video": ".mp4"}[question["motion"]]
    q_file = rules.question_file(qid, ext)
    r_file = rules.correction_file(qid, ".mp4" if question["correction"] == "video" else ".svg")
    v_file = rules.voice_file(qid) if question["voice"] else ""
    return q_file, r_file, v_file


def media_recipes(question):
    """What each media file of a question is made from, by file name."""
    q_file, r_file, v_file = question_media(question)
    media = question["media"]
    seed = seed_of(question["id"])
    recipes = {}
    key = typography(question["key"]) if question.get("key") else None
    correction = {"key": key}
    if "picture" in media:
        recipes[q_file] = {"type": "picture", "file": media["picture"]}
        recipes[r_file] = {"type": "picture", "file": media["picture"], "key": key}
    else:
        scene = media["scene"]
        motion = question["motion"]
        if motion in ("still", "anim"):
            recipes[q_file] = {"type": "svg", "scene": scene, "form": motion, "seed": seed}
        elif motion == "gif":
            recipes[q_file] = {"type": "gif", "scene": scene, "form": "gif", "seed": seed}
        else:
            recipes[q_file] = {"type": "mp4", "scene": scene, "form": "video", "seed": seed}
        if question["correction"] == "video":
            recipes[r_file] = {"type": "mp4", "scene": scene, "form": "video", "seed": seed, "correction": correction}
        else:
            form = "anim" if question["correction"] == "anim" else "still"
            recipes[r_file] = {"type": "svg", "scene": scene, "form": form, "seed": seed, "correction": correction}
    if v_file:
        recipes[v_file] = {"type": "mp3", "text": speech.narration(question)}
    return recipes


# --- series XML ---------------------------------------------------------------------------------

# A number and its unit, or the groups of digits of a large number, are never parted at the end
# of a line.
UNIT = re.compile(r"(?<=\d) (?=(?:km/h|km|m|cm|mm|h|min|s|€|%|g/l|mg/l|mg|g|kg|t|°C|ans|an|mois|jours|heures|"
                  r"minutes|secondes|mètres|kilomètres|tonnes|points|point|places|roues|places)(?![\w/]))")
THOUSANDS = re.compile(r"(?<=\d) (?=\d{3}(?!\d))")


def typography(text):
    """French spacing and apostrophes for the texts shown on screen: a non-breaking space
    before ? ! ; : and inside « », between a number and its unit and in 3 500."""
    text = text.replace("'", "\u2019")
    for mark in ("?", "!", ";", ":"):
        text = text.replace(" " + mark, "\u00a0" + mark)
    text = text.replace("« ", "«\u00a0").replace(" »", "\u00a0»")
    text = THOUSANDS.sub("\u00a0", text)
    return UNIT.sub("\u00a0", text)


def diapo_element(question, pack, number=None, indent="  "):
    q_file, r_file, v_file = question_media(question)
    prefix = f"s{pack}/"
    attrs = []
    if number is not None:
        attrs.append(("nodiapo", str(number)))
    attrs += [
        ("diapoid", question["id"]),
        ("themecode", rules.themecode(question)),
        ("brps", question["right"]),
        ("q_image", prefix + q_file),
        ("q_anim", prefix + q_file if question["motion"] in ("anim", "gif") else ""),
        ("q_sound", prefix + v_file if v_file else ""),
        ("r_anim", prefix + r_file),
    ]
    if question["motion"] == "video" and question.get("launch") is not None:
        attrs.append(("qLT", str(question["launch"])))
    attrs += [
        ("refdb", pack),
        ("q_txt", typography(question["lead"])),
        ("r_txt", typography(question["explain"])),
    ]
    head = " ".join(f"{name}={quoteattr(value)}" for name, value in attrs)
    lines = [f"{indent}<diapo {head}>"]
    for line in question["lines"]:
        answers = " ".join(f"{letter}={quoteattr(typography(value))}"
                           for letter, value in zip(rules.LETTERS, line["answers"]))
        lines.append(f"{indent}  <q txt={quoteattr(typography(line['txt']))} {answers}/>")
    lines.append(f"{indent}</diapo>")
    return "\n".join(lines)


def info_themes(questions):
    present = {q["theme"] for q in questions}
    return ",".join(t for t in rules.THEMES if t in present)


def series_xml(pack, questions):
    body = [diapo_element(q, pack, number) for number, q in enumerate(questions, start=1)]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<serie>\n'
            f'  <info themes="{info_themes(questions)}"/>\n' + "\n".join(body) + "\n</serie>\n")


def catalogue_xml(part, entries):
    body = [diapo_element(q, pack) for pack, q in entries]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<!-- Catalogue part {part}: generated from content/ by tools/content; every question of the '
            'packs of this part that is played there first. -->\n'
            "<diapos>\n" + "\n".join(body) + ("\n" if body else "") + "</diapos>\n")


# --- the step ------------------------------------------------------------------------------------

def summary(questions, series, uses, homes):
    lines = ["Questions by kind and theme (base, trap only, refresher only, oral):"]
    kinds = ("base", "piege", "recyclage", "oral")
    lines.append("  theme " + " ".join(f"{k:>9}" for k in kinds) + "      total")
    for theme in rules.THEMES:
        counts = [sum(1 for q in questions if q["kind"] == k and q["theme"] == theme) for k in kinds]
        lines.append(f"  {theme:<5} " + " ".join(f"{c:>9}" for c in counts) + f" {sum(counts):>10}")
    lines.append(f"  all   " + " ".join(f"{sum(1 for q in questions if q['kind'] == k):>9}" for k in kinds)
                 + f" {len(questions):>10}")
    played = [uses[q["id"]] for q in questions]
    lines.append(f"Series: {len(series)}; slides: {sum(len(s) for s in series.values())}; "
                 f"questions played: {sum(1 for u in played if u)} of {len(questions)}, "
                 f"each {min(u for u in played if u)} to {max(played)} times")
    lines.append(f"Catalogue: {len(homes)} questions, each in one pack")
    return "\n".join(lines) + "\n"


def run(args):
    questions = source.load_bank(args.content)
    plan = load_series_plan(args.content)
    series, uses = deal(questions, plan)
    extra = first_packs_extra(questions, series, plan)
    out = os.path.join(args.out, "plan")
    homes = {}
    catalogue = {part: [] for part in CATALOGUE_PARTS}
    for pack, chosen in series.items():
        for q in chosen + extra.get(pack, []):
            if q["id"] not in homes:
                homes[q["id"]] = pack
                catalogue[part_of_pack(pack)].append((pack, q))
    changed = 0
    for pack, chosen in series.items():
        changed += write_if_changed(os.path.join(out, "series", f"s{pack}.xml"), series_xml(pack, chosen))
    # The questions a pack holds beyond its series, as a series of their own that the pack
    # builder takes: their media rows join the pack's.
    for name in os.listdir(os.path.join(out, "series")) if os.path.isdir(os.path.join(out, "series")) else []:
        if name.endswith("-held.xml") and name[1:-len("-held.xml")] not in extra:
            os.remove(os.path.join(out, "series", name))
    for pack, chosen in extra.items():
        changed += write_if_changed(os.path.join(out, "series", f"s{pack}-held.xml"), series_xml(pack, chosen))
    for part, entries in catalogue.items():
        changed += write_if_changed(os.path.join(out, "catalogue", f"{part}.xml"), catalogue_xml(part, entries))
    media = {}
    packs = {}
    held = {}
    for pack, chosen in series.items():
        for into, questions_of in ((packs, chosen), (held, extra.get(pack, []))):
            files = []
            for q in questions_of:
                for name, recipe in media_recipes(q).items():
                    media[name] = recipe
                    files.append(name)
            if files or into is packs:
                into[pack] = files
    from . import lessons
    lesson_media, lesson_pages = lessons.plan(args.content)
    media.update(lesson_media)
    changed += write_if_changed(os.path.join(out, "lessons.json"), json.dumps(lesson_pages, indent=1,
                                                                             sort_keys=True))
    changed += write_if_changed(os.path.join(out, "media.json"), json.dumps(media, ensure_ascii=False, indent=1,
                                                                           sort_keys=True))
    changed += write_if_changed(os.path.join(out, "packs.json"), json.dumps(packs, indent=1, sort_keys=True))
    changed += write_if_changed(os.path.join(out, "held.json"), json.dumps(held, indent=1, sort_keys=True))
    text = summary(questions, series, uses, homes)
    numbered = [q for pack, chosen in series.items() if pack.isdigit() and int(pack) <= 45 for q in chosen]
    if extra:
        first = {q["id"]: q for pack in extra for q in series[pack] + extra[pack]}.values()
        counts = ", ".join(f"{t} {sum(1 for q in first if q['theme'] == t)}" for t in rules.THEMES)
        text += (f"First {len(extra)} packs: {sum(len(e) for e in extra.values())} questions held beyond their "
                 f"series; by theme: {counts}\n")
    text += placement.report(questions, "Bank") + "\n"
    text += placement.report(numbered, "Numbered series slides") + "\n"
    changed += write_if_changed(os.path.join(out, "summary.txt"), text)
    # One file that changes whenever any file of the plan does, for the steps that follow.
    stamp = hashlib.sha256()
    for folder in ("series", "catalogue"):
        for name in sorted(os.listdir(os.path.join(out, folder))):
            stamp.update(name.encode() + open(os.path.join(out, folder, name), "rb").read())
    write_if_changed(os.path.join(args.out, "plan.stamp"), stamp.hexdigest() + "\n")
    print(text, end="")
    print(f"content plan: {changed} file(s) written in {out}")
