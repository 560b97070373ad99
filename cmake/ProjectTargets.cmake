# Helpers for the project's own targets.

# Builds each target with the project's standards, warnings and sanitizers.
function(quillmorph_target)
  foreach(target IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE quillmorph_build)
  endforeach()
endfunction()

# A shared library that exports only what the version script map names
# (on ELF; PE exports only what is marked for export anyway).
function(quillmorph_exports_only target map)
  if(NOT WIN32)
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()
