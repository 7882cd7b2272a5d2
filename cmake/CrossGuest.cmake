# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

# What a cross build needs to run its programs under CMAKE_CROSSCOMPILING_EMULATOR.
#
# The packaged libbacktrace, which libutils needs, needs 7z.so from
# p7zip-full. That package is Multi-Arch: foreign, so apt satisfies the
# dependency with the build machine's own copy and never installs the one of
# the architecture being built. The target's copy is taken from its package
# into the build tree; the linker finds it there, and the emulator hands its
# folder to the guest alone (qemu's -E), so host programs never see it.
include_guard(GLOBAL)

if(NOT EXISTS ${ANDROID_PLATFORM_LIBDIR}/libbacktrace.so.0)
  return()
endif()

set(VESK_GUEST_DIR ${CMAKE_BINARY_DIR}/guest)
set(VESK_GUEST_7Z_DIR ${VESK_GUEST_DIR}/usr/lib/p7zip)
if(NOT EXISTS ${VESK_GUEST_7Z_DIR}/7z.so)
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH -t${CMAKE_LIBRARY_ARCHITECTURE}
    OUTPUT_VARIABLE guest_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(MAKE_DIRECTORY ${VESK_GUEST_DIR})
  message(STATUS "Taking 7z.so for ${guest_arch} from p7zip-full:${guest_arch}")
  execute_process(COMMAND apt-get download p7zip-full:${guest_arch}
    WORKING_DIRECTORY ${VESK_GUEST_DIR} RESULT_VARIABLE downloaded OUTPUT_QUIET)
  file(GLOB guest_debs ${VESK_GUEST_DIR}/p7zip-full_*.deb)
  if(NOT downloaded EQUAL 0 OR NOT guest_debs)
    message(FATAL_ERROR "Could not download p7zip-full:${guest_arch}, whose 7z.so the "
      "${CMAKE_LIBRARY_ARCHITECTURE} libbacktrace needs (apt-get update may help).")
  endif()
  foreach(deb ${guest_debs})
    execute_process(COMMAND dpkg -x ${deb} ${VESK_GUEST_DIR} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

set_property(TARGET Android::utils APPEND PROPERTY INTERFACE_LINK_OPTIONS
  "LINKER:-rpath-link,${VESK_GUEST_7Z_DIR}")
# Every program the build runs, test discovery included, goes through this.
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_CROSSCOMPILING_EMULATOR} -E LD_LIBRARY_PATH=${VESK_GUEST_7Z_DIR})
