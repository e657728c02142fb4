# What is installed, and the packages made of it with CPack: a Debian package
# laid out as Debian lays out a game (`make package`), beside it the
# configuration facility's -dev package (cmake/library.cmake), and a zip for
# Windows (`make package-windows`). A plain `cmake --install` puts the
# executable in bin/ and the manual page in share/man/man6, and the facility
# in include/ and lib/. The game's files are the install component "game".

if(WIN32)
  # The zip holds the executable with its README for Windows players, the
  # licence and, where groff can format it, the manual, all as plain text
  # with CRLF line ends.
  set(windows_text ${CMAKE_BINARY_DIR}/windows-text)
  set(text_files ${windows_text}/README.txt ${windows_text}/LICENSE.txt)
  set(text_commands
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/doc/windows-readme.txt
      -DOUT=${windows_text}/README.txt
      -P ${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE
      -DOUT=${windows_text}/LICENSE.txt
      -P ${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake)
  find_program(GROFF groff)
  if(GROFF)
    list(APPEND text_files ${windows_text}/three-cities.txt)
    list(APPEND text_commands COMMAND ${CMAKE_COMMAND}
      -DIN=${PROJECT_SOURCE_DIR}/doc/three-cities.6
      -DOUT=${windows_text}/three-cities.txt -DGROFF=${GROFF}
      -P ${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake)
  else()
    message(WARNING "groff not found: the zip will hold no manual")
  endif()
  add_custom_command(OUTPUT ${text_files} ${text_commands}
    DEPENDS doc/windows-readme.txt LICENSE doc/three-cities.6
      ${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake)
  add_custom_target(windows_text ALL DEPENDS ${text_files})
  install(FILES ${text_files} DESTINATION . COMPONENT game)
elseif(THREE_CITIES_DEBIAN_PACKAGE)
  # Debian keeps documentation gzipped, without a time stamp in the header.
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/three-cities)
  set(dev_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/libthree-cities-config-dev)
  foreach(file three-cities.6 changelog changelog-dev)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}.gz
      COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/doc/${file}
        > ${CMAKE_BINARY_DIR}/${file}.gz
      DEPENDS doc/${file})
  endforeach()
  add_custom_target(gzipped_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/three-cities.6.gz
    ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/changelog-dev.gz)
  install(FILES ${CMAKE_BINARY_DIR}/three-cities.6.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz doc/copyright
    DESTINATION ${doc_dir} COMPONENT game)
  install(FILES ${CMAKE_BINARY_DIR}/changelog-dev.gz DESTINATION ${dev_doc_dir}
    RENAME changelog.gz COMPONENT dev)
  install(FILES doc/copyright DESTINATION ${dev_doc_dir} COMPONENT dev)
else()
  install(FILES doc/three-cities.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
    COMPONENT game)
endif()

# On Windows the executable stands at the top of the zip, beside its texts.
if(WIN32)
  set(program_dir .)
else()
  set(program_dir ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS three-cities RUNTIME DESTINATION ${program_dir} COMPONENT game)
if(THREE_CITIES_DEBIAN_PACKAGE)
  # As Debian's own packages: the compilers' names in .comment are not needed,
  # in the game or in the objects of the static library.
  foreach(target three-cities three_cities_config)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME three-cities)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The three-cities developers")
set(CPACK_PACKAGE_CONTACT "${THREE_CITIES_MAINTAINER}")
# Each package's description starts with its summary line.
set(game_description [[
turn-based economy game for two to ten players at one keyboard
Every player owns three cities, each with a treasury, six buildings with
levels (Castle, Training Camp, Farms and three Blacksmiths) and six kinds of
soldiers. Each turn the Blacksmiths pay an income, and the players upgrade
buildings and hire soldiers through numbered menus on the console, sharing
one keyboard. The game keeps no score and soldiers do not fight.]])
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME three-cities-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # One package per component: the game as it always was, and the -dev
  # package of the configuration facility.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL game dev)
  set(CPACK_DEBIAN_GAME_PACKAGE_NAME three-cities)
  set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_GAME_DESCRIPTION "${game_description}")
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME libthree-cities-config-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_SOURCE three-cities)
  # The -dev package is "Multi-Arch: same": its headers are the same for
  # every architecture and its library lives in the architecture's own
  # directory. CPack writes no such field; a script adds it.
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debianMultiArch.cmake)
  set(CPACK_DEBIAN_DEV_DESCRIPTION [[
configuration files for C++17 programs, from three-cities (static library)
A reader of sectioned key-value text files, with section headers in square
brackets and name = value lines, read once and looked up by section and
entry, with or without a default that is then remembered. Every value is
kept as its text and read back as a string or as a number, exactly and
independent of the locale. This package holds the headers, the static
library, a CMake package, three-cities, and a pkg-config file,
three-cities-config.]])
endif()
include(CPack)
