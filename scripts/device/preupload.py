# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

"""preupload-check [--repo-root DIR] [--project DIR] [--commit COMMIT] [FILE...]

The upload hook of PREUPLOAD.cfg: runs the checker, with --quiet, on the
profile files among FILE (the files a commit changes, relative to the
project), as the commit holds them; passes when it touches none. The
profile files are those the gate of Android.bp checks, all of them when the
commit changes Android.bp itself.

With --project, the commit is of another project of the tree, a device's,
whose own profile file reaches the gate through a module of its Android.bp
files (the gate's srcs naming ":my_device_camprofiles", a filegroup there):
the profile files are then that module's srcs, all of them when the commit
changes the Android.bp that defines it. examples/device/PREUPLOAD.cfg is the
line such a project copies.

The checker is the one the platform build made for the host, when the tree
has built one, or else the project's own CMake build (out/preupload)."""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import blueprint  # noqa: E402
import common  # noqa: E402

TOP = pathlib.Path(__file__).resolve().parent.parent.parent
CHECKER = "vesk-camprofiles-check"


def git(project, *args):
    return subprocess.run(["git", "-C", str(project), *args], capture_output=True)


def read(project, commit, path):
    """The bytes of path as commit holds them (the working tree's without one)."""
    if commit is None:
        return (project / path).read_bytes()
    result = git(project, "show", f"{commit}:{path}")
    if result.returncode != 0:
        raise FileNotFoundError(f"{commit} holds no {path}")
    return result.stdout


def gate_sources(bp):
    gate = common.roles(bp).gate
    return [s for s, _ in bp.strings(gate, "srcs")] if gate else []


def profile_files(commit, files):
    bp = blueprint.parse(read(TOP, commit, "Android.bp").decode("utf-8"))
    checked = [s for s in gate_sources(bp) if not s.startswith(":")]
    if "Android.bp" in files:
        return checked
    return [f for f in checked if f in files]


def blueprints(project, commit):
    if commit is None:
        return sorted(str(p.relative_to(project)) for p in project.rglob("Android.bp"))
    listed = git(project, "ls-tree", "-r", "--name-only", commit)
    if listed.returncode != 0:
        raise FileNotFoundError(f"{project} holds no commit {commit}")
    return sorted(p for p in listed.stdout.decode("utf-8", "replace").splitlines()
                  if p == "Android.bp" or p.endswith("/Android.bp"))


def device_profile_files(project, commit, files):
    """The srcs of the modules of project's Android.bp files that the gate of
    this project's Android.bp (as the tree holds it) names, relative to
    project."""
    wanted = {s[1:] for s in gate_sources(blueprint.read(TOP / "Android.bp")) if s.startswith(":")}
    checked = []
    for path in blueprints(project, commit):
        bp = blueprint.parse(read(project, commit, path).decode("utf-8"))
        directory = os.path.dirname(path)
        for module in bp.modules:
            if module.name not in wanted:
                continue
            srcs = [os.path.join(directory, s) for s, _ in bp.strings(module, "srcs") if not s.startswith(":")]
            checked += srcs if path in files else [s for s in srcs if s in files]
    return checked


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
    common.build_dir(TOP, directory)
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
    parser.add_argument("--project", help="the project the commit is of, when a device's (default: this one)")
    parser.add_argument("--commit")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args(argv[1:])
    project = pathlib.Path(args.project).resolve() if args.project else TOP
    try:
        if project == TOP:
            files = profile_files(args.commit, set(args.files))
        else:
            files = device_profile_files(project, args.commit, set(args.files))
    except (OSError, blueprint.ParseError, UnicodeDecodeError) as error:
        print(f"preupload-check: error: Android.bp cannot be read: {error}", file=sys.stderr)
        return 1
    if not files:
        print("preupload-check: the change touches no profile file")
        return 0
    try:
        checker = platform_checker(args.repo_root) or own_checker()
    except (RuntimeError, common.Failure) as error:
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
                copy.write_bytes(read(project, args.commit, path))
            except FileNotFoundError as error:
                print(f"preupload-check: error: {error}, which the gate of {TOP / 'Android.bp'} checks",
                      file=sys.stderr)
                status = 1
                continue
            result = subprocess.run([str(checker), "--quiet", path], cwd=scratch)
            status = max(status, 1 if result.returncode else 0)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
