#ifndef QUILLMORPH_NAMED_CASE_HPP
#define QUILLMORPH_NAMED_CASE_HPP

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace testsupport {

// A row of a table of cases. Its name names the test and is what a failure
// message shows of the row.
struct NamedCase {
    const char *name;
};

inline std::ostream &operator<<(std::ostream &out, const NamedCase &testCase)
{
    return out << testCase.name;
}

// INSTANTIATE_TEST_SUITE_P's name generator for a table of NamedCase rows.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return info.param.name;
    }
};

}

#endif
