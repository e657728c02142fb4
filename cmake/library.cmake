# The configuration facility as a library for other programs: its headers
# under include/three-cities/ (internal ones under detail/), the library
# (static, or shared by BUILD_SHARED_LIBS), a CMake package that gives the one
# imported target three-cities::config, and a pkg-config file,
# three-cities-config.pc. Everything goes to the install component "dev".
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/three-cities)

install(DIRECTORY ${three_cities_include_dir}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
target_include_directories(three_cities_config PUBLIC
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS three_cities_config EXPORT three-cities-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(EXPORT three-cities-targets NAMESPACE three-cities::
  DESTINATION ${package_dir} FILE three-citiesTargets.cmake COMPONENT dev)

# Which C++ standard library the library is built with, by the macro that
# each defines in every header, so that the package can refuse a program
# built with another.
include(CheckCXXSourceCompiles)
set(THREE_CITIES_STANDARD_LIBRARY)
set(THREE_CITIES_STANDARD_LIBRARY_MACRO)
foreach(candidate "libstdc++:__GLIBCXX__" "libc++:_LIBCPP_VERSION")
  string(REPLACE ":" ";" candidate "${candidate}")
  list(GET candidate 0 name)
  list(GET candidate 1 macro)
  check_cxx_source_compiles("#include <cstddef>
#ifndef ${macro}
#error another C++ standard library
#endif
int main() { return 0; }" THREE_CITIES_BUILT_WITH${macro})
  if(THREE_CITIES_BUILT_WITH${macro})
    set(THREE_CITIES_STANDARD_LIBRARY ${name})
    set(THREE_CITIES_STANDARD_LIBRARY_MACRO ${macro})
  endif()
endforeach()

configure_package_config_file(cmake/three-citiesConfig.cmake.in
  ${PROJECT_BINARY_DIR}/three-citiesConfig.cmake
  INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/three-citiesConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/three-citiesConfig.cmake
  ${PROJECT_BINARY_DIR}/three-citiesConfigVersion.cmake
  DESTINATION ${package_dir} COMPONENT dev)

# pkg-config takes the directories relative to the prefix, so that an
# installed tree can be moved. Debian's package names its prefix, /usr, so
# that pkg-config leaves out the system's own directories and prints the
# library alone, as for every other package of the system.
if(THREE_CITIES_DEBIAN_PACKAGE)
  set(pc_prefix ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH pc_prefix_from_pcdir ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
    ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" pc_prefix_from_pcdir "${pc_prefix_from_pcdir}")
  set(pc_prefix "\${pcfiledir}/${pc_prefix_from_pcdir}")
endif()
file(RELATIVE_PATH pc_libdir_from_prefix ${CMAKE_INSTALL_PREFIX}
  ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH pc_includedir_from_prefix ${CMAKE_INSTALL_PREFIX}
  ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/three-cities-config.pc.in
  ${PROJECT_BINARY_DIR}/three-cities-config.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/three-cities-config.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
