// The vexora command: a stand-in for the interpreter that starts a Java
// virtual machine, loads a module through the system loader and runs
// command statements against it.

#include "EmbeddedJvm.hpp"
#include "SignalRelay.hpp"
#include "StatementParser.hpp"
#include "vexora_host.h"

#include <dlfcn.h>
#include <jni.h>
#include <libintl.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The directory that holds this executable: the defaults are relative to
// it, so that an installed tree can be moved as a whole.
std::string executableDirectory()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string executable(path, static_cast<std::size_t>(length));
    return executable.substr(0, executable.rfind('/'));
}

// The build's class path, whose relative entries are relative to home.
std::string classPathFrom(const std::string &home)
{
    std::istringstream entries(VEXORA_CLASSPATH_FROM_BIN);
    std::string classPath;
    for (std::string entry; std::getline(entries, entry, ':');)
        if (!entry.empty())
            classPath += (classPath.empty() ? "" : ":") + (entry.front() == '/' ? entry : home + "/" + entry);
    return classPath;
}

struct Settings {
    std::string home = executableDirectory();
    std::string module = home + "/" VEXORA_MODULE_FROM_BIN;
    std::string classPath = classPathFrom(home);
    std::string localeDirectory = home + "/" VEXORA_LOCALEDIR_FROM_BIN;
    std::string snapshot = home + "/" VEXORA_SNAPSHOT_FROM_BIN;
    // Named by the user (--snapshot, VEXORA_SNAPSHOT), whatever the path: one that is not used is said.
    bool snapshotNamed = false;
    // The class-data archive of a training run: used when it matches the JDK and class path.
    std::string classArchive = home + "/" VEXORA_CLASS_ARCHIVE_FROM_BIN;
    std::string stylesheets = VEXORA_DEFAULT_DOCBOOK_XSL;
    std::vector<std::string> javaOptions;
    std::vector<std::string> inlineStatements;
    bool strict = false;
    std::string script;
};

struct Function {
    VexoraGatewayEntry entry;
    int index;
};

const char *const usage =
    "usage: vexora [-e STATEMENTS]... [--module PATH] [--classpath PATH] [--docbook-xsl DIR]\n"
    "              [--snapshot FILE] [--locale-dir DIR] [--strict] [-J JAVA_OPTION]... [SCRIPT]\n"
    "Runs STATEMENTS, else the SCRIPT file, else standard input. With --strict, a page with\n"
    "any warning fails its conversion.\n"
    "Environment: VEXORA_MODULE, VEXORA_CLASSPATH, VEXORA_DOCBOOK_XSL, VEXORA_SNAPSHOT,\n"
    "VEXORA_LOCALEDIR, VEXORA_CLASS_ARCHIVE, VEXORA_JAVA_OPTIONS (blank-separated) give the\n"
    "defaults of the options. Ctrl-C stops the command that runs; in a script, the script too.\n";

void fromEnvironment(const char *name, std::string &setting)
{
    if (const char *value = std::getenv(name))
        setting = value;
}

bool parseArguments(int argc, char **argv, Settings &settings)
{
    fromEnvironment("VEXORA_MODULE", settings.module);
    fromEnvironment("VEXORA_CLASSPATH", settings.classPath);
    fromEnvironment("VEXORA_LOCALEDIR", settings.localeDirectory);
    fromEnvironment("VEXORA_DOCBOOK_XSL", settings.stylesheets);
    fromEnvironment("VEXORA_SNAPSHOT", settings.snapshot);
    settings.snapshotNamed = std::getenv("VEXORA_SNAPSHOT") != nullptr;
    fromEnvironment("VEXORA_CLASS_ARCHIVE", settings.classArchive);
    if (const char *options = std::getenv("VEXORA_JAVA_OPTIONS")) {
        std::istringstream words(options);
        for (std::string word; words >> word;)
            settings.javaOptions.push_back(word);
    }
    const std::map<std::string, std::string *> valued = {
        {"--module", &settings.module},
        {"--classpath", &settings.classPath},
        {"--docbook-xsl", &settings.stylesheets},
        {"--snapshot", &settings.snapshot},
        {"--locale-dir", &settings.localeDirectory},
    };
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "-h" || argument == "--help") {
            std::cout << usage;
            std::exit(0);
        } else if (valued.count(argument) != 0 && hasValue) {
            *valued.at(argument) = argv[++index];
            settings.snapshotNamed = settings.snapshotNamed || argument == "--snapshot";
        } else if (argument == "-e" && hasValue) {
            settings.inlineStatements.push_back(argv[++index]);
        } else if (argument == "--strict") {
            settings.strict = true;
        } else if (argument == "-J" && hasValue) {
            settings.javaOptions.push_back(argv[++index]);
        } else if (argument[0] != '-' && settings.script.empty()) {
            settings.script = argument;
        } else {
            std::cerr << "vexora: unknown or incomplete option " << argument << "\n" << usage;
            return false;
        }
    }
    return true;
}

// True when options name a garbage collector (-XX:+UseSerialGC, -XX:+UseG1GC, ...).
bool selectsCollector(const std::vector<std::string> &options)
{
    const std::string prefix = "-XX:+Use", suffix = "GC";
    for (const std::string &option : options)
        if (option.size() > prefix.size() + suffix.size() && option.compare(0, prefix.size(), prefix) == 0
            && option.compare(option.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

JavaVM *startJavaVM(const Settings &settings, JNIEnv **env)
{
    // The converter's settings, as Java properties: an empty snapshot means none. A snapshot the
    // user named is one whose refusal the converter always reports.
    std::vector<std::string> options = {"-Dquillmorph.docbook.xsl=" + settings.stylesheets,
                                        "-Dquillmorph.snapshot=" + settings.snapshot};
    if (!settings.snapshot.empty() && settings.snapshotNamed)
        options.push_back("-Dquillmorph.snapshot.named=true");
    if (settings.strict)
        options.push_back("-Dquillmorph.strict=true");
    // An archive that does not match (another JDK, a moved tree, another class path) is skipped
    // quietly: it only saves time. The user's own -J options come after and win.
    if (!settings.classArchive.empty() && access(settings.classArchive.c_str(), R_OK) == 0) {
        options.push_back("-XX:SharedArchiveFile=" + settings.classArchive);
        options.push_back("-Xlog:cds=off");
        options.push_back("-Xlog:cds+dynamic=off");
    }
    // Ctrl-C and SIGTERM are the interpreter's to handle (SignalRelay), not the JVM's.
    options.push_back("-Xrs");
    // Measured over one page, a session of 1,000 and a folder of 1,000 (bench/README.md): the parallel
    // collector, its generations at their first sizes, and what survives a collection kept at the second.
    // A folder's page threads all wait while a collector copies on one core; adaptive sizing triples the
    // memory for no gain in time; and the compiled stylesheet, which lives as long as the JVM, was copied
    // from survivor space to survivor space at every collection of the first fifteen. A collector the user
    // chose replaces this one: the JVM refuses two.
    if (!selectsCollector(settings.javaOptions)) {
        options.push_back("-XX:+UseParallelGC");
        options.push_back("-XX:-UseAdaptiveSizePolicy");
        options.push_back("-XX:MaxTenuringThreshold=1");
    }
    // C1 alone: a conversion's code is short-lived and wide (Saxon, Xerces, Jing's schema read at the
    // first call), where C2's compilations cost more CPU than they return. Measured paired: the first
    // call with its structure check as fast as without the check, 200 pages in a session as fast with
    // less than half the CPU, a folder of 200 pages 0.7x the time.
    options.push_back("-XX:TieredStopAtLevel=1");
    options.insert(options.end(), settings.javaOptions.begin(), settings.javaOptions.end());
    return startEmbeddedJvm(settings.classPath, options, env);
}

class Session {
public:
    // atPrompt: the user types the statements, and a command they stop is not a failure of the session.
    Session(std::map<std::string, Function> bound, SignalRelay &signals, JNIEnv *interpreterEnv, bool prompting)
        : functions(std::move(bound)), relay(signals), env(interpreterEnv), atPrompt(prompting)
    {
    }

    // True once a command was interrupted (Ctrl-C): a script stops there.
    bool interrupted() const { return wasInterrupted; }

    // Runs the statements of one line; false when one of them failed.
    bool runLine(const std::string &line)
    {
        std::vector<Statement> statements;
        try {
            statements = parseLine(line);
        } catch (const SyntaxError &error) {
            std::fprintf(stderr, gettext("vexora: syntax error at column %d: %s.\n"), error.column, error.what());
            return false;
        }
        bool succeeded = true;
        for (const Statement &statement : statements) {
            succeeded = run(statement) && succeeded;
            if (wasInterrupted)
                break;
        }
        return succeeded;
    }

private:
    bool run(const Statement &statement)
    {
        const auto function = functions.find(statement.function);
        if (function == functions.end()) {
            std::fprintf(stderr, gettext("vexora: Undefined function: %s.\n"), statement.function.c_str());
            return false;
        }
        vexoraBeginCall(statement.outputCount);
        for (const Statement::Argument &argument : statement.arguments) {
            const int pushed = argument.isString ? vexoraPushString(argument.text.c_str())
                                                 : vexoraPushNumber(argument.number);
            if (!pushed) {
                std::fprintf(stderr, gettext("vexora: The stack is full.\n"));
                return false;
            }
        }
        relay.commandStarts(env);
        vexoraCall(function->second.entry, function->second.index);
        wasInterrupted = relay.commandEnds();
        for (int index = 0; index < vexoraErrorCount(); ++index)
            std::fputs(vexoraError(index), stderr);
        return vexoraErrorCount() == 0 || (wasInterrupted && atPrompt);
    }

    std::map<std::string, Function> functions;
    SignalRelay &relay;
    JNIEnv *env;
    bool atPrompt;
    bool wasInterrupted = false;
};

bool runStream(Session &session, std::istream &input, bool prompting)
{
    bool succeeded = true;
    std::string line;
    for (;;) {
        if (prompting)
            std::cout << "--> " << std::flush;
        if (!std::getline(input, line))
            break;
        succeeded = session.runLine(line) && succeeded;
        // At a prompt an interrupted command ends only itself; a script stops.
        if (session.interrupted() && !prompting)
            break;
    }
    if (prompting)
        std::cout << "\n";
    return succeeded;
}

}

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
