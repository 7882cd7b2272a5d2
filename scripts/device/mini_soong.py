# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""Step 7: mini-soong builds and links the library, which exports exactly
the names of the CMake build's."""

import difflib
import os
import shutil

from common import Failure, run, uncolour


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
