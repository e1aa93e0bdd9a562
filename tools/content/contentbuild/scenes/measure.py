"""The width of a drawn text, from the advance widths of the font the application draws it with
(HelveticaNeue and HelveticaNeue-Bold are drawn with Liberation Sans), so that badges and
panels fit their words. Kerning is left out: it only narrows a line, and every box keeps a
margin."""

import functools
import hashlib
import subprocess

FACES = {"regular": "Liberation Sans:regular", "bold": "Liberation Sans:bold"}
FALLBACK = {"regular": "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
            "bold": "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"}


def font_file(face):
    try:
        found = subprocess.run(["fc-match", "-f", "%{file}", FACES[face]], capture_output=True, text=True,
                               check=False).stdout.strip()
    except OSError:
        found = ""
    return found or FALLBACK[face]


@functools.lru_cache(maxsize=None)
def _metrics(face):
    from fontTools.ttLib import TTFont

    font = TTFont(font_file(face), lazy=True)
    cmap = font.getBestCmap()
    advances = font["hmtx"].metrics
    fallback = advances[".notdef"][0]
    widths = {code: advances[name][0] for code, name in cmap.items()}
    return widths, fallback, font["head"].unitsPerEm


def width(text, size, bold=True):
    """The advance width of text at a font size, in the same units as the size."""
    widths, fallback, units = _metrics("bold" if bold else "regular")
    return sum(widths.get(ord(c), fallback) for c in text) * size / units


def fonts_digest():
    """What the measures depend on, for the media cache."""
    h = hashlib.sha256()
    for face in FACES:
        with open(font_file(face), "rb") as handle:
            h.update(handle.read())
    return h.hexdigest()
