# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

"""test-broken-copies: check-device-build's own test.

Each row of CASES runs the check on a copy of Android.bp with one edit that
only the device build sees (bpfmt finds every copy well formed), or on a copy
of the whole checkout: a broken copy must fail and print, in this order, a
line holding each of its messages (the platform build's, from Soong, the
compiler, the linker or the checker, or the check's own where Soong accepts
the fault); a legal one must pass. In a message, {copy} is the copy's path,
{top} the checkout's, {changed} the first line the edit changed, and
{module:NAME} where module NAME starts in the copy."""

import argparse
import concurrent.futures
import dataclasses
import os
import pathlib
import re
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import blueprint  # noqa: E402
import common  # noqa: E402

TOP = pathlib.Path(__file__).resolve().parent.parent.parent
WORK = TOP / "out/device-build/broken"
PASSES = ()  # a row whose messages are PASSES must pass
# Rows run at most this many at once, sharing -j between them; most of
# their objects are those the first run compiled.
PARALLEL = 4
# No row's log may hold this: each fault ends in the check's own words.
TRACEBACK = "Traceback (most recent call last)"


# Edits: each takes the text of Android.bp and changes one module of it.


def _module_span(text, name):
    module = blueprint.parse(text).module(name)
    if module is None:
        raise ValueError(f"Android.bp has no module {name}")
    return module.start, module.end


def replace(name, old, new):
    def edit(text):
        start, end = _module_span(text, name)
        body = text[start:end]
        if old not in body:
            raise ValueError(f"module {name} holds no {old!r}")
        return text[:start] + body.replace(old, new, 1) + text[end:]
    return edit


def delete_lines(name, *lines):
    def edit(text):
        start, end = _module_span(text, name)
        body = text[start:end].split("\n")
        for line in lines:
            if line not in [b.strip() for b in body]:
                raise ValueError(f"module {name} has no line {line!r}")
            body = [b for b in body if b.strip() != line]
        return text[:start] + "\n".join(body) + text[end:]
    return edit


def add_first(name, prop, item):
    """item as the first entry of the list property prop."""
    return replace(name, f"{prop}: [\n", f"{prop}: [\n        \"{item}\",\n")


def with_module(module):
    """module appended to Android.bp, as an integrator adds one."""
    return lambda text: f"{text}\n{module}"


def add_property(name, line):
    return replace(name, f'    name: "{name}",\n', f'    name: "{name}",\n    {line}\n')


# Checkout copies: each takes the copy's top directory and changes it.


def with_files(files):
    """files: {path: its text, or None for a copy of the sample file}."""
    def edit(top):
        for name, text in files.items():
            path = top / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text if text is not None else (TOP / "examples/vesk_camprofiles.xml").read_text())
    return edit


def appended(path, text):
    def edit(top):
        with open(top / path, "a") as f:
            f.write(text)
    return edit


def with_old_cmake_build(top):
    """A clone that was moved or renamed: its CMake build directory names the
    old place, and the check must start it afresh."""
    old = TOP / "out/device-build/cmake"
    if old.is_dir():
        shutil.copytree(old, top / "out/device-build/cmake", symlinks=True)


@dataclasses.dataclass
class Case:
    name: str
    edit: object
    messages: tuple
    checkout: bool = False  # edit is of a copy of the whole checkout
    never: tuple = ()  # what no line may hold: a message that blames another module


LIB, UNIT, FILE_TEST = "libvesk_camprofiles", "libvesk_camprofiles_test", "vesk_camprofiles_profile_file_test"
FUZZER, INSTALLER, GATE = "vesk_camprofiles_elements_fuzzer", "vesk_camprofiles.xml", "vesk_camprofiles_checked_xml"
CHECKER = "vesk-camprofiles-check"
CHECKED = "$(location vesk-camprofiles-check) --quiet $(in)"
NOT_OFFERED = "is not among the libraries that the API 30 platform offers vendor modules"
NOT_INSTALLED = ("error: nothing installs /vendor/etc/vesk_camprofiles.xml, and the library reads "
                 "/vendor/etc/vesk_camprofiles.xml and no other path: prebuilt_etc \"vesk_camprofiles.xml\" "
                 "should install it, and it installs the file as ")
IGNORED = "error: the gate's command exits 0 on "
PLATFORM_MODULE = """\
cc_library_static {
    name: "libc++_static",
}
"""
ACME_TOOL = """\
cc_binary {{
    name: "acme_camera_tool",{image}
    srcs: ["acme_camera_tool.cpp"],
    shared_libs: ["libvesk_camprofiles"],
}}
"""
SECOND_INSTALLER = """\
prebuilt_etc {
    name: "acme_camprofiles.xml",
    vendor: true,
    src: "examples/vesk_camprofiles.xml",
    filename: "vesk_camprofiles.xml",
}
"""
CANNOT_LINK = ("so it cannot link libvesk_camprofiles, a vendor library, which only vendor modules "
               "(\"vendor: true\") link")
LIBRARY_BLAMED = ("libvesk_camprofiles is not a vendor module",)
DEVICE_FILEGROUP = """\
filegroup {
    name: "my_device_camprofiles",
    srcs: ["vesk_camprofiles.xml"],
}
"""

CASES = (
    # Soong's analysis.
    Case("misspelt-property", replace(LIB, "export_include_dirs:", "export_include_dir:"),
         ('error: {copy}:{changed}:23: unrecognized property "export_include_dir"',)),
    Case("wrong-type", replace(LIB, "vendor: true,", 'vendor: "true",'),
         ("error: {copy}:{changed}:13: can't assign string value to bool property \"vendor\"",)),
    Case("undefined-dependency", replace(LIB, '"liblog",', '"libllog",'),
         ('{copy}:{changed}:9: note: "libllog" ' + NOT_OFFERED, 'the nearest of which is "liblog"',
          'error: {copy}:{module:libvesk_camprofiles}: "libvesk_camprofiles" depends on undefined module "libllog"')),
    Case("platform-only-dependency", add_first(LIB, "shared_libs", "libandroid_runtime"),
         ('{copy}:{changed}:9: note: "libandroid_runtime" is a library of the platform that is neither '
          "LL-NDK nor VNDK", 'dependency "libandroid_runtime" of "libvesk_camprofiles" missing variant:')),
    Case("vndk-private-dependency", add_first(LIB, "shared_libs", "libgui"),
         ('{copy}:{changed}:9: note: "libgui" is VNDK-private',
          'should not link to "libgui" which is marked as `vendor_available: false`')),
    Case("missing-test-source", add_first(UNIT, "srcs", "tests/no_such_test.cpp"),
         ('{copy}:{changed}:9: error: libvesk_camprofiles_test names "tests/no_such_test.cpp", which is no '
          'file of this project ({top}/tests/no_such_test.cpp does not exist)',
          'module "libvesk_camprofiles_test" variant "android_vendor.S_arm64_armv8-a": module source path '
          '"{top}/tests/no_such_test.cpp" does not exist',)),
    Case("library-not-vendor", delete_lines(LIB, "vendor: true,"),
         ('{copy}:{module:libvesk_camprofiles}: error: libvesk_camprofiles is not a vendor module (it has no '
          '"vendor: true"), so no vendor module can link it', "libvesk_camprofiles_test",
          'dependency "libvesk_camprofiles" of "', "missing variant:")),
    Case("library-vendor-false", replace(LIB, "vendor: true,", "vendor: false,"),
         ('{copy}:{changed}:5: error: libvesk_camprofiles is not a vendor module ("vendor: false"), so no '
          'vendor module can link it, and the vendor modules', 'make it "vendor: true" again',
          'dependency "libvesk_camprofiles" of "', "missing variant:")),
    Case("library-renamed", replace(LIB, 'name: "libvesk_camprofiles",', 'name: "libvesk_camprofile",'),
         ('{copy}:{changed}:11: error: "libvesk_camprofiles" is a module of this project, and {copy} defines '
          'none of that name; the module of the nearest name is "libvesk_camprofile", here: name it '
          '"libvesk_camprofiles" again', 'depends on undefined module "libvesk_camprofiles"')),
    Case("gate-from-an-undefined-module",
         replace(GATE, '"examples/vesk_camprofiles.xml"', '":my_device_camprofiles"'),
         ('{copy}:{changed}:12: error: the gate\'s srcs name ":my_device_camprofiles", which no Android.bp '
          'of the tree defines: the device must define "my_device_camprofiles", a filegroup',
          'depends on undefined module "my_device_camprofiles"')),
    Case("gate-from-a-missing-file", replace(GATE, '"examples/vesk_camprofiles.xml"', '"acme/vesk_camprofiles.xml"'),
         ('{copy}:{changed}:12: error: vesk_camprofiles_checked_xml names "acme/vesk_camprofiles.xml", which is '
          'no file of this project ({top}/acme/vesk_camprofiles.xml does not exist): a device\'s own profile '
          'file stays in the device\'s project', 'the gate names the filegroup here, as ":my_device_camprofiles"',
          'module source path "{top}/acme/vesk_camprofiles.xml" does not exist')),
    # An integrator's module that links the library from another image: the
    # fault is that module's, not the library's.
    Case("system-module-links-the-library", with_module(ACME_TOOL.format(image="")),
         ('{copy}:{module:acme_camera_tool}: error: acme_camera_tool is not a vendor module (it has no "vendor: '
          'true"), ' + CANNOT_LINK, 'dependency "libvesk_camprofiles" of "acme_camera_tool" missing variant:'),
         never=LIBRARY_BLAMED),
    Case("product-module-links-the-library",
         with_module(ACME_TOOL.format(image="\n    product_specific: true,")),
         ('{copy}:{module:acme_camera_tool}: error: acme_camera_tool is a product module ("product_specific: '
          'true"), ' + CANNOT_LINK, 'dependency "libvesk_camprofiles" of "acme_camera_tool" missing variant:'),
         never=LIBRARY_BLAMED),
    # Soong accepts these; the check's reading of build.ninja, the gate, the
    # compile or the link with Soong's lines must not.
    Case("fuzzer-without-dictionary", delete_lines(FUZZER, 'dictionary: "fuzz/xml.dict",'),
         ("check-device-build: error: vesk_camprofiles_elements_fuzzer is packaged without a dictionary",)),
    Case("unit-test-without-exceptions", delete_lines(UNIT, 'cppflags: ["-fexceptions"],'),
         ("{top}/tests/support/", ": error: cannot use 'throw' with exceptions disabled")),
    Case("library-vendor-available", replace(LIB, "vendor: true,", "vendor_available: true,"),
         ('{copy}:{changed}:5: error: "vendor_available: true" makes libvesk_camprofiles a module of the platform '
          'that vendor modules may also use, not one of the vendor\'s own', 'write "vendor: true" here',
          'check-device-build: error: libvesk_camprofiles is not a vendor module: "vendor_available: true" '
          'stands where "vendor: true" belongs')),
    # The commonest way round the gate; ninja refuses the two installs.
    Case("second-installer-of-the-profile-file", with_module(SECOND_INSTALLER),
         ('{copy}:{module:acme_camprofiles.xml}: error: prebuilt_etc "acme_camprofiles.xml" installs '
          '/vendor/etc/vesk_camprofiles.xml, which prebuilt_etc "vesk_camprofiles.xml" '
          '({copy}:{module:vesk_camprofiles.xml}) installs too; vesk_camprofiles.xml installs it through the gate '
          'vesk_camprofiles_checked_xml',
          'check-device-build: error: vesk_camprofiles.xml and acme_camprofiles.xml both install '
          '/vendor/etc/vesk_camprofiles.xml, and ninja refuses the build: ninja: error: ')),
    Case("profile-file-not-vendor", delete_lines(INSTALLER, "vendor: true,"),
         ("{copy}:{module:vesk_camprofiles.xml}: " + NOT_INSTALLED + "/system/etc/vesk_camprofiles.xml; "
          "it must be a vendor module (vendor: true)",)),
    Case("profile-file-vendor-false", replace(INSTALLER, "vendor: true,", "vendor: false,"),
         ("{copy}:{changed}:5: " + NOT_INSTALLED + "/system/etc/vesk_camprofiles.xml",)),
    Case("profile-file-renamed",
         replace(INSTALLER, 'filename: "vesk_camprofiles.xml"', 'filename: "camprofiles.xml"'),
         ("{copy}:{changed}:5: " + NOT_INSTALLED + '/vendor/etc/camprofiles.xml; its filename must be '
          '"vesk_camprofiles.xml"',)),
    Case("profile-file-in-a-sub-directory", add_property(INSTALLER, 'sub_dir: "camera",'),
         ("{copy}:{changed}:5: " + NOT_INSTALLED + "/vendor/etc/camera/vesk_camprofiles.xml; it must install "
          "into /vendor/etc itself",)),
    Case("bad-profile-file",
         replace(GATE, '"examples/vesk_camprofiles.xml"', '"fuzz/corpus/profile_file/rejected.xml"'),
         ("{top}/fuzz/corpus/profile_file/rejected.xml:2:14: error: rejected ",
          "check-device-build: error: the gate vesk_camprofiles_checked_xml refuses "
          "fuzz/corpus/profile_file/rejected.xml: the platform build would stop there")),
    Case("bypassed-gate", replace(INSTALLER, '":vesk_camprofiles_checked_xml"', '"examples/vesk_camprofiles.xml"'),
         ("{copy}:{changed}:10: error: /vendor/etc/vesk_camprofiles.xml is installed from "
          "examples/vesk_camprofiles.xml, not through the gate vesk_camprofiles_checked_xml",)),
    Case("gate-ignores-the-checker-or-true", replace(GATE, f"{CHECKED} && cp", f"{CHECKED} || true; cp"),
         ("{copy}:{changed}:10: " + IGNORED, "it ignores the checker's exit status",
          "check-device-build: error: the gate vesk_camprofiles_checked_xml lets a file with an error through")),
    Case("gate-ignores-the-checker-semicolon", replace(GATE, f"{CHECKED} && cp", f"{CHECKED}; cp"),
         ("{copy}:{changed}:10: " + IGNORED, "it ignores the checker's exit status")),
    Case("gate-copies-before-it-checks",
         replace(GATE, f"{CHECKED} && cp $(in) $(out)", f"cp $(in) $(out) && {CHECKED}"),
         ("{copy}:{changed}:10: error: the gate's command fails on ", "as it must, but leaves ",
          "write the output only once the checker has passed the file")),
    Case("library-without-liblog-and-libexpat", delete_lines(LIB, '"liblog",', '"libexpat",'),
         ("{top}/src/VeskZuvCamProfiles.cpp:", ": fatal error: 'expat.h' file not found",
          "check-device-build: note: expat.h is exported by libexpat")),
    Case("library-without-liblog", delete_lines(LIB, '"liblog",'),
         ("{top}/src/VeskZuvCamProfiles.cpp:", "undefined reference to `__android_log_print'",
          "libvesk_camprofiles does not link for arm64 with the libraries on its link edge (libexpat libutils")),
    Case("profile-file-test-without-analysis",
         delete_lines(FILE_TEST, '":vesk_camprofiles_analysis",', '"libexpat",'),
         ("{top}/tests/device/profile_file_test.cpp:", "undefined reference to `vesk::",
          "vesk_camprofiles_profile_file_test does not link for arm64")),
    Case("checker-without-libbase", delete_lines(CHECKER, '"libbase",'),
         ("{top}/tools/", "undefined reference to `android::base::",
          "check-device-build: error: vesk-camprofiles-check does not link for the host with the libraries on "
          "its link edge (libexpat libjsoncpp liblog libutils libc++)")),
    Case("unit-test-without-a-test-file", delete_lines(UNIT, '"tests/library/loader_test.cpp",'),
         ("libvesk_camprofiles_test (arm64) compiles no object of tests/library/loader_test.cpp, which the CMake build "
          "compiles into tests/library/loader_test",)),
    # Libraries a vendor module may link: every platform tree has them. And
    # the documented way of shipping the device's own file: a module of
    # another project that gives it.
    Case("with-libcutils", add_first(LIB, "shared_libs", "libcutils"), PASSES),
    Case("with-libbase", add_first(LIB, "shared_libs", "libbase"), PASSES),
    Case("with-libcamera_metadata", add_first(LIB, "shared_libs", "libcamera_metadata"), PASSES),
    Case("with-libhardware", add_first(LIB, "shared_libs", "libhardware"), PASSES),
    Case("gate-from-the-device-s-filegroup",
         replace(GATE, '"examples/vesk_camprofiles.xml"', '":example_camera_profiles"'), PASSES),
    # Copies of the checkout. A platform build reads every Android.bp in it.
    Case("checkout-with-a-platform-module", with_files({"soong/platform/external/libcxx/Android.bp": PLATFORM_MODULE}),
         ("{top}/soong/platform/external/libcxx/Android.bp:1:1: error: 1 module(s) of this file have names that "
          "are not this project's (libc++_static): a platform build reads every Android.bp under the tree",
          'module "libc++_static" already defined'), checkout=True),
    Case("checkout-with-the-device-s-filegroup", with_files({
        "examples/device/Android.bp": DEVICE_FILEGROUP, "examples/device/vesk_camprofiles.xml": None}),
         ("{top}/examples/device/Android.bp:1:1: error: 1 module(s) of this file have names that are not "
          "this project's (my_device_camprofiles)",
          "check-device-build: error: the checkout holds modules that are not this project's"), checkout=True),
    # A source that only the device's compile refuses, with the compile line
    # of an object the first run compiled: the object must not be taken
    # again.
    Case("checkout-with-a-device-only-error",
         appended("src/VeskZuvCamProfiles.cpp", '\n#ifdef __ANDROID__\n#error "only the device sees this"\n#endif\n'),
         ('{top}/src/VeskZuvCamProfiles.cpp:', 'error: "only the device sees this"',
          "check-device-build: error: a source does not compile as the platform build compiles it"), checkout=True),
    # Moved under a path with a blank, an apostrophe and letters beyond
    # ASCII, with its old CMake build directory.
    Case("moved-clone", with_old_cmake_build, PASSES, checkout=True),
)


def changed_line(old, new):
    for number, (a, b) in enumerate(zip(old.split("\n"), new.split("\n")), 1):
        if a != b:
            return number
    return min(old.count("\n"), new.count("\n")) + 1


def expand(message, copy, top, text, changed):
    def module(match):
        found = blueprint.parse(text).module(match.group(1))
        return f"{found.line}:{found.col}" if found else "?"

    message = re.sub(r"\{module:([^}]+)\}", module, message)
    return message.replace("{copy}", str(copy)).replace("{top}", str(top)).replace("{changed}", str(changed))


def copy_checkout(destination):
    """The checkout as a clone has it, and the caches of this one's check, so
    that the copy compiles nothing it has compiled before."""
    shutil.rmtree(destination, ignore_errors=True)
    shutil.copytree(TOP, destination, symlinks=True,
                    ignore=lambda d, names: [n for n in names if d == str(TOP) and n in ("out", ".git")])
    (destination / "out/device-build").mkdir(parents=True)
    for cache in ("go-cache", "objects"):
        (TOP / "out/device-build" / cache).mkdir(parents=True, exist_ok=True)
        os.symlink(TOP / "out/device-build" / cache, destination / "out/device-build" / cache)


def run_case(case, original, jobs):
    """(ok, what it printed first, the log's path, why it failed)."""
    directory = WORK / case.name
    shutil.rmtree(directory, ignore_errors=True)
    directory.mkdir(parents=True)
    log = directory / "log"
    if case.checkout:
        top = directory / "moved dir's ünïcode/camprofiles" if case.name == "moved-clone" else directory / "checkout"
        copy_checkout(top)
        case.edit(top)
        argv = ["bash", str(top / "scripts/check-device-build"), "-j", str(jobs)]
        copy, text, changed = top / "Android.bp", original, 0
    else:
        top = TOP
        copy = directory / f"{case.name}.bp"
        try:
            text = case.edit(original)
        except ValueError as error:
            return False, "", log, f"the edit no longer applies to Android.bp: {error}"
        copy.write_text(text)
        changed = changed_line(original, text)
        argv = ["bash", str(TOP / "scripts/check-device-build"), "-j", str(jobs), "--run-dir", str(directory / "run"),
                str(copy)]
    with open(log, "w") as out:
        status = subprocess.run(argv, stdout=out, stderr=subprocess.STDOUT, cwd=TOP).returncode
    lines = log.read_text(errors="replace").splitlines()
    for never in (TRACEBACK,) + case.never:
        wrong = next((line for line in lines if never in line), None)
        if wrong is not None:
            return False, "", log, f"a line holds {never!r}: {wrong}"
    if case.messages == PASSES:
        if status == 0:
            return True, "passed", log, ""
        return False, "", log, "the check failed"
    if status == 0:
        return False, "", log, "the check passed"
    said, position = [], 0
    for message in case.messages:
        wanted = expand(message, copy, top, text, changed)
        found = next((i for i in range(position, len(lines)) if wanted in lines[i]), None)
        if found is None:
            return False, "", log, f"no line, after those matched, holds: {wanted}"
        said.append(lines[found])
        position = found
    return True, "\n       ".join(said), log, ""


def readme_faults(printed):
    """What docs/device-build.md says of the check and of Android.bp, held to
    what the check printed and what Android.bp defines."""
    page = (TOP / "docs/device-build.md").read_text()
    faults = []
    summary = printed.strip().splitlines()[-1] if printed.strip() else ""
    if f"\n{summary}\n" not in page:
        faults.append(f"docs/device-build.md does not show the line the check ends with:\n    {summary}")
    start = page.find("\n## What Android.bp defines\n")
    section = page[start:page.find("\n## ", start + 1)] if start >= 0 else ""
    for module in blueprint.read(TOP / "Android.bp").modules:
        if module.type not in ("cc_defaults", "filegroup") and f"`{module.name}`" not in section:
            faults.append(f"docs/device-build.md's \"What Android.bp defines\" does not name "
                          f"{module.type} `{module.name}`")
    return faults


def main(argv):
    parser = argparse.ArgumentParser(prog="test-broken-copies", description=__doc__.split("\n\n")[0])
    parser.add_argument("-j", "--jobs", metavar="N",
                        help="run at most N jobs at once, shared by the rows (default: VESK_JOBS, or one per core)")
    args = parser.parse_args(argv[1:])
    try:
        jobs = common.jobs(args.jobs, "-j") if args.jobs is not None else common.default_jobs()
    except common.Failure as failure:
        print(f"test-broken-copies: error: {failure.message}", file=sys.stderr)
        return 2
    rows = min(PARALLEL, jobs)
    WORK.mkdir(parents=True, exist_ok=True)
    original = (TOP / "Android.bp").read_text()
    for case in CASES:
        if not case.checkout and case.edit(original) == original:
            print(f"FAIL {case.name}: the edit changes nothing")
            return 1
    # The check on the checkout's own Android.bp first: it builds what every
    # row shares (the Go tools, the CMake build, the objects).
    first = subprocess.run(["bash", str(TOP / "scripts/check-device-build"), "-j", str(jobs),
                            "--run-dir", str(WORK / "shipped")],
                           capture_output=True, text=True)
    if first.returncode != 0:
        print(f"FAIL shipped: the check fails on Android.bp itself\n{first.stdout}{first.stderr}")
        return 1
    readme = readme_faults(first.stdout)
    for fault in readme:
        print(f"FAIL docs: {fault}")
    if not readme:
        print("ok   docs: the check's summary as the check prints it, and every module of Android.bp")
    failed = len(readme)
    with concurrent.futures.ThreadPoolExecutor(max_workers=rows) as pool:
        results = pool.map(lambda c: (c, run_case(c, original, max(1, jobs // rows))), CASES)
        for case, (ok, said, log, why) in results:
            if ok:
                print(f"ok   {case.name}: {said}")
                continue
            failed += 1
            print(f"FAIL {case.name}: {why}")
            for line in log.read_text(errors="replace").splitlines() if log.exists() else []:
                print(f"    {line}")
    if failed:
        print(f"test-broken-copies: error: {failed} of {len(CASES)} cases did not end as they must "
              f"(FAIL lines above; logs in {WORK})", file=sys.stderr)
        return 1
    print(f"test-broken-copies: {len(CASES)} cases, each failed with its message or passed as it must")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
