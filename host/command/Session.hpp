#ifndef VEXORA_SESSION_HPP
#define VEXORA_SESSION_HPP

#include "SignalRelay.hpp"
#include "StatementParser.hpp"
#include "vexora_host.h"

#include <jni.h>

#include <istream>
#include <utility>
#include <map>
#include <string>

// A function the session can call: the module's gateway entry and its index.
struct Function {
    VexoraGatewayEntry entry;
    int index;
};

// The statements a user runs against the module, one line at a time, each
// command inside the signal relay's watch.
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
    bool runLine(const std::string &line);

private:
    bool run(const Statement &statement);

    std::map<std::string, Function> functions;
    SignalRelay &relay;
    JNIEnv *env;
    bool atPrompt;
    bool wasInterrupted = false;
};

// Runs the lines of input, with a prompt when prompting; false when a
// statement failed. A script stops at an interrupted command; a prompt asks
// for the next line.
bool runStream(Session &session, std::istream &input, bool prompting);

#endif
