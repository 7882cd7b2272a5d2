# cmake --install: the library and its header; the host stand-ins apart, under
# vesk_camprofiles/host; the checker; a CMake package (find_package
# (VeskCamProfiles)) and a pkg-config file.
include(CMakePackageConfigHelpers)

set(VESK_HOST_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${VESK_HOST_PLATFORM_DIR})
set(VESK_HOST_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/${VESK_HOST_PLATFORM_DIR})
set(VESK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VeskCamProfiles)

install(TARGETS vesk_camprofiles EXPORT VeskCamProfilesTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES include/VeskZuvCamProfiles.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# For host programs only; a device links its own liblog and libutils.
install(TARGETS log utils EXPORT VeskCamProfilesTargets
  LIBRARY DESTINATION ${VESK_HOST_LIBDIR})
install(DIRECTORY platform/liblog/include/ platform/libutils/include/
  DESTINATION ${VESK_HOST_INCLUDEDIR})

install(TARGETS vesk-camprofiles-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES examples/vesk_camprofiles.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vesk_camprofiles/examples)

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
  DESTINATION ${VESK_CMAKE_DIR})

configure_file(cmake/vesk_camprofiles.pc.in ${CMAKE_CURRENT_BINARY_DIR}/vesk_camprofiles.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vesk_camprofiles.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
