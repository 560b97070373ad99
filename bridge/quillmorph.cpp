#include "quillmorph.h"

#include "JniException.hpp"
#include "XMLConvert5.hpp"
#include "vexora.h"

#include <libintl.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

const int errorCode = 999;
const char *const moduleName = "quillmorph";

using Path = std::unique_ptr<char[]>;

// A copy of path in which every "/" is a backslash, the separator of the
// system the converter was written for.
Path useBackslashes(const char *path)
{
    std::string text(path);
    for (std::string::size_type slash = text.rfind('/'); slash != std::string::npos;
         slash = text.rfind('/', slash))
        text[slash] = '\\';
    Path copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

int convert(const char *inputPath, const char *outputPath)
{
    JavaVM *jvm = getVexoraJavaVM();
    if (jvm == nullptr) {
        Vexerror(errorCode, gettext("%s: No Java virtual machine is running.\n"), moduleName);
        return 0;
    }

    // Declared before the proxy so that the proxy goes first when the call ends.
    Path input;
    Path output;
    std::unique_ptr<org_vexora_toolboxes_quillmorph::XMLConvert5> proxy;
    const char *reportedInput = inputPath;
    try {
        proxy.reset(new org_vexora_toolboxes_quillmorph::XMLConvert5(jvm));
        input = useBackslashes(inputPath);
        reportedInput = input.get();
        output = useBackslashes(outputPath);
        proxy->process(input.get(), output.get());
    } catch (const JovikException::JniException &failure) {
        const std::string message = failure.localizedMessage();
        Vexerror(errorCode, gettext("%s: Error while converting the documentation file %s: %s.\n"),
                 moduleName, reportedInput, message.c_str());
        return 0;
    }
    return 1;
}

}

extern "C" int quillmorph(char *inputPath, char *outputPath)
{
    // The caller is C code: nothing may be thrown past this point.
    try {
        return convert(inputPath, outputPath);
    } catch (const std::bad_alloc &) {
        Vexerror(errorCode, gettext("%s: Not enough memory to convert the documentation file %s.\n"),
                 moduleName, inputPath);
    } catch (...) {
        Vexerror(errorCode, gettext("%s: Unexpected failure while converting the documentation file %s.\n"),
                 moduleName, inputPath);
    }
    return 0;
}
