# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""Step 3: build.ninja holds every module where a device needs it, and the
profile file it installs comes from the gate."""

import dataclasses
import os

from common import Failure, HOST_BIN, PROJECT, at, intermediates, listing, vendor_path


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


def check_vendor(paths, bp):
    """A library or test of the project's with "vendor_available: true"
    where "vendor: true" belongs: Soong accepts it, as a platform library
    that vendor modules may also link, and the device's modules then link
    something else than the vendor library that is checked here."""
    for module in bp.of_type("cc_library_shared", "cc_library", "cc_test"):
        available, vendor = module.get("vendor_available"), module.get("vendor")
        if not available or bp.evaluate(available.value) is not True:
            continue
        if vendor and bp.evaluate(vendor.value) is True:
            continue
        raise Failure(
            f"{module.name} is not a vendor module: \"vendor_available: true\" stands where \"vendor: true\" "
            f"belongs",
            f"{at(paths, available)}: error: \"vendor_available: true\" makes {module.name} a module of the "
            f"platform that vendor modules may also use, not one of the vendor's own, and a device "
            f"installs and links the vendor's: write \"vendor: true\" here")


def check_modules(paths, bp, role, manifest, device):
    check_vendor(paths, bp)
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
