#ifndef VEXORA_H
#define VEXORA_H

/* What the Vexora interpreter offers a plug-in module: its argument-stack
   routines and shared blocks, the API context, the allocator, error
   reporting and the Java virtual machine it runs. Routines whose names end
   in an underscore take every number by pointer and, after their other
   arguments, the length of each string argument as a 32-bit int. */

#include <jni.h>
#include <stddef.h>

/* Functions are imported without dllimport so that their addresses stay
   link-time constants (a module's function table holds one); data needs it. */
#if defined(_WIN32)
#  if defined(VEXORA_BUILDING_HOST)
#    define VEXORA_API __declspec(dllexport)
#    define VEXORA_DATA __declspec(dllexport)
#  else
#    define VEXORA_API
#    define VEXORA_DATA __declspec(dllimport)
#  endif
#else
#  define VEXORA_API __attribute__((visibility("default")))
#  define VEXORA_DATA __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The interpreter error code of every error that this module, and the host
   on its behalf, raise. */
#define VEXORA_ERROR_CODE 999

/* Type codes of stack values. */
#define VEXORA_TYPE_NUMBER 1
#define VEXORA_TYPE_STRING 10

#define VEXORA_MAX_VALUES 64
#define VEXORA_MAX_OUTPUTS 16
#define VEXORA_STACK_BYTES 65536

/* com_: the call in progress. */
typedef struct {
    int functionIndex; /* 1-based row of the module's function table */
    int inputCount;
    int outputCount;
} VexoraCallBlock;

/* vstk_: the values on the stack, positions 1 to top. A value's data starts
   at address[position] in stack_, counted in bytes from 1: a string's text
   with its NUL, or a number as a double. */
typedef struct {
    int top;
    int type[VEXORA_MAX_VALUES + 1];
    int rows[VEXORA_MAX_VALUES + 1];
    int columns[VEXORA_MAX_VALUES + 1];
    int address[VEXORA_MAX_VALUES + 1];
} VexoraValueBlock;

/* stack_: the data stack. */
typedef struct {
    char bytes[VEXORA_STACK_BYTES];
} VexoraDataStack;

/* intervex_: for each output, from output 1, the number of the variable
   that becomes it; 0 is no variable. */
typedef struct {
    int outputVariable[VEXORA_MAX_OUTPUTS];
} VexoraOutputBlock;

/* The API context record; its first field names the function in progress. */
typedef struct {
    const char *functionName;
} VexoraApiContext;

typedef int (*VexoraCommand)(char *functionName);

VEXORA_DATA extern VexoraCallBlock com_;
VEXORA_DATA extern VexoraValueBlock vstk_;
VEXORA_DATA extern VexoraDataStack stack_;
VEXORA_DATA extern VexoraOutputBlock intervex_;
VEXORA_DATA extern VexoraApiContext *pvApiCtx;

VEXORA_API int vex_gateway(char *functionName, VexoraCommand command);
VEXORA_API int checkrhs_(char *functionName, int *lowest, int *highest, int functionNameLength);
VEXORA_API int checklhs_(char *functionName, int *lowest, int *highest, int functionNameLength);
VEXORA_API int gettype_(int *position);
VEXORA_API int getrhsvar_(int *number, char *conversion, int *rows, int *columns, int *address,
                          int conversionLength);
VEXORA_API int putlhsvar_(void);

VEXORA_API void *MyHeapAlloc(size_t size, const char *fileName, int line);

/* Raises an interpreter error with the formatted text and returns. */
VEXORA_API int Vexerror(int code, const char *format, ...);

/* The virtual machine the interpreter runs, or null when none runs. */
VEXORA_API JavaVM *getVexoraJavaVM(void);

#ifdef __cplusplus
}
#endif

#endif
