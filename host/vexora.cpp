/*
 * Plays the interpreter's side of a gateway call. A caller opens a call with vexoraBeginCall,
 * pushes arguments, which are copied into stack_ and described in vstk_, then runs a gateway entry
 * through vexoraCall, which takes the input count from the top of the stack. The argument routines
 * read those shared blocks while the entry runs. Refusals made here and errors raised by the
 * module land in one list, which vexoraError reads back afterwards. The state is held in globals
 * without locking, so only one call can be built and run at a time.
 */
#include "vexora_host.h"

#include <libintl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

VexoraCallBlock com_;
VexoraValueBlock vstk_;
VexoraDataStack stack_;
VexoraOutputBlock intervex_;
VexoraApiContext *pvApiCtx;

namespace {

JavaVM *javaVM;
bool failingAllocations;
VexoraHostCounters counters;
std::vector<std::string> raisedErrors;
// The next unused byte of stack_, counted from 1 like the address fields, so the array index is
// one less.
int nextFreeAddress = 1;

const char *functionInProgress()
{
    return pvApiCtx != nullptr && pvApiCtx->functionName != nullptr ? pvApiCtx->functionName : "vexora";
}

std::string formatted(const char *format, va_list arguments)
{
    // Formatting uses up an argument list, so the measuring pass runs on a copy and leaves the
    // caller's list for the second pass.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return format;
    // The extra byte takes the NUL that vsnprintf writes: "abc" gives length 3 and a buffer of 4,
    // and the resize then drops the NUL.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, arguments);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The host's own refusals are raised through Vexerror, like a module's errors.

int checkCount(const char *functionName, int length, int count, int lowest, int highest, bool inputs)
{
    if (count >= lowest && count <= highest)
        return 1;
    // The name comes with a length, so the copy stops there and needs no NUL in the argument. More
    // than 255 bytes are cut.
    char name[256];
    std::snprintf(name, sizeof name, "%.*s", length, functionName);
    if (lowest == highest)
        Vexerror(VEXORA_ERROR_CODE,
                 inputs ? gettext("%s: Wrong number of input arguments: %d expected.\n")
                        : gettext("%s: Wrong number of output arguments: %d expected.\n"),
                 name, lowest);
    else
        Vexerror(VEXORA_ERROR_CODE,
                 inputs ? gettext("%s: Wrong number of input arguments: %d to %d expected.\n")
                        : gettext("%s: Wrong number of output arguments: %d to %d expected.\n"),
                 name, lowest, highest);
    return 0;
}

// Reserves size bytes of the data stack for a new value at the top.
int pushValue(int type, int rows, int columns, const void *data, int size)
{
    // nextFreeAddress - 1 is the number of bytes in use: with 65530 used, 6 more bytes fit and a
    // number's 8 do not. The refusal comes before anything is changed, so the earlier values stay
    // intact.
    if (vstk_.top >= VEXORA_MAX_VALUES || nextFreeAddress - 1 + size > VEXORA_STACK_BYTES)
        return 0;
    const int position = ++vstk_.top;
    vstk_.type[position] = type;
    vstk_.rows[position] = rows;
    vstk_.columns[position] = columns;
    vstk_.address[position] = nextFreeAddress;
    std::memcpy(stack_.bytes + nextFreeAddress - 1, data, static_cast<std::size_t>(size));
    nextFreeAddress += size;
    return 1;
}

}

extern "C" {

int vex_gateway(char *functionName, VexoraCommand command)
{
    command(functionName);
    return 0;
}

int checkrhs_(char *functionName, int *lowest, int *highest, int functionNameLength)
{
    return checkCount(functionName, functionNameLength, com_.inputCount, *lowest, *highest, true);
}

int checklhs_(char *functionName, int *lowest, int *highest, int functionNameLength)
{
    return checkCount(functionName, functionNameLength, com_.outputCount, *lowest, *highest, false);
}

int gettype_(int *position)
{
    ++counters.gettypeCalls;
    if (*position < 1 || *position > vstk_.top)
        return 0;
    return vstk_.type[*position];
}

int getrhsvar_(int *number, char *conversion, int *rows, int *columns, int *address, int conversionLength)
{
    ++counters.getrhsvarCalls;
    // Inputs are the topmost inputCount values: with top 3 and two inputs, argument 1 is at
    // position 2. The range check must come before position is used as an index.
    const int position = vstk_.top - com_.inputCount + *number;
    if (*number < 1 || *number > com_.inputCount || position < 1) {
        Vexerror(VEXORA_ERROR_CODE, gettext("%s: Input argument #%d does not exist.\n"), functionInProgress(),
                 *number);
        return 0;
    }
    if (conversionLength != 1 || conversion[0] != 'c') {
        char code[16];
        std::snprintf(code, sizeof code, "%.*s", conversionLength, conversion);
        Vexerror(VEXORA_ERROR_CODE, gettext("%s: Conversion \"%s\" is not supported.\n"), functionInProgress(),
                 code);
        return 0;
    }
    if (vstk_.type[position] != VEXORA_TYPE_STRING) {
        Vexerror(VEXORA_ERROR_CODE, gettext("%s: Wrong type for input argument #%d: String expected.\n"),
                 functionInProgress(), *number);
        return 0;
    }
    if (vstk_.rows[position] * vstk_.columns[position] != 1) {
        Vexerror(VEXORA_ERROR_CODE, gettext("%s: Wrong size for input argument #%d: A single string expected.\n"),
                 functionInProgress(), *number);
        return 0;
    }
    *rows = 1;
    *columns = static_cast<int>(std::strlen(stack_.bytes + vstk_.address[position] - 1));
    *address = vstk_.address[position];
    // The three results are written on this path only; after a refusal the caller's variables keep
    // their old values.
    return 1;
}

int putlhsvar_(void)
{
    // Values are not kept between statements: an output that names a
    // variable would be handed back here, and 0 hands nothing back.
    ++counters.putlhsvarCalls;
    return 0;
}

void *MyHeapAlloc(size_t size, const char *fileName, int line)
{
    // The request is recorded before the failure switch is looked at, so a refused one can be
    // inspected too.
    counters.lastAllocationSize = size;
    counters.lastAllocationFile = fileName;
    counters.lastAllocationLine = line;
    if (failingAllocations)
        return nullptr;
    void *block = std::malloc(size);
    if (block != nullptr)
        ++counters.allocations;
    return block;
}

int Vexerror(int, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The catch keeps a C++ exception from crossing the C interface and lets va_end run on both
    // paths.
    try {
        raisedErrors.push_back(formatted(format, arguments));
    } catch (...) {
        // Out of memory: the error still reaches the user, unformatted.
        std::fputs(format, stderr);
    }
    va_end(arguments);
    return 0;
}

JavaVM *getVexoraJavaVM(void)
{
    return javaVM;
}

void vexoraBeginCall(int outputCount)
{
    vstk_.top = 0;
    nextFreeAddress = 1;
    com_.outputCount = outputCount;
    // -1 is distinct from 0, which means no variable, so an output the module did not set can be
    // told from one it set to nothing.
    for (int &variable : intervex_.outputVariable)
        variable = -1;
    raisedErrors.clear();
}

int vexoraPushNumber(double value)
{
    return pushValue(VEXORA_TYPE_NUMBER, 1, 1, &value, static_cast<int>(sizeof value));
}

int vexoraPushString(const char *text)
{
    return vexoraPushStringMatrix(1, 1, &text);
}

int vexoraPushStringMatrix(int rows, int columns, const char *const *texts)
{
    std::size_t size = 0;
    // Texts are packed one after another, each with its NUL: "ab" and "c" need 3 + 2 = 5 bytes.
    // Comparing the total with the stack size first also keeps the later cast to int in range.
    for (int index = 0; index < rows * columns; ++index)
        size += std::strlen(texts[index]) + 1;
    if (size > VEXORA_STACK_BYTES)
        return 0;
    std::vector<char> data;
    try {
        data.reserve(size);
    } catch (...) {
        return 0;
    }
    for (int index = 0; index < rows * columns; ++index)
        data.insert(data.end(), texts[index], texts[index] + std::strlen(texts[index]) + 1);
    return pushValue(VEXORA_TYPE_STRING, rows, columns, data.data(), static_cast<int>(size));
}

void vexoraCall(VexoraGatewayEntry entry, int functionIndex)
{
    com_.functionIndex = functionIndex;
    com_.inputCount = vstk_.top;
    entry();
}

int vexoraErrorCount(void)
{
    return static_cast<int>(raisedErrors.size());
}

// The pointer leads into the stored string. It can go stale at the next Vexerror, which may move
// the list, and does at vexoraBeginCall, which clears it.
const char *vexoraError(int index)
{
    return index >= 0 && index < vexoraErrorCount() ? raisedErrors[static_cast<std::size_t>(index)].c_str()
                                                     : nullptr;
}

void vexoraSetJavaVM(JavaVM *jvm)
{
    javaVM = jvm;
}

void vexoraBindMessages(const char *localeDirectory)
{
    bindtextdomain("quillmorph", localeDirectory);
    // The interpreter's strings are UTF-8 whatever the system's code page.
    bind_textdomain_codeset("quillmorph", "UTF-8");
    textdomain("quillmorph");
}

void vexoraFailAllocations(int failing)
{
    failingAllocations = failing != 0;
}

VexoraHostCounters vexoraCounters(void)
{
    return counters;
}
}
