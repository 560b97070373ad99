# Installing and packaging. The installed tree is relocatable: the gateway
# finds the bridge (and the stand-in host) beside itself, vexora finds the
# rest relative to its own directory, and nothing refers to the build or
# source tree (debug information stays out: install with --strip).
set(module_libraries quillmorph_gateway quillmorph_bridge vexora_host)
set_target_properties(${module_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${module_libraries}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${QUILLMORPH_INSTALL_LIBDIR}
  # Import libraries are for linking, not for running: not in the packages.
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development EXCLUDE_FROM_ALL)
if(CMAKE_CROSSCOMPILING AND WIN32)
  install(FILES ${QUILLMORPH_INTL_DLL} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME quillmorph)
set(CPACK_PACKAGE_VENDOR "Quillmorph")
set(CPACK_PACKAGE_CONTACT "Quillmorph developers <quillmorph@vexora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DocBook 5 help pages to HTML5 inside the Vexora interpreter")
set(CPACK_PACKAGE_DESCRIPTION "The Vexora interpreter's XMLConvert5 command: a gateway, a Java bridge, the Java
converter over the DocBook XSL stylesheets, message catalogues, and the stand-in vexora host.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# Debug information names the build and source trees.
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  # The native libraries' own needs come from dpkg-shlibdeps; the JVM and
  # the Java and XSL libraries are what the converter runs on.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/${QUILLMORPH_INSTALL_LIBDIR})
  # The converter's Debian packages, listed once for this and scripts/setup.
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/converter-packages.txt converter_packages)
  list(JOIN converter_packages ", " converter_depends)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "openjdk-17-jre-headless, ${converter_depends}")
  # The snapshot follows Debian's upgrades of the stylesheets it was made of.
  set(QUILLMORPH_PACKAGE_JAVADIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${QUILLMORPH_INSTALL_JAVADIR})
  set(QUILLMORPH_PACKAGE_DOCDIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR})
  set(QUILLMORPH_PACKAGE_LIBDIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${QUILLMORPH_INSTALL_LIBDIR})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/postinst.in ${CMAKE_BINARY_DIR}/debian/postinst @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/prerm.in ${CMAKE_BINARY_DIR}/debian/prerm @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  get_filename_component(QUILLMORPH_DOCBOOK_SCHEMA_DIR ${QUILLMORPH_DOCBOOK_SCHEMA} DIRECTORY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/triggers.in ${CMAKE_BINARY_DIR}/debian/triggers @ONLY)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_BINARY_DIR}/debian/postinst;${CMAKE_BINARY_DIR}/debian/prerm;${CMAKE_BINARY_DIR}/debian/triggers")
endif()
include(CPack)
