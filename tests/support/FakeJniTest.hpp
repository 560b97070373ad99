#ifndef QUILLMORPH_FAKE_JNI_TEST_HPP
#define QUILLMORPH_FAKE_JNI_TEST_HPP

#include "FakeJni.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// A test on a fresh scripted JNI table.
class FakeJniTest : public ::testing::Test {
protected:
    // Nothing left behind: no reference, no pending exception, no call that
    // JNI forbids while one is pending.
    void expectClean()
    {
        EXPECT_EQ(fake.liveLocalReferences(), 0);
        EXPECT_EQ(fake.liveGlobalReferences(), 0);
        EXPECT_FALSE(fake.exceptionPending());
        EXPECT_EQ(fake.violations, std::vector<std::string>());
    }

    // The calls in order, without the exception checks the captures make
    // between them.
    std::vector<std::string> callsWithoutChecks() const
    {
        std::vector<std::string> made;
        std::copy_if(fake.calls.begin(), fake.calls.end(), std::back_inserter(made),
                     [](const std::string &call) { return call != "ExceptionCheck"; });
        return made;
    }

    int indexOf(const std::string &call) const
    {
        const auto found = std::find(fake.calls.begin(), fake.calls.end(), call);
        return found == fake.calls.end() ? -1 : static_cast<int>(found - fake.calls.begin());
    }

    FakeJni fake;
};

}

#endif
