# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""What every step of check-device-build shares: the places and roles it
reads, its verdict (Failure), and the way it runs the tools."""

import contextlib
import dataclasses
import difflib
import fcntl
import json
import os
import pathlib
import re
import subprocess

import blueprint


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


def jobs(text, name):
    """A count of jobs as -j or VESK_JOBS gives it: a whole number from 1."""
    try:
        count = int(text)
    except ValueError:
        count = 0
    if count < 1:
        raise Failure(f"{name} must be a whole number of jobs from 1, not {text!r}")
    return count


def default_jobs():
    """VESK_JOBS, or as many jobs as the machine has cores for this process."""
    text = os.environ.get("VESK_JOBS", "")
    if text:
        return jobs(text, "VESK_JOBS")
    return len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1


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
    """A tool's run, captured; one that cannot start is the check's verdict,
    in the system's words."""
    try:
        return subprocess.run(argv, capture_output=True, text=True, errors="replace", **kwargs)
    except OSError as error:
        raise Failure(f"{argv[0]} cannot be run: {error.strerror} (scripts/setup-host device installs "
                      f"what the check runs)") from None


def build_dir(top, directory):
    """scripts/build-dir, which readies a CMake build directory."""
    result = run(["bash", str(top / "scripts/build-dir"), str(directory)])
    if result.returncode != 0:
        said = (result.stderr.strip() or result.stdout.strip()).splitlines()
        raise Failure(f"scripts/build-dir {directory} fails: {said[-1] if said else result.returncode}")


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


def nearest(name, names):
    close = difflib.get_close_matches(name, sorted(names), n=1, cutoff=0.6)
    return close[0] if close else None


def listing(names, most=4):
    names = sorted(set(names))
    if len(names) > most:
        return ", ".join(names[:most - 1]) + f" and {len(names) - most + 1} more"
    return names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]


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


def intermediates(module):
    return f"out/soong/.intermediates/{PROJECT}/{module}"
