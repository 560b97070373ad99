#ifndef VEXORA_STATEMENT_PARSER_HPP
#define VEXORA_STATEMENT_PARSER_HPP

#include <stdexcept>
#include <string>
#include <vector>

// One call of a command: name(arg, ...), [a, b] = name(...) or a = name(...).
struct Statement {
    struct Argument {
        bool isString;
        std::string text;
        double number;
    };

    std::string function;
    std::vector<Argument> arguments;
    int outputCount;
};

class SyntaxError : public std::runtime_error {
public:
    SyntaxError(const std::string &what, int at) : std::runtime_error(what), column(at) {}
    const int column; // 1-based, within the line
};

// Splits one line into its statements (separated by ";"); blank statements
// and "//" comments are skipped. Throws SyntaxError at the first fault.
std::vector<Statement> parseLine(const std::string &line);

#endif
