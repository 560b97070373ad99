/*
 * Runs statements against the module's functions and carries success and interruption from a
 * single call up to the whole input. runStream hands lines to runLine, which parses a line
 * completely before run makes its calls in order, so a syntax error anywhere in a line means none
 * of it runs.
 */
#include "Session.hpp"

#include "StatementParser.hpp"

#include <libintl.h>

#include <cstdio>
#include <iostream>
#include <vector>

bool Session::runLine(const std::string &line)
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
        // run stands left of && so that a statement still runs after an earlier one failed.
        succeeded = run(statement) && succeeded;
        // An interruption drops the rest of the line, at a prompt too.
        if (wasInterrupted)
            break;
    }
    return succeeded;
}

bool Session::run(const Statement &statement)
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
    // SIGINT counts as meant for a command just between these two relay calls.
    relay.commandStarts(env);
    vexoraCall(function->second.entry, function->second.index);
    wasInterrupted = relay.commandEnds();
    for (int index = 0; index < vexoraErrorCount(); ++index)
        std::fputs(vexoraError(index), stderr);
    // Errors reported by an interrupted command count as failure in a script but not at a prompt.
    return vexoraErrorCount() == 0 || (wasInterrupted && atPrompt);
}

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
