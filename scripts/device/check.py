# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

"""check-device-build [FILE]

Checks FILE (default Android.bp) as this project's Android.bp with the device
build's own tools, one module per step of the README ("Android.bp proven by
Soong"), stopping at the first failure:
 1. formatting.check_format: bpfmt -d prints nothing;
 2. analysis.analyse: Soong, built from Debian's packaged sources (October 2020),
    analyses every module for an arm64 device with a 32-bit arm second ABI
    and a VNDK, over a device tree laid out under out/: the project at
    vendor/vesk/camprofiles, the stand-in platform and a second vendor
    project beside it, and as its module list every Android.bp that the
    platform build's own file finder finds there;
 3. installs.check_modules: the build.ninja Soong writes holds every module where a
    device needs it, and the profile file it installs comes from the gate;
 4. gate.check_gate: the gate's own command, with the CMake-built checker, passes
    the file, and refuses a file with an error, leaving no output;
 5. compiling.compile_sources: the sources of the library, the device tests and the
    host checker compile with the lines Soong wrote, for arm64, arm and the
    host, with __ANDROID__ defined for the device, and every device-only
    branch of the project's sources is among what they compile;
 6. linking.check_links: each link edge links, with the libraries on it and nothing
    else, by the cross and host linkers against the packaged libraries, and
    holds the objects of every source the CMake build compiles into the same
    programs;
 7. mini_soong.build_with_mini_soong: mini-soong builds and links the library, which
    exports exactly the names of the CMake build's library.

Each run's tree, gate, links and mini-soong build are in --run-dir (default
out/device-build/run); what runs share is in out/device-build: the Go tools,
the CMake build, and the objects compiled before, kept by their compile line
and the contents of every file they were compiled from. What the steps share
(the places, the modules' roles, the verdict) is in common.py, the CMake
build that steps 4, 6 and 7 compare with in cmake_build.py.

The compiles, the CMake build and the Go builds run at most -j N jobs at
once (default VESK_JOBS, or one per core)."""

import argparse
import os
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import common  # noqa: E402
import ninja as ninja_tools  # noqa: E402
import standin  # noqa: E402
from analysis import analyse  # noqa: E402
from cmake_build import build_cmake  # noqa: E402
from common import Failure, Paths, locked, read_blueprint, roles, vendor_path  # noqa: E402
from compiling import compile_sources  # noqa: E402
from formatting import check_format, check_path  # noqa: E402
from gate import check_gate  # noqa: E402
from installs import check_modules  # noqa: E402
from linking import check_links, check_version  # noqa: E402
from mini_soong import build_with_mini_soong  # noqa: E402


# The check ------------------------------------------------------------------


def main(argv):
    parser = argparse.ArgumentParser(prog="check-device-build", description=__doc__.split("\n\n")[0])
    parser.add_argument("file", nargs="?", help="the Android.bp to check in place of the project's")
    parser.add_argument("--run-dir", help="where this run's tree and builds go (default out/device-build/run)")
    parser.add_argument("-j", "--jobs", metavar="N",
                        help="compile with at most N jobs at once (default: VESK_JOBS, or one per core)")
    args = parser.parse_args(argv[1:])
    top = pathlib.Path(__file__).resolve().parent.parent.parent
    shared = top / "out/device-build"
    name = args.file or "Android.bp"
    paths = Paths(top=top, blueprint=pathlib.Path(os.path.abspath(args.file)) if args.file else top / "Android.bp",
                  name=name, shared=shared,
                  run=pathlib.Path(os.path.abspath(args.run_dir)) if args.run_dir else shared / "run")
    try:
        jobs = common.jobs(args.jobs, "-j") if args.jobs is not None else common.default_jobs()
        check_path(paths)
        with locked(shared / "lock"):
            common.build_dir(top, shared / "cmake")
        paths.run.mkdir(parents=True, exist_ok=True)
        check_format(paths)
        bp = read_blueprint(paths.blueprint, name)
        reference = read_blueprint(top / "Android.bp", "Android.bp")
        analysis = analyse(paths, bp, reference, jobs)
        manifest, device, places = analysis.manifest, analysis.device, analysis.places
        role = roles(bp)
        installed = check_modules(paths, bp, role, manifest, device)
        cmake = build_cmake(paths, jobs)
        shipped = check_gate(paths, bp, role, manifest, installed, cmake, places)
        compiled = compile_sources(paths, role, manifest, device, places, jobs)
        edges = check_links(paths, bp, reference, role, manifest, device, compiled, cmake, places)
        version = check_version(paths, device)
        names = build_with_mini_soong(paths, bp, role, cmake)
    except ninja_tools.Error as error:
        # ninja's own words, as for every other tool the check runs.
        print(f"check-device-build: error: {error}", file=sys.stderr)
        return 1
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
