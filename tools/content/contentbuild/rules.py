"""Fixed vocabulary of the question bank: theme codes, kinds of question, file names."""

import re

# The ten theme codes, in display order.
THEMES = ("L", "C", "R", "U", "D", "PS", "P", "M", "S", "E")

THEME_NAMES = {
    "L": "Dispositions légales en matière de circulation routière",
    "C": "Le conducteur",
    "R": "La route",
    "U": "Les autres usagers de la route",
    "D": "Réglementation générale et divers",
    "PS": "Premiers secours",
    "P": "Précautions nécessaires à prendre en quittant le véhicule",
    "M": "Éléments mécaniques liés à la sécurité de la conduite",
    "S": "Équipements de sécurité des véhicules",
    "E": "Règles d'utilisation du véhicule en relation avec le respect de l'environnement",
}

# base: the numbered series; oral: the vehicle checks of the practical test; piege: trap
# questions only; recyclage: refresher questions only. A base question may also be offered to
# the trap or refresher series with the flags `trap` and `refresher`.
KINDS = ("base", "oral", "piege", "recyclage")

LETTERS = "ABCD"
YES, NO = "OUI", "NON"
ALTERNATIVE = "[OU]"

ID_PATTERN = re.compile(r"^[A-Z]{1,2}[0-9]{3}$")
LETTER_SET = re.compile(r"^[A-D]{1,4}$")

# Longest texts the question views are laid out for.
MAX_LEAD = 300
MAX_LINE = 300
MAX_ANSWER = 140
MAX_EXPLAIN = 700
MAX_KEY = 60

# Characters that the HTML text of the views would read as markup.
FORBIDDEN_TEXT = re.compile(r"[<>&\x00-\x08\x0b\x0c\x0e-\x1f]")


def themecode(question):
    """The theme code a slide carries: oral questions have the prefix "o"."""
    return ("o" if question["kind"] == "oral" else "") + question["theme"]


def media_stem(question_id):
    return question_id.lower()


def question_file(question_id, ext):
    """The pack file of a question's picture, animation or video; never holds "ar"."""
    return "q" + media_stem(question_id) + ext


def correction_file(question_id, ext):
    """The pack file of a correction: its name holds "ar", which tells it from a question's."""
    return "r" + media_stem(question_id) + "ar" + ext


def voice_file(question_id):
    return "v" + media_stem(question_id) + ".mp3"
