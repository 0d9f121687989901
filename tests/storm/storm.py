#!/usr/bin/env python3
"""Plays seeded hostile scripts (storm_script.py) on the headless host and fails on any run that crashes, hangs
or trips a sanitizer.

A run passes when it plays to its end (exit 0) or stops cleanly at a line it names (exit 1, a message
"SCRIPT:LINE: ..."): a malformed line, a picture no longer on screen. Each run plays in a folder of its own,
which is removed when it passes; a failing run keeps its script and its output there and is listed with the
command that replays it.

Usage: storm.py --headless EXE --work DIR [--seed S] [--count N] [--first I] [--jobs J] [--timeout SECONDS]
                [--memory-mb MB] [--one-finger]
"""
import argparse
import concurrent.futures
import dataclasses
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from storm_script import storm_script  # noqa: E402

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehavior")
# As scripts/test sets them, for a run started by hand.
SANITIZER_OPTIONS = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1:strict_string_checks=1",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
}
REPORT_LINES = 40
PROJECT = str(pathlib.Path(__file__).resolve().parents[2]) + "/"


@dataclasses.dataclass
class Run:
    outcome: str  # "played", "stopped" or "fault"
    folder: pathlib.Path
    command: list
    detail: str = ""
    signature: str = ""


def resident_mb(pid):
    try:
        status = pathlib.Path(f"/proc/{pid}/status").read_text()
    except OSError:
        return 0
    found = re.search(r"^VmRSS:\s+(\d+) kB", status, re.M)
    return int(found.group(1)) // 1024 if found else 0


def watch(child, timeout, memory_mb):
    """Waits for the child; kills it and says why when it runs too long or holds too much memory (on a shared
    machine one run must not take it all)."""
    start = time.monotonic()
    while child.poll() is None:
        overrun = None
        if time.monotonic() - start > timeout:
            overrun = f"no end within {timeout} s"
        elif resident_mb(child.pid) > memory_mb:
            overrun = f"more than {memory_mb} MB of memory"
        if overrun:
            child.kill()
            child.wait()
            return overrun
        time.sleep(0.05)
    return None


def report_lines(lines):
    """The sanitizer's report from its first line, else the last lines."""
    for index, line in enumerate(lines):
        if any(mark in line for mark in SANITIZER_MARKS):
            return lines[index:index + REPORT_LINES]
    return lines[-REPORT_LINES:]


def signature(lines, project):
    """What tells one fault from another: the sanitizer's kind and the first frames in the project's own code."""
    kind = next((line.strip() for line in lines if any(mark in line for mark in SANITIZER_MARKS)), "")
    kind = re.sub(r" on address.*| 0x[0-9a-f]+.*|^==\d+==", "", kind)
    frames = []
    for line in lines:
        frame = re.match(r"\s+#\d+ 0x[0-9a-f]+ in (.+?)(?:\(.*\))? (\S+)$", line)
        if frame and frame.group(2).startswith(project) and not frame.group(1).startswith("std::"):
            frames.append(f"{frame.group(1)} {frame.group(2)[len(project):]}")
        if len(frames) == 6 or (frames and line.strip().startswith(("freed by", "previously allocated", "SUMMARY"))):
            break
    return " <- ".join([kind, *frames])


def play(headless, work, seed, index, timeout, memory_mb, one_finger):
    """Plays one script; its folder stays only when the run is a fault."""
    size, script_text = storm_script(seed, index, one_finger)
    folder = work / f"seed{seed}-{index}"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    script = folder / "storm.jsonl"
    script.write_text(script_text)
    host_seed = str(seed * 1000 + index)
    command = [str(headless), "--script", script.name, "--size", f"{size[0]}x{size[1]}", "--seed", host_seed,
               "--pictures", "pictures"]
    env = {**SANITIZER_OPTIONS, **os.environ}
    with open(folder / "stdout.txt", "w+b") as stdout, open(folder / "stderr.txt", "w+b") as stderr:
        child = subprocess.Popen(command, cwd=folder, env=env, stdout=stdout, stderr=stderr)
        overrun = watch(child, timeout, memory_mb)
        stderr.seek(0)
        messages = stderr.read().decode(errors="replace")
    if overrun:
        return Run("fault", folder, command, overrun, overrun)
    lines = [line for line in messages.splitlines() if line.strip()]
    marked = any(mark in messages for mark in SANITIZER_MARKS)
    # The game's teardown may log after the host's message.
    stops = [line for line in lines if re.match(re.escape(script.name) + r":\d+: ", line)]
    if not marked and child.returncode == 0:
        run = Run("played", folder, command)
    elif not marked and child.returncode == 1 and stops:
        run = Run("stopped", folder, command, stops[-1])
    else:
        detail = f"exit {child.returncode}\n" + "\n".join(report_lines(lines))
        return Run("fault", folder, command, detail, signature(lines, PROJECT))
    shutil.rmtree(folder)
    return run


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--headless", required=True, type=pathlib.Path)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=20)
    parser.add_argument("--first", type=int, default=0, help="the index of the first script")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--memory-mb", type=int, default=3072, help="a run holding more is a fault")
    parser.add_argument("--one-finger", action="store_true", help="every finger's touches as finger 0's")
    args = parser.parse_args()
    headless = args.headless.resolve()
    work = args.work.resolve()
    work.mkdir(parents=True, exist_ok=True)

    counts = {"played": 0, "stopped": 0, "fault": 0}
    stops = {}
    faults = {}
    indices = range(args.first, args.first + args.count)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(play, headless, work, args.seed, index, args.timeout, args.memory_mb,
                               args.one_finger) for index in indices]
        for future in futures:
            run = future.result()
            counts[run.outcome] += 1
            if run.outcome == "stopped":
                reason = re.sub(r"^\S+:\d+: ", "", run.detail)
                stops[reason] = stops.get(reason, 0) + 1
            if run.outcome == "fault":
                faults.setdefault(run.signature, []).append(run.folder.name)
                print(f"FAULT in {run.folder}: (cd {run.folder} && {' '.join(run.command)})\n{run.detail}\n",
                      flush=True)
    print(f"seed {args.seed}, scripts {args.first}..{args.first + args.count - 1}: {counts['played']} played to "
          f"the end, {counts['stopped']} stopped at a line, {counts['fault']} faults")
    for reason, count in sorted(stops.items(), key=lambda item: -item[1]):
        print(f"  {count:5} stopped: {reason}")
    for kind, folders in sorted(faults.items(), key=lambda item: -len(item[1])):
        print(f"  {len(folders):5} faults: {kind}\n        in {' '.join(folders)}")
    return 1 if counts["fault"] else 0


if __name__ == "__main__":
    sys.exit(main())
