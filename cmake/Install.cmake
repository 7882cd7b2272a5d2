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
install(FILES examples/vesk_camprofiles.xml examples/mistakes.xml DESTINATION ${VESK_EXAMPLES_DIR})
# The pages made from the checker's own tables; the completion where
# bash-completion loads it on demand, by the command's name.
install(FILES ${VESK_PAGES_DIR}/vesk-camprofiles-check.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VESK_PAGES_DIR}/vesk_camprofiles.xml.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES ${VESK_PAGES_DIR}/vesk-camprofiles-check
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# The checker's SARIF logs name the README as the place to learn about the
# checker; its pages, which it links to, lie beside it as in the tree.
install(FILES ${VESK_INFORMATION_PAGE} DESTINATION ${CMAKE_INSTALL_DOCDIR})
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

# The pkg-config file names the prefix the install is made to (cmake
# --install --prefix, or the configured one) in plain paths, which pkg-config
# drops where they are the system's (-I/usr/include). It is written again at
# install time, when that prefix is known.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VESK_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(VESK_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VESK_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(VESK_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(VESK_PC_PREFIX "@VESK_PC_PREFIX@")
configure_file(cmake/vesk_camprofiles.pc.in ${CMAKE_CURRENT_BINARY_DIR}/vesk_camprofiles.pc.in @ONLY)
# Quoted in the install script: a build directory under a path with a blank
# is two words there otherwise.
install(CODE "
  set(VESK_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/vesk_camprofiles.pc.in\"
    \"${CMAKE_CURRENT_BINARY_DIR}/vesk_camprofiles.pc\" @ONLY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vesk_camprofiles.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
