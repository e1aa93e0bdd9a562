"""The lesson pack's media: the files the lesson pages name (content/lessons/lecours.xml), made
from their descriptions in content/lessons/media.toml.

The plan lists each file as a recipe of media.json under the name "cours-" + its file name (the
lesson files share the media folder with the questions' without meeting their names) and
writes lessons.json, the files of each page, from which the packs step stages the pack folder
page<id>/<file> for the pack builder. The structure of the pages themselves is checked by the
application's build (src/data), which compiles them in.
"""

import os
import tomllib
import xml.etree.ElementTree as ElementTree

from . import scenes, speech
from .source import SourceError

PREFIX = "cours-"
FULL_SIZE = (800, 344)
THUMB_SIZE = (600, 258)
PICTURE_ENDINGS = (".jpg", ".png")
ANIMATION_ENDING = ".svg"


def page_files(content):
    """{page id: [file names]} of lecours.xml, in reading order, each name once."""
    path = os.path.join(content, "lessons", "lecours.xml")
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        raise SourceError([f"{path}: {error}"])
    pages = {}
    for page in root.findall("rub"):
        names = []
        for frame in page.findall("cadre"):
            for attribute in ("img", "imgfull", "son", "video"):
                name = frame.get(attribute)
                if name and name not in names:
                    names.append(name)
        pages[page.get("id")] = names
    return pages


def load_media(content):
    path = os.path.join(content, "lessons", "media.toml")
    try:
        with open(path, "rb") as handle:
            return path, tomllib.load(handle)
    except (OSError, tomllib.TOMLDecodeError) as error:
        raise SourceError([f"{path}: {error}"])


def seed_of(name):
    return sum(map(ord, name))


def size_of(value, fallback, where, faults):
    if value is None:
        return list(fallback)
    if (not isinstance(value, list) or len(value) != 2 or not all(isinstance(v, int) and 8 <= v <= 2048
                                                                    for v in value)):
        faults.append(f"{where}: a size is [width, height] in whole pixels from 8 to 2048")
        return list(fallback)
    return value


def raster(scene, medium, name, size):
    """A picture of the scene of medium (drawn with its seed, so a thumbnail matches its full
    medium), encoded as name's ending says."""
    return {"type": "raster", "scene": scene, "form": "still", "seed": seed_of(medium), "size": size,
            "format": os.path.splitext(name)[1][1:]}


def recipes(content):
    """The recipes of every lesson file, by file name, and the faults found."""
    path, described = load_media(content)
    faults = []
    made = {}
    known = {"picture", "animation", "narration"}
    for section in set(described) - known:
        faults.append(f"{path}: unknown section [{section}]; the sections are {', '.join(sorted(known))}")
    for kind in ("picture", "animation"):
        for name, entry in described.get(kind, {}).items():
            where = f"{path}: {kind} {name}"
            endings = PICTURE_ENDINGS if kind == "picture" else (ANIMATION_ENDING,)
            if not name.endswith(endings):
                faults.append(f"{where}: the name ends in {' or '.join(endings)}")
            scene = entry.get("scene")
            form = "still" if kind == "picture" else "anim"
            problems = scenes.validate(scene, form)
            faults.extend(f"{where}: {problem}" for problem in problems)
            if problems:
                continue
            if kind == "picture":
                made[name] = raster(scene, name, name, list(FULL_SIZE))
            else:
                frames = entry.get("frames", scenes.ANIM.frames)
                if not isinstance(frames, int) or not 1 <= frames <= 240:
                    faults.append(f"{where}: frames is a whole number from 1 to 240")
                    continue
                made[name] = {"type": "svg", "scene": scene, "form": "anim", "seed": seed_of(name),
                              "frames": frames}
            thumb = entry.get("thumb")
            if thumb is not None:
                if not isinstance(thumb, str) or not thumb.endswith(("-mini.jpg", "-mini.png")):
                    faults.append(f"{where}: a thumbnail is named NAME-mini.jpg or NAME-mini.png")
                    continue
                made[thumb] = raster(scene, name, thumb, size_of(entry.get("thumb_size"), THUMB_SIZE, where, faults))
    for name, entry in described.get("narration", {}).items():
        text = entry.get("text")
        if not name.endswith(".mp3") or not isinstance(text, str) or not text.strip():
            faults.append(f"{path}: narration {name}: a NAME.mp3 with a text to say")
            continue
        made[name] = {"type": "mp3", "text": speech.say(text)}
    return made, faults


def plan(content):
    """(media recipes under their media-folder names, {page id: file names}); raises SourceError
    when a page names a file nothing describes, or a description names a file no page uses."""
    pages = page_files(content)
    made, faults = recipes(content)
    used = {name for names in pages.values() for name in names}
    for page, names in pages.items():
        for name in names:
            if name not in made:
                faults.append(f"lessons: page {page} names {name}, which media.toml does not describe")
    for name in sorted(set(made) - used):
        faults.append(f"lessons: media.toml describes {name}, which no page names")
    if faults:
        raise SourceError(faults)
    media = {PREFIX + name: made[name] for name in sorted(used)}
    return media, pages
