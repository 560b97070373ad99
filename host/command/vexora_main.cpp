// The vexora command: a stand-in for the interpreter that starts a Java
// virtual machine, loads a module through the system loader and runs
// command statements against it.

#include "CommandLine.hpp"
#include "JavaOptions.hpp"
#include "Session.hpp"
#include "SignalRelay.hpp"
#include "vexora_host.h"

#include <dlfcn.h>
#include <jni.h>
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    SignalRelay::blockSignals();
    Settings settings;
    if (!parseArguments(argc, argv, settings))
        return 2;
    vexoraBindMessages(settings.localeDirectory.c_str());

    JNIEnv *env = nullptr;
    JavaVM *jvm = startJavaVM(settings, &env);
    if (jvm == nullptr) {
        std::fprintf(stderr, gettext("vexora: The Java virtual machine could not be started.\n"));
        return 1;
    }
    vexoraSetJavaVM(jvm);

    // The loader binds the module's imports now, the bridge library among them.
    void *module = dlopen(settings.module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, gettext("vexora: The module could not be loaded: %s.\n"), dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<VexoraGatewayEntry>(dlsym(module, "quillmorph_"));
    if (entry == nullptr) {
        std::fprintf(stderr, gettext("vexora: The module has no gateway entry quillmorph_.\n"));
        return 1;
    }
    const bool interactive = settings.inlineStatements.empty() && settings.script.empty() && isatty(STDIN_FILENO) != 0;
    SignalRelay relay(jvm, env, interactive);
    Session session({{"XMLConvert5", Function{entry, 1}}}, relay, env, interactive);

    bool succeeded = true;
    if (!settings.inlineStatements.empty()) {
        // Each -e is a line of one script: Ctrl-C stops the option it came in and those after it.
        for (const std::string &text : settings.inlineStatements) {
            std::istringstream lines(text);
            succeeded = runStream(session, lines, false) && succeeded;
            if (session.interrupted())
                break;
        }
    } else if (!settings.script.empty()) {
        std::ifstream script(settings.script);
        if (!script) {
            std::fprintf(stderr, gettext("vexora: Cannot open the script %s.\n"), settings.script.c_str());
            return 1;
        }
        succeeded = runStream(session, script, false);
    } else {
        succeeded = runStream(session, std::cin, interactive);
    }
    if (session.interrupted() && !interactive) {
        std::fflush(stdout);
        // As a shell reports a script ended by Ctrl-C; the JVM is not waited for.
        std::_Exit(130);
    }
    jvm->DestroyJavaVM();
    return succeeded ? 0 : 1;
}
