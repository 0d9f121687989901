"""The play-through's files as the x86-64 build writes them, kept as SHA-256 sums in playthrough.sha256: a build for
another CPU (or a change that moves a pixel or a digit of a dump) must write the same bytes. The file is in
sha256sum's format, paths relative to the run folder. GLIMMERADE_REGENERATE_GOLDEN=1 rewrites it from the run."""
import hashlib
import os
import pathlib

KEPT = pathlib.Path(__file__).resolve().parent / "playthrough.sha256"


def sums(run, folders):
    """{relative path: hex digest} of every file the runs in those subfolders of `run` wrote."""
    files = sorted(path for folder in folders for path in (run / folder).rglob("*") if path.is_file())
    return {path.relative_to(run).as_posix(): hashlib.sha256(path.read_bytes()).hexdigest() for path in files}


def check(run, folders):
    """Failure lines for every file missing, added or different against the kept sums; none when regenerating."""
    written = sums(run, folders)
    if os.environ.get("GLIMMERADE_REGENERATE_GOLDEN") == "1":
        KEPT.write_text("".join(f"{digest}  {path}\n" for path, digest in written.items()))
        return []
    kept = {}
    if KEPT.exists():
        for line in KEPT.read_text().splitlines():
            digest, _, path = line.partition("  ")
            kept[path] = digest
    differing = sorted(path for path in kept.keys() | written.keys() if kept.get(path) != written.get(path))
    if not differing:
        return []
    how = "GLIMMERADE_REGENERATE_GOLDEN=1 ctest -R '^PlayThrough$' rewrites it on x86-64; look at the pictures first"
    return [f"{path}: {'not written' if path not in written else 'new' if path not in kept else 'differs'} against "
            f"{KEPT.name}" for path in differing] + [f"{len(differing)} files differ from {KEPT.name} ({how})"]
