# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""Step 5: the sources compile with the lines Soong wrote, for each ABI and
the host, and every device-only branch is among what they compile."""

import concurrent.futures
import dataclasses
import hashlib
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import time

import standin
from common import Failure, PROJECT, intermediates, run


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


@dataclasses.dataclass(frozen=True)
class Compiled:
    objects: dict  # (module, arch name): [object]
    count: int
    device_only: tuple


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


def compile_sources(paths, role, manifest, device, places, jobs):
    targets = manifest.targets()
    builds = []  # (module, arch, device?)
    for module in role.device_modules:
        for arch in device.arches:
            builds.append((module.name, arch, True))
    for module in role.host_tools:
        builds.append((module.name, device.host, False))
    objects = {}
    for name, arch, _ in builds:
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
    for name, arch, is_device in builds:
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

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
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
