#ifndef VEXORA_HOST_H
#define VEXORA_HOST_H

/* Controls of the stand-in interpreter itself, beyond what a module sees:
   the vexora command and the tests use them to build a call on the stack,
   run a module's gateway entry and read what it raised. */

#include "vexora.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*VexoraGatewayEntry)(void);

/* Empties the stack and the output variables and clears raised errors. */
VEXORA_API void vexoraBeginCall(int outputCount);

/* Each returns 0 when the stack has no room left. */
VEXORA_API int vexoraPushNumber(double value);
VEXORA_API int vexoraPushString(const char *text);
VEXORA_API int vexoraPushStringMatrix(int rows, int columns, const char *const *texts);

/* Runs entry as function functionIndex of its module on the values pushed
   since vexoraBeginCall. */
VEXORA_API void vexoraCall(VexoraGatewayEntry entry, int functionIndex);

/* Errors raised through Vexerror since vexoraBeginCall. */
VEXORA_API int vexoraErrorCount(void);
VEXORA_API const char *vexoraError(int index);

VEXORA_API void vexoraSetJavaVM(JavaVM *jvm);

/* Binds the text domain "quillmorph" to the catalogues under
   localeDirectory (LANG/LC_MESSAGES/quillmorph.mo), as the interpreter does
   for its modules. */
VEXORA_API void vexoraBindMessages(const char *localeDirectory);

/* Makes MyHeapAlloc refuse every request while failing is non-zero. */
VEXORA_API void vexoraFailAllocations(int failing);

typedef struct {
    int allocations;    /* blocks MyHeapAlloc has handed out */
    /* The last request MyHeapAlloc was given, as the caller named it. */
    size_t lastAllocationSize;
    const char *lastAllocationFile;
    int lastAllocationLine;
    int gettypeCalls;
    int getrhsvarCalls;
    int putlhsvarCalls;
} VexoraHostCounters;

VEXORA_API VexoraHostCounters vexoraCounters(void);

#ifdef __cplusplus
}
#endif

#endif
