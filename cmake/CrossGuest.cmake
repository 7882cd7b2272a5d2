# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

# What a cross build needs to run its programs under CMAKE_CROSSCOMPILING_EMULATOR.
#
# The packaged libbacktrace, which libutils needs, needs 7z.so from
# p7zip-full. That package is Multi-Arch: foreign, so apt satisfies the
# dependency with the build machine's own copy and never installs the one of
# the architecture being built. scripts/setup-host --cross TRIPLE unpacks the
# target's copy from its package under out/cross-guest/TRIPLE, so that a
# configure step needs no network; the linker finds it there, and the
# emulator hands its folder to the guest alone (qemu's -E), so host programs
# never see it.
include_guard(GLOBAL)

if(NOT EXISTS ${ANDROID_PLATFORM_LIBDIR}/libbacktrace.so.0)
  return()
endif()

set(VESK_GUEST_DIR ${CMAKE_CURRENT_LIST_DIR}/../out/cross-guest/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
  "Where the target's p7zip-full is unpacked (scripts/setup-host --cross TRIPLE)")
set(VESK_GUEST_7Z_DIR ${VESK_GUEST_DIR}/usr/lib/p7zip)
if(NOT EXISTS ${VESK_GUEST_7Z_DIR}/7z.so)
  message(FATAL_ERROR "${VESK_GUEST_7Z_DIR}/7z.so, which the ${CMAKE_LIBRARY_ARCHITECTURE} libbacktrace "
    "needs, is not there: scripts/setup-host --cross ${CMAKE_LIBRARY_ARCHITECTURE} unpacks it from the "
    "target's p7zip-full.")
endif()

set_property(TARGET Android::utils APPEND PROPERTY INTERFACE_LINK_OPTIONS
  "LINKER:-rpath-link,${VESK_GUEST_7Z_DIR}")
# Every program the build runs, test discovery included, goes through this.
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_CROSSCOMPILING_EMULATOR} -E LD_LIBRARY_PATH=${VESK_GUEST_7Z_DIR})
