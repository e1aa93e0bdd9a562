"""Reading and checking the question bank.

The bank is a folder of TOML files. content/questions/*.toml hold written questions, one
`[[question]]` table each; content/facts/*.toml hold tables of facts from which a family of
questions is generated (see families.py). Both kinds of file give questions in the same form,
and every question goes through the same checks, so a generated question is held to the rules
of a written one. content/README.md describes the fields.

A malformed question stops the build with one line per fault, naming the file, the question
and the rule it breaks.
"""

import os
import tomllib

from . import giveaway, placement, rules
from . import scenes

QUESTION_FIELDS = {
    "id", "theme", "kind", "trap", "refresher", "lead", "ask", "answers", "lines", "yesno",
    "right", "explain", "key", "scene", "picture", "motion", "launch", "correction", "voice",
    "speech",
}
MOTIONS = ("still", "anim", "gif", "video")
CORRECTIONS = ("still", "anim", "video")


class SourceError(Exception):
    """Every fault found in the bank, one line each."""

    def __init__(self, faults):
        super().__init__("\n".join(faults))
        self.faults = faults


class Faults:
    def __init__(self):
        self.lines = []

    def add(self, origin, question_id, rule, message):
        who = f"question {question_id}" if question_id else "file"
        self.lines.append(f"{origin}: {who}: rule '{rule}': {message}")


def load_toml(path, faults, origin):
    try:
        with open(path, "rb") as handle:
            return tomllib.load(handle)
    except (OSError, tomllib.TOMLDecodeError) as error:
        faults.add(origin, None, "format", str(error))
        return None


def read_question_file(path, origin, faults):
    """The raw question tables of a written file, with the file's defaults applied."""
    data = load_toml(path, faults, origin)
    if data is None:
        return []
    defaults = data.get("defaults", {})
    unknown = set(data) - {"defaults", "question"}
    if unknown:
        faults.add(origin, None, "format", f"unknown table(s) {', '.join(sorted(unknown))}")
    if not isinstance(defaults, dict) or set(defaults) - {"theme", "kind"}:
        faults.add(origin, None, "format", "[defaults] takes only theme and kind")
        defaults = {}
    questions = data.get("question", [])
    if not isinstance(questions, list):
        faults.add(origin, None, "format", "question must be an array of tables ([[question]])")
        return []
    raw = []
    for table in questions:
        merged = dict(defaults)
        merged.update(table)
        raw.append((origin, merged))
    return raw


def text_faults(text, limit):
    if not isinstance(text, str):
        return "is not a text"
    if text != text.strip():
        return "has spaces at its start or end"
    if rules.FORBIDDEN_TEXT.search(text):
        return "holds a character that would read as markup (<, > or &) or a control character"
    if len(text) > limit:
        return f"is {len(text)} characters long (at most {limit})"
    return None


def build_lines(raw, report):
    """The question lines, each {txt, answers[4]}, and the right letters from yes/no pairs."""
    forms = [name for name in ("answers", "lines", "yesno") if name in raw]
    if len(forms) != 1:
        report("answers", "give exactly one of answers, lines and yesno")
        return None, None
    derived_right = None
    lines = []
    if "answers" in raw:
        answers = raw["answers"]
        if not isinstance(answers, list) or not all(isinstance(a, str) for a in answers):
            report("answers", "answers must be a list of texts")
            return None, None
        lines.append({"txt": raw.get("ask", ""), "answers": list(answers)})
    elif "lines" in raw:
        if "ask" in raw:
            report("answers", "ask goes with answers; with lines, give each line its own text")
        table = raw["lines"]
        if not isinstance(table, list) or not table:
            report("answers", "lines must be a list of [text, answer...]")
            return None, None
        for line in table:
            if not isinstance(line, list) or not line or not all(isinstance(v, str) for v in line):
                report("answers", "each line is a list: its text, then its answers")
                return None, None
            if len(line) > 5:
                report("answers", f"the line '{line[0]}' has more than four answers")
                return None, None
            lines.append({"txt": line[0], "answers": line[1:]})
    else:
        if "ask" in raw:
            report("answers", "ask goes with answers, not with yesno")
        table = raw["yesno"]
        if not isinstance(table, list) or not table:
            report("answers", "yesno must be a list of [text, \"oui\" or \"non\"]")
            return None, None
        derived_right = ""
        for line in table:
            ok = (isinstance(line, list) and len(line) == 2 and isinstance(line[0], str)
                  and isinstance(line[1], str) and line[1].lower() in ("oui", "non"))
            if not ok:
                report("answers", "each yesno line is [text, \"oui\" or \"non\"]")
                return None, None
            letter_yes = rules.LETTERS[len(lines) * 2] if len(lines) * 2 < 4 else "?"
            letter_no = rules.LETTERS[len(lines) * 2 + 1] if len(lines) * 2 + 1 < 4 else "?"
            derived_right += letter_yes if line[1].lower() == "oui" else letter_no
            lines.append({"txt": line[0], "answers": [rules.YES, rules.NO]})
    return lines, derived_right


def right_positions(lines, right, report):
    """The (line, answer) positions of the right answers, named in the source by their texts."""
    if isinstance(right, str):
        right = [right]
    if not isinstance(right, list) or not right or not all(isinstance(r, str) and r for r in right):
        report("right-answer", "no right answer is given")
        return set()
    positions = set()
    for text in right:
        found = [(number, index) for number, line in enumerate(lines)
                 for index, answer in enumerate(line["answers"]) if answer == text]
        if not found:
            hint = " (give the right answer by its text, not by its letter)" if rules.LETTER_SET.match(text) else ""
            report("right-answer", f"the right answer '{text[:40]}' is none of the answers{hint}")
        elif len(found) > 1:
            report("right-answer", f"the right answer '{text[:40]}' is more than one answer: use yesno for "
                                   f"several yes/no lines")
        elif found[0] in positions:
            report("right-answer", f"the right answer '{text[:40]}' is given twice")
        else:
            positions.add(found[0])
    return positions


def check_answers(lines, right, report):
    """Reports every rule the lines or the right letters (as placed) break."""
    lettered = []
    for number, line in enumerate(lines):
        problem = text_faults(line["txt"], rules.MAX_LINE)
        if problem:
            report("text", f"the text of line {number + 1} {problem}")
        seen = set()
        for answer in line["answers"]:
            if answer == "":
                report("answers", f"line {number + 1} has an empty answer")
                continue
            problem = text_faults(answer, rules.MAX_ANSWER)
            if problem:
                report("text", f"the answer '{answer[:30]}' {problem}")
            if answer.startswith(rules.ALTERNATIVE) and not answer[len(rules.ALTERNATIVE):].strip():
                report("answers", "an [OU] answer needs a text after the marker")
            if answer in seen:
                report("answers", f"line {number + 1} gives the answer '{answer[:30]}' twice")
            seen.add(answer)
            lettered.append((number, answer))
    if len(lettered) < 2:
        report("answers", f"a question needs two to four answers, this one has {len(lettered)}")
    if len(lettered) > 4:
        report("answers", f"a question has at most four answers, this one has {len(lettered)}")
    if not right:
        return
    # A yes/no pair asks for one of the two.
    for index in range(min(len(lettered), 4) - 1):
        (line_a, a), (line_b, b) = lettered[index], lettered[index + 1]
        if line_a == line_b and a == rules.YES and b == rules.NO:
            letters = rules.LETTERS[index], rules.LETTERS[index + 1]
            chosen = [l for l in letters if l in right]
            if len(chosen) != 1:
                report("right-answer",
                       f"the OUI/NON pair {letters[0]}-{letters[1]} of '{lines[line_a]['txt'][:40]}' "
                       f"needs exactly one right letter")


def normalise(origin, raw, faults, content_dir):
    """One checked question, or None when it breaks a rule (the faults say which)."""
    qid = raw.get("id") if isinstance(raw.get("id"), str) else None
    broken = []

    def report(rule, message):
        broken.append(rule)
        faults.add(origin, qid or "(no id)", rule, message)

    unknown = set(raw) - QUESTION_FIELDS
    if unknown:
        report("format", f"unknown field(s) {', '.join(sorted(unknown))}")
    if qid is None or not rules.ID_PATTERN.match(qid):
        report("id", "the id must be one or two capital letters and three digits (like C014)")
    theme = raw.get("theme")
    if theme not in rules.THEMES:
        report("theme", f"unknown theme {theme!r}; the themes are {', '.join(rules.THEMES)}")
    kind = raw.get("kind", "base")
    if kind not in rules.KINDS:
        report("kind", f"unknown kind {kind!r}; the kinds are {', '.join(rules.KINDS)}")
    for flag in ("trap", "refresher", "voice"):
        if flag in raw and not isinstance(raw[flag], bool):
            report("format", f"{flag} is true or false")
    if (raw.get("trap") or raw.get("refresher")) and kind != "base":
        report("kind", "only a base question can also be offered to the trap or refresher series")

    lead = raw.get("lead", "")
    problem = text_faults(lead, rules.MAX_LEAD)
    if problem:
        report("text", f"the lead text {problem}")
    if "ask" in raw:
        problem = text_faults(raw["ask"], rules.MAX_LINE)
        if problem:
            report("text", f"the question text {problem}")
    lines, derived_right = build_lines(raw, report)
    right = ""
    if lines is not None:
        if not lead and not any(line["txt"] for line in lines):
            report("text", "the question has no text: give a lead, an ask or line texts")
        if derived_right is not None:
            if "right" in raw:
                report("right-answer", "yesno lines give their right answers themselves: no right field")
            right = derived_right
        else:
            positions = right_positions(lines, raw.get("right"), report)
            if positions and qid:
                lines, right = placement.place(qid, lines, positions)
        check_answers(lines, right, report)

    explain = raw.get("explain")
    if not explain:
        report("explanation", "every question needs an explanation (explain)")
    else:
        problem = text_faults(explain, rules.MAX_EXPLAIN)
        if problem:
            report("text", f"the explanation {problem}")
    key = raw.get("key")
    if key is not None:
        problem = text_faults(key, rules.MAX_KEY)
        if problem:
            report("text", f"the key {problem}")

    motion = raw.get("motion", "still")
    if motion not in MOTIONS:
        report("media", f"motion is one of {', '.join(MOTIONS)}")
    correction = raw.get("correction", "still")
    if correction not in CORRECTIONS:
        report("media", f"correction is one of {', '.join(CORRECTIONS)}")
    media = None
    if ("scene" in raw) == ("picture" in raw):
        report("media", "give exactly one of scene (drawn by the build) and picture (a file of content/media)")
    elif "picture" in raw:
        name = raw["picture"]
        path = os.path.join(content_dir, "media", name) if isinstance(name, str) else ""
        if not isinstance(name, str) or "/" in name or "\\" in name or name.startswith("."):
            report("media", "picture is a plain file name in content/media")
        elif not os.path.isfile(path):
            report("media", f"the media file content/media/{name} is missing")
        elif not name.endswith(".svg"):
            report("media", "a picture of content/media is a clip document (.svg)")
        elif motion in ("gif", "video") or correction == "video":
            report("media", "a picture file is shown as it is: no gif or video is made from it")
        else:
            media = {"picture": name}
    else:
        messages = scenes.validate(raw["scene"], motion, correction)
        for message in messages:
            report("media", message)
        if not messages:
            media = {"scene": raw["scene"]}

    voice = raw.get("voice", True)
    if motion in ("gif", "video") and not voice:
        report("voice", f"a {motion} question needs its voice-over")
    if motion == "still" and not voice:
        report("voice", "a question without voice-over must be an animation, or it would end at once")
    launch = raw.get("launch")
    if launch is not None:
        if motion != "video":
            report("launch", "a launch time goes with a video question only")
        elif not isinstance(launch, int) or isinstance(launch, bool) or not 0 <= launch < scenes.VIDEO_MS:
            report("launch", f"the launch time is a number of milliseconds from 0 to {scenes.VIDEO_MS - 1}")
    speech = raw.get("speech")
    if speech is not None:
        problem = text_faults(speech, 1200)
        if problem:
            report("text", f"the speech text {problem}")

    if broken:
        return None
    return {
        "id": qid,
        "theme": theme,
        "kind": kind,
        "trap": bool(raw.get("trap", False)),
        "refresher": bool(raw.get("refresher", False)),
        "lead": lead,
        "lines": [{"txt": l["txt"], "answers": (l["answers"] + ["", "", "", ""])[:4]} for l in lines],
        "right": right,
        "explain": explain,
        "key": key,
        "media": media,
        "motion": motion,
        "launch": launch,
        "correction": correction,
        "voice": voice,
        "speech": speech,
        "origin": origin,
    }


def content_signature(question):
    """What makes two questions the same question, whatever their ids and pictures."""
    parts = [question["lead"].lower()]
    for line in question["lines"]:
        parts.append(line["txt"].lower())
        parts.extend(sorted(a.lower() for a in line["answers"] if a))
    return "\x1f".join(" ".join(p.split()) for p in parts)


def load_bank(content_dir):
    """Every question of the bank, checked; raises SourceError with all the faults found."""
    from . import families

    faults = Faults()
    raw = []
    questions_dir = os.path.join(content_dir, "questions")
    for name in sorted(os.listdir(questions_dir)):
        if name.endswith(".toml"):
            origin = f"content/questions/{name}"
            raw.extend(read_question_file(os.path.join(questions_dir, name), origin, faults))
    facts_dir = os.path.join(content_dir, "facts")
    if os.path.isdir(facts_dir):
        for name in sorted(os.listdir(facts_dir)):
            if name.endswith(".toml"):
                origin = f"content/facts/{name}"
                data = load_toml(os.path.join(facts_dir, name), faults, origin)
                if data is not None:
                    raw.extend(families.generate(data, origin, faults))
    return check_bank(raw, faults, content_dir)


def check_bank(raw, faults, content_dir):
    questions = []
    ids = {}
    signatures = {}
    for origin, table in raw:
        question = normalise(origin, table, faults, content_dir)
        if question is None:
            continue
        if question["id"] in ids:
            faults.add(origin, question["id"], "id", f"the id is already used in {ids[question['id']]}")
            continue
        ids[question["id"]] = origin
        signature = content_signature(question)
        if signature in signatures:
            faults.add(origin, question["id"], "duplicate",
                       f"same question and answers as {signatures[signature]}")
            continue
        signatures[signature] = question["id"]
        questions.append(question)
    for question in questions:
        shown = giveaway.giveaways(question, giveaway.question_labels(question, content_dir))
        if shown:
            faults.add(question["origin"], question["id"], "giveaway",
                       f"the question picture shows {', '.join(shown)} of the right answer: put it on the "
                       f"correction (key) instead")
    if faults.lines:
        raise SourceError(faults.lines)
    balance = placement.balance_faults(questions, "content/questions")
    if balance:
        raise SourceError(balance)
    return questions
