/*
 * A recursive-descent parser for one line of calls separated by semicolons, such as "[a, b] = f(1,
 * 'x'); g()". Its methods share one cursor, position, and move it past what they accept. Output
 * names are checked and then discarded; the result keeps just their count. The first error throws
 * SyntaxError, so parseLine returns the whole line's statements or none.
 */
#include "StatementParser.hpp"

#include <cctype>
#include <charconv>
#include <system_error>

namespace {

class Parser {
public:
    explicit Parser(const std::string &text) : line(text) {}

    std::vector<Statement> statements()
    {
        std::vector<Statement> parsed;
        for (;;) {
            skipBlanks();
            if (atEnd())
                return parsed;
            // Empty statements are allowed: in ";;f()" the semicolons are consumed by expect
            // below.
            if (peek() != ';')
                parsed.push_back(statement());
            skipBlanks();
            if (atEnd())
                return parsed;
            expect(';', "\";\" or the end of the line");
        }
    }

private:
    Statement statement()
    {
        // A call without brackets asks for one output, assigned or not; a bracketed list restarts
        // the count at 0, and "[a, b]" brings it to 2.
        Statement result{std::string(), {}, 1};
        if (peek() == '[') {
            ++position;
            result.outputCount = 0;
            do {
                skipBlanks();
                identifier("an output name");
                ++result.outputCount;
                skipBlanks();
            } while (accept(','));
            expect(']', "\",\" or \"]\"");
            skipBlanks();
            expect('=', "\"=\"");
            skipBlanks();
            result.function = identifier("a function name");
        } else {
            // The first name may be an output or the function; only a following "=" tells. In "x =
            // f(1)" x is replaced by f.
            std::string name = identifier("a function name");
            skipBlanks();
            if (accept('=')) {
                skipBlanks();
                name = identifier("a function name");
            }
            result.function = name;
        }
        skipBlanks();
        expect('(', "\"(\"");
        skipBlanks();
        if (!accept(')')) {
            do {
                skipBlanks();
                result.arguments.push_back(argument());
                skipBlanks();
            } while (accept(','));
            expect(')', "\",\" or \")\"");
        }
        return result;
    }

    Statement::Argument argument()
    {
        // At the end of the line peek() reads the string's terminating NUL, so "f(" falls through
        // to the number code and fails there.
        if (peek() == '"' || peek() == '\'')
            return Statement::Argument{true, quoted(), 0.0};
        // from_chars reads numbers the same way whatever the locale says.
        const std::size_t start = position;
        // The sign is taken here because from_chars accepts no leading "+".
        if (peek() == '+' || peek() == '-')
            ++position;
        double value = 0.0;
        const char *first = line.data() + position;
        const auto parsed = std::from_chars(first, line.data() + line.size(), value);
        // Requiring a digit or point first keeps out "inf", "nan" and a second sign as in "+-5",
        // which from_chars would accept. An out-of-range number such as 1e999 is refused through
        // ec.
        if (parsed.ec != std::errc() || (*first != '.' && !std::isdigit(static_cast<unsigned char>(*first)))) {
            // Moves back so that the reported column is that of the sign.
            position = start;
            fail("a string or a number");
        }
        position = static_cast<std::size_t>(parsed.ptr - line.data());
        if (line[start] == '-')
            value = -value;
        return Statement::Argument{false, line.substr(start, position - start), value};
    }

    // A quote of the opening kind is written twice inside the literal.
    std::string quoted()
    {
        const char quote = line[position++];
        std::string text;
        for (;;) {
            if (atEnd())
                fail("the closing quote");
            // A string reaches the module as C text, where a NUL would end it early.
            if (peek() == '\0')
                throw SyntaxError("a NUL byte cannot stand in a string", static_cast<int>(position) + 1);
            const char character = line[position++];
            if (character == quote) {
                // A doubled quote is skipped once here and stored once below: 'it''s' gives it's.
                if (atEnd() || line[position] != quote)
                    return text;
                ++position;
            }
            text.push_back(character);
        }
    }

    std::string identifier(const char *expected)
    {
        const std::size_t start = position;
        // The cast matters: isalpha and isalnum are undefined for negative char values, which
        // bytes above 127 can have.
        if (atEnd() || !(std::isalpha(static_cast<unsigned char>(peek())) || peek() == '_'))
            fail(expected);
        while (!atEnd() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_'))
            ++position;
        return line.substr(start, position - start);
    }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\r'))
            ++position;
        // A comment is recognised only where blanks may stand, so "//" inside a string is kept.
        // position never passes line.size(), which compare requires.
        if (line.compare(position, 2, "//") == 0)
            position = line.size();
    }

    bool accept(char character)
    {
        if (atEnd() || peek() != character)
            return false;
        ++position;
        return true;
    }

    void expect(char character, const char *expected)
    {
        if (!accept(character))
            fail(expected);
    }

    [[noreturn]] void fail(const char *expected)
    {
        // Columns count bytes from 1, so an earlier multi-byte character adds more than one.
        throw SyntaxError(std::string("expected ") + expected, static_cast<int>(position) + 1);
    }

    bool atEnd() const { return position >= line.size(); }
    char peek() const { return line[position]; }

    // A reference: the text must outlive the parser.
    const std::string &line;
    std::size_t position = 0;
};

}

std::vector<Statement> parseLine(const std::string &line)
{
    return Parser(line).statements();
}
