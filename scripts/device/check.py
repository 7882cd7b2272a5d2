# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

"""check-device-build [FILE]

Checks FILE (default Android.bp) as this project's Android.bp with the device
build's own tools, one function per step of the README ("Android.bp proven by
Soong"), stopping at the first failure:
 1. check_format: bpfmt -d prints nothing;
 2. analyse: Soong, built from Debian's packaged sources (October 2020),
    analyses every module for an arm64 device with a 32-bit arm second ABI
    and a VNDK, over a device tree laid out under out/: the project at
    vendor/vesk/camprofiles, the stand-in platform and a second vendor
    project beside it, and as its module list every Android.bp that the
    platform build's own file finder finds there;
 3. check_modules: the build.ninja Soong writes holds every module where a
    device needs it, and the profile file it installs comes from the gate;
 4. check_gate: the gate's own command, with the CMake-built checker, passes
    the file, and refuses a file with an error, leaving no output;
 5. compile_sources: the sources of the library, the device tests and the
    host checker compile with the lines Soong wrote, for arm64, arm and the
    host, with __ANDROID__ defined for the device, and every device-only
    branch of the project's sources is among what they compile;
 6. check_links: each link edge links, with the libraries on it and nothing
    else, by the cross and host linkers against the packaged libraries, and
    holds the objects of every source the CMake build compiles into the same
    programs;
 7. build_with_mini_soong: mini-soong builds and links the library, which
    exports exactly the names of the CMake build's library.

Each run's tree, gate, links and mini-soong build are in --run-dir (default
out/device-build/run); what runs share is in out/device-build: the Go tools,
the CMake build, and the objects compiled before, kept by their compile line
and the contents of every file they were compiled from."""

import argparse
import concurrent.futures
import contextlib
import dataclasses
import difflib
import fcntl
import hashlib
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import blueprint  # noqa: E402
import ninja as ninja_tools  # noqa: E402
import standin  # noqa: E402

PROJECT = "vendor/vesk/camprofiles"
# A module of this project has a name of the project's; a platform build
# reads every Android.bp under the tree, so any other name is a module that
# stands beside the platform's and the device's own.
OWN_PREFIXES = ("libvesk_camprofiles", "vesk_camprofiles", "vesk-camprofiles")
# What the platform build's finder (build/soong/ui/build/finder.go) skips:
# a directory holding one of these files, and these directories.
FINDER_PRUNE_FILES = ".out-dir,.find-ignore"
FINDER_EXCLUDE_DIRS = ".git,.repo"
TRIPLES = {"arm64": "aarch64-linux-gnu", "arm": "arm-linux-gnueabihf", "x86_64": "x86_64-linux-gnu"}
# What each link takes from the cross linker itself, not from a package.
TOOLCHAIN_LIBRARIES = {"libc", "libm", "libdl", "libc++"}
HOST_BIN = "out/soong/host/linux-x86/bin"
SOONG_GO = pathlib.Path("/usr/share/gocode/src/android/soong")
# The check's own profile file with an error, which the gate must refuse.
REFUSED_PROFILE = """\
<?xml version="1.0" encoding="utf-8"?>
<!-- Written by check-device-build: the gate's command must refuse it. -->
<CamProfiles>
    <Package name="com.example.refused" supportedPreviewSizes="" supportedVideoSizes=""
             supportedPictureSizes="" fpsRange="60,60"/>
</CamProfiles>
"""


class Failure(Exception):
    """The check's verdict: what it shows first, then its own last line."""

    def __init__(self, message, shown=""):
        super().__init__(message)
        self.message = message
        self.shown = shown


@dataclasses.dataclass(frozen=True)
class Paths:
    top: pathlib.Path  # the checkout
    blueprint: pathlib.Path  # FILE
    name: str  # FILE as the caller named it
    shared: pathlib.Path  # out/device-build
    run: pathlib.Path

    @property
    def tree(self):
        return self.run / "tree"

    @property
    def project(self):
        return self.tree / PROJECT

    @property
    def soong(self):
        return self.tree / "out/soong"


@dataclasses.dataclass(frozen=True)
class Arch:
    name: str  # Soong's: arm64, arm, x86_64
    variant: str  # Soong's variant directory, without _shared
    triple: str  # Debian's multiarch triple
    lib: str  # vendor/lib64 or vendor/lib
    nativetest: str


@dataclasses.dataclass(frozen=True)
class Device:
    product: str  # out/soong/target/product/<device>
    arches: tuple
    host: Arch


@dataclasses.dataclass(frozen=True)
class Roles:
    """This Android.bp's modules by what they are to a device."""

    libraries: tuple  # vendor shared libraries
    tests: tuple  # vendor cc_test modules
    fuzzers: tuple
    host_tools: tuple  # cc_binary_host modules
    gate: object  # the genrule that runs a host tool on the profile file
    installer: object  # the prebuilt_etc that installs the gate's output

    @property
    def device_modules(self):
        return self.libraries + self.tests


# Output ------------------------------------------------------------------


def uncolour(text):
    return re.sub(r"\x1b\[[0-9;]*m", "", text)


class Places:
    """Turns paths as the tree's tools print them (relative to the tree's
    top) into paths a reader can open: the checked file's own name, the
    checkout's files, and the generated tree's other files in full."""

    def __init__(self, paths, top_dirs):
        self.replacements = {f"{PROJECT}/Android.bp": paths.name, f"{PROJECT}/": f"{paths.top}/"}
        for directory in top_dirs:
            self.replacements.setdefault(f"{directory}/", f"{paths.tree}/{directory}/")
        alternatives = "|".join(re.escape(p) for p in sorted(self.replacements, key=len, reverse=True))
        self.pattern = re.compile(rf"(?<![\w./~-])({alternatives})")

    def __call__(self, text):
        return self.pattern.sub(lambda m: self.replacements[m.group(1)], uncolour(text))


def at(paths, value):
    """FILE:LINE:COL of a place in the checked file."""
    return f"{paths.name}:{value.line}:{value.col}"


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, errors="replace", **kwargs)


@contextlib.contextmanager
def locked(path):
    """Runs at once may share out/device-build; one at a time builds in it."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)


# Reading the build files ---------------------------------------------------


def own(name):
    return name.startswith(OWN_PREFIXES)


def read_blueprint(path, name):
    try:
        return blueprint.read(path)
    except blueprint.ParseError as error:
        raise Failure(f"{name}:{error.line}:{error.col}: {error.text}") from None
    except (OSError, UnicodeDecodeError) as error:
        raise Failure(f"{name} cannot be read: {error}") from None


def roles(bp):
    def vendor(module):
        prop = module.get("vendor")
        return bool(prop and bp.evaluate(prop.value) is True)

    host_tools = tuple(m for m in bp.of_type("cc_binary_host") if m.name)
    tool_names = {m.name for m in host_tools}
    gate = next((m for m in bp.of_type("genrule")
                 if tool_names & {s for s, _ in bp.strings(m, "tools")}), None)
    installer = None
    if gate is not None:
        installer = next((m for m in bp.of_type("prebuilt_etc")
                          if [s for s, _ in bp.strings(m, "src")] == [f":{gate.name}"]), None)
    if installer is None:
        installer = next(iter(bp.of_type("prebuilt_etc")), None)
    return Roles(
        libraries=tuple(m for m in bp.of_type("cc_library_shared", "cc_library") if vendor(m)),
        tests=tuple(m for m in bp.of_type("cc_test") if vendor(m)),
        fuzzers=tuple(m for m in bp.of_type("cc_fuzz") if m.name),
        host_tools=host_tools,
        gate=gate,
        installer=installer,
    )


def vendor_path(top):
    """The one path the library reads, as src/ProfileFormat.h defines it."""
    header = top / "src/ProfileFormat.h"
    match = re.search(r'kVendorPath\[\]\s*=\s*"([^"]+)"', header.read_text(encoding="utf-8"))
    if not match:
        raise Failure(f"{header} defines no kVendorPath, the path the library reads")
    return match.group(1)


def device_of(soong_variables):
    variables = json.loads(soong_variables.read_text(encoding="utf-8"))
    vndk = variables["Platform_vndk_version"]
    arches = []
    for prefix, lib, nativetest in (("Device", "lib64", "nativetest64"),
                                    ("DeviceSecondary", "lib", "nativetest")):
        name, variant = variables[f"{prefix}Arch"], variables[f"{prefix}ArchVariant"]
        arches.append(Arch(name, f"android_vendor.{vndk}_{name}_{variant}", TRIPLES[name],
                           f"vendor/{lib}", f"data/{nativetest}/vendor"))
    host = variables["HostArch"]
    return Device(f"out/soong/target/product/{variables['DeviceName']}", tuple(arches),
                  Arch(host, f"linux_glibc_{host}", TRIPLES[host], "", ""))


# Before starting ------------------------------------------------------------


def check_path(paths):
    """The tools take any path but one with a line break, which ninja's
    and CMake's files cannot hold; say so before anything is built."""
    for path in (paths.top, paths.run):
        if any(ord(c) < 0x20 for c in str(path)):
            raise Failure(f"the path {str(path)!r} holds a line break or another control character, "
                          "which CMake's cache and ninja's files cannot hold: move the checkout "
                          "to a path without one")


# Step 1 -------------------------------------------------------------------


def check_format(paths):
    result = run(["bpfmt", "-d", str(paths.blueprint)])
    if result.returncode != 0 or result.stdout.strip():
        raise Failure(f"bpfmt would change {paths.name}:\n{result.stdout}{result.stderr}".rstrip())


# Step 2 -------------------------------------------------------------------


def build_go_tools(paths):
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
        for argv, cwd in ((["go", "build", "-o", str(bin_dir / "soong_build"), *files], main),
                          (["go", "build", "-o", str(bin_dir / "finder"), "android/soong/finder/cmd"],
                           paths.shared)):
            result = run(argv, cwd=cwd, env=env)
            if result.returncode != 0:
                raise Failure(f"go cannot build {argv[3]}", result.stdout + result.stderr)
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


def find_value(bp, module, text):
    """Where module writes the string text (or ":text"), in any property."""
    def walk(value):
        if value.kind == "string" and value.value in (text, f":{text}"):
            return value
        if value.kind in ("list", "plus"):
            return next((v for v in map(walk, value.value) if v), None)
        if value.kind == "map":
            return next((v for v in (walk(p.value) for p in value.value.values()) if v), None)
        return None

    for name, prop in module.properties.items():
        if name != "name":
            found = walk(prop.value)
            if found:
                return found
    return None


def nearest(name, names):
    close = difflib.get_close_matches(name, sorted(names), n=1, cutoff=0.6)
    return close[0] if close else None


def listing(names, most=4):
    names = sorted(set(names))
    if len(names) > most:
        return ", ".join(names[:most - 1]) + f" and {len(names) - most + 1} more"
    return names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]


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


def analyse(paths, bp, reference):
    soong_build, finder = build_go_tools(paths)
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
        raise Failure(f"the checkout holds modules that are not this project's, which a platform "
                      f"build would read", "\n".join(foreign))
    return Analysis(ninja_tools.Ninja(paths.tree, "out/soong/build.ninja"),
                    device_of(paths.soong / "soong.variables"), places, tuple(found),
                    tuple(f for f in found if f.startswith(f"{PROJECT}/")))


# Step 3 -------------------------------------------------------------------


def intermediates(module):
    return f"out/soong/.intermediates/{PROJECT}/{module}"


def install_chain(manifest, target):
    """The targets a file is copied to, from the file on: the installed
    files are those under the product directory."""
    seen, todo = [], [target]
    while todo:
        edges = manifest.query(*todo)
        todo = []
        for edge in edges.values():
            for output in edge.outputs:
                if output not in seen:
                    seen.append(output)
                    todo.append(output)
    return seen


def explain_install(paths, role, manifest, device, gated, wanted):
    """Nothing installs the file the library reads: which module should, and
    what it does instead."""
    reads = f"the library reads {wanted} and no other path"
    installer = role.installer
    if installer is None:
        where = at(paths, role.gate) if role.gate else paths.name
        return (f"{where}: error: nothing installs {wanted}, and {reads}: a prebuilt_etc with "
                f"src \":{role.gate.name if role.gate else 'the gate'}\", vendor: true and filename "
                f"\"{os.path.basename(wanted)}\" must install the gate's output")
    product = f"{device.product}/"
    installed = [t[len(product):] for t in install_chain(manifest, gated) if t.startswith(product)]
    rel = wanted.lstrip("/")
    culprit, fix = None, None
    for got in installed:
        if not got.startswith("vendor/"):
            culprit = installer.get("vendor") or installer.get("proprietary")
            fix = "it must be a vendor module (vendor: true)"
        elif os.path.dirname(got) != os.path.dirname(rel):
            culprit = installer.get("sub_dir") or installer.get("relative_install_path")
            fix = f"it must install into {os.path.dirname(wanted)} itself, with no sub_dir"
        elif os.path.basename(got) != os.path.basename(rel):
            culprit = installer.get("filename") or installer.properties.get("name")
            fix = f"its filename must be \"{os.path.basename(rel)}\""
        if fix:
            break
    instead = f"it installs the file as {listing(['/' + p for p in installed])}" if installed else \
        "it installs nothing"
    return (f"{at(paths, culprit or installer)}: error: nothing installs {wanted}, and {reads}: "
            f"{installer.type} \"{installer.name}\" should install it, and {instead}"
            + (f"; {fix}" if fix else ""))


@dataclasses.dataclass(frozen=True)
class Installed:
    gated: str  # the gate's output, which the installed file must be a copy of
    gate_input: str  # the file the gate checks, relative to the tree


def check_modules(paths, bp, role, manifest, device):
    targets = set(manifest.targets())

    def need(target, what):
        if target not in targets:
            raise Failure(f"build.ninja has no {what}: {target}")

    for lib in role.libraries:
        for arch in device.arches:
            need(f"{intermediates(lib.name)}/{arch.variant}_shared/{lib.name}.so",
                 f"{arch.name} vendor variant of {lib.name}")
            need(f"{device.product}/{arch.lib}/{lib.name}.so", f"{lib.name} installed to {arch.lib}")
    for test in role.tests:
        for arch in device.arches:
            need(f"{intermediates(test.name)}/{arch.variant}/{test.name}", f"{arch.name} vendor variant of {test.name}")
            need(f"{device.product}/{arch.nativetest}/{test.name}/{test.name}",
                 f"{test.name} installed to {arch.nativetest} for {arch.name}")
    for fuzzer in role.fuzzers:
        package = f"out/soong/.intermediates/fuzz/target/{device.arches[0].name}/{fuzzer.name}.zip"
        need(package, f"package of {fuzzer.name}")
        edge = manifest.query(package)[package]
        if not any(i.startswith(f"{PROJECT}/") for i in edge.inputs):
            raise Failure(f"{fuzzer.name} is packaged without a seed corpus")
        if not any(i.startswith(f"{PROJECT}/") and i.endswith(".dict") for i in edge.implicit):
            raise Failure(f"{fuzzer.name} is packaged without a dictionary")
    for tool in role.host_tools:
        need(f"{HOST_BIN}/{tool.name}", f"{tool.name} built for the host")
    if role.gate is None:
        raise Failure(f"{paths.name} has no gate: no genrule runs "
                      f"{listing([t.name for t in role.host_tools]) or 'the checker'} on the profile file")
    wanted = vendor_path(paths.top)
    installed = f"{device.product}{wanted}"
    gated = f"{intermediates(role.gate.name)}/gen/{os.path.basename(wanted)}"
    if installed not in targets:
        raise Failure(f"nothing installs {wanted}, the one path the library reads",
                      explain_install(paths, role, manifest, device, gated, wanted))
    # The installed file is a copy of a copy; the first file in the chain
    # that is not a plain copy must be the gate's output.
    file = installed
    while True:
        edge = manifest.query(file)[file]
        if edge.rule != "g.android.Cp" or not edge.inputs:
            break
        file = edge.inputs[0]
    if file != gated:
        src = role.installer.get("src") if role.installer else None
        shown = (f"{at(paths, src.value)}: error: {wanted} is installed from "
                 f"{file.removeprefix(PROJECT + '/')}, not through the gate {role.gate.name}") if src else ""
        raise Failure(
            f"{wanted.lstrip('/')} is installed from {file.removeprefix(PROJECT + '/')}, not through "
            f"the gate {role.gate.name}, which runs the checker on it; point the gate's srcs at the "
            f"file and prebuilt_etc's src at \":{role.gate.name}\"", shown)
    edge = manifest.query(gated)[gated]
    tools = [f"{HOST_BIN}/{t.name}" for t in role.host_tools]
    if not set(tools) & set(edge.implicit):
        raise Failure(f"the gate {role.gate.name} does not run {listing([t.name for t in role.host_tools])}")
    if len(edge.inputs) != 1:
        raise Failure(f"the gate {role.gate.name} takes {len(edge.inputs)} files; it checks and "
                      f"installs one profile file")
    return Installed(gated, edge.inputs[0])


# The CMake build --------------------------------------------------------------


@dataclasses.dataclass(frozen=True)
class Target:
    name: str
    type: str
    sources: tuple  # compiled, relative to the checkout
    dependencies: tuple  # names
    artifact: str  # relative to the build directory


@dataclasses.dataclass(frozen=True)
class CMakeBuild:
    directory: pathlib.Path
    targets: dict

    def program(self, name):
        return self.directory / self.targets[name].artifact


def build_cmake(paths):
    """The CMake build: its checker runs in the gate's place, its library's
    names are compared, and its code model (CMake's file API) says which
    sources make each program. Configured with the tests, built without."""
    directory = paths.shared / "cmake"
    with locked(paths.shared / "lock"):
        subprocess.run(["bash", str(paths.top / "scripts/build-dir"), str(directory)], check=True)
        query = directory / ".cmake/api/v1/query/codemodel-v2"
        query.parent.mkdir(parents=True, exist_ok=True)
        query.touch()
        for argv in (["cmake", "-S", str(paths.top), "-B", str(directory), "-G", "Ninja", "-Wno-dev",
                      "-DBUILD_TESTING=ON"],
                     ["cmake", "--build", str(directory), "--target", "vesk_camprofiles", "vesk-camprofiles-check"]):
            result = run(argv)
            if result.returncode != 0:
                raise Failure("the CMake build fails", result.stdout + result.stderr)
        reply = directory / ".cmake/api/v1/reply"
        index = json.loads(max(reply.glob("index-*.json")).read_text())
        model = json.loads((reply / index["reply"]["codemodel-v2"]["jsonFile"]).read_text())
    targets, ids = {}, {}
    for entry in model["configurations"][0]["targets"]:
        data = json.loads((reply / entry["jsonFile"]).read_text())
        ids[data["id"]] = data["name"]
        sources = tuple(s["path"] for s in data.get("sources", []) if "compileGroupIndex" in s)
        artifacts = data.get("artifacts", [])
        targets[data["name"]] = (data["type"], sources, [d["id"] for d in data.get("dependencies", [])],
                                 artifacts[0]["path"] if artifacts else "")
    return CMakeBuild(directory, {
        name: Target(name, kind, sources, tuple(ids[d] for d in deps), artifact)
        for name, (kind, sources, deps, artifact) in targets.items()})


def cmake_sources(build, name):
    """The project's sources the CMake build compiles into a program, its
    libraries' included, but for the tests' support library: the device
    tests take from it only the files they need, and their links prove it."""
    sources, todo, seen = set(), [name], set()
    while todo:
        target = build.targets[todo.pop()]
        if target.name in seen:
            continue
        seen.add(target.name)
        if target.name != name and target.sources and all(s.startswith("tests/") for s in target.sources):
            continue
        sources.update(target.sources)
        todo += [d for d in target.dependencies
                 if build.targets[d].type in ("STATIC_LIBRARY", "OBJECT_LIBRARY", "SHARED_LIBRARY",
                                              "MODULE_LIBRARY", "INTERFACE_LIBRARY")]
    return sources


def listed_sources(bp, module, top):
    """The sources a module of the project's Android.bp lists, its globs and
    filegroups and defaults resolved, relative to the checkout."""
    found = set()

    def add(m, seen):
        if m is None or m.name in seen:
            return
        seen.add(m.name)
        for default, _ in bp.strings(m, "defaults"):
            add(bp.module(default), seen)
        excluded = {s for s, _ in bp.strings(m, "exclude_srcs")}
        for src, _ in bp.strings(m, "srcs"):
            if src.startswith(":"):
                add(bp.module(src[1:]), seen)
            elif any(c in src for c in "*?["):
                found.update(str(p.relative_to(top)) for p in top.glob(src) if p.is_file() and
                             str(p.relative_to(top)) not in excluded)
            elif src not in excluded:
                found.add(src)

    add(module, set())
    return found


# Step 4 -------------------------------------------------------------------


def check_gate(paths, bp, role, manifest, installed, cmake, places):
    """The gate's command as Soong wrote it, run as sbox runs it (bash -c,
    its output directory in place of __SBOX_OUT_DIR__), with the CMake
    build's checker in place of the host binary that is not built here:
    on the file Android.bp installs, which it must pass unchanged, and on a
    file with an error, which it must refuse, leaving no output."""
    line = manifest.commands(installed.gated)[installed.gated]
    words = shlex.split(line)
    if "-c" not in words or not words[-1].startswith("__SBOX_OUT_DIR__/"):
        raise Failure(f"the gate's command is not in the form expected: {line}")
    command = words[words.index("-c") + 1]
    outputs = [w.removeprefix("__SBOX_OUT_DIR__/") for w in words[words.index("-c") + 2:]]
    for tool in role.host_tools:
        if tool.name in cmake.targets:
            command = command.replace(f"{HOST_BIN}/{tool.name}", shlex.quote(str(cmake.program(tool.name))))
    cmd_prop = role.gate.get("cmd")
    srcs_prop = role.gate.get("srcs")
    cmd_at = at(paths, cmd_prop.value) if cmd_prop else at(paths, role.gate)
    shipped = installed.gate_input.removeprefix(f"{PROJECT}/")

    def run_gate(name, input_path):
        out = paths.run / "gate" / name
        shutil.rmtree(out, ignore_errors=True)
        out.mkdir(parents=True)
        text = command.replace("__SBOX_OUT_DIR__", shlex.quote(str(out)))
        text = text.replace("__SBOX_OUT_FILES__", " ".join(shlex.quote(str(out / o)) for o in outputs))
        if input_path != installed.gate_input:
            text = re.sub(rf"(?<![^\s'\"=]){re.escape(installed.gate_input)}(?![^\s'\";&|)])",
                          lambda _: shlex.quote(str(input_path)), text)
        result = subprocess.run(["bash", "-c", text], cwd=paths.tree, capture_output=True, text=True,
                                errors="replace")
        return result.returncode, places(result.stdout + result.stderr), [out / o for o in outputs]

    status, log, made = run_gate("shipped", installed.gate_input)
    if status != 0:
        where = at(paths, srcs_prop.value) if srcs_prop else cmd_at
        raise Failure(f"the gate {role.gate.name} refuses {shipped}: the platform build would stop there",
                      f"{log}{where}: note: the gate checks the file named here".strip())
    # Warnings pass the gate; the platform build shows them, and so does this.
    sys.stderr.write(log)
    source = paths.tree / installed.gate_input
    if len(made) != 1 or not made[0].is_file() or made[0].read_bytes() != source.read_bytes():
        raise Failure(f"the gate {role.gate.name} does not pass {shipped} on unchanged",
                      f"{cmd_at}: note: the gate's output must be a copy of its input")

    refused = paths.run / "gate/refused-input/vesk_camprofiles.xml"
    refused.parent.mkdir(parents=True, exist_ok=True)
    refused.write_text(REFUSED_PROFILE, encoding="utf-8")
    checker = run([str(cmake.program("vesk-camprofiles-check")), "--quiet", str(refused)])
    if checker.returncode != 1:
        raise Failure(f"the checker exits {checker.returncode}, not 1, on the check's own file with an "
                      f"error ({refused}), so the gate cannot be tried with it", checker.stdout + checker.stderr)
    status, log, made = run_gate("refused", refused)
    left = [str(m) for m in made if m.exists()]
    if status == 0:
        raise Failure(
            f"the gate {role.gate.name} lets a file with an error through: its command ignores the "
            f"checker's exit status",
            f"{cmd_at}: error: the gate's command exits 0 on {refused}, which the checker refuses "
            f"(exit status 1): it ignores the checker's exit status and copies the file all the same; "
            f"copy only when the checker passes, joining the two with &&, as in "
            f"\"$(location vesk-camprofiles-check) --quiet $(in) && cp $(in) $(out)\"")
    if left:
        raise Failure(
            f"the gate {role.gate.name} leaves its output behind on a file with an error",
            f"{cmd_at}: error: the gate's command fails on {refused}, as it must, but leaves "
            f"{listing(left)}: write the output only once the checker has passed the file")
    return shipped


# Step 5 -------------------------------------------------------------------


class ObjectCache:
    """Objects compiled before, by their compile line and the compiler that
    ran it; one is taken again only while every file its .d file names has
    the same contents. One unused for a fortnight goes."""

    KEPT_FOR = 14 * 24 * 3600

    def __init__(self, directory, tree):
        self.directory = directory
        self.tree = tree
        self.hashes = {}
        self.compilers = {}
        directory.mkdir(parents=True, exist_ok=True)
        for entry in directory.iterdir():
            try:
                if time.time() - entry.stat().st_mtime > self.KEPT_FOR:
                    shutil.rmtree(entry, ignore_errors=True)
            except OSError:
                pass

    def key(self, env, argv):
        """The words that make an object: the variables, the line, and the
        compiler binary itself."""
        if argv[0] not in self.compilers:
            path = shutil.which(argv[0])
            stat = os.stat(path) if path else None
            self.compilers[argv[0]] = f"{os.path.realpath(path)}:{stat.st_size}:{stat.st_mtime_ns}" if stat else ""
        return [self.compilers[argv[0]]] + [f"{k}={v}" for k, v in sorted(env.items())] + argv

    def _hash(self, path):
        if path not in self.hashes:
            try:
                with open(self.tree / path, "rb") as f:
                    self.hashes[path] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.hashes[path] = None
        return self.hashes[path]

    def _entry(self, argv):
        return self.directory / hashlib.sha256("\0".join(argv).encode()).hexdigest()

    def take(self, argv, obj, depfile):
        entry = self._entry(argv)
        try:
            deps = json.loads((entry / "deps.json").read_text())
        except (OSError, ValueError):
            return False
        if any(self._hash(p) != h for p, h in deps.items()):
            return False
        os.utime(entry)
        obj.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(entry / "object.o", obj)
        shutil.copy(entry / "object.d", depfile)
        return True

    def keep(self, argv, obj, depfile):
        entry = self._entry(argv)
        staging = entry.with_name(f"{entry.name}.{os.getpid()}")
        shutil.rmtree(staging, ignore_errors=True)
        staging.mkdir(parents=True)
        shutil.copy(obj, staging / "object.o")
        shutil.copy(depfile, staging / "object.d")
        deps = {p: self._hash(p) for p in depfile_inputs(depfile)}
        (staging / "deps.json").write_text(json.dumps(deps))
        try:
            os.rename(staging, entry)
        except OSError:  # another run kept the same object first
            shutil.rmtree(staging, ignore_errors=True)


def depfile_inputs(depfile):
    text = pathlib.Path(depfile).read_text(errors="replace").replace("\\\n", " ")
    _, _, inputs = text.partition(": ")
    return [w.replace("\\ ", " ") for w in re.findall(r"(?:\\ |\S)+", inputs) if w != "\\"]


def compiler_includes(compiler, triple):
    """The C and C++ library headers of the cross compiler's own target
    directory (/usr/TRIPLE/include), or, for the host, its C++ library's;
    not the multiarch /usr/include, which holds every packaged header."""
    result = run([compiler, "-xc++", "-E", "-v", "-"], stdin=subprocess.DEVNULL)
    lines = result.stderr.splitlines()
    try:
        start = lines.index("#include <...> search starts here:") + 1
        end = lines.index("End of search list.")
    except ValueError:
        raise Failure(f"{compiler} names no include directories", result.stderr) from None
    dirs = [os.path.normpath(line.strip()) for line in lines[start:end]]
    own = [d for d in dirs if d.startswith(f"/usr/{triple}/")]
    return own or [d for d in dirs if "/c++/" in d]


def rewrite_compile(words, arch, device_target, includes):
    """Soong's compile line with only what points into the absent prebuilts
    and bionic replaced (the README's table): (its variables, its words).
    Soong's PWD=/proc/self/cwd, which with its -fdebug-prefix-map keeps the
    tree's own path out of the objects' debug information, is kept."""
    env = {}
    while words and re.fullmatch(r"[A-Z_]+=.*", words[0]):
        name, _, value = words[0].partition("=")
        env[name] = value
        words = words[1:]
    out = []
    i = 0
    while i < len(words):
        word = words[i]
        if word.startswith("prebuilts/clang/") and word.endswith(("/clang++", "/clang")):
            out.append(os.path.basename(word))
        elif word == "-target":
            i += 1
            out.append(f"--target={arch.triple}")
            if device_target:
                out.append("-D__ANDROID__")
        elif word == "--sysroot" and words[i + 1].startswith("prebuilts/"):
            i += 1
        elif word.startswith(("-Bprebuilts/", "--gcc-toolchain=prebuilts/", "--sysroot=prebuilts/")):
            pass
        elif word == "-DGTEST_OS_LINUX_ANDROID" or word == "-msoft-float":
            pass
        elif word == "-mfloat-abi=softfp":
            out.append("-mfloat-abi=hard")
        elif word == "-nostdlibinc":
            out.append(word)
            for directory in includes + ["bionic/libc/include"]:
                out += ["-isystem", directory]
        elif word == "-nostdinc++":
            out.append(word)
            for directory in includes:
                if "/c++/" in directory:
                    out += ["-isystem", directory]
        else:
            out.append(word)
        i += 1
    kept = [w for w in out if "prebuilts/" in w or w.startswith("-B")]
    if kept:
        raise Failure(f"a compile line still points into the absent prebuilts: {kept[0]}")
    return env, out


def make_generated_headers(paths, manifest, objects):
    """The headers genrules write for the compiles (the checker's version),
    made as sbox makes them, where Soong's compile lines look for them."""
    edges = manifest.query(*objects)
    headers = sorted({h for e in edges.values() for h in e.order_only + e.implicit if h.endswith(".h")
                      and h.startswith("out/soong/.intermediates/")})
    for header in headers:
        words = shlex.split(manifest.commands(header)[header])
        if "-c" not in words or "--output-root" not in words:
            raise Failure(f"the command that writes {header} is not in the form expected")
        root = paths.tree / words[words.index("--output-root") + 1]
        outputs = [root / w.removeprefix("__SBOX_OUT_DIR__/") for w in words[words.index("-c") + 2:]]
        root.mkdir(parents=True, exist_ok=True)
        text = words[words.index("-c") + 1].replace("__SBOX_OUT_DIR__", shlex.quote(str(root)))
        text = text.replace("__SBOX_OUT_FILES__", " ".join(shlex.quote(str(o)) for o in outputs))
        result = subprocess.run(["bash", "-c", text], cwd=paths.tree, capture_output=True, text=True)
        if result.returncode != 0 or not all(o.is_file() for o in outputs):
            raise Failure(f"the genrule that writes {header} fails", result.stdout + result.stderr)


def check_version(paths, device):
    """The checker linked from Soong's objects reports the version VERSION
    holds, as the CMake build's and the package's do."""
    version = (paths.top / "VERSION").read_text(encoding="utf-8").strip()
    checker = paths.run / "link" / device.host.name / "vesk-camprofiles-check"
    host_lib = f"/usr/lib/{device.host.triple}"
    said = run([str(checker), "--version"],
               env=dict(os.environ, LD_LIBRARY_PATH=f"{host_lib}/android:{host_lib}"))
    if said.stdout != f"vesk-camprofiles-check {version}\n":
        raise Failure(f"the checker built with Soong's lines reports {said.stdout.strip()!r}, not "
                      f"version {version} of VERSION", said.stderr)
    return version


@dataclasses.dataclass(frozen=True)
class Compiled:
    objects: dict  # (module, arch name): [object]
    count: int
    device_only: tuple


def compile_sources(paths, role, manifest, device, places):
    targets = manifest.targets()
    jobs = []  # (module, arch, device?)
    for module in role.device_modules:
        for arch in device.arches:
            jobs.append((module.name, arch, True))
    for module in role.host_tools:
        jobs.append((module.name, device.host, False))
    objects = {}
    for name, arch, _ in jobs:
        prefixes = (f"{intermediates(name)}/{arch.variant}/obj/", f"{intermediates(name)}/{arch.variant}_shared/obj/")
        objects[(name, arch.name)] = [t for t in targets if t.startswith(prefixes) and t.endswith(".o")]
        if not objects[(name, arch.name)]:
            raise Failure(f"build.ninja compiles no object of {name} for {arch.name}")
    lines = manifest.commands(*[o for objs in objects.values() for o in objs])
    make_generated_headers(paths, manifest, [o for objs in objects.values() for o in objs])
    for lib in role.libraries:
        for arch in device.arches:
            line = f" {lines[objects[(lib.name, arch.name)][0]]} "
            for flag in ("-Werror", "-fvisibility=hidden"):
                if f" {flag} " not in line:
                    raise Failure(f"{lib.name} is compiled for {arch.name} without {flag}")
    includes = {}
    work = []
    for name, arch, is_device in jobs:
        if arch.name not in includes:
            includes[arch.name] = compiler_includes(f"{arch.triple}-g++", arch.triple)
        for obj in objects[(name, arch.name)]:
            env, argv = rewrite_compile(shlex.split(lines[obj]), arch, is_device, includes[arch.name])
            work.append((env, argv, obj))
    cache = ObjectCache(paths.shared / "objects", paths.tree)

    def compile_one(item):
        env, argv, obj = item
        key = cache.key(env, argv)
        target = paths.tree / obj
        depfile = target.with_name(target.name + ".d")
        if cache.take(key, target, depfile):
            return None
        target.parent.mkdir(parents=True, exist_ok=True)
        result = run(argv, cwd=paths.tree, env=dict(os.environ, **env))
        if result.returncode != 0:
            return result.stdout + result.stderr
        cache.keep(key, target, depfile)
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        failed = [log for log in pool.map(compile_one, work) if log]
    if failed:
        log = places("".join(failed))
        notes = []
        for header in sorted(set(re.findall(r"fatal error: '([^']+)' file not found", log))):
            owners = standin.header_owner(header, paths.tree)
            if owners:
                notes.append(f"check-device-build: note: {header} is exported by {owners[0]}; a module "
                             f"that includes it needs {owners[0]} in its shared_libs")
        raise Failure("a source does not compile as the platform build compiles it, with Soong's line",
                      "\n".join([log.rstrip()] + notes))

    # What only a device compiles: every file of the project that tests
    # __ANDROID__, and liblog's header of the device's shape, must be among the
    # files each ABI's objects were compiled from.
    device_only = []
    for directory in ("src", "include", "tools", "tests", "fuzz"):
        for path in sorted((paths.top / directory).rglob("*")):
            if path.is_file() and path.suffix in (".h", ".hpp", ".cpp", ".cc", ".cxx", ".c") and \
                    re.search(r"\b__ANDROID__\b", path.read_text(errors="replace")):
                device_only.append(str(path.relative_to(paths.top)))
    for arch in device.arches:
        deps = set()
        for module in role.device_modules:
            for obj in objects[(module.name, arch.name)]:
                deps.update(depfile_inputs(paths.tree / f"{obj}.d"))
        for file in [f"{PROJECT}/{f}" for f in device_only] + [
                f"{standin.LIBRARIES_DIR}/{next(iter(standin.HEADER_COPIES))}"]:
            if file not in deps:
                raise Failure(f"{file.removeprefix(PROJECT + '/')} is compiled for {arch.name} by no device "
                              f"module: its device-only code is never compiled")
    return Compiled(objects, len(work), tuple(device_only))


# Step 6 -------------------------------------------------------------------


def check_links(paths, bp, reference, role, manifest, device, compiled, cmake, places):
    """Each module's link edge, as build.ninja lists its inputs, linked by
    the linker of its architecture: its objects, the project's libraries it
    links as linked here, and for every other library on the edge the
    packaged one of that architecture (one Debian does not package is left
    out, so a name the sources need from it fails the link). A shared
    library must leave nothing undefined; a program must find every name it
    uses in the libraries on its edge."""
    linked = {}
    edges = 0
    targets = set(manifest.targets())
    own_libraries = {m.name for m in role.libraries}
    jobs = [(m, a) for a in device.arches for m in role.device_modules] + [(m, device.host) for m in role.host_tools]
    for module, arch in jobs:
        shared = module in role.libraries
        variant = f"{arch.variant}_shared" if shared else arch.variant
        edge_target = f"{intermediates(module.name)}/{variant}/unstripped/{module.name}{'.so' if shared else ''}"
        if edge_target not in targets:
            raise Failure(f"build.ninja links no {module.name} for {arch.name}")
        edge = manifest.query(edge_target)[edge_target]
        # The start and end objects, like the C library, are the linker's own.
        objs = [i for i in edge.inputs if i.endswith(".o") and i.startswith(f"out/soong/.intermediates/{PROJECT}/")]
        names, libs = [], []
        for path in edge.inputs + edge.implicit:
            lib = os.path.basename(path)
            if lib.endswith(".so.toc"):
                lib = lib[:-len(".so.toc")]
                names.append(lib)
                if lib in TOOLCHAIN_LIBRARIES:
                    continue
                if lib in own_libraries:
                    libs.append(str(linked[(lib, arch.name)]))
                    continue
                for directory in (f"/usr/lib/{arch.triple}/android", f"/usr/lib/{arch.triple}"):
                    if os.path.exists(f"{directory}/{lib}.so"):
                        libs.append(f"{directory}/{lib}.so")
                        break
            elif lib.endswith(".a") and not path.startswith(f"out/soong/.intermediates/{PROJECT}/"):
                names.append(lib[:-2])
                if os.path.exists(f"/usr/lib/{arch.triple}/{lib}"):
                    libs.append(f"/usr/lib/{arch.triple}/{lib}")
        output = paths.run / "link" / arch.name / os.path.basename(edge_target)
        output.parent.mkdir(parents=True, exist_ok=True)
        if shared:
            flags = ["-shared", "-Wl,--no-undefined", f"-Wl,-soname,{module.name}.so"]
        else:
            # What the packaged libraries leave to their own dependencies is
            # theirs to resolve.
            flags = ["-pthread", "-Wl,--no-undefined", "-Wl,--allow-shlib-undefined",
                     f"-Wl,-rpath-link,/usr/lib/{arch.triple}/android"]
        result = run([f"{arch.triple}-g++", *objs, *flags, *libs, "-o", str(output)], cwd=paths.tree)
        if result.returncode != 0:
            said = [line for line in places(result.stdout + result.stderr).splitlines()
                    if re.search(r"undefined reference|error:|DSO missing", line)]
            target = "the host" if arch is device.host else arch.name
            raise Failure(f"{module.name} does not link for {target} with the libraries on its link edge "
                          f"({' '.join(names)})", "\n".join(said[:20]))
        linked[(module.name, arch.name)] = output
        edges += 1

    # A source left out need not break the link (a test file registers its
    # tests itself), so the objects are compared with the CMake build's too:
    # a module is made of the CMake programs that compile a source it lists
    # (in FILE or in the project's Android.bp), and must compile all of
    # their sources, or link a library of the project's that does.
    def compiled_sources(module, arch):
        prefix = f"/obj/{PROJECT}/"
        return {o.split(prefix, 1)[1][:-2] for o in compiled.objects[(module, arch)] if prefix in o}

    programs = [t for t in cmake.targets.values() if t.type in ("EXECUTABLE", "SHARED_LIBRARY", "MODULE_LIBRARY")]
    for module, arch in jobs:
        have = _with_suffixes(compiled_sources(module.name, arch.name), paths.top)
        listed = set(have)
        reference_module = reference.module(module.name)
        if reference_module is not None:
            listed |= listed_sources(reference, reference_module, paths.top)
        for lib in [m.name for m in role.libraries if m.name in {s for s, _ in bp.strings(module, "shared_libs")}]:
            have |= _with_suffixes(compiled_sources(lib, arch.name), paths.top)
        makers = {p.artifact: cmake_sources(cmake, p.name) for p in programs if set(p.sources) & listed}
        for source in sorted(set().union(*makers.values()) - have if makers else ()):
            into = sorted(a for a, sources in makers.items() if source in sources)
            raise Failure(f"{module.name} ({arch.name}) compiles no object of {source}, which the CMake "
                          f"build compiles into {', '.join(into)}")
    return edges


def _with_suffixes(stems, top):
    """Soong names an object after its source without the suffix."""
    found = set()
    for stem in stems:
        for suffix in (".cpp", ".cc", ".c", ".cxx"):
            if (top / f"{stem}{suffix}").exists():
                found.add(f"{stem}{suffix}")
                break
        else:
            found.add(stem)
    return found


# Step 7 -------------------------------------------------------------------


def build_with_mini_soong(paths, bp, role, cmake):
    """mini-soong builds the library in its own way (see the README) from the
    library's module and its defaults alone, as it knows neither filegroups
    nor genrules, against the packaged host libraries; the names the library
    exports must still be those of the CMake build's."""
    directory = paths.run / "mini-soong"
    shutil.rmtree(directory, ignore_errors=True)
    directory.mkdir(parents=True)
    if not role.libraries:
        raise Failure(f"{paths.name} has no vendor library for mini-soong to build")
    library = role.libraries[0]
    keep, todo = [], [library]
    while todo:
        module = todo.pop()
        if module is not None and module not in keep:
            keep.append(module)
            todo += [bp.module(d) for d, _ in bp.strings(module, "defaults")]
    multiarch = run(["gcc", "-print-multiarch"]).stdout.strip()
    text = []
    for module in sorted(keep, key=lambda m: m.start):
        body = bp.text[module.start:module.end]
        # A platform library that Debian does not package cannot be linked
        # here; the links of step 6 have shown that the library needs no
        # name from it.
        for lib, value in reversed(bp.strings(module, "shared_libs")):
            if not any(os.path.exists(f"/usr/lib/{multiarch}/{d}{lib}.so") for d in ("android/", "")):
                start, end = value.start - module.start, value.end - module.start
                line_start = body.rfind("\n", 0, start) + 1
                line_end = body.find("\n", end) + 1
                body = body[:line_start] + body[line_end:]
        text.append(body + "\n")
    (directory / "Android.bp").write_text("\n".join(text))
    for entry in ("src", "include"):
        os.symlink(paths.top / entry, directory / entry)
    log = run(["mini-soong", "Android.bp", "Makefile"], cwd=directory)
    if log.returncode != 0:
        raise Failure(f"mini-soong cannot read the library's module of {paths.name}", uncolour(log.stdout + log.stderr))
    # With Clang, the device's compiler: the flags hold Clang's
    # -Wthread-safety. mini-soong's Makefile takes the added flags through
    # dpkg's buildflags.mk. It writes -std=c++11 after them; the defaults'
    # flags come later still, and there the language becomes Soong's own
    # default for C++, gnu++17.
    env = dict(os.environ, DEB_CFLAGS_MAINT_APPEND="-Werror", DEB_CXXFLAGS_MAINT_APPEND="-Werror",
               DEB_LDFLAGS_MAINT_APPEND="-Wl,--no-undefined")
    make = ["make", "--no-print-directory", "-s", "CC=clang", "CPPFLAGS=-isystem /usr/include/android",
            *[f"{m.name}_CXXFLAGS=-std=gnu++17" for m in keep if m.type == "cc_defaults"]]
    dry = run([*make, "-n", "-B", f"{library.name}.so"], cwd=directory, env=env)
    link = next((line for line in dry.stdout.splitlines() if " -shared " in line), None)
    if link is None:
        raise Failure("mini-soong's Makefile has no link of the library", dry.stdout + dry.stderr)
    for flag in ("-Werror", "-Wl,--no-undefined"):
        if f" {flag} " not in f" {link} ":
            raise Failure(f"mini-soong's link line lacks {flag} (is dpkg-dev, with "
                          f"/usr/share/dpkg/buildflags.mk, installed?)")
    built = run([*make, f"{library.name}.so"], cwd=directory, env=env)
    if built.returncode != 0:
        raise Failure(f"mini-soong does not build the library of {paths.name}", uncolour(built.stdout + built.stderr))

    def exports(path):
        out = run(["nm", "-D", "--defined-only", str(path)]).stdout
        return sorted({line.split()[2] for line in out.splitlines() if len(line.split()) >= 3})

    ours, theirs = exports(directory / f"{library.name}.so"), exports(cmake.program("vesk_camprofiles"))
    if ours != theirs:
        diff = "\n".join(difflib.unified_diff(ours, theirs, "mini-soong", "CMake", lineterm=""))
        raise Failure("the library built by mini-soong and the CMake build's export other names", diff)
    return len(theirs)


# The check ------------------------------------------------------------------


def main(argv):
    parser = argparse.ArgumentParser(prog="check-device-build", description=__doc__.split("\n\n")[0])
    parser.add_argument("file", nargs="?", help="the Android.bp to check in place of the project's")
    parser.add_argument("--run-dir", help="where this run's tree and builds go (default out/device-build/run)")
    args = parser.parse_args(argv[1:])
    top = pathlib.Path(__file__).resolve().parent.parent.parent
    shared = top / "out/device-build"
    name = args.file or "Android.bp"
    paths = Paths(top=top, blueprint=pathlib.Path(os.path.abspath(args.file)) if args.file else top / "Android.bp",
                  name=name, shared=shared,
                  run=pathlib.Path(os.path.abspath(args.run_dir)) if args.run_dir else shared / "run")
    try:
        check_path(paths)
        with locked(shared / "lock"):
            subprocess.run(["bash", str(top / "scripts/build-dir"), str(shared / "cmake")], check=True)
        paths.run.mkdir(parents=True, exist_ok=True)
        check_format(paths)
        bp = read_blueprint(paths.blueprint, name)
        reference = read_blueprint(top / "Android.bp", "Android.bp")
        analysis = analyse(paths, bp, reference)
        manifest, device, places = analysis.manifest, analysis.device, analysis.places
        role = roles(bp)
        installed = check_modules(paths, bp, role, manifest, device)
        cmake = build_cmake(paths)
        shipped = check_gate(paths, bp, role, manifest, installed, cmake, places)
        compiled = compile_sources(paths, role, manifest, device, places)
        edges = check_links(paths, bp, reference, role, manifest, device, compiled, cmake, places)
        version = check_version(paths, device)
        names = build_with_mini_soong(paths, bp, role, cmake)
    except Failure as failure:
        if failure.shown:
            print(failure.shown.rstrip(), file=sys.stderr)
        print(f"check-device-build: error: {failure.message}", file=sys.stderr)
        return 1
    arches = " and ".join(a.name for a in device.arches)
    device_modules = " ".join(m.name for m in role.device_modules)
    host_tools = " ".join(m.name for m in role.host_tools)
    print(f"{name}: bpfmt clean; Soong analysis passed for {arches} vendor variants, over every Android.bp "
          f"the platform's file finder finds in a tree holding the project, the stand-in platform and a "
          f"second vendor project ({len(analysis.files)} files, {len(analysis.project_files)} of them the "
          f"project's; every "
          f"module in the checkout has a name of the project's); {vendor_path(top).lstrip('/')} installed only "
          f"through the gate {role.gate.name}, whose command passes {shipped} and refuses a file with an "
          f"error, leaving no output; {compiled.count} objects compiled with Soong's lines, __ANDROID__ "
          f"defined for the device, device-only code compiled for {arches} ({' '.join(compiled.device_only)}, with "
          f"liblog's API {standin.API_LEVEL} header); links checked for {arches}: {device_modules}, and for "
          f"the host: {host_tools} ({edges} edges, each with --no-undefined; the checker reports version "
          f"{version}), objects cover the CMake "
          f"build's sources for these; mini-soong build links with --no-undefined and exports the CMake "
          f"build's {names} names")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
