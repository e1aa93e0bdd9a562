"""Where each answer of a question is shown, and how the right letters spread over the bank.

The sources name the right answers by their text; the build gives every question an order of
its own, drawn from its id, so that the same bank always gives the same letters and, over the
bank, each letter is the right one about as often as the others. Yes/no pairs keep their order
(OUI then NON), and a line holding an alternative ("[OU]...") keeps the order it was written in.
"""

import hashlib

from . import rules


def stable_order(seed_text, count):
    """A permutation of range(count) that depends on seed_text only."""
    digest = hashlib.sha256(seed_text.encode()).digest()
    order = list(range(count))
    for i in range(count - 1, 0, -1):
        j = int.from_bytes(digest[2 * i:2 * i + 2], "big") % (i + 1)
        order[i], order[j] = order[j], order[i]
    return order


def keeps_order(answers):
    """A yes/no pair or a line of alternatives is shown as written."""
    return answers == [rules.YES, rules.NO] or any(a.startswith(rules.ALTERNATIVE) for a in answers)


def place(question_id, lines, right):
    """The lines with their answers in the question's own order, and the right letters.

    lines: [{txt, answers}] as written; right: the set of (line, answer) positions that are
    right, in written order."""
    placed = []
    letters = ""
    letter = 0
    for number, line in enumerate(lines):
        answers = line["answers"]
        if keeps_order(answers):
            order = list(range(len(answers)))
        else:
            order = stable_order(f"{question_id}/{number}", len(answers))
        placed.append({"txt": line["txt"], "answers": [answers[i] for i in order]})
        for shown, written in enumerate(order):
            if (number, written) in right and letter + shown < len(rules.LETTERS):
                letters += rules.LETTERS[letter + shown]
        letter += len(answers)
    return placed, "".join(sorted(letters))


# --- how the right answers spread -----------------------------------------------------------------

# Bounds on the right letter of the single-answer multiple-choice questions, held by a bank of at
# least MEASURED_FROM of them (below that one question moves a share by more than a point).
MOST_SHARE = 0.40
LEAST_SHARE = {"A": 0.20, "B": 0.20, "C": 0.20}
MEASURED_FROM = 100


def single_choice(question):
    """Whether a question has one line of plain answers and one right letter."""
    if len(question["lines"]) != 1 or len(question["right"]) != 1:
        return False
    answers = [a for a in question["lines"][0]["answers"] if a]
    return len(answers) >= 2 and not keeps_order(answers)


def letter_shares(questions):
    """{letter: share} of the right letter over the single-answer multiple-choice questions."""
    chosen = [q for q in questions if single_choice(q)]
    if not chosen:
        return {}, 0
    counts = {letter: 0 for letter in rules.LETTERS}
    for q in chosen:
        counts[q["right"]] += 1
    return {letter: counts[letter] / len(chosen) for letter in rules.LETTERS}, len(chosen)


def right_is_longest(question):
    """Whether the one right answer is strictly longer than every other answer."""
    answers = [a for a in question["lines"][0]["answers"] if a]
    right = answers[rules.LETTERS.index(question["right"])]
    return all(len(right) > len(a) for a in answers if a is not right)


def longest_share(questions):
    """The share of single-answer multiple-choice questions whose right answer is the longest,
    and the share chance alone would give (one in the number of answers, on average)."""
    chosen = [q for q in questions if single_choice(q)]
    if not chosen:
        return 0.0, 0.0
    longest = sum(1 for q in chosen if right_is_longest(q))
    chance = sum(1 / len([a for a in q["lines"][0]["answers"] if a]) for q in chosen) / len(chosen)
    return longest / len(chosen), chance


def balance_faults(questions, what):
    """The bounds the right letters break, one line each."""
    shares, count = letter_shares(questions)
    faults = []
    if count < MEASURED_FROM:
        return faults
    for letter, share in shares.items():
        if share > MOST_SHARE:
            faults.append(f"{what}: rule 'balance': letter {letter} is the right one in {share:.0%} of the single-answer "
                          f"questions (at most {MOST_SHARE:.0%})")
        if letter in LEAST_SHARE and share < LEAST_SHARE[letter]:
            faults.append(f"{what}: rule 'balance': letter {letter} is the right one in {share:.0%} of the single-answer "
                          f"questions (at least {LEAST_SHARE[letter]:.0%})")
    return faults


def report(questions, what):
    """A line on the right letters and the longest answers of some questions."""
    shares, count = letter_shares(questions)
    longest, chance = longest_share(questions)
    letters = ", ".join(f"{letter} {share:.0%}" for letter, share in shares.items())
    return (f"{what}: right letter over {count} single-answer questions: {letters}; "
            f"right answer the longest in {longest:.0%} of them (chance {chance:.0%})")
