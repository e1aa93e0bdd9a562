#!/usr/bin/env python3
"""Whole-program start-up timings: runs a program many times and prints the minimum and the
median of its wall time and of its CPU time (user + system), e.g.

    bench/startup/startup.py -n 30 build/tools/clippreview/clippreview DOC.svg /tmp/out.png
"""
import argparse
import resource
import statistics
import subprocess
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-n", type=int, default=30, help="runs (30 by default)")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.command:
        parser.error("no command given")
    walls, cpus = [], []
    for _ in range(args.n):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(args.command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        walls.append((time.perf_counter() - start) * 1000)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpus.append(((after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)) * 1000)
    print(f"wall ms: min {min(walls):.1f}, median {statistics.median(walls):.1f}; "
          f"cpu ms: min {min(cpus):.1f}, median {statistics.median(cpus):.1f} ({args.n} runs)")


if __name__ == "__main__":
    main()
