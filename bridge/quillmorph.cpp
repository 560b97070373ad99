#include "quillmorph.h"

#include "JniException.hpp"
#include "LocalFrame.hpp"
#include "ThreadAttachment.hpp"
#include "Utf8Text.hpp"
#include "XMLConvert5.hpp"
#include "vexora.h"

#include <libintl.h>

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

namespace {

using bridge::LocalFrame;
using bridge::ThreadAttachment;
using bridge::Utf8Text;

const char *const moduleName = "quillmorph";
// Room for the references one conversion makes at a time.
const jint localFrameCapacity = 16;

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

// The interpreter's error for a conversion that failed, from the input path
// and the reason as they are (Java's text, decoded): each is escaped here,
// once, for printable is no identity on its own output.
void reportConversionError(const char *inputPath, const std::string &reason)
{
    Vexerror(VEXORA_ERROR_CODE, gettext("%s: Error while converting the documentation file %s: %s.\n"), moduleName,
             Utf8Text::printable(inputPath).c_str(), Utf8Text::printable(reason).c_str());
}

// The first of the two paths that is not UTF-8, reported; false if none.
bool refusedAsNotUtf8(const char *inputPath, const char *outputPath)
{
    for (const char *path : {inputPath, outputPath}) {
        if (Utf8Text::valid(path))
            continue;
        Vexerror(VEXORA_ERROR_CODE,
                 gettext("%s: Error while converting the documentation file %s: the path %s is not valid UTF-8.\n"),
                 moduleName, Utf8Text::printable(inputPath).c_str(), Utf8Text::printable(path).c_str());
        return true;
    }
    return false;
}

int convert(const char *inputPath, const char *outputPath)
{
    JavaVM *jvm = getVexoraJavaVM();
    if (jvm == nullptr) {
        Vexerror(VEXORA_ERROR_CODE, gettext("%s: No Java virtual machine is running.\n"), moduleName);
        return 0;
    }
    if (refusedAsNotUtf8(inputPath, outputPath))
        return 0;

    // The attachment and the frame are ours, around the fixed calls: each
    // mends a fault (a Java thread left by a dying native thread, a
    // converter kept alive by each failed call; DEVELOPERS.md). Declared in
    // the order of their making, so that they go in reverse order once the
    // error, if any, has been raised: the proxy first, the local frame
    // after it, the thread's attachment last.
    std::optional<ThreadAttachment> attachment;
    std::optional<LocalFrame> frame;
    Path input;
    Path output;
    std::unique_ptr<org_vexora_toolboxes_quillmorph::XMLConvert5> proxy;
    const char *reportedInput = inputPath;
    try {
        attachment.emplace(jvm);
        frame.emplace(attachment->env(), localFrameCapacity);
        proxy.reset(new org_vexora_toolboxes_quillmorph::XMLConvert5(jvm));
        input = useBackslashes(inputPath);
        reportedInput = input.get();
        output = useBackslashes(outputPath);
        proxy->process(Utf8Text::modified(input.get()).c_str(), Utf8Text::modified(output.get()).c_str());
    } catch (const JovikException::JniException &failure) {
        // Java's text is modified UTF-8.
        reportConversionError(reportedInput, Utf8Text::fromModified(failure.localizedMessage()));
        return 0;
    }
    return 1;
}

// For failures that are not bridge exceptions; format is translated. Showing the path needs
// memory, which may be what ran out; the message then goes without it.
void reportUnexpected(const char *format, const char *inputPath) noexcept
{
    try {
        Vexerror(VEXORA_ERROR_CODE, format, moduleName, Utf8Text::printable(inputPath).c_str());
    } catch (...) {
        Vexerror(VEXORA_ERROR_CODE, format, moduleName, "?");
    }
}

}

extern "C" int quillmorph(char *inputPath, char *outputPath)
{
    // The caller is C code: nothing may be thrown past this point.
    try {
        return convert(inputPath, outputPath);
    } catch (const std::bad_alloc &) {
        reportUnexpected(gettext("%s: Not enough memory to convert the documentation file %s.\n"), inputPath);
    } catch (...) {
        reportUnexpected(gettext("%s: Unexpected failure while converting the documentation file %s.\n"),
                         inputPath);
    }
    return 0;
}
