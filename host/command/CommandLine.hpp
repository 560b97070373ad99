#ifndef VEXORA_COMMAND_LINE_HPP
#define VEXORA_COMMAND_LINE_HPP

#include <string>
#include <vector>

// What the vexora command is told to do: its options, with the defaults
// that the environment and the executable's own directory give.
struct Settings {
    Settings();

    std::string home;
    std::string module;
    std::string classPath;
    std::string localeDirectory;
    std::string snapshot;
    // Named by the user (--snapshot, VEXORA_SNAPSHOT), whatever the path: one that is not used is said.
    bool snapshotNamed = false;
    // The class-data archive of a training run: used when it matches the JDK and class path.
    std::string classArchive;
    std::string stylesheets;
    std::vector<std::string> javaOptions;
    std::vector<std::string> inlineStatements;
    bool strict = false;
    std::string script;
};

// Reads the environment, then the arguments, into settings; prints the usage
// and exits for --help; false, having said why, for arguments it cannot take.
bool parseArguments(int argc, char **argv, Settings &settings);

#endif
