# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

"""The stand-in device tree that the device-build check lays around the
project: the API 30 platform's modules as the platform classifies them, the
headers the project builds against, the device's soong.variables, and a
second vendor project. None of it is kept in the checkout, where a platform
build would read it as a second platform; it is made here, under out/, each
time the check runs.

generate-platform DIR writes it into DIR."""

import json
import os
import pathlib
import re
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
SOONG = HERE.parent.parent / "soong"
LIST = SOONG / "platform" / "vendor-libraries-api30.txt"
HEADERS = SOONG / "platform" / "headers"
API_LEVEL = 30

# What the list cannot say. The libraries the project builds against export
# the packaged headers through directories of the platform's shape; the first
# directory of each is its own, and libutils re-exports the headers its own
# headers include, as the platform's does.
EXPORTS = {
    "libbase": ["include/libbase"],
    "libcutils": ["include/libcutils"],
    "libexpat": ["include/libexpat"],
    "libjsoncpp": ["include/libjsoncpp"],
    "liblog": ["include/liblog"],
    "libutils": ["include/libutils", "include/libcutils", "include/libsystem",
                 "include/libbase", "include/liblog"],
}
# Each header directory: what it holds, linked to where Debian installs it,
# or copied from soong/platform/headers (liblog's android/log.h, of the API
# 30 shape, which the packaged one is not).
HEADER_LINKS = {
    "include/libbase/android-base": "/usr/include/android/android-base",
    # android-base's result.h includes fmt, which the platform's libbase
    # exports beside its own headers.
    "include/libbase/fmt": "/usr/include/fmt",
    "include/libcutils/cutils": "/usr/include/android/cutils",
    "include/libexpat/expat.h": "/usr/include/expat.h",
    "include/libexpat/expat_external.h": "/usr/include/expat_external.h",
    "include/libjsoncpp/json": "/usr/include/jsoncpp/json",
    "include/liblog/log": "/usr/include/android/log",
    "include/libsystem/system": "/usr/include/android/system",
    "include/libutils/utils": "/usr/include/android/utils",
}
HEADER_COPIES = {"include/liblog/android/log.h": "liblog/android/log.h"}
# The platform builds these for the host too, where the checker runs.
HOST_SUPPORTED = {"libbase", "libc++", "libcutils", "libexpat", "libjsoncpp", "liblog", "libutils"}
LIBRARIES_DIR = "vendor-libraries"

# Soong's default arm64 device (armv8-a, with 32-bit arm as second ABI),
# with a VNDK, so that vendor modules get their vendor image variants and
# Soong applies the VNDK rules. The packaged Soong is of the development
# branch after API 30, which names its release S.
SOONG_VARIABLES = {
    "BuildNumberFile": "build_number.txt",
    "Platform_version_name": "S",
    "Platform_sdk_version": API_LEVEL,
    "Platform_sdk_codename": "S",
    "Platform_sdk_final": False,
    "Platform_version_active_codenames": ["S"],
    "Platform_vndk_version": "S",
    "DeviceName": "generic_arm64",
    "DeviceArch": "arm64",
    "DeviceArchVariant": "armv8-a",
    "DeviceCpuVariant": "generic",
    "DeviceAbi": ["arm64-v8a"],
    "DeviceSecondaryArch": "arm",
    "DeviceSecondaryArchVariant": "armv8-a",
    "DeviceSecondaryCpuVariant": "generic",
    "DeviceSecondaryAbi": ["armeabi-v7a", "armeabi"],
    "HostArch": "x86_64",
    "HostSecondaryArch": "x86",
    "CrossHost": "windows",
    "CrossHostArch": "x86",
    "CrossHostSecondaryArch": "x86_64",
    "AAPTCharacteristics": "nosdcard",
    "AAPTConfig": ["normal", "large", "xlarge", "hdpi", "xhdpi", "xxhdpi"],
    "AAPTPreferredConfig": "xhdpi",
    "AAPTPrebuiltDPI": ["xhdpi", "xxhdpi"],
    "Malloc_not_svelte": True,
    "Malloc_zero_contents": True,
    "Malloc_pattern_fill_contents": False,
    "Safestack": False,
    "Native_coverage": None,
    "DeviceVndkVersion": "current",
}

BIONIC = """\
// Bionic's libc, libm and libdl are LL-NDK and come, with every other
// library a vendor module may link, from ../vendor-libraries.

// The start and end objects every executable and shared library links.
cc_defaults {
    name: "crt_defaults",
    crt: true,
    vendor_available: true,
    stl: "none",
    // The oldest release the objects serve; Soong builds a variant per API
    // level from it.
    min_sdk_version: "16",
}
""" + "".join(f"""
cc_object {{
    name: "{name}",
    defaults: ["crt_defaults"],
}}
""" for name in ("crtbegin_dynamic", "crtbegin_so", "crtend_android", "crtend_so"))

GOOGLETEST = """\
// What every cc_test links; vendor tests link the vendor variants. The
// headers are the packaged ones, in a directory of the platform's shape.
""" + "".join(f"""
cc_library_static {{
    name: "{name}",
    vendor_available: true,
    export_include_dirs: ["googletest/include"],
}}
""" for name in ("libgtest", "libgtest_main"))

LIBCXX = """\
// The static helpers of the C++ runtime every module gets by default (stl:
// "c++_shared"), available to vendor modules. libc++ itself is VNDK-SP and
// comes from ../vendor-libraries.

cc_defaults {
    name: "libcxx_defaults",
    nocrt: true,
    no_libcrt: true,
    stl: "none",
    system_shared_libs: [],
    vendor_available: true,
}

// What static variants link.
cc_library_static {
    name: "libc++_static",
    defaults: ["libcxx_defaults"],
}

cc_library_static {
    name: "libc++demangle",
    defaults: ["libcxx_defaults"],
}

// The unwinder 32-bit arm links in place of the compiler's.
cc_library_static {
    name: "libunwind_llvm",
    defaults: ["libcxx_defaults"],
}
"""

FRAMEWORKS = """\
// A platform-only library: neither VNDK nor LL-NDK, so no vendor module may
// link it. The broken-copy tests make the library ask for it.
cc_library_shared {
    name: "libandroid_runtime",
}
"""

CLANG = """\
// The compiler's runtimes. The platform takes them from its prebuilt
// toolchain, as toolchain_library and prebuilt modules whose files live in
// prebuilts/; Soong checks that such files exist, and analysis needs only the
// modules, so each stands in here as a library of the same name, kind and
// availability, without sources.

cc_defaults {
    name: "toolchain_runtime_defaults",
    vendor_available: true,
    nocrt: true,
    no_libcrt: true,
    system_shared_libs: [],
    stl: "none",
    sanitize: {
        never: true,
    },
}
""" + "".join(f"""{comment}
cc_library_static {{
    name: "{name}",
    defaults: ["toolchain_runtime_defaults"],
}}
""" for comment, name in (
    ("", "libatomic"), ("", "libgcc_stripped"),
    ("", "libclang_rt.builtins-aarch64-android"), ("", "libclang_rt.builtins-arm-android"),
    ("\n// libFuzzer, which cc_fuzz links.", "libclang_rt.fuzzer-aarch64-android"),
    ("", "libclang_rt.fuzzer-arm-android"))) + """
// The undefined-behaviour runtime, which the fuzzers' instrumented variants
// of libc++ and the other libraries link. libc++ is VNDK-SP, so the runtime
// is VNDK-SP too.
cc_defaults {
    name: "ubsan_runtime_defaults",
    defaults: ["toolchain_runtime_defaults"],
    vndk: {
        enabled: true,
        support_system_process: true,
    },
}
""" + "".join(f"""
cc_library_shared {{
    name: "{name}",
    defaults: ["ubsan_runtime_defaults"],
}}
""" for name in ("libclang_rt.ubsan_standalone-aarch64-android",
                 "libclang_rt.ubsan_standalone-arm-android"))

LLNDK_MAP = """\
# The symbol list Soong makes an LL-NDK library's stub from, shared by every
# LL-NDK stand-in. Analysis needs only the file; the device-build check links
# against the packaged libraries, so the stubs list no symbols.
STANDIN {
};
"""

# A second vendor project of a few modules, as a device tree has them: a
# camera HAL that calls the library, the device's own profile file as a
# filegroup the gate can take, and a file of its own that it installs.
EXAMPLE_VENDOR_DIR = "vendor/example/camera"
EXAMPLE_VENDOR = {
    "Android.bp": """\
cc_library_shared {
    name: "camera.example",
    vendor: true,
    relative_install_path: "hw",
    srcs: ["CameraHal.cpp"],
    shared_libs: [
        "libvesk_camprofiles",
        "liblog",
        "libutils",
    ],
}

// The device's own profile file, for the gate's srcs.
filegroup {
    name: "example_camera_profiles",
    srcs: ["vesk_camprofiles.xml"],
}

prebuilt_etc {
    name: "example_camera_config.xml",
    vendor: true,
    src: "camera_config.xml",
}
""",
    "CameraHal.cpp": """\
#include <VeskZuvCamProfiles.h>

int exampleMaxFps(const android::String8& package) {
    const auto* profiles = android::VeskZuvCamProfiles::getPackageProfiles(package);
    return profiles ? profiles->maxFps : -1;
}
""",
    "camera_config.xml": "<CameraConfig/>\n",
    "vesk_camprofiles.xml": """\
<?xml version="1.0" encoding="utf-8"?>
<!-- The device's own profiles. -->
<CamProfiles>
    <Package name="com.example.camera"
             supportedPreviewSizes="1920x1080,1280x720"
             supportedVideoSizes="1920x1080"
             supportedPictureSizes="4000x3000"
             fpsRange="5,30"/>
</CamProfiles>
""",
}


class Error(Exception):
    pass


def read_list(path=LIST):
    """{library: class} from the platform's list, in its order; a private
    library is listed twice, in its own class and as VNDK-private, which
    closes it to vendor modules whatever that class is."""
    classes = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = re.fullmatch(r"(LLNDK|VNDK-SP|VNDK-core|VNDK-private): ([A-Za-z0-9_.@+-]+)\.so", line)
        if not match:
            raise Error(f"{path}:{number}: not 'CLASS: NAME.so': {line}")
        kind, name = match.groups()
        if kind == "VNDK-private":
            if name not in classes:
                raise Error(f"{path}:{number}: {name} is private but in no class")
            classes[name] += "-private"
        elif name in classes:
            raise Error(f"{path}:{number}: {name} is listed twice")
        else:
            classes[name] = kind
    return classes


def _module(kind, name, lines):
    body = "".join(f"    {line}\n" for line in lines)
    return f'\n{kind} {{\n    name: "{name}",\n{body}}}\n'


def _dirs(names):
    """A list laid out as bpfmt lays it out, at a property of a module."""
    if len(names) == 1:
        return f'["{names[0]}"]'
    return "[\n" + "".join(f'        "{name}",\n' for name in names) + "    ]"


def vendor_libraries(classes):
    """The Android.bp of every library of the list, classified as listed;
    without sources or dependencies, so that only the class matters."""
    out = [f"""\
// Generated by the device-build check from the API {API_LEVEL} platform's list
// (soong/platform/{LIST.name}): each library the
// platform offers vendor modules, or keeps as VNDK-private, classified as
// the platform classifies it.

cc_defaults {{
    name: "vendor_library_defaults",
    nocrt: true,
    no_libcrt: true,
    system_shared_libs: [],
    stl: "none",
}}
"""]
    for name, kind in classes.items():
        lines = ['defaults: ["vendor_library_defaults"],']
        if name in HOST_SUPPORTED:
            lines.append("host_supported: true,")
        exports = [f"export_include_dirs: {_dirs(EXPORTS[name])},"] if name in EXPORTS else []
        lines += exports
        private = kind.endswith("-private")
        if kind.startswith("LLNDK"):
            out.append(_module("cc_library", name, lines))
            stub = ['symbol_file: "llndk.map.txt",'] + exports
            if private:
                stub.append("vendor_available: false,")
            out.append(_module("llndk_library", name, stub))
            continue
        lines.append(f"vendor_available: {'false' if private else 'true'},")
        lines += ["vndk: {", "    enabled: true,"]
        if kind.startswith("VNDK-SP"):
            lines.append("    support_system_process: true,")
        lines.append("},")
        out.append(_module("cc_library", name, lines))
    return "".join(out)


def _write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def _link(path, target):
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.is_symlink() or path.exists():
        path.unlink()
    os.symlink(target, path)


def generate(top):
    """Writes the stand-in tree under top; returns what it holds, for the
    check's messages: the list's classes and each library's exports."""
    top = pathlib.Path(top)
    classes = read_list()
    for directory in ("bionic", "external", "frameworks", "prebuilts", LIBRARIES_DIR,
                      EXAMPLE_VENDOR_DIR):
        shutil.rmtree(top / directory, ignore_errors=True)
    _write(top / "bionic/Android.bp", BIONIC)
    _write(top / "bionic/libc/include/android/api-level.h",
           (HEADERS / "bionic/android/api-level.h").read_text(encoding="utf-8"))
    _write(top / "external/googletest/Android.bp", GOOGLETEST)
    _link(top / "external/googletest/googletest/include/gtest", "/usr/include/gtest")
    _write(top / "external/libcxx/Android.bp", LIBCXX)
    _write(top / "frameworks/base/Android.bp", FRAMEWORKS)
    _write(top / "prebuilts/clang/Android.bp", CLANG)
    libraries = top / LIBRARIES_DIR
    _write(libraries / "Android.bp", vendor_libraries(classes))
    _write(libraries / "llndk.map.txt", LLNDK_MAP)
    for path, target in HEADER_LINKS.items():
        _link(libraries / path, target)
    for path, source in HEADER_COPIES.items():
        _write(libraries / path, (HEADERS / source).read_text(encoding="utf-8"))
    for name, text in EXAMPLE_VENDOR.items():
        _write(top / EXAMPLE_VENDOR_DIR / name, text)
    _write(top / "out/soong/soong.variables", json.dumps(SOONG_VARIABLES, indent=4) + "\n")
    return classes


def header_owner(header, top):
    """The libraries whose exported directories hold header (a path as
    #include names it), the library whose own directory it is first."""
    owners = []
    for first_only in (True, False):
        for name, dirs in EXPORTS.items():
            for directory in dirs[:1] if first_only else dirs[1:]:
                if (pathlib.Path(top) / LIBRARIES_DIR / directory / header).exists() and name not in owners:
                    owners.append(name)
    return owners


def main(argv):
    if len(argv) != 2 or argv[1].startswith("-"):
        print("usage: generate-platform DIR", file=sys.stderr)
        return 2
    try:
        classes = generate(argv[1])
    except Error as error:
        print(f"generate-platform: error: {error}", file=sys.stderr)
        return 1
    print(f"generate-platform: wrote the stand-in tree in {argv[1]} ({len(classes)} libraries of the API {API_LEVEL} list)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
