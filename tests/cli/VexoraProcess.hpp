#ifndef QUILLMORPH_VEXORA_PROCESS_HPP
#define QUILLMORPH_VEXORA_PROCESS_HPP

#include <string>
#include <utility>
#include <vector>

struct VexoraOutcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the vexora command with these arguments and extra environment
// variables, and collects what it printed and its exit status.
VexoraOutcome runVexora(const std::vector<std::string> &arguments,
                        const std::vector<std::pair<std::string, std::string>> &environment);

#endif
