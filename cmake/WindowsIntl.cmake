# GNU gettext's libintl for the Windows cross build, made from Debian's
# source package once per build tree (about a minute) and kept there.
set(QUILLMORPH_INTL_PREFIX ${CMAKE_BINARY_DIR}/libintl)
set(QUILLMORPH_INTL_DLL ${QUILLMORPH_INTL_PREFIX}/bin/libintl-8.dll)
set(intl_import_library ${QUILLMORPH_INTL_PREFIX}/lib/libintl.dll.a)
set(intl_header ${QUILLMORPH_INTL_PREFIX}/include/libintl.h)
add_custom_command(
  OUTPUT ${QUILLMORPH_INTL_DLL} ${intl_import_library} ${intl_header}
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/build-libintl.sh ${CMAKE_BINARY_DIR}/libintl-build ${QUILLMORPH_INTL_PREFIX}
    ${QUILLMORPH_MINGW_PREFIX}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/build-libintl.sh
  COMMENT "Cross-building GNU libintl from Debian's source of gettext"
  VERBATIM)
add_custom_target(libintl DEPENDS ${QUILLMORPH_INTL_DLL} ${intl_import_library} ${intl_header})
# Beside the DLLs and test programs, where the Windows loader looks first.
add_custom_command(
  OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/libintl-8.dll
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILLMORPH_INTL_DLL} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/libintl-8.dll
  DEPENDS ${QUILLMORPH_INTL_DLL}
  VERBATIM)
add_custom_target(libintl_runtime ALL DEPENDS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/libintl-8.dll)

file(MAKE_DIRECTORY ${QUILLMORPH_INTL_PREFIX}/include)
add_library(Intl::Intl UNKNOWN IMPORTED GLOBAL)
set_target_properties(Intl::Intl PROPERTIES
  IMPORTED_LOCATION ${intl_import_library}
  INTERFACE_INCLUDE_DIRECTORIES ${QUILLMORPH_INTL_PREFIX}/include)
add_dependencies(Intl::Intl libintl)
