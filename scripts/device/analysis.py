# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""Step 2: Soong's analysis of every Android.bp of a device tree holding
the project, and what the integrator must change when it fails."""

import dataclasses
import os
import pathlib
import re
import shutil

import blueprint
import ninja as ninja_tools
import standin
from common import (FINDER_EXCLUDE_DIRS, FINDER_PRUNE_FILES, OWN_PREFIXES, PROJECT, SOONG_GO, Device, Failure,
                    Places, at, device_of, find_value, listing, locked, nearest, own, roles, run, uncolour)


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


def explain_analysis(paths, bp, reference, classes, log):
    """What the integrator must change, for the faults Soong reports in
    words that point elsewhere; Soong's own messages follow these."""
    said = []
    undefined, unlinkable, private = {}, {}, {}
    for line in uncolour(log).splitlines():
        match = re.match(r'(?:internal )?error: (\S+):\d+:\d+: (.*)$', line)
        if not match:
            continue
        where, text = match.groups()
        for pattern, found in ((r'"([^"]+)" depends on undefined module "([^"]+)"', undefined),
                               (r'dependency "([^"]+)" of "([^"]+)" missing variant', unlinkable),
                               (r'"([^"]+)" variant "[^"]*": .*should not link to "([^"]+)"', private)):
            hit = re.search(pattern, text)
            if hit:
                first, second = hit.groups()
                dependent, name = (first, second) if found is not unlinkable else (second, first)
                found.setdefault(name, []).append((dependent, where))
    ours = f"{PROJECT}/Android.bp"
    reference_names = {m.name for m in reference.modules if m.name}
    defined = {m.name: m for m in bp.modules if m.name}
    gate = roles(bp).gate

    def reference_place(name, dependents):
        for dependent, where in dependents:
            module = defined.get(dependent) if where == ours else None
            value = find_value(bp, module, name) if module else None
            if value:
                return at(paths, value)
        return None

    def users_of(name, dependents):
        return sorted({d for d, _ in dependents} | {m.name for m in bp.modules
                                                    if m.name and m.name != name and find_value(bp, m, name)})

    for name, dependents in undefined.items():
        users = users_of(name, dependents)
        if gate and any(d == gate.name for d in users):
            value = find_value(bp, gate, name)
            said.append(
                f"{at(paths, value) if value else paths.name}: error: the gate's srcs name \":{name}\", "
                f"which no Android.bp of the tree defines: the device must define \"{name}\", a "
                f"filegroup (or another module) that gives the device's profile file, in an "
                f"Android.bp of its own, or srcs must name a file of this directory")
        elif name in reference_names or own(name):
            # The name that changed is one the project's own Android.bp
            # does not have.
            near = nearest(name, [n for n in defined if n not in reference_names]) or nearest(name, defined)
            if near:
                where = defined[near].properties["name"].value
                said.append(
                    f"{at(paths, where)}: error: \"{name}\" is a module of this project, and "
                    f"{paths.name} defines none of that name; the module of the nearest name is "
                    f"\"{near}\", here: name it \"{name}\" again, or rename \"{name}\" in "
                    f"{listing(users)}, which depend on it")
            else:
                said.append(
                    f"{reference_place(name, dependents) or paths.name}: error: \"{name}\" is a "
                    f"module of this project, and {paths.name} defines none of that name; "
                    f"{listing(users)} depend on it: define it again, or take it out of them")
        else:
            near = nearest(name, list(classes) + list(defined))
            said.append(
                f"{reference_place(name, dependents) or paths.name}: note: \"{name}\" is not among "
                f"the libraries that the API {standin.API_LEVEL} platform offers vendor modules "
                f"(soong/platform/{standin.LIST.name})"
                + (f", the nearest of which is \"{near}\"" if near else "")
                + "; if it is the device's own, a module of that name must be defined beside the project")
    for name, dependents in unlinkable.items():
        users = users_of(name, dependents)
        module = defined.get(name)
        if module is not None:
            prop = module.get("vendor")
            why = '"vendor: false"' if prop else 'it has no "vendor: true"'
            said.append(
                f"{at(paths, prop or module)}: error: {name} is not a vendor module ({why}), so no "
                f"vendor module can link it, and the vendor modules {listing(users)} link it: make it "
                f"\"vendor: true\" again")
        elif name not in classes:
            said.append(
                f"{reference_place(name, dependents) or paths.name}: note: \"{name}\" is a library of "
                f"the platform that is neither LL-NDK nor VNDK in the API {standin.API_LEVEL} "
                f"platform's list (soong/platform/{standin.LIST.name}), so a vendor module cannot link it")
    for name, dependents in private.items():
        if classes.get(name, "").endswith("-private"):
            said.append(
                f"{reference_place(name, dependents) or paths.name}: note: \"{name}\" is VNDK-private in "
                f"the API {standin.API_LEVEL} platform's list: only the VNDK's own libraries may link "
                f"it, and a vendor module must do without it")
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
        ours = explain_analysis(paths, bp, reference, classes, log) + foreign
        shown = "".join(f"{line}\n" for line in ours) + places(log)
        raise Failure(f"Soong's analysis of {paths.name} failed", shown.rstrip())
    if foreign:
        raise Failure("the checkout holds modules that are not this project's, which a platform "
                      "build would read", "\n".join(foreign))
    return Analysis(ninja_tools.Ninja(paths.tree, "out/soong/build.ninja"),
                    device_of(paths.soong / "soong.variables"), places, tuple(found),
                    tuple(f for f in found if f.startswith(f"{PROJECT}/")))
