"""The check that a question picture does not give its answer away.

A picture may show what the question is about (a sign with its words and figures, a dial, the
numbers of the road users it names), but its labels must not say what tells the right answer
from the wrong ones: that belongs on the correction picture. The key of a question is what its right answers say that neither its wrong
answers nor its texts say: figures ("6", "0,5") and words of four letters or more. A question
picture whose drawn texts hold one of them is refused.
"""

import re
import unicodedata
import xml.etree.ElementTree as ElementTree

from . import rules

# Words that carry no answer: articles, pronouns, common verbs and link words.
STOP_WORDS = set("""
avec dans pour sans sous vers chez entre avant apres pendant depuis contre selon sauf lors
elle elles ils nous vous leur leurs mais donc puis ainsi aussi alors tout tous toute toutes
cette ceux celle celui cela ceci quand comme plus moins tres bien seul seule seulement meme
etre avoir suis sont peut peux dois doit faut fait faire mettre reste dont lequel laquelle
votre notre quel quelle quels quelles jamais toujours encore deja ici
""".split())

# Numbers written out, read as figures ("deux heures" is "2 h").
NUMBER_WORDS = {"deux": "2", "trois": "3", "quatre": "4", "cinq": "5", "six": "6", "sept": "7", "huit": "8",
                "neuf": "9", "dix": "10", "douze": "12", "quinze": "15", "vingt": "20", "trente": "30",
                "quarante": "40", "cinquante": "50", "cent": "100"}

TOKEN = re.compile(r"\d+(?:,\d+)?|[a-z]+")


def plain(text):
    """Lower case without accents, apostrophes and hyphens read as spaces."""
    text = unicodedata.normalize("NFD", text.lower())
    text = "".join(c for c in text if unicodedata.category(c) != "Mn")
    return re.sub(r"['’\-]", " ", text).replace(".", ",")


def stem(word):
    """A word without its plural and feminine endings (interdites, interdit)."""
    if len(word) > 4 and word[-1] in "sx":
        word = word[:-1]
    if len(word) > 4 and word[-1] == "e":
        word = word[:-1]
    return word


def tokens(text):
    """The figures and the meaningful words of a text, in order."""
    out = []
    for token in TOKEN.findall(plain(text)):
        token = NUMBER_WORDS.get(token, token)
        if token[0].isdigit():
            out.append(token)
        elif len(token) >= 4 and token not in STOP_WORDS:
            out.append(stem(token))
    return out


def terms(text):
    """Figures, words and pairs of neighbouring words ("deux traits") of a text."""
    found = tokens(text)
    return set(found) | {f"{a} {b}" for a, b in zip(found, found[1:])}


def figures(text):
    return {t for t in tokens(text) if t[0].isdigit()}


def answer_key(question):
    """The terms that only the right answers and the key hold."""
    right, other = [], [question["lead"]] + [line["txt"] for line in question["lines"]]
    letter = 0
    for line in question["lines"]:
        for answer in line["answers"]:
            if not answer:
                continue
            if letter < len(rules.LETTERS) and rules.LETTERS[letter] in question["right"]:
                right.append(answer)
            else:
                other.append(answer)
            letter += 1
    if question.get("key"):
        right.append(question["key"])
    # The pairs are taken within each text, never across two of them.
    own = set().union(*(terms(text) for text in right)) if right else set()
    others = set().union(*(terms(text) for text in other))
    return own - others


def document_texts(svg_text):
    """Every text a clip document draws."""
    root = ElementTree.fromstring(svg_text.encode("utf-8") if isinstance(svg_text, str) else svg_text)
    found = []
    for node in root.iter():
        if node.tag.rsplit("}", 1)[-1] in ("text", "tspan") and node.text and node.text.strip():
            found.append(node.text.strip())
    return found


def giveaways(question, drawn):
    """What of the answer's key the drawn texts show, as a list of texts (empty when nothing)."""
    key = answer_key(question)
    shown = set().union(*(terms(text) for text in drawn)) if drawn else set()
    return sorted(shown & key)


def question_labels(question, content_dir):
    """The labels the question picture draws: for a scene, its texts that are not part of a
    sign, a dial or a mark; for a hand-drawn picture, all its texts."""
    import os

    from . import scenes

    media = question["media"]
    if "scene" in media:
        return scenes.render(media["scene"], "still", 0).labels()
    with open(os.path.join(content_dir, "media", media["picture"]), encoding="utf-8") as handle:
        return document_texts(handle.read())
