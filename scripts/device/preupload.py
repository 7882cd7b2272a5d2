# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

"""preupload-check [--repo-root DIR] [--commit COMMIT] [FILE...]

The upload hook of PREUPLOAD.cfg: runs the checker, with --quiet, on the
profile files among FILE (the files a commit changes, relative to the
project), as the commit holds them; passes when it touches none. The
profile files are those the gate of Android.bp checks, all of them when the
commit changes Android.bp itself. The checker is the one the platform build
made for the host, when the tree has built one, or else the project's own
CMake build (out/preupload)."""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import blueprint  # noqa: E402
import check  # noqa: E402

TOP = pathlib.Path(__file__).resolve().parent.parent.parent
CHECKER = "vesk-camprofiles-check"


def git(*args):
    return subprocess.run(["git", "-C", str(TOP), *args], capture_output=True)


def read(commit, path):
    """The bytes of path as commit holds them (the working tree's without one)."""
    if commit is None:
        return (TOP / path).read_bytes()
    result = git("show", f"{commit}:{path}")
    if result.returncode != 0:
        raise FileNotFoundError(f"{commit} holds no {path}")
    return result.stdout


def profile_files(commit, files):
    bp = blueprint.parse(read(commit, "Android.bp").decode("utf-8"))
    gate = check.roles(bp).gate
    checked = [s for s, _ in bp.strings(gate, "srcs") if not s.startswith(":")] if gate else []
    if "Android.bp" in files:
        return checked
    return [f for f in checked if f in files]


def platform_checker(repo_root):
    """The host checker of the tree's platform build, where it has one."""
    places = []
    if os.environ.get("ANDROID_HOST_OUT"):
        places.append(pathlib.Path(os.environ["ANDROID_HOST_OUT"]))
    if repo_root:
        out = pathlib.Path(os.environ.get("OUT_DIR", "out"))
        places.append((out if out.is_absolute() else pathlib.Path(repo_root) / out) / "host/linux-x86")
    for place in places:
        checker = (place / "bin" / CHECKER).absolute()
        if os.access(checker, os.X_OK):
            return checker
    return None


def own_checker():
    directory = TOP / "out/preupload"
    subprocess.run(["bash", str(TOP / "scripts/build-dir"), str(directory)], check=True)
    for argv in (["cmake", "-S", str(TOP), "-B", str(directory), "-G", "Ninja", "-Wno-dev",
                  "-DBUILD_TESTING=OFF"],
                 ["cmake", "--build", str(directory), "--target", CHECKER]):
        result = subprocess.run(argv, capture_output=True, text=True)
        if result.returncode != 0:
            sys.stderr.write(result.stdout + result.stderr)
            raise RuntimeError("the project's own build of the checker fails")
    return directory / "tools" / CHECKER


def main(argv):
    parser = argparse.ArgumentParser(prog="preupload-check", description=__doc__.split("\n\n")[0])
    parser.add_argument("--repo-root")
    parser.add_argument("--commit")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args(argv[1:])
    try:
        files = profile_files(args.commit, set(args.files))
    except (FileNotFoundError, blueprint.ParseError, UnicodeDecodeError) as error:
        print(f"preupload-check: error: Android.bp cannot be read: {error}", file=sys.stderr)
        return 1
    if not files:
        print("preupload-check: the change touches no profile file")
        return 0
    try:
        checker = platform_checker(args.repo_root) or own_checker()
    except RuntimeError as error:
        print(f"preupload-check: error: {error}", file=sys.stderr)
        return 1
    status = 0
    # Each file is checked as the commit holds it, under its own path, so
    # that the diagnostics name it as the project does.
    with tempfile.TemporaryDirectory(prefix="preupload-check.") as scratch:
        for path in files:
            copy = pathlib.Path(scratch) / path
            copy.parent.mkdir(parents=True, exist_ok=True)
            try:
                copy.write_bytes(read(args.commit, path))
            except FileNotFoundError as error:
                print(f"preupload-check: error: {error}, which the gate of Android.bp checks", file=sys.stderr)
                status = 1
                continue
            result = subprocess.run([str(checker), "--quiet", path], cwd=scratch)
            status = max(status, 1 if result.returncode else 0)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
