# Run by CPack after it has made the packages: gives the configuration
# facility's -dev package the field "Multi-Arch: same", for which CPack has
# no setting. The package is unpacked, the field added after "Architecture:"
# in its control file, and the package built again from the same tree.
foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "/libthree-cities-config-dev_[^/]*\\.deb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  # A line feed in front, so that every field starts after one.
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "(\nArchitecture: [^\n]*\n)" "\\1Multi-Arch: same\n"
    control "\n${control}")
  string(SUBSTRING "${control}" 1 -1 control)
  file(WRITE ${tree}/DEBIAN/control "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
