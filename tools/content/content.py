#!/usr/bin/env python3
"""The content build: checks the question bank, plans the series, makes the media and the
packs. Each step is a command; the build runs them in turn (tools/content/CMakeLists.txt).

    content.py check  --content DIR
    content.py plan   --content DIR --out DIR
    content.py media  --out DIR --cache DIR --clipframes EXE --espeak EXE --ffmpeg EXE [--jobs N]
    content.py packs  --out DIR --packbuilder EXE [--jobs N]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentbuild import source  # noqa: E402


def command_check(args):
    questions = source.load_bank(args.content)
    print(f"content: {len(questions)} questions, no fault found")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    check = sub.add_parser("check", help="check the question bank")
    check.add_argument("--content", required=True)
    plan = sub.add_parser("plan", help="check the bank, plan the series, write the series XML and catalogue")
    plan.add_argument("--content", required=True)
    plan.add_argument("--out", required=True)
    media = sub.add_parser("media", help="make the pictures, animations, narrations and videos")
    media.add_argument("--out", required=True)
    media.add_argument("--cache", required=True)
    media.add_argument("--clipframes", required=True)
    media.add_argument("--espeak", required=True)
    media.add_argument("--ffmpeg", required=True)
    media.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    packs = sub.add_parser("packs", help="make the 70 series packs")
    packs.add_argument("--out", required=True)
    packs.add_argument("--packbuilder", required=True)
    packs.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = parser.parse_args()
    try:
        if args.command == "check":
            command_check(args)
        elif args.command == "plan":
            from contentbuild import plan as planning
            planning.run(args)
        elif args.command == "media":
            from contentbuild import media as making
            making.run(args)
        else:
            from contentbuild import packs as packing
            packing.run(args)
    except source.SourceError as error:
        for fault in error.faults:
            print(fault, file=sys.stderr)
        print(f"content: {len(error.faults)} fault(s) in the question bank; nothing was built", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
