# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""Step 6: each link edge links with the libraries on it and nothing else,
and holds the objects of the sources the CMake build compiles."""

import os
import re

from cmake_build import cmake_sources, listed_sources
from common import Failure, PROJECT, TOOLCHAIN_LIBRARIES, intermediates, run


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
