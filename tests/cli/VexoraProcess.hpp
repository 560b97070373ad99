#ifndef QUILLMORPH_VEXORA_PROCESS_HPP
#define QUILLMORPH_VEXORA_PROCESS_HPP

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct VexoraOutcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the vexora command with these arguments and extra environment
// variables, and collects what it printed and its exit status; whileRunning,
// if given, is called with the process's id while it runs.
VexoraOutcome runVexora(const std::vector<std::string> &arguments,
                        const std::vector<std::pair<std::string, std::string>> &environment,
                        const std::function<void(pid_t)> &whileRunning = {});

#endif
