# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""Step 2: Soong's analysis of every Android.bp of a device tree holding
the project, and ninja's reading of the build.ninja it writes (what the
integrator must change when either fails is in soong_faults.py)."""

import dataclasses
import os
import pathlib
import shutil

import blueprint
import ninja as ninja_tools
import standin
from common import (FINDER_EXCLUDE_DIRS, FINDER_PRUNE_FILES, OWN_PREFIXES, PROJECT, SOONG_GO, Device, Failure,
                    Places, device_of, locked, own, run)
from soong_faults import explain_analysis, explain_ninja


def build_go_tools(paths, jobs):
    """soong_build (the packaged cmd/soong_build, which registers no module
    types, with soong/soong_build/ added) and the platform build's file
    finder, built with the packaged sources alone on GOPATH. Go's cache
    makes a rebuild cheap."""
    bin_dir = paths.shared / "bin"
    main = paths.shared / "go/soong_build"
    env = {"PATH": os.environ["PATH"], "HOME": str(paths.shared), "GO111MODULE": "off",
           "GOPATH": "/usr/share/gocode", "GOCACHE": str(paths.shared / "go-cache"), "GOFLAGS": ""}
    with locked(paths.shared / "lock"):
        shutil.rmtree(main, ignore_errors=True)
        main.mkdir(parents=True)
        for source in sorted((SOONG_GO / "cmd/soong_build").glob("*.go")):
            if not source.name.endswith("_test.go"):
                shutil.copy(source, main)
        for source in sorted((paths.top / "soong/soong_build").glob("*.go")):
            shutil.copy(source, main)
        files = sorted(p.name for p in main.glob("*.go"))
        for argv, cwd in ((["go", "build", "-p", str(jobs), "-o", str(bin_dir / "soong_build"), *files], main),
                          (["go", "build", "-p", str(jobs), "-o", str(bin_dir / "finder"), "android/soong/finder/cmd"],
                           paths.shared)):
            result = run(argv, cwd=cwd, env=env)
            if result.returncode != 0:
                raise Failure(f"go cannot build {pathlib.Path(argv[5]).name}", result.stdout + result.stderr)
    return bin_dir / "soong_build", bin_dir / "finder"


def find_blueprints(finder, directory, db):
    """Every Android.bp under directory, as the platform build's finder
    finds them, relative to directory."""
    result = run([str(finder), "-names", "Android.bp", "-exclude-dirs", FINDER_EXCLUDE_DIRS,
                  "-prune-files", FINDER_PRUNE_FILES, "-db", str(db), "."], cwd=directory)
    if result.returncode != 0:
        raise Failure(f"the platform's file finder fails in {directory}", result.stderr)
    return sorted(os.path.relpath(line, directory) for line in result.stdout.splitlines() if line)


def lay_tree(paths):
    """The device tree Soong reads: a copy of the checkout (as a clone
    dropped into the tree, without out/) at vendor/vesk/camprofiles with FILE
    as its Android.bp, and the generated stand-in tree around it."""
    shutil.rmtree(paths.tree, ignore_errors=True)
    paths.soong.mkdir(parents=True)
    try:
        classes = standin.generate(paths.tree)
    except standin.Error as error:
        raise Failure(str(error)) from None
    shutil.copytree(paths.top, paths.project, symlinks=True, ignore=_left_out_of_a_clone(paths.top))
    (paths.project / "Android.bp").unlink(missing_ok=True)
    shutil.copy(paths.blueprint, paths.project / "Android.bp")
    return classes


def _left_out_of_a_clone(top):
    """What a copy of the checkout as a tree holds it leaves out: out/ and
    .git at the top, as a clone has none, and any directory the platform's
    file finder prunes (one holding .out-dir or .find-ignore, such as a host
    build directory inside the checkout)."""
    prune = FINDER_PRUNE_FILES.split(",")

    def ignore(directory, names):
        left = [n for n in names if directory == str(top) and n in ("out", ".git")]
        return left + [n for n in names if n not in left and
                       any(os.path.exists(os.path.join(directory, n, p)) for p in prune)]
    return ignore


def foreign_modules(paths, found):
    """Diagnostics for the checkout's Android.bp files that define modules of
    names not the project's own."""
    said = []
    for rel in found:
        path = paths.top / rel
        try:
            bp = blueprint.read(path)
        except (blueprint.ParseError, OSError, UnicodeDecodeError):
            continue
        foreign = [m for m in bp.modules if m.name and not own(m.name)]
        if not foreign:
            continue
        shown = ", ".join(m.name for m in foreign[:5]) + (f" and {len(foreign) - 5} more" if len(foreign) > 5 else "")
        said.append(
            f"{path}:{foreign[0].line}:{foreign[0].col}: error: {len(foreign)} module(s) of this file have names "
            f"that are not this project's ({shown}): a platform build reads every Android.bp under "
            f"the tree, so they would stand beside the platform's and the device's own modules; "
            f"this project's module names begin with {', '.join(OWN_PREFIXES)}, and a module of "
            f"the device belongs in an Android.bp of the device's own")
    return said


@dataclasses.dataclass(frozen=True)
class Analysis:
    manifest: object  # the build.ninja Soong wrote
    device: Device
    places: Places
    files: tuple  # every Android.bp of the tree, as the finder found them
    project_files: tuple  # those of the project


def analyse(paths, bp, reference, jobs):
    soong_build, finder = build_go_tools(paths, jobs)
    classes = lay_tree(paths)
    found = find_blueprints(finder, paths.tree, paths.run / "tree-files.db")
    (paths.soong / "Android.bp.list").write_text("".join(f"{f}\n" for f in found))
    os.link(soong_build, paths.soong / "soong_build")
    top_dirs = sorted({f.split("/")[0] for f in found} | {"out"})
    places = Places(paths, top_dirs + [standin.EXAMPLE_VENDOR_DIR])
    # soong_build runs at the top of the tree, as in a platform checkout, and
    # sees none of the caller's environment (Soong reads dozens of variables).
    result = run(["out/soong/soong_build", "-b", "out/soong", "-l", "out/soong/Android.bp.list",
                  "-o", "out/soong/build.ninja", "Android.bp"], cwd=paths.tree,
                 env={"PATH": os.environ["PATH"], "HOME": str(paths.run)})
    checkout_files = find_blueprints(finder, paths.top, paths.run / "checkout-files.db")
    foreign = foreign_modules(paths, checkout_files)
    if result.returncode != 0:
        log = result.stdout + result.stderr
        ours = explain_analysis(paths, bp, reference, classes, log, places) + foreign
        shown = "".join(f"{line}\n" for line in ours) + places(log)
        raise Failure(f"Soong's analysis of {paths.name} failed", shown.rstrip())
    if foreign:
        raise Failure("the checkout holds modules that are not this project's, which a platform "
                      "build would read", "\n".join(foreign))
    manifest = ninja_tools.Ninja(paths.tree, "out/soong/build.ninja")
    try:
        manifest.targets()
    except ninja_tools.Error as error:
        raise Failure(*explain_ninja(paths, bp, paths.soong / "build.ninja", places, error.words)) from None
    return Analysis(manifest,
                    device_of(paths.soong / "soong.variables"), places, tuple(found),
                    tuple(f for f in found if f.startswith(f"{PROJECT}/")))
