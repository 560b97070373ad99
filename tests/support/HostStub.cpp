/*
 * Keeps in file-level state, which outlasts a single test, the machine pointer to hand out, the
 * code callback and the growing list of raised texts.
 */
#include "HostStub.hpp"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

JavaVM *hostJvm;
std::vector<std::string> raised;
std::function<void(int)> codeCheck;

}

namespace testsupport {

void setHostJavaVM(JavaVM *jvm)
{
    hostJvm = jvm;
}

std::vector<std::string> &raisedErrors()
{
    return raised;
}

void onRaise(std::function<void(int code)> check)
{
    codeCheck = std::move(check);
}

}

extern "C" __attribute__((visibility("default"))) JavaVM *getVexoraJavaVM(void)
{
    return hostJvm;
}

extern "C" __attribute__((visibility("default"))) int Vexerror(int code, const char *format, ...)
{
    // Runs before the text is stored, so the callback does not yet find this error in the list.
    if (codeCheck)
        codeCheck(code);
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    raised.push_back(text);
    return 0;
}
