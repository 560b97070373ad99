/* Interpreter gateway of the quillmorph module: the host calls
   quillmorph_, which runs the command of the requested table row. */

#include "quillmorph.h"
#include "vexora.h"

#include <libintl.h>
#include <string.h>

#if defined(_WIN32)
#  define GATEWAY_EXPORT __declspec(dllexport)
#else
#  define GATEWAY_EXPORT __attribute__((visibility("default")))
#endif

typedef int (*Runner)(char *functionName, VexoraCommand command);

typedef struct {
    Runner runner;
    VexoraCommand implementation;
    const char *name;
} FunctionRow;

GATEWAY_EXPORT int vex_quillmorph(char *functionName);

static const FunctionRow functionTable[] = {
    {vex_gateway, vex_quillmorph, "XMLConvert5"},
};

enum { functionCount = sizeof functionTable / sizeof functionTable[0] };

GATEWAY_EXPORT int quillmorph_(void)
{
    const FunctionRow *row;

    if (com_.inputCount < 0)
        com_.inputCount = 0;
    if (com_.functionIndex < 1 || com_.functionIndex > functionCount)
        return 0;
    row = &functionTable[com_.functionIndex - 1];
    if (row->runner == NULL)
        return 0;
    if (pvApiCtx == NULL)
        pvApiCtx = MyHeapAlloc(sizeof *pvApiCtx, "quillmorph", 18);
    if (pvApiCtx == NULL) {
        Vexerror(VEXORA_ERROR_CODE, gettext("%s: No more memory.\n"), row->name);
        return 0;
    }
    pvApiCtx->functionName = row->name;
    /* The host's routines take names as char *; none of them writes to it. */
    row->runner((char *)row->name, row->implementation);
    return 0;
}

/* Fetches input argument number as character data inside the data stack;
   NULL when it is not a string or the host refused it (error raised). */
static char *stringArgument(char *functionName, int number)
{
    int position = vstk_.top - com_.inputCount + number;
    int rows;
    int columns;
    int address;

    if (gettype_(&position) != VEXORA_TYPE_STRING) {
        Vexerror(VEXORA_ERROR_CODE, gettext("%s: Wrong type for input argument #%d: String expected.\n"),
                 functionName, number);
        return NULL;
    }
    if (!getrhsvar_(&number, "c", &rows, &columns, &address, 1))
        return NULL;
    return stack_.bytes + address - 1;
}

GATEWAY_EXPORT int vex_quillmorph(char *functionName)
{
    const int nameLength = (int)strlen(functionName);
    int lowest = 2;
    int highest = 2;
    char *inputPath;
    char *outputPath;

    if (!checkrhs_(functionName, &lowest, &highest, nameLength))
        return 0;
    lowest = 1;
    highest = 1;
    if (!checklhs_(functionName, &lowest, &highest, nameLength))
        return 0;
    inputPath = stringArgument(functionName, 1);
    if (inputPath == NULL)
        return 0;
    outputPath = stringArgument(functionName, 2);
    if (outputPath == NULL)
        return 0;
    quillmorph(inputPath, outputPath);
    intervex_.outputVariable[0] = 0;
    putlhsvar_();
    return 0;
}
