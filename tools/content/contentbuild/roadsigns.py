"""The road-sign catalogue: the category files shipped with the application, the sign pictures
and category icons compiled into it, and a contact sheet of every picture to look at.

content/signs/NN.toml holds category NN's signs in display order, each a `[[panneau]]` table:

    id = "a01"                  # the picture id; the sign's url is "a01__swf"
    nom = "Virage à droite"     # one line, never empty
    description = "..."         # may be empty; lines that begin with "- " form a list
    commentaire = ""            # a further remark, usually empty

The step checks the signs (every category present, its ids a prefix of the ids the catalogue
lists for it, no picture shown twice, a drawing for every one), then writes

    INSTALLED/Assets4/p/get_panos_<n>.xml   the 15 category files read at run time
    OUT/signs/svg/<class name>.svg          every picture, a 100 x 100 clip document
    OUT/signs/PanneauxAssetsData.cpp        data::PanneauxAssets' table of those bytes
    OUT/signs/contact-sheet.png             every picture drawn by the application's renderer

The icons are named by the `urlP` of the compiled category list (src/data/xml/mainPanneauxXML.xml).
"""

import base64
import concurrent.futures
import os
import re
import subprocess
import tempfile
import tomllib
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import escape, quoteattr

from . import plan
from .rules import FORBIDDEN_TEXT
from .scenes import panneaux
from .svg import Document, el, group, rect, text
from .thumbs import tool_environment

SIGN_PREFIX = "Main_Panneaux_Assets_pa_"
CATEGORIES = range(1, 16)


def _series(letter, last, variants=()):
    """Ids letter01 to letter<last>, each variant ("10_2") right after its base number."""
    ids = []
    for number in range(1, last + 1):
        ids.append(f"{letter}{number:02d}")
        ids += [f"{letter}{number:02d}_{v}" for base, v in variants if base == number]
    return ids


# The pictures of each category, in file order, as far as the catalogue lists them; a category
# file may stop before the end of its list, never skip an id or go past it.
LISTED = {
    1: _series("a", 28),
    2: _series("b", 10),
    3: _series("c", 10) + ["m12a", "m12b"],
    4: _series("d", 17),
    5: _series("e", 14, [(10, 2), (10, 3), (14, 2), (14, 3)]),
    6: _series("f", 26),
    7: ["g01", "g02", "g02_2", "g03", "c9"] + _series("g", 12, [(12, 2), (12, 3)])[3:],
    8: _series("h", 13, [(12, 2)]),
    9: _series("i", 16),
    10: _series("j", 17, [(4, 2), (5, 2), (8, 2), (8, 3)]),
    11: _series("k", 7),
    12: _series("l", 7, [(7, 2)]) + _series("l", 12)[7:] + ["B6d__M6j", "l13", "l14"],
    13: _series("m", 9) + ["r19td", "r19d", "m10", "m11", "m12"],
    14: _series("n", 23, [(9, 2), (14, 2), (14, 3)]) + ["xa26"],
    15: _series("o", 12, [(12, 2)]),
}
MINIMUM = 3
FIELDS = ("nom", "description", "commentaire")
ID = re.compile(r"^[A-Za-z0-9_]+$")


class SignError(Exception):
    pass


def clean(value):
    """The text as the application reads it: no white space at the ends, line breaks kept."""
    lines = [line.strip() for line in value.strip().splitlines()]
    return plan.typography("\n".join(lines))


def load(content_dir):
    """The signs of every category, checked: {category: [sign, ...]}."""
    faults, categories, seen = [], {}, {}
    folder = os.path.join(content_dir, "signs")
    for category in CATEGORIES:
        path = os.path.join(folder, f"{category:02d}.toml")
        try:
            with open(path, "rb") as handle:
                raw = tomllib.load(handle).get("panneau", [])
        except (OSError, tomllib.TOMLDecodeError) as error:
            faults.append(f"{path}: {error}")
            continue
        signs = []
        for index, entry in enumerate(raw):
            where = f"{path}: sign {index + 1}"
            sign_id = entry.get("id", "")
            unknown = set(entry) - {"id", *FIELDS}
            if unknown:
                faults.append(f"{where}: unknown keys {sorted(unknown)}")
            if not isinstance(sign_id, str) or not ID.match(sign_id):
                faults.append(f"{where}: no picture id")
                continue
            sign = {"id": sign_id}
            for field in FIELDS:
                value = entry.get(field, "")
                if not isinstance(value, str) or FORBIDDEN_TEXT.search(value):
                    faults.append(f"{where} ({sign_id}): {field} must be plain text")
                    value = ""
                sign[field] = clean(value)
            if not sign["nom"] or "\n" in sign["nom"]:
                faults.append(f"{where} ({sign_id}): the name is one line, never empty")
            if sign_id in seen:
                faults.append(f"{where}: {sign_id} is already shown in category {seen[sign_id]}")
            seen[sign_id] = category
            if sign_id not in panneaux.PICTURES:
                faults.append(f"{where}: no drawing of picture {sign_id}")
            signs.append(sign)
        listed = LISTED[category]
        ids = [sign["id"] for sign in signs]
        if ids != listed[:len(ids)] or len(ids) > len(listed):
            faults.append(f"{path}: the pictures must follow the catalogue's list {', '.join(listed)}; "
                          f"found {', '.join(ids)}")
        if len(ids) < MINIMUM:
            faults.append(f"{path}: {len(ids)} signs, at least {MINIMUM} wanted")
        categories[category] = signs
    if faults:
        raise SignError("\n".join(faults))
    return categories


def category_file(category, signs):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<panneaux>",
           f'  <info state="1" action="get_panos" catid="{category}"/>']
    for sign in signs:
        out.append(f"  <panneau url={quoteattr(sign['id'] + '__swf')}>")
        for field in FIELDS:
            value = sign[field]
            out.append(f"    <{field}>{escape(value)}</{field}>" if value else f"    <{field}/>")
        out.append("  </panneau>")
    out.append("</panneaux>")
    return "\n".join(out) + "\n"


def icons(categories_xml):
    """The icon class name of each category of the compiled list: {category: class name}."""
    try:
        root = ElementTree.parse(categories_xml).getroot()
    except (OSError, ElementTree.ParseError) as error:
        raise SignError(f"{categories_xml}: {error}") from error
    found = {}
    for cat in root.findall("cat"):
        category, name = int(cat.get("id", "0")), cat.get("urlP", "")
        if category not in CATEGORIES or category in found or not ID.match(name):
            raise SignError(f"{categories_xml}: category {cat.get('id')} needs a new id from 1 to 15 and an icon")
        if not (cat.findtext("titre") or "").strip():
            raise SignError(f"{categories_xml}: category {category} has no title")
        if category not in panneaux.ICONS:
            raise SignError(f"{categories_xml}: no drawing of the icon of category {category}")
        found[category] = name
    if sorted(found) != list(CATEGORIES):
        raise SignError(f"{categories_xml}: the list needs the categories 1 to 15")
    return found


def picture_document(drawing):
    """A picture: the drawing, made around (0, 0) within 100 units, centred on its stage."""
    doc = Document(panneaux.SIZE, panneaux.SIZE, frame_rate=12, frame_count=1)
    doc.DESIGN_W = doc.DESIGN_H = panneaux.SIZE
    half = panneaux.SIZE / 2
    doc.add(group(drawing, transform=f"translate({half:g} {half:g})"))
    return doc.to_string()


def check_picture(name, svg):
    """A picture is data only: no class of its own, no frame action, nothing outside itself."""
    for mark in ("rc:class", "<rc:frame", "href=\"http", "<script", "<image"):
        if mark in svg:
            raise SignError(f"{name}: a sign picture may not hold {mark}")


def source(pictures):
    lines = ["// Generated by the content build (tools/content, signs); do not edit.",
             '#include "src/data/PanneauxAssets.h"', "", "#include <cstdint>", "", "namespace data {",
             "namespace {", ""]
    for index, (name, data) in enumerate(pictures):
        lines.append(f"// {name}")
        lines.append(f"const uint8_t kPicture{index}[] = {{{','.join(str(b) for b in data)}}};")
    lines += ["", "}  // namespace", "", "const std::vector<PanneauxAssets::Entry>& PanneauxAssets::entries() {",
              "    static const std::vector<Entry> table = {"]
    for index, (name, _) in enumerate(pictures):
        lines.append(f'        {{"{name}", kPicture{index}}},')
    lines += ["    };", "    return table;", "}", "", "}  // namespace data", ""]
    return "\n".join(lines)


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as handle:
            if handle.read() == text:
                return
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


CELL, LABEL = 120, 18


def contact_sheet(entries, svg_dir, png, clippreview):
    """Every picture drawn by clippreview at twice its size, laid out in a grid with its name."""
    columns = 10
    with tempfile.TemporaryDirectory() as work:
        def draw(name):
            out = os.path.join(work, name + ".png")
            done = subprocess.run([clippreview, "--scale", "2", os.path.join(svg_dir, name + ".svg"), out],
                                  capture_output=True, text=True, env=tool_environment())
            if done.returncode != 0:
                raise SignError(f"{name}: the renderer refuses the picture: {done.stderr.strip()}")
            with open(out, "rb") as handle:
                return base64.b64encode(handle.read()).decode("ascii")

        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            drawn = list(pool.map(draw, [name for name, _ in entries]))
        rows = (len(entries) + columns - 1) // columns
        width, height = columns * CELL, rows * (CELL + LABEL)
        doc = Document(width, height)
        doc.DESIGN_W, doc.DESIGN_H = width, height
        doc.add(rect(0, 0, width, height, "#EEEEEE"))
        for index, ((name, label), data) in enumerate(zip(entries, drawn)):
            x, y = (index % columns) * CELL, (index // columns) * (CELL + LABEL)
            doc.add(rect(x + 4, y + 4, CELL - 8, CELL - 8, "#FFFFFF"))
            doc.add(el("image", x=float(x + 10), y=float(y + 10), width=100.0, height=100.0,
                       href="data:image/png;base64," + data))
            doc.add(text(x + CELL / 2, y + CELL + 12, label, 11, "#333333", "middle"))
        sheet = os.path.join(work, "sheet.svg")
        with open(sheet, "w", encoding="utf-8") as handle:
            handle.write(doc.to_string())
        subprocess.run([clippreview, sheet, png], check=True, capture_output=True, env=tool_environment())


def run(args):
    categories = load(args.content)
    icon_names = icons(args.categories)
    out = os.path.join(args.out, "signs")
    svg_dir = os.path.join(out, "svg")
    for category, signs in categories.items():
        write_if_changed(os.path.join(args.installed, "Assets4", "p", f"get_panos_{category}.xml"),
                         category_file(category, signs))
    pictures = {}
    shown = [sign for category in CATEGORIES for sign in categories[category]]
    for sign in shown:
        pictures[SIGN_PREFIX + sign["id"] + "__swf"] = picture_document(panneaux.PICTURES[sign["id"]]())
    for category, name in icon_names.items():
        pictures[name] = picture_document(panneaux.ICONS[category]())
    for name, svg in pictures.items():
        check_picture(name, svg)
        write_if_changed(os.path.join(svg_dir, name + ".svg"), svg)
    ordered = sorted(pictures.items())
    write_if_changed(os.path.join(out, "PanneauxAssetsData.cpp"),
                     source([(name, svg.encode("utf-8")) for name, svg in ordered]))
    sheet = [(SIGN_PREFIX + sign["id"] + "__swf", sign["id"]) for sign in shown]
    sheet += [(name, f"catégorie {category}") for category, name in icon_names.items()]
    contact_sheet(sheet, svg_dir, os.path.join(out, "contact-sheet.png"), args.clippreview)
    total = sum(len(svg) for svg in pictures.values())
    print(f"signs: {len(shown)} signs in 15 categories, {len(pictures)} pictures, {total // 1024} KiB; "
          f"contact sheet {os.path.join(out, 'contact-sheet.png')}")
