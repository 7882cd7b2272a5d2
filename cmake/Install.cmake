# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

# cmake --install: the library and its header, the checker, the sample files, the README and docs/,
# a CMake package (find_package(VeskCamProfiles)) and a pkg-config file. The
# platform's liblog and libutils are Debian's packages; both package files
# point at them, and nothing of them is installed here.
include(CMakePackageConfigHelpers)

set(VESK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VeskCamProfiles)

install(TARGETS vesk_camprofiles EXPORT VeskCamProfilesTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES include/VeskZuvCamProfiles.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS vesk-camprofiles-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES examples/vesk_camprofiles.xml examples/mistakes.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vesk_camprofiles/examples)
# The checker's SARIF logs name the README as the place to learn about the
# checker; its pages, which it links to, lie beside it as in the tree.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md")

install(EXPORT VeskCamProfilesTargets NAMESPACE VeskCamProfiles::
  DESTINATION ${VESK_CMAKE_DIR})
configure_package_config_file(cmake/VeskCamProfilesConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/VeskCamProfilesConfig.cmake
  INSTALL_DESTINATION ${VESK_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VeskCamProfilesConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/VeskCamProfilesConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/VeskCamProfilesConfigVersion.cmake
  cmake/AndroidPlatform.cmake
  DESTINATION ${VESK_CMAKE_DIR})

# The pkg-config file finds the prefix from where it lies, so an installed
# tree can move. That takes as many steps up as the libdir is deep: "lib" is
# one, Debian's "lib/x86_64-linux-gnu" two. Absolute dirs stay as given.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VESK_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(VESK_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(VESK_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  string(REGEX REPLACE "[^/]+" ".." VESK_PC_UP "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  set(VESK_PC_PREFIX "\${pcfiledir}/${VESK_PC_UP}")
  set(VESK_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(VESK_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(cmake/vesk_camprofiles.pc.in ${CMAKE_CURRENT_BINARY_DIR}/vesk_camprofiles.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vesk_camprofiles.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
