#ifndef QUILLMORPH_H
#define QUILLMORPH_H

#if defined(_WIN32)
#  if defined(QUILLMORPH_BUILDING_BRIDGE)
#    define QUILLMORPH_BRIDGE_API __declspec(dllexport)
#  else
#    define QUILLMORPH_BRIDGE_API __declspec(dllimport)
#  endif
#else
#  define QUILLMORPH_BRIDGE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Converts the documentation file inputPath into outputPath through the
   Java converter. Returns 1 on success, 0 after reporting the failure as an
   interpreter error. Both strings are borrowed for the call only. */
QUILLMORPH_BRIDGE_API int quillmorph(char *inputPath, char *outputPath);

#ifdef __cplusplus
}
#endif

#endif
