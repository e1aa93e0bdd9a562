"""The narration of a question: what the speech synthesiser reads on the question page."""

import re

from . import rules

# Written forms the synthesiser would spell out or misread, with what to say instead.
SAY = [
    (re.compile(r"(\d)\s*km/h"), r"\1 kilomètres heure"),
    (re.compile(r"\bkm/h\b"), "kilomètres heure"),
    (re.compile(r"(\d)\s*mg/l\b"), r"\1 milligramme par litre"),
    (re.compile(r"(\d)\s*g/l\b"), r"\1 gramme par litre"),
    (re.compile(r"(\d)\s*mg\b"), r"\1 milligramme"),
    (re.compile(r"(\d)\s*g\b"), r"\1 gramme"),
    (re.compile(r"(\d)\s*tr/min\b"), r"\1 tours par minute"),
    (re.compile(r"(\d)\s*mm\b"), r"\1 millimètres"),
    (re.compile(r"(\d)\s*km\b"), r"\1 kilomètres"),
    (re.compile(r"(\d)\s*m\b"), r"\1 mètres"),
    (re.compile(r"(\d)\s*t\b"), r"\1 tonnes"),
    (re.compile(r"(\d)\s*h\b"), r"\1 heures"),
    (re.compile(r"(\d)\s*°C"), r"\1 degrés"),
    (re.compile(r"(\d)\s*%"), r"\1 pour cent"),
    (re.compile(r"(\d)\s*€"), r"\1 euros"),
    (re.compile(r"\b1er\b"), "premier"),
    (re.compile(r"\bCrit'Air\b"), "Crit air"),
    (re.compile(r"[«»]"), ""),
]


def say(text):
    for pattern, spoken in SAY:
        text = pattern.sub(spoken, text)
    return " ".join(text.split())


def sentence(text):
    """A phrase closed so that the voice pauses after it; a text ending in ":" keeps it, and
    the answers follow it."""
    text = text.strip()
    if not text:
        return ""
    if text[-1] not in ".?!:":
        text += "."
    return text


def narration(question):
    """The text read for a question: its lead, each line and its lettered answers."""
    if question.get("speech"):
        return say(question["speech"])
    parts = []
    if question["lead"]:
        parts.append(sentence(question["lead"]))
    letter = 0
    for line in question["lines"]:
        answers = [a for a in line["answers"] if a]
        yes_no = answers == [rules.YES, rules.NO]
        if line["txt"]:
            text = line["txt"].strip()
            parts.append(text.rstrip(" :.") + ", oui ou non ?" if yes_no else sentence(text))
        elif yes_no:
            parts.append("Oui, ou non ?")
        if yes_no:
            letter += 2
            continue
        for answer in answers:
            if letter >= len(rules.LETTERS):
                break
            name = rules.LETTERS[letter]
            if answer.startswith(rules.ALTERNATIVE):
                parts.append(f"ou, réponse {name} : {sentence(answer[len(rules.ALTERNATIVE):])}")
            else:
                parts.append(f"réponse {name} : {sentence(answer)}")
            letter += 1
    return say(" ".join(parts))
