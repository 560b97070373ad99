/*
 * Forks a child that points its standard output and error at two temporary files and then becomes
 * the command, while the parent waits and reads the files back. Because the output goes to files
 * instead of pipes, the child cannot stall on a full pipe before the parent starts reading.
 */
#include "VexoraProcess.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string contents(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Reading also deletes the file, so each path can be read just once.
    std::remove(path.c_str());
    return text.str();
}

std::string temporaryPath()
{
    char path[] = "/tmp/vexora-test-XXXXXX";
    // mkstemp replaces the X's in place and creates the file, which reserves the name until the
    // child reopens it.
    const int descriptor = mkstemp(path);
    if (descriptor >= 0)
        close(descriptor);
    return path;
}

}

VexoraOutcome runVexora(const std::vector<std::string> &arguments,
                        const std::vector<std::pair<std::string, std::string>> &environment,
                        const std::function<void(pid_t)> &whileRunning)
{
    const std::string outPath = temporaryPath();
    const std::string errPath = temporaryPath();
    const pid_t child = fork();
    if (child == 0) {
        for (const auto &variable : environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        // _exit leaves without flushing stdio buffers copied from the parent, which would
        // otherwise be written twice.
        if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr))
            _exit(126);
        std::vector<char *> argv;
        std::string command = VEXORA_COMMAND;
        argv.push_back(&command[0]);
        // execv takes non-const pointers, so the arguments are copied; the copies must outlive
        // argv.
        std::vector<std::string> copies = arguments;
        for (std::string &argument : copies)
            argv.push_back(&argument[0]);
        argv.push_back(nullptr);
        execv(command.c_str(), argv.data());
        _exit(127);
    }
    if (whileRunning && child > 0)
        whileRunning(child);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives 128 plus its number, as shells do: signal 9 becomes 137.
    return VexoraOutcome{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), contents(outPath),
                         contents(errPath)};
}
