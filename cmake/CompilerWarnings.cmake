# The warnings every C and C++ target of ours is built with, spelt out rather
# than left to -Wall's idea of them, and, with QUILLMORPH_WARNINGS_AS_ERRORS
# (scripts/test, and so CI, turns it on), errors, as the Java build's -Werror.
option(QUILLMORPH_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

set(QUILLMORPH_WARNINGS
  -Wall -Wextra
  # A parameter or local that hides a member or an outer name reads as the other one.
  -Wshadow
  # Narrowing and sign changes that lose bits without a cast that says so.
  -Wconversion -Wsign-conversion
  # Not -Wnull-dereference: at -O2, GCC 12 sees "potential" null dereferences inside libstdc++'s own
  # stream buffers.
  -Wformat=2 -Wcast-align -Wdouble-promotion -Wimplicit-fallthrough -Wunused
  # C++ only. Not -Wnon-virtual-dtor: the converter proxy's destructor is not virtual by design (it has
  # one virtual operation and no base class), as its callers fix.
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Woverloaded-virtual>)

function(quillmorph_warnings target)
  target_compile_options(${target} INTERFACE ${QUILLMORPH_WARNINGS}
    $<$<BOOL:${QUILLMORPH_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()
