"""Making the 70 series packs and the lesson pack with the pack builder, from the plan's series
XML, the lesson pages' files and the media.

Each pack is staged in OUT/stage/s<id>/ (its serie.xml and links to its media files) and built
into OUT/packs/s<id>.db. A pack whose inputs and builder are unchanged since its last build is
left as it is. The sizes of the packs are written to OUT/packs/report.txt and printed. The
folder the local content server serves, OUT/server/www, holds the packs under the paths and
file stems of the application's content-server settings (tools/content/serve.sh serves it).
"""

import concurrent.futures
import hashlib
import json
import os
import shutil
import sqlite3
import subprocess
import tempfile

from .media import place
from .plan import write_if_changed

# A numbered series pack must stay small enough for a download on a phone.
MAX_NUMBERED_PACK = 25 * 1024 * 1024


class PackError(Exception):
    pass


def file_digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as handle:
        for block in iter(lambda: handle.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def builder_identity(path):
    stat = os.stat(path)
    return f"{stat.st_size}:{stat.st_mtime_ns}"


def stage(out, pack, files, held=False):
    folder = os.path.join(out, "stage", f"s{pack}" + ("-held" if held else ""))
    os.makedirs(folder, exist_ok=True)
    series = f"s{pack}-held.xml" if held else f"s{pack}.xml"
    place(os.path.join(out, "plan", "series", series), os.path.join(folder, "serie.xml"))
    wanted = set(files) | {"serie.xml"}
    for name in files:
        place(os.path.join(out, "media", name), os.path.join(folder, name))
    for name in os.listdir(folder):
        if name not in wanted:
            os.remove(os.path.join(folder, name))
    return folder


def fingerprint(folder, files, builder, digests, with_series=True):
    """What a pack is made from: its series XML, its media files and the builder. Media digests
    are shared between packs, which hold the same files under the same names."""
    h = hashlib.sha256(builder.encode())
    if with_series:
        h.update(file_digest(os.path.join(folder, "serie.xml")).encode())
    for name in sorted(files):
        if name not in digests:
            digests[name] = file_digest(os.path.join(folder, name))
        h.update(name.encode() + b"\0" + digests[name].encode() + b"\0")
    return h.hexdigest()


def build_one(packbuilder, folder, target, held_folder=None):
    result = subprocess.run([packbuilder, "serie", folder, target], capture_output=True, text=True)
    if result.returncode != 0:
        raise PackError(f"{os.path.basename(target)}: the pack builder refused it: {result.stderr.strip()}")
    if held_folder is not None:
        add_held(packbuilder, held_folder, target)


def add_held(packbuilder, folder, target):
    """Adds to a built pack the media rows of the questions it holds beyond its series: the
    pack builder makes them into a pack of their own, whose rows but the series XML join."""
    with tempfile.TemporaryDirectory(prefix="held-") as work:
        # The builder checks the questions' pack against the file name.
        held = os.path.join(work, os.path.basename(target))
        result = subprocess.run([packbuilder, "serie", folder, held], capture_output=True, text=True)
        if result.returncode != 0:
            raise PackError(f"{os.path.basename(target)}: the pack builder refused its held questions: "
                            f"{result.stderr.strip()}")
        with sqlite3.connect(target) as pack:
            pack.execute("ATTACH DATABASE ? AS held", (held,))
            pack.execute("INSERT INTO serie SELECT * FROM held.serie WHERE filetype != 'xml' "
                         "AND filename NOT IN (SELECT filename FROM main.serie)")
        pack.close()


LESSON_PACK = "cours"


def stage_lessons(out, pages):
    """OUT/stage/cours/page<id>/ with links to each page's files, as the pack builder takes them."""
    from .lessons import PREFIX
    root = os.path.join(out, "stage", LESSON_PACK)
    wanted = {f"page{page}" for page in pages}
    if os.path.isdir(root):
        for name in os.listdir(root):
            if name not in wanted:
                shutil.rmtree(os.path.join(root, name))
    files = []
    for page, names in pages.items():
        folder = os.path.join(root, f"page{page}")
        os.makedirs(folder, exist_ok=True)
        for name in names:
            place(os.path.join(out, "media", PREFIX + name), os.path.join(folder, name))
            files.append(os.path.join(f"page{page}", name))
        for name in os.listdir(folder):
            if name not in names:
                os.remove(os.path.join(folder, name))
    return root, files


def build_lessons(out, packbuilder, builder, previous, prints):
    """Builds OUT/packs/scours.cdb when its files or the builder changed; returns whether it did."""
    with open(os.path.join(out, "plan", "lessons.json"), encoding="utf-8") as handle:
        pages = json.load(handle)
    folder, files = stage_lessons(out, pages)
    prints[LESSON_PACK] = fingerprint(folder, files, builder, {}, with_series=False)
    target = os.path.join(out, "packs", "scours.cdb")
    if previous.get(LESSON_PACK) == prints[LESSON_PACK] and os.path.exists(target):
        return False
    result = subprocess.run([packbuilder, "cours", folder, target], capture_output=True, text=True)
    if result.returncode != 0:
        prints.pop(LESSON_PACK)
        raise PackError(f"scours.cdb: the pack builder refused it: {result.stderr.strip()}")
    return True


def report_lines(packs_dir, packs):
    sizes = {pack: os.path.getsize(os.path.join(packs_dir, f"s{pack}.db")) for pack in packs}
    total = sum(sizes.values())

    def mib(n):
        return f"{n / (1024 * 1024):.1f} MiB"

    lines = [f"{len(packs)} packs, {mib(total)} in all"]
    groups = [("numbered", [p for p in packs if p.isdigit() and int(p) <= 45]),
              ("oral", [p for p in packs if p.isdigit() and 10001 <= int(p) <= 10010]),
              ("refresher", [p for p in packs if p.isdigit() and int(p) >= 10011]),
              ("trap", [p for p in packs if p.startswith("p")])]
    for name, ids in groups:
        if ids:
            values = [sizes[p] for p in ids]
            largest = max(ids, key=lambda p: sizes[p])
            lines.append(f"  {name:<9} {len(ids):>2} packs: {mib(min(values))} to {mib(max(values))} "
                         f"(largest s{largest}.db), {mib(sum(values))} in all")
    lines.append("  " + " ".join(f"s{p}.db={sizes[p] // 1024}K" for p in packs))
    return lines, sizes


def server_layout(out, packs, stems_tool):
    """The folder the local content server serves: each pack under the application's primary
    and fallback paths, named by its file stem, and the hosts the application asks."""
    result = subprocess.run([stems_tool], capture_output=True, text=True)
    if result.returncode != 0:
        raise PackError(f"packstems failed: {result.stderr.strip()}")
    hosts, paths, stems = None, None, {}
    for line in result.stdout.splitlines():
        fields = line.split()
        if fields[0] == "host":
            hosts = fields[1:3]
        elif fields[0] == "path":
            paths = fields[1:3]
        elif fields[0] == "stem":
            stems[fields[1]] = fields[2]
    if hosts is None or paths is None:
        raise PackError("packstems gave no hosts or paths")
    www = os.path.join(out, "server", "www")
    wanted = set()
    for path in paths:
        folder = os.path.join(www, path.strip("/"))
        os.makedirs(folder, exist_ok=True)
        for pack in packs:
            if pack not in stems:
                raise PackError(f"the application has no file stem for pack {pack}")
            name = stems[pack] + ".db"
            wanted.add(os.path.join(folder, name))
            place(os.path.join(out, "packs", "scours.cdb" if pack == LESSON_PACK else f"s{pack}.db"),
                  os.path.join(folder, name))
        for name in os.listdir(folder):
            if os.path.join(folder, name) not in wanted:
                os.remove(os.path.join(folder, name))
    env = f"CONTENT_HOST={hosts[0]}\nCONTENT_FALLBACK_HOST={hosts[1]}\n"
    write_if_changed(os.path.join(out, "server", "server.env"), env)
    write_if_changed(os.path.join(out, "server", "settings.txt"), result.stdout)


def run(args):
    out = args.out
    with open(os.path.join(out, "plan", "packs.json"), encoding="utf-8") as handle:
        packs = json.load(handle)
    with open(os.path.join(out, "plan", "held.json"), encoding="utf-8") as handle:
        held = json.load(handle)
    packs_dir = os.path.join(out, "packs")
    os.makedirs(packs_dir, exist_ok=True)
    prints_path = os.path.join(packs_dir, "fingerprints.json")
    try:
        with open(prints_path, encoding="utf-8") as handle:
            previous = json.load(handle)
    except (OSError, ValueError):
        previous = {}
    builder = builder_identity(args.packbuilder)
    digests = {}
    todo = {}
    prints = {}
    for name in os.listdir(os.path.join(out, "stage")) if os.path.isdir(os.path.join(out, "stage")) else []:
        if name.endswith("-held") and name[1:-len("-held")] not in held:
            shutil.rmtree(os.path.join(out, "stage", name))
    for pack, files in packs.items():
        folder = stage(out, pack, files)
        prints[pack] = fingerprint(folder, files, builder, digests)
        held_folder = None
        if pack in held:
            held_folder = stage(out, pack, held[pack], held=True)
            prints[pack] += "+" + fingerprint(held_folder, held[pack], builder, digests)
        target = os.path.join(packs_dir, f"s{pack}.db")
        if previous.get(pack) != prints[pack] or not os.path.exists(target):
            todo[pack] = (folder, target, held_folder)
    faults = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(build_one, args.packbuilder, folder, target, held_folder): pack
                   for pack, (folder, target, held_folder) in todo.items()}
        for future in concurrent.futures.as_completed(futures):
            try:
                future.result()
            except PackError as error:
                faults.append(str(error))
                prints.pop(futures[future], None)
    for name in os.listdir(packs_dir):
        stem = name[1:-3] if name.startswith("s") and name.endswith(".db") and not name.endswith(".cdb") else None
        if stem is not None and stem not in packs:
            os.remove(os.path.join(packs_dir, name))
    try:
        lessons_built = build_lessons(out, args.packbuilder, builder, previous, prints)
    except PackError as error:
        faults.append(str(error))
        lessons_built = False
    write_if_changed(prints_path, json.dumps(prints, indent=1, sort_keys=True))
    if faults:
        raise PackError("\n".join(sorted(faults)))
    order = sorted(packs, key=lambda p: (p.startswith("p"), int(p.lstrip("p"))))
    lines, sizes = report_lines(packs_dir, order)
    too_big = [p for p in order if p.isdigit() and int(p) <= 45 and sizes[p] > MAX_NUMBERED_PACK]
    if too_big:
        raise PackError("numbered packs over 25 MiB: " + ", ".join(f"s{p}.db" for p in too_big))
    lesson_size = os.path.getsize(os.path.join(packs_dir, "scours.cdb"))
    lines.insert(1, f"  lessons    1 pack:  scours.cdb {lesson_size / (1024 * 1024):.1f} MiB")
    write_if_changed(os.path.join(packs_dir, "report.txt"), "\n".join(lines) + "\n")
    server_layout(out, order + [LESSON_PACK], args.stems)
    print(f"content packs: built {len(todo) + lessons_built}, kept {len(packs) + 1 - len(todo) - lessons_built}")
    for line in lines[:-1]:
        print(line)
    write_if_changed(os.path.join(out, "packs.stamp"), json.dumps(prints, sort_keys=True))
