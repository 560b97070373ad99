// The rule by which messages show a text, row by row from the table the
// converter's tests read too (tests/support/printable-cases.txt).
#include "Utf8Text.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The included file stands in the middle of this declaration, so it has to expand to a string
// literal and nothing else; the semicolon on its own line ends the statement.
const char *const printableCases =
#include "PrintableCases.inc"
    ;

struct PrintableCase {
    std::string name;
    std::string text;
    std::string shown;
};

// A failing row shows its name, not its bytes.
std::ostream &operator<<(std::ostream &out, const PrintableCase &row)
{
    return out << row.name;
}

// {U+XXXX} as the character's UTF-8 bytes; every other character as it is.
std::string decoded(const std::string &column)
{
    // Example: {U+E9} is 0xE9, below 0x800, and gives the two bytes C3 (0xC0 | 3) and A9 (0x80 |
    // 0x29). Characters outside the notation are copied byte by byte, so UTF-8 already in the
    // column passes through unchanged.
    std::string bytes;
    for (std::string::size_type position = 0; position < column.size();) {
        if (column.compare(position, 3, "{U+") == 0) {
            const std::string::size_type end = column.find('}', position);
            const unsigned long codePoint = std::stoul(column.substr(position + 3, end - position - 3), nullptr, 16);
            if (codePoint < 0x80) {
                bytes += static_cast<char>(codePoint);
            } else if (codePoint < 0x800) {
                bytes += static_cast<char>(0xC0 | (codePoint >> 6));
                bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
            } else if (codePoint < 0x10000) {
                bytes += static_cast<char>(0xE0 | (codePoint >> 12));
                bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
            } else {
                bytes += static_cast<char>(0xF0 | (codePoint >> 18));
                bytes += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
                bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
            }
            // Continue behind the closing brace, so that none of the notation reaches the result.
            position = end + 1;
        } else {
            bytes += column[position++];
        }
    }
    return bytes;
}

std::vector<PrintableCase> cases()
{
    std::vector<PrintableCase> rows;
    std::istringstream lines(printableCases);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // The row is split at its tabs before anything is decoded, so {U+9} or {U+A} can put a tab
        // or line feed into a column without breaking the row. The name is taken undecoded, and
        // the third column runs to the end of the line.
        const std::string::size_type first = line.find('\t');
        const std::string::size_type second = line.find('\t', first + 1);
        rows.push_back({line.substr(0, first), decoded(line.substr(first + 1, second - first - 1)),
                        decoded(line.substr(second + 1))});
    }
    return rows;
}

class Printable : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, ShowsTheTextByTheOneRule)
{
    EXPECT_EQ(GetParam().shown, bridge::Utf8Text::printable(GetParam().text)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Printable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<PrintableCase> &row) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants unique names: rows called "a b" and "a-b" would both become
                             // a_b and collide. The cast is needed because isalnum is undefined
                             // for negative char values.
                             std::string name;
                             for (const char character : row.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
                             return name;
                         });

}
