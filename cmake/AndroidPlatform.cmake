# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

# The platform's own liblog and libutils, as Debian packages them
# (android-liblog-dev, android-libutils-dev): headers under
# <includedir>/android, libraries under <libdir>/<multiarch>/android. The
# ordinary search paths, with CMAKE_LIBRARY_ARCHITECTURE, find the copies for
# the architecture being built, so a cross build never sees the build
# machine's own.
#
# Defines Android::log and Android::utils. Their headers come in as system
# headers: they are not warning-clean under GCC, and -Werror is for our code.
#
# Imported targets are seen only in the directory that made them and below,
# so this runs again wherever they are not yet seen: each sibling directory
# of a project that finds the package gets its own.
if(TARGET Android::log AND TARGET Android::utils)
  return()
endif()

find_path(ANDROID_PLATFORM_INCLUDE_DIR utils/String8.h PATH_SUFFIXES android)
find_library(ANDROID_LIBLOG log PATH_SUFFIXES android)
find_library(ANDROID_LIBUTILS utils PATH_SUFFIXES android)

if(NOT ANDROID_PLATFORM_INCLUDE_DIR OR NOT ANDROID_LIBLOG OR NOT ANDROID_LIBUTILS)
  message(FATAL_ERROR
    "The platform's liblog and libutils were not found for ${CMAKE_LIBRARY_ARCHITECTURE}; "
    "install android-liblog-dev and android-libutils-dev (scripts/setup-host does).")
endif()

get_filename_component(ANDROID_PLATFORM_LIBDIR ${ANDROID_LIBUTILS} DIRECTORY)

foreach(lib log utils)
  string(TOUPPER ${lib} upper)
  add_library(Android::${lib} SHARED IMPORTED)
  set_target_properties(Android::${lib} PROPERTIES
    IMPORTED_LOCATION ${ANDROID_LIB${upper}}
    INTERFACE_INCLUDE_DIRECTORIES ${ANDROID_PLATFORM_INCLUDE_DIR})
endforeach()

# android-base, for the host tools and tests only: the library itself never
# links it.
find_library(ANDROID_LIBBASE base PATH_SUFFIXES android)
if(ANDROID_LIBBASE AND NOT TARGET Android::base)
  add_library(Android::base SHARED IMPORTED)
  set_target_properties(Android::base PROPERTIES
    IMPORTED_LOCATION ${ANDROID_LIBBASE}
    INTERFACE_INCLUDE_DIRECTORIES ${ANDROID_PLATFORM_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES Android::log)
endif()

# libutils' headers call liblog (its inline code asserts through it).
set_property(TARGET Android::utils PROPERTY INTERFACE_LINK_LIBRARIES Android::log)

# libutils pulls in libcutils and libbacktrace from its own directory, and
# they pull in more from the one above; the linker has to find all of them
# to link an executable.
get_filename_component(ANDROID_PLATFORM_MULTIARCH_LIBDIR ${ANDROID_PLATFORM_LIBDIR} DIRECTORY)
set_property(TARGET Android::utils PROPERTY INTERFACE_LINK_OPTIONS
  "LINKER:-rpath-link,${ANDROID_PLATFORM_LIBDIR}"
  "LINKER:-rpath-link,${ANDROID_PLATFORM_MULTIARCH_LIBDIR}")
