# cmake -DPROJECT_SOURCE_DIR=<dir> -DLIBRARY_SOURCES=<list> -DLIBRARY_OPTIONS=<list>
#       -DLIBRARY_VISIBILITY=<preset> -DLIBRARY_INLINES_HIDDEN=<bool> -P CheckAndroidBp.cmake
# Fails when Android.bp names a file that does not exist, pulls in the host
# stand-ins, or builds the library from other sources or flags than CMake does.

include(${CMAKE_CURRENT_LIST_DIR}/AndroidBp.cmake)

set(problems)
macro(problem text)
  list(APPEND problems "${text}")
endmacro()

file(READ "${PROJECT_SOURCE_DIR}/Android.bp" bp)
string(REGEX REPLACE "//[^\n]*" "" bp "${bp}")

# Every quoted path must exist; corpus globs must match something.
string(REGEX MATCHALL "\"[^\"]*[/.][^\"]*\"" quoted "${bp}")
foreach(q IN LISTS quoted)
  string(REGEX REPLACE "^\"(.*)\"$" "\\1" path "${q}")
  if(path MATCHES "^-" OR path MATCHES "^lib[a-z_]+$" OR path STREQUAL "vesk_camprofiles.xml")
    continue()  # a flag, a library or the installed file name
  endif()
  if(path MATCHES "^platform/")
    problem("Android.bp uses the host stand-in ${path}")
  endif()
  file(GLOB matches "${PROJECT_SOURCE_DIR}/${path}")
  if(NOT matches AND NOT EXISTS "${PROJECT_SOURCE_DIR}/${path}")
    problem("Android.bp names ${path}, which does not exist")
  endif()
endforeach()

# The library: the same sources and the same flags on both builds.
android_bp_list(bp_sources libvesk_camprofiles srcs)
set(host_sources)
foreach(source IN LISTS LIBRARY_SOURCES)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/${source}")
  if(IS_ABSOLUTE "${source}")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
  endif()
  list(APPEND host_sources "${relative}")
endforeach()
if(NOT bp_sources STREQUAL host_sources)
  problem("library sources differ: Android.bp [${bp_sources}], CMake [${host_sources}]")
endif()

android_bp_list(bp_flags libvesk_camprofiles_defaults cflags)
if(NOT bp_flags STREQUAL LIBRARY_OPTIONS)
  problem("warning flags differ: Android.bp [${bp_flags}], CMake [${LIBRARY_OPTIONS}]")
endif()
android_bp_list(bp_cflags libvesk_camprofiles cflags)
android_bp_list(bp_cppflags libvesk_camprofiles cppflags)
if(NOT bp_cflags STREQUAL "-fvisibility=hidden" OR NOT LIBRARY_VISIBILITY STREQUAL "hidden")
  problem("symbol visibility differs: Android.bp [${bp_cflags}], CMake [${LIBRARY_VISIBILITY}]")
endif()
if(NOT bp_cppflags STREQUAL "-fvisibility-inlines-hidden" OR NOT LIBRARY_INLINES_HIDDEN)
  problem("inline visibility differs: Android.bp [${bp_cppflags}], CMake [${LIBRARY_INLINES_HIDDEN}]")
endif()

# Every fuzzer has its device module, and every device test is built on the host too.
file(GLOB fuzzers RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/fuzz/*_fuzzer.cpp")
foreach(fuzzer IN LISTS fuzzers)
  get_filename_component(name "${fuzzer}" NAME_WE)
  android_bp_list(fuzz_sources "vesk_camprofiles_${name}" srcs)
  if(NOT fuzz_sources STREQUAL fuzzer)
    problem("cc_fuzz vesk_camprofiles_${name} does not build ${fuzzer}")
  endif()
endforeach()
android_bp_list(device_tests libvesk_camprofiles_test srcs)
file(READ "${PROJECT_SOURCE_DIR}/tests/CMakeLists.txt" host_tests)
foreach(test IN LISTS device_tests)
  string(REGEX REPLACE "^tests/" "" local "${test}")
  string(FIND "${host_tests}" "${local}" at)
  if(at EQUAL -1)
    problem("device test source ${test} is not built by the host tests")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Android.bp and the CMake build disagree:\n  ${text}")
endif()
message(STATUS "Android.bp agrees with the CMake build")
