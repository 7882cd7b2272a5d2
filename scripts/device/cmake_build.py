# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""The CMake build the later steps compare with: its checker, its
library's names, and which sources make each program."""

import dataclasses
import json
import pathlib

from common import Failure, build_dir, locked, run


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


def build_cmake(paths, jobs):
    """The CMake build: its checker runs in the gate's place, its library's
    names are compared, and its code model (CMake's file API) says which
    sources make each program. Configured with the tests, built without."""
    directory = paths.shared / "cmake"
    with locked(paths.shared / "lock"):
        build_dir(paths.top, directory)
        query = directory / ".cmake/api/v1/query/codemodel-v2"
        query.parent.mkdir(parents=True, exist_ok=True)
        query.touch()
        for argv in (["cmake", "-S", str(paths.top), "-B", str(directory), "-G", "Ninja", "-Wno-dev",
                      "-DBUILD_TESTING=ON"],
                     ["cmake", "--build", str(directory), "-j", str(jobs),
                      "--target", "vesk_camprofiles", "vesk-camprofiles-check"]):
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
