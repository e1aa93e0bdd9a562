#!/usr/bin/env python3
"""The content build: checks the question bank, plans the series, makes the media and the
packs. Each step is a command; the build runs them in turn (tools/content/CMakeLists.txt).

    content.py check  --content DIR
    content.py plan   --content DIR --out DIR
    content.py media  --content DIR --out DIR --cache DIR --clipframes EXE --espeak EXE --ffmpeg EXE [--jobs N]
    content.py packs  --out DIR --packbuilder EXE --stems EXE [--jobs N]
    content.py thumbs --out DIR --clippreview EXE --ffmpeg EXE
    content.py signs  --content DIR --categories XML --out DIR --installed DIR --clippreview EXE
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentbuild import source  # noqa: E402
from contentbuild.media import MediaError  # noqa: E402
from contentbuild.packs import PackError  # noqa: E402
from contentbuild.roadsigns import SignError  # noqa: E402
from contentbuild.thumbs import ThumbError  # noqa: E402

MEDIA_ERRORS = (MediaError, PackError, ThumbError, SignError)


def command_check(args):
    from contentbuild import placement

    questions = source.load_bank(args.content)
    print(placement.report(questions, "content"))
    print(f"content: {len(questions)} questions, no fault found")


def command_preview(args):
    """Draws the question and correction stills of some questions to PNG files, to look at."""
    import fnmatch
    import subprocess

    from contentbuild import scenes

    questions = source.load_bank(args.content)
    os.makedirs(args.out, exist_ok=True)
    chosen = [q for q in questions if any(fnmatch.fnmatch(q["id"], pattern) for pattern in args.ids.split(","))]
    for question in chosen:
        media = question["media"]
        if "scene" not in media:
            continue
        for name, correction in (("q", None), ("r", {"key": question.get("key")})):
            doc = scenes.render(media["scene"], "still", sum(map(ord, question["id"])), correction)
            base = os.path.join(args.out, f"{question['id']}-{name}")
            with open(base + ".svg", "w", encoding="utf-8") as handle:
                handle.write(doc.to_string())
            subprocess.run([args.clippreview, base + ".svg", base + ".png"], check=True)
    print(f"preview: {len(chosen)} question(s) drawn in {args.out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    check = sub.add_parser("check", help="check the question bank")
    check.add_argument("--content", required=True)
    plan = sub.add_parser("plan", help="check the bank, plan the series, write the series XML and catalogue")
    plan.add_argument("--content", required=True)
    plan.add_argument("--out", required=True)
    media = sub.add_parser("media", help="make the pictures, animations, narrations and videos")
    media.add_argument("--content", required=True)
    media.add_argument("--out", required=True)
    media.add_argument("--cache", required=True)
    media.add_argument("--clipframes", required=True)
    media.add_argument("--espeak", required=True)
    media.add_argument("--ffmpeg", required=True)
    media.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    packs = sub.add_parser("packs", help="make the 70 series packs")
    packs.add_argument("--out", required=True)
    packs.add_argument("--packbuilder", required=True)
    packs.add_argument("--stems", required=True, help="the packstems tool: the application's server settings")
    packs.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    thumbs = sub.add_parser("thumbs", help="draw the 70 series thumbnails and compile them into a source")
    thumbs.add_argument("--out", required=True)
    thumbs.add_argument("--clippreview", required=True)
    thumbs.add_argument("--ffmpeg", required=True)
    road_signs = sub.add_parser("signs", help="check the road signs, write the category files, draw the pictures")
    road_signs.add_argument("--content", required=True)
    road_signs.add_argument("--categories", required=True, help="the compiled category list (mainPanneauxXML.xml)")
    road_signs.add_argument("--out", required=True)
    road_signs.add_argument("--installed", required=True, help="the installed folder the category files go to")
    road_signs.add_argument("--clippreview", required=True)
    preview = sub.add_parser("preview", help="draw the stills of some questions to PNG, to look at them")
    preview.add_argument("--content", required=True)
    preview.add_argument("--out", required=True)
    preview.add_argument("--ids", required=True, help="ids or patterns, joined by commas (L0*,C012)")
    preview.add_argument("--clippreview", required=True)
    args = parser.parse_args()
    try:
        if args.command == "check":
            command_check(args)
        elif args.command == "preview":
            command_preview(args)
        elif args.command == "plan":
            from contentbuild import plan as planning
            planning.run(args)
        elif args.command == "thumbs":
            from contentbuild import thumbs as drawing
            drawing.run(args)
        elif args.command == "signs":
            from contentbuild import roadsigns
            roadsigns.run(args)
        elif args.command == "media":
            from contentbuild import media as making
            making.run(args)
        else:
            from contentbuild import packs as packing
            packing.run(args)
    except MEDIA_ERRORS as error:
        print(f"content: {error}", file=sys.stderr)
        return 1
    except source.SourceError as error:
        for fault in error.faults:
            print(fault, file=sys.stderr)
        print(f"content: {len(error.faults)} fault(s) in the question bank; nothing was built", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
