# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""Step 2's explanations: what the integrator must change, for the faults
Soong and ninja report in words that point elsewhere (a module's line for a
property's fault, the library for the module that links it). Each is a
diagnostic of its own; Soong's and ninja's words follow it."""

import dataclasses
import re

import standin
from common import PROJECT, at, find_value, listing, nearest, own, roles, uncolour

# A device's own profile file comes from a module of the device's project;
# the messages name one so, as the README does.
DEVICE_FILEGROUP = "my_device_camprofiles"


@dataclasses.dataclass(frozen=True)
class Use:
    """One module's dependency on another, as Soong reports it."""

    dependent: str
    where: str  # the file Soong names, relative to the tree
    place: str  # where:LINE:COL
    image: str = ""  # the image the dependent asked for ("" is the system's)
    images: tuple = ()  # the images the dependency has


def _image(line):
    match = re.search(r"\bimage:([^,(]*)", line)
    return match.group(1).strip() if match else None


def _variants(lines, start):
    """After "missing variant:", the variant asked for and those available:
    (the image asked for, the images available)."""
    asked = _image(lines[start]) if start < len(lines) and lines[start].startswith(" ") else None
    images, listed = [], False
    for line in lines[start + 1:]:
        if line == "available variants:":
            listed = True
        elif listed and line.startswith(" "):
            images.append(_image(line))
        else:
            break
    return asked or "", tuple(i for i in images if i is not None)


def _is_vendor(image):
    return image.startswith("vendor")


def _kind(bp, module):
    """Why a module is not a vendor module, as its properties say."""
    for prop in ("product_specific", "system_ext_specific"):
        value = module.get(prop) if module else None
        if value and bp.evaluate(value.value) is True:
            return f'a {prop.split("_specific")[0].replace("_", "-")} module ("{prop}: true")'
    vendor = module.get("vendor") if module else None
    return 'not a vendor module ("vendor: false")' if vendor else 'not a vendor module (it has no "vendor: true")'


def explain_analysis(paths, bp, reference, classes, log, places):
    said = []
    undefined, unlinkable, private, missing = {}, {}, {}, []
    lines = uncolour(log).splitlines()
    for number, line in enumerate(lines):
        match = re.match(r'(?:internal )?error: (\S+?):(\d+):(\d+): (.*)$', line)
        if not match:
            continue
        where, text = match.group(1), match.group(4)
        place = f"{where}:{match.group(2)}:{match.group(3)}"
        hit = re.search(r'module "([^"]+)"(?: variant "[^"]*")?: module source path "([^"]+)" does not exist', text)
        if hit:
            missing.append((hit.group(1), hit.group(2), where))
            continue
        hit = re.search(r'dependency "([^"]+)" of "([^"]+)" missing variant', text)
        if hit:
            image, images = _variants(lines, number + 1)
            unlinkable.setdefault(hit.group(1), []).append(Use(hit.group(2), where, place, image, images))
            continue
        for pattern, found in ((r'"([^"]+)" depends on undefined module "([^"]+)"', undefined),
                               (r'"([^"]+)" variant "[^"]*": .*should not link to "([^"]+)"', private)):
            hit = re.search(pattern, text)
            if hit:
                found.setdefault(hit.group(2), []).append(Use(hit.group(1), where, place))
    ours = f"{PROJECT}/Android.bp"
    reference_names = {m.name for m in reference.modules if m.name}
    defined = {m.name: m for m in bp.modules if m.name}
    gate = roles(bp).gate

    def module_of(use):
        return defined.get(use.dependent) if use.where == ours else None

    def reference_place(name, uses):
        for use in uses:
            module = module_of(use)
            value = find_value(bp, module, name) if module else None
            if value:
                return at(paths, value)
        return None

    def users_of(name, uses, leaving=()):
        return sorted(({u.dependent for u in uses} | {m.name for m in bp.modules
                                                      if m.name and m.name != name and find_value(bp, m, name)})
                      - set(leaving))

    for name, uses in undefined.items():
        users = users_of(name, uses)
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
                    f"{reference_place(name, uses) or paths.name}: error: \"{name}\" is a "
                    f"module of this project, and {paths.name} defines none of that name; "
                    f"{listing(users)} depend on it: define it again, or take it out of them")
        else:
            near = nearest(name, list(classes) + list(defined))
            said.append(
                f"{reference_place(name, uses) or paths.name}: note: \"{name}\" is not among "
                f"the libraries that the API {standin.API_LEVEL} platform offers vendor modules "
                f"(soong/platform/{standin.LIST.name})"
                + (f", the nearest of which is \"{near}\"" if near else "")
                + "; if it is the device's own, a module of that name must be defined beside the project")
    for name, uses in unlinkable.items():
        # A module of another image that asks for a library only the vendor
        # image has is at fault, not the library.
        strangers = [u for u in uses if not _is_vendor(u.image) and u.images and all(map(_is_vendor, u.images))]
        for dependent in sorted({u.dependent for u in strangers}):
            use = next(u for u in strangers if u.dependent == dependent)
            module = module_of(use)
            said.append(
                f"{at(paths, module) if module else places(use.place)}: error: {dependent} is "
                f"{_kind(bp, module)}, so it cannot link {name}, a vendor library, which only vendor "
                f"modules (\"vendor: true\") link: make {dependent} a vendor module, or take {name} "
                f"out of its libraries")
        vendor_uses = [u for u in uses if u not in strangers]
        if not vendor_uses:
            continue
        users = users_of(name, vendor_uses, leaving={u.dependent for u in strangers})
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
                f"{reference_place(name, vendor_uses) or paths.name}: note: \"{name}\" is a library of "
                f"the platform that is neither LL-NDK nor VNDK in the API {standin.API_LEVEL} "
                f"platform's list (soong/platform/{standin.LIST.name}), so a vendor module cannot link it")
    for name, uses in private.items():
        if classes.get(name, "").endswith("-private"):
            said.append(
                f"{reference_place(name, uses) or paths.name}: note: \"{name}\" is VNDK-private in "
                f"the API {standin.API_LEVEL} platform's list: only the VNDK's own libraries may link "
                f"it, and a vendor module must do without it")
    for name, path, where in missing:
        module = defined.get(name) if where == ours else None
        rel = path.removeprefix(f"{PROJECT}/").removeprefix(f"{paths.project}/")
        value = find_value(bp, module, rel) if module else None
        if value is None:
            continue
        hint = (f"a device's own profile file stays in the device's project: a filegroup of its "
                f"Android.bp gives it, and the gate names the filegroup here, as \":{DEVICE_FILEGROUP}\""
                if gate and name == gate.name else
                "a path here is relative to the directory of Android.bp, the project's top")
        said.append(f"{at(paths, value)}: error: {name} names \"{rel}\", which is no file of this project "
                    f"({paths.top}/{rel} does not exist): {hint}")
    return said


@dataclasses.dataclass(frozen=True)
class Writer:
    type: str
    name: str
    place: str


def _writers(manifest, output, places):
    """The modules whose build statements in manifest write output, from
    the comment Soong writes above each module's statements."""
    found, module, words = [], {}, None
    with open(manifest, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if words is None:
                field = re.match(r"# (Module|Type|Defined): +(.*)$", line)
                if field:
                    module[field.group(1)] = field.group(2).strip()
                elif line.startswith("build "):
                    words = line[len("build "):]
            else:
                words += line
            if words is not None and not words.rstrip("\n").endswith("$"):
                outputs = re.sub(r"\$\n\s*", " ", words).split(":", 1)[0].split()
                if output in outputs and module.get("Module"):
                    found.append(Writer(module.get("Type", "module"), module["Module"],
                                        places(module.get("Defined", "?"))))
                words = None
    return found


def explain_ninja(paths, bp, manifest, places, words):
    """ninja refuses the build.ninja Soong wrote: (the check's message, what
    it shows first)."""
    hit = re.search(r"multiple rules generate (\S+)", words)
    writers = _writers(manifest, hit.group(1), places) if hit else []
    if len(writers) < 2:
        return f"ninja refuses the build.ninja Soong wrote: {words}", ""
    installed = re.match(r"out/soong/target/product/[^/]+(/.*)$", hit.group(1))
    path = installed.group(1) if installed else hit.group(1)
    role = roles(bp)
    ours = role.installer.name if role.installer else None
    # The module the device added is the one to take out; with none of the
    # project's among them, the last that ninja met.
    second = next((w for w in writers if w.name != ours), writers[-1]) if ours in {w.name for w in writers} \
        else writers[-1]
    first = next(w for w in writers if w is not second)
    gate = (f"; {first.name} installs it through the gate {role.gate.name}, which checks it: a device's "
            f"own file goes through that gate too, its srcs naming a filegroup of the device's project "
            f"(\":{DEVICE_FILEGROUP}\"), and no other module installs it"
            if first.name == ours and role.gate else "")
    verb = "installs" if installed else "writes"
    shown = (f"{second.place}: error: {second.type} \"{second.name}\" {verb} {path}, which {first.type} "
             f"\"{first.name}\" ({first.place}) {verb} too{gate}")
    return (f"{first.name} and {second.name} both {'install' if installed else 'write'} {path}, and ninja "
            f"refuses the build: {words}", shown)
