/*
 * Builds the command's settings in layers, a later one overwriting an earlier: build-time paths
 * resolved against the executable's directory, then environment variables, then arguments. The
 * Settings constructor lays the first layer, and parseArguments applies the other two to that same
 * object. Java options accumulate instead, the environment's words ahead of those from -J.
 */
#include "CommandLine.hpp"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

namespace {

// The directory that holds this executable: the defaults are relative to
// it, so that an installed tree can be moved as a whole.
std::string executableDirectory()
{
    // readlink writes no terminating NUL, so the string below is built from the returned length.
    // On failure the defaults become relative to the current directory.
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string executable(path, static_cast<std::size_t>(length));
    // For an executable in the root directory this gives an empty string, which still works
    // because callers append "/" and the rest.
    return executable.substr(0, executable.rfind('/'));
}

// The build's class path, whose relative entries are relative to home.
std::string classPathFrom(const std::string &home)
{
    std::istringstream entries(VEXORA_CLASSPATH_FROM_BIN);
    std::string classPath;
    // Empty entries are dropped, since Java reads one as the current directory. With home
    // /opt/v/bin, "../a.jar::/b.jar" becomes "/opt/v/bin/../a.jar:/b.jar".
    for (std::string entry; std::getline(entries, entry, ':');)
        if (!entry.empty())
            classPath += (classPath.empty() ? "" : ":") + (entry.front() == '/' ? entry : home + "/" + entry);
    return classPath;
}

const char *const usage =
    "usage: vexora [-e STATEMENTS]... [--module PATH] [--classpath PATH] [--docbook-xsl DIR]\n"
    "              [--snapshot FILE] [--locale-dir DIR] [--strict] [-J JAVA_OPTION]... [SCRIPT]\n"
    "Runs STATEMENTS, else the SCRIPT file, else standard input. With --strict, a page with\n"
    "any warning fails its conversion.\n"
    "Environment: VEXORA_MODULE, VEXORA_CLASSPATH, VEXORA_DOCBOOK_XSL, VEXORA_SNAPSHOT,\n"
    "VEXORA_LOCALEDIR, VEXORA_CLASS_ARCHIVE, VEXORA_JAVA_OPTIONS (blank-separated) give the\n"
    "defaults of the options. Ctrl-C stops the command that runs; in a script, the script too.\n";

// A variable that is set but empty still replaces the default: an empty VEXORA_SNAPSHOT turns the
// snapshot off.
void fromEnvironment(const char *name, std::string &setting)
{
    if (const char *value = std::getenv(name))
        setting = value;
}

}

// Members are initialised in the order the struct declares them, so home must stay declared ahead
// of the paths built from it.
Settings::Settings()
    : home(executableDirectory()), module(home + "/" VEXORA_MODULE_FROM_BIN), classPath(classPathFrom(home)),
      localeDirectory(home + "/" VEXORA_LOCALEDIR_FROM_BIN), snapshot(home + "/" VEXORA_SNAPSHOT_FROM_BIN),
      classArchive(home + "/" VEXORA_CLASS_ARCHIVE_FROM_BIN), stylesheets(VEXORA_DEFAULT_DOCBOOK_XSL)
{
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
        // Splits at whitespace with no quoting, so an option that contains a blank has to come
        // through -J.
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
        // An option that lacks its value matches no branch below and ends in the error. A value is
        // taken as it stands, even when it begins with a dash.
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
            // A second bare word finds script already filled and is refused, as is a lone "-".
            settings.script = argument;
        } else {
            std::cerr << "vexora: unknown or incomplete option " << argument << "\n" << usage;
            return false;
        }
    }
    return true;
}

