#!/usr/bin/env python3
"""Plays a script on the headless host once for every file of the runtime asset folder with that file removed,
once with it cut to half its bytes and once with it empty, and fails on any run that crashes, hangs or trips a
sanitizer.

A run passes when it plays to its end (exit 0), or when it stops cleanly because the script's next touch names
a node or picture that the damaged file would have provided ("no node at ...", "no visible node shows ...").
Each worker plays in a folder of links to the intact assets, in which only the file under test is changed.
With --monkey, each run is the monkey test's first seed for --minutes of game time instead of the script; it
passes when the monkey finds nothing, or only that a room could not be reached, but not when the game crashed,
stopped taking touches or grew.

Usage: asset_sweep.py --headless EXE --assets DIR --script FILE --work DIR [--sample] [--size WxH] [--jobs N]
                      [--timeout S] [--monkey MONKEY_TESTS [--minutes N]]
"""
import argparse
import concurrent.futures
import hashlib
import os
import pathlib
import queue
import shutil
import subprocess
import sys

CLEAN_STOPS = ("no node at ", "no visible node shows ")
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehavior")
MODES = ("removed", "truncated", "emptied")
# Kinds the headless host decodes; it only records which sounds are played.
DECODED_KINDS = (".png", ".csb", ".plist")
# The sample: every file of the kinds the host decodes and that hold the nodes (scene files, particles), and of
# the others (pictures, sounds) the first by hash and about one in SAMPLE_SHARE.
WHOLE_KINDS = (".csb", ".plist")
SAMPLE_SHARE = 32


def file_hash(name):
    return int(hashlib.sha1(name.encode()).hexdigest()[:8], 16)


def sample_of(names):
    """The same files on every run."""
    by_kind = {}
    for name in names:
        by_kind.setdefault(pathlib.PurePosixPath(name).suffix, []).append(name)
    chosen = []
    for kind, kind_names in by_kind.items():
        if kind in WHOLE_KINDS:
            chosen += kind_names
        else:
            # The first by hash keeps a kind in the sample even when the share misses all of it.
            ordered = sorted(kind_names, key=file_hash)
            chosen += [name for index, name in enumerate(ordered) if index == 0 or file_hash(name) % SAMPLE_SHARE == 0]
    return sorted(chosen)


def asset_names(folder):
    return sorted(str(path.relative_to(folder).as_posix()) for path in folder.rglob("*") if path.is_file())


class Mirror:
    """A folder of links to every asset, with one file at a time removed or cut short."""

    def __init__(self, assets, root, names):
        self.assets = assets
        self.root = root
        shutil.rmtree(root, ignore_errors=True)
        self.folder = root / "assets"
        for name in names:
            link = self.folder / name
            link.parent.mkdir(parents=True, exist_ok=True)
            link.symlink_to(assets / name)
        self.cwd = root / "run"
        self.cwd.mkdir(parents=True)

    def damage(self, name, mode):
        target = self.folder / name
        target.unlink()
        if mode == "truncated":
            data = (self.assets / name).read_bytes()
            target.write_bytes(data[: len(data) // 2])
        elif mode == "emptied":
            target.write_bytes(b"")

    def restore(self, name):
        target = self.folder / name
        if target.exists() or target.is_symlink():
            target.unlink()
        target.symlink_to(self.assets / name)


def play(args, mirror):
    env = None
    if args.monkey:
        command = [args.monkey, "--gtest_filter=Seeds/*"]
        env = dict(os.environ, GLIMMERADE_MONKEY_SEED="1", GLIMMERADE_MONKEY_MINUTES=str(args.minutes),
                   GLIMMERADE_MONKEY_ASSETS=str(mirror.folder))
    else:
        command = [args.headless, "--seed", "1", "--size", args.size, "--assets", str(mirror.folder), "--script",
                   args.script]
    try:
        done = subprocess.run(command, cwd=mirror.cwd, capture_output=True, text=True, errors="replace",
                              timeout=args.timeout, env=env)
    except subprocess.TimeoutExpired:
        return "hang", ""
    err = done.stderr
    if args.monkey:
        err = done.stdout + err
        # Only the rooms that could not be reached, with every check of the run otherwise passed.
        unreachable = "never visited" in err and not any(
            fault in err for fault in ("no touch taken", "has not finished", "memory grows"))
        if done.returncode == 1 and unreachable and not any(mark in err for mark in SANITIZER_MARKS):
            return "stopped", err
    if any(mark in err for mark in SANITIZER_MARKS):
        return "sanitizer", err
    if done.returncode < 0:
        return "crash (signal %d)" % -done.returncode, err
    if done.returncode == 0:
        return "ok", err
    last = [line for line in err.splitlines() if not line.startswith("[")]
    if done.returncode == 1 and last and any(stop in last[-1] for stop in CLEAN_STOPS):
        return "stopped", err
    return "exit %d" % done.returncode, err


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--headless", required=True)
    parser.add_argument("--assets", required=True, type=pathlib.Path)
    parser.add_argument("--script", required=True)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    parser.add_argument("--size", default="768x1024", help="the window the script was written for")
    parser.add_argument("--sample", action="store_true", help="a fixed sample of the files instead of all")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--timeout", type=float, default=180)
    parser.add_argument("--monkey", help="the monkey test binary, played instead of the script")
    parser.add_argument("--minutes", type=float, default=3, help="the monkey's game time")
    args = parser.parse_args()
    # The runs play in folders of their own.
    args.headless = str(pathlib.Path(args.headless).resolve())
    args.script = str(pathlib.Path(args.script).resolve())
    if args.monkey:
        args.monkey = str(pathlib.Path(args.monkey).resolve())

    assets = args.assets.resolve()
    names = asset_names(assets)
    if not names:
        print("no assets in %s" % assets)
        return 1
    tested = sample_of(names) if args.sample else names
    jobs = [(name, mode) for name in tested for mode in MODES]
    workers = max(1, min(args.jobs, len(jobs)))
    mirrors = queue.Queue()
    for index in range(workers):
        mirrors.put(Mirror(assets, args.work / ("worker%d" % index), names))

    baseline = mirrors.get()
    outcome, err = play(args, baseline)
    mirrors.put(baseline)
    if outcome != "ok":
        print("the intact assets do not play: %s\n%s" % (outcome, err[-2000:]))
        return 1

    def run(job):
        name, mode = job
        mirror = mirrors.get()
        try:
            mirror.damage(name, mode)
            outcome, err = play(args, mirror)
        finally:
            mirror.restore(name)
            mirrors.put(mirror)
        # A damaged file that the run read shows in a log line that names it.
        return name, mode, outcome, err, pathlib.PurePosixPath(name).name in err

    results = []
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        results = list(pool.map(run, jobs))

    failures = [result for result in results if result[2] not in ("ok", "stopped")]
    stopped = sum(1 for result in results if result[2] == "stopped")
    named = {(name, mode) for name, mode, _, _, logged in results if logged}
    for name, mode, outcome, err, _ in results:
        if outcome == "stopped":
            reasons = [line.strip() for line in err.splitlines() if "never visited" in line or
                       any(stop in line for stop in CLEAN_STOPS)]
            print("STOP %s %s: %s" % (name, mode, "; ".join(dict.fromkeys(reasons))))
    for name, mode, outcome, err, _ in failures:
        tail = "\n    ".join(err.strip().splitlines()[-12:])
        print("FAIL %s %s: %s\n    %s" % (name, mode, outcome, tail))
    # Missing, it was looked for; cut short, nothing said so: its bad bytes went unnoticed.
    unnoticed = [] if args.monkey else sorted(
        name for name in tested
        if name.endswith(DECODED_KINDS) and (name, "removed") in named and (name, "truncated") not in named)
    for name in unnoticed:
        print("NOTE %s: its absence is logged, its truncation is not" % name)
    summary = "%d of %d files (%s), %d runs of the %s: %d failed, %d stopped cleanly at a %s" % (
        len(tested), len(names), "sample" if args.sample else "all", len(results),
        "monkey" if args.monkey else "script", len(failures), stopped,
        "room out of reach" if args.monkey else "missing node")
    if not args.monkey:
        # The monkey's host keeps its log to itself.
        summary += "; %d files read, %d of them cut short without a log line" % (
            sum(1 for name in tested if (name, "removed") in named), len(unnoticed))
    print(summary)
    shutil.rmtree(args.work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
