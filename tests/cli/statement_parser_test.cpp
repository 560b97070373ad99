// The vexora command's statements, parsed without a JVM: what each line
// calls with which arguments, or where its syntax fails.
#include "StatementParser.hpp"
#include "NamedCase.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A call as "name/outputs(arguments)", strings quoted with ', numbers as %g.
std::string shown(const std::vector<Statement> &statements)
{
    std::string text;
    for (const Statement &statement : statements) {
        text += statement.function + "/" + std::to_string(statement.outputCount) + "(";
        for (std::size_t index = 0; index < statement.arguments.size(); ++index) {
            const Statement::Argument &argument = statement.arguments[index];
            if (index > 0)
                text += ", ";
            if (argument.isString) {
                // Quotes inside the text are not escaped, so the argument it's appears as 'it's'
                // in the expected strings.
                text += "'" + argument.text + "'";
            } else {
                char number[32];
                // %g keeps six significant digits and drops trailing zeros: -2.5e3 becomes -2500
                // and .5 becomes 0.5. Numbers that differ only beyond the sixth digit look equal
                // here.
                std::snprintf(number, sizeof number, "%g", argument.number);
                text += number;
            }
        }
        text += ");";
    }
    return text;
}

struct ParseCase : testsupport::NamedCase {
    const char *line;
    const char *calls; // empty when the line is a syntax error
    // Counts from 1, which leaves 0 free to mark a row that must parse.
    int column;        // of the error
};

class StatementParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StatementParserTest, ParsesTheLineOrSaysWhereItFails)
{
    const ParseCase &row = GetParam();
    if (row.column == 0) {
        // The expected text becomes a std::string for the comparison, so characters are compared,
        // not pointers. A SyntaxError thrown here is not caught by the test body and fails the
        // row.
        EXPECT_EQ(row.calls, shown(parseLine(row.line)));
        return;
    }
    try {
        parseLine(row.line);
        // Reached only when nothing was thrown; without it, a bad line that parsed would pass
        // unnoticed.
        ADD_FAILURE() << "parsed: " << row.line;
    } catch (const SyntaxError &error) {
        EXPECT_EQ(row.column, error.column) << error.what();
    }
}

// The first value of each row goes to the NamedCase base. A call without an output list still
// expects one output, and output names do not appear in the text. Errors at the end of a line
// point one past its last character: f('a', 'b' has ten characters, so its column is 11. Otherwise
// the column is that of the unexpected character, as in f('a' 'b'), where the second string opens
// at 7.
INSTANTIATE_TEST_SUITE_P(
    Lines, StatementParserTest,
    ::testing::Values(
        ParseCase{"TwoStrings", "XMLConvert5(\"a.xml\", 'b.html')", "XMLConvert5/1('a.xml', 'b.html');", 0},
        ParseCase{"DoubledQuotes", "f('it''s', \"say \"\"hi\"\"\")", "f/1('it's', 'say \"hi\"');", 0},
        ParseCase{"OtherQuoteInside", "f('a\"b', \"c'd\")", "f/1('a\"b', 'c'd');", 0},
        ParseCase{"Numbers", "f(1, -2.5e3, .5)", "f/1(1, -2500, 0.5);", 0},
        ParseCase{"NoArguments", "f()", "f/1();", 0},
        ParseCase{"NamedOutput", "a = f('x')", "f/1('x');", 0},
        ParseCase{"TwoOutputs", "[a, b] = f('x')", "f/2('x');", 0},
        ParseCase{"SeveralStatements", "f('a'); g('b');;", "f/1('a');g/1('b');", 0},
        ParseCase{"CommentAfterAStatement", "f('a') // g('b')", "f/1('a');", 0},
        ParseCase{"CommentInsideAString", "f('//a')", "f/1('//a');", 0},
        ParseCase{"BlankLine", "   ", "", 0},
        ParseCase{"OnlyAComment", "// nothing", "", 0},
        ParseCase{"MissingClosingBracket", "f('a', 'b'", "", 11},
        ParseCase{"UnterminatedString", "f('a)", "", 6},
        ParseCase{"MissingComma", "f('a' 'b')", "", 7},
        ParseCase{"NoFunctionName", "('a')", "", 1},
        ParseCase{"TwoStatementsWithoutSeparator", "f() g()", "", 5},
        ParseCase{"UnclosedOutputList", "[a, b = f()", "", 7}),
    testsupport::CaseName());

}
