/*
 * Makes a scripted Java exception pending in the fake JNI table, builds bridge exceptions from its
 * environment, and checks the texts they hold and the JNI calls they made. Each test sets the
 * script first, then throws, then constructs, because the constructor does the whole capture and
 * clears the pending exception. Two table-driven suites break one step of the capture at a time.
 * The later tests pin the order of calls, the release of references and the behaviour of copies.
 */
#include "FailureCases.hpp"
#include "FakeJniTest.hpp"
#include "JniBadAllocException.hpp"
#include "JniCallMethodException.hpp"
#include "JniClassNotFoundException.hpp"
#include "JniException.hpp"
#include "JniMethodNotFoundException.hpp"
#include "JniMonitorException.hpp"
#include "JniObjectCreationException.hpp"
#include "NamedCase.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JovikException;
using testsupport::classPath;
using testsupport::twoFrames;
using testsupport::FakeJniTest;

namespace {

// The bridge exceptions on a scripted JNI table.

using ExceptionTest = FakeJniTest;

TEST_F(ExceptionTest, CapturesMessageFramesAndClassName)
{
    fake.throwJavaException();
    const JniException failure(fake.env());
    EXPECT_EQ(failure.localizedMessage(), "converter failed");
    EXPECT_EQ(failure.stackTrace(), twoFrames);
    EXPECT_EQ(failure.exceptionName(), "java.lang.IllegalStateException");
    // The full text is the message, a newline, then the stack trace, in which each frame is " at
    // ", its text and a newline.
    EXPECT_EQ(std::string(failure.what()), "converter failed\n" + twoFrames);
    EXPECT_EQ(failure.fullMessage(), "converter failed\n" + twoFrames);
    expectClean();
}

// With nothing pending there is no throwable to query, so no method is looked up and the three
// texts stay empty. The newline that joins message and trace remains, hence "\n" and not an empty
// text.
TEST_F(ExceptionTest, NoPendingExceptionGivesEmptyTextsWithoutCallingJava)
{
    const JniException failure(fake.env());
    EXPECT_EQ(std::string(failure.what()), "\n");
    EXPECT_EQ(failure.localizedMessage() + failure.stackTrace() + failure.exceptionName(), "");
    // Must come before the second exception is built, since the fake's call list keeps growing.
    // The clear runs twice even with nothing pending.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"ExceptionOccurred", "ExceptionClear", "ExceptionClear"}));

    const JniCallMethodException callFailure(fake.env());
    EXPECT_EQ(std::string(callFailure.what()), "Exception when calling Java method : \n");
    expectClean();
}

// One way to break a capture, with the texts expected from it. The base is initialised first, so a
// row starts with its test name.
struct CaptureCase : testsupport::NamedCase {
    std::function<void(FakeJni::Throwable &)> script;
    const char *message;
    std::string stackTrace;
    const char *exceptionName;
};

class CaptureTest : public FakeJniTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTest, EndsWithTheTextGatheredSoFar)
{
    // The row changes the throwable before it is thrown, so the capture meets it already altered.
    GetParam().script(fake.script.throwable);
    fake.throwJavaException();
    const JniException failure(fake.env());
    EXPECT_EQ(failure.localizedMessage(), GetParam().message);
    EXPECT_EQ(failure.stackTrace(), GetParam().stackTrace);
    EXPECT_EQ(failure.exceptionName(), GetParam().exceptionName);
    EXPECT_EQ(std::string(failure.what()), std::string(GetParam().message) + "\n" + GetParam().stackTrace);
    expectClean();
}

const char *const stateName = "java.lang.IllegalStateException";

// A text that can't be had is left empty without costing the other two. The stack trace ends at
// the first frame that fails and keeps those before it: frames F0, null, F2 give " at F0\n", and
// null, F1 give nothing.
INSTANTIATE_TEST_SUITE_P(
    Captures, CaptureTest,
    ::testing::Values(
        CaptureCase{"NullMessage", [](FakeJni::Throwable &throwable) { throwable.message.reset(); }, "", twoFrames, stateName},
        CaptureCase{"NullStackTrace", [](FakeJni::Throwable &throwable) { throwable.nullStackTrace = true; }, "converter failed",
                    "", stateName},
        CaptureCase{"EmptyStackTrace", [](FakeJni::Throwable &throwable) { throwable.frames.clear(); }, "converter failed", "",
                    stateName},
        CaptureCase{"NullFrameTextAtIndexOne", [](FakeJni::Throwable &throwable) { throwable.frames = {"F0", std::nullopt, "F2"}; },
                    "converter failed", " at F0\n", stateName},
        CaptureCase{"NullFrameTextAtIndexZero", [](FakeJni::Throwable &throwable) { throwable.frames = {std::nullopt, "F1"}; },
                    "converter failed", "", stateName},
        CaptureCase{"NullClassName", [](FakeJni::Throwable &throwable) { throwable.className.reset(); }, "converter failed",
                    twoFrames, ""},
        CaptureCase{"ThrowingGetLocalizedMessage", [](FakeJni::Throwable &throwable) { throwable.throwingCall = "getLocalizedMessage"; },
                    "", twoFrames, stateName},
        CaptureCase{"ThrowingGetStackTrace", [](FakeJni::Throwable &throwable) { throwable.throwingCall = "getStackTrace"; },
                    "converter failed", "", stateName},
        CaptureCase{"ThrowingFrameToString",
                    [](FakeJni::Throwable &throwable) {
                        throwable.throwingCall = "toString";
                        // Frames count from 0, so this makes the second one throw and the first
                        // one's line survives.
                        throwable.throwingFrame = 1;
                    },
                    "converter failed", " at A.process(A.java:1)\n", stateName},
        CaptureCase{"ThrowingGetName", [](FakeJni::Throwable &throwable) { throwable.throwingCall = "getName"; }, "converter failed",
                    twoFrames, ""}),
    testsupport::CaseName());

// A failed lookup leaves NoSuchMethodError pending, as HotSpot does: the
// capture must clear it before it calls anything else.
struct MissingMethodCase : testsupport::NamedCase {
    // Name of the method whose lookup fails; the fields after it are the texts expected in spite
    // of that.
    const char *method;
    const char *message;
    std::string stackTrace;
    const char *exceptionName;
};

class MissingCaptureMethodTest : public FakeJniTest, public ::testing::WithParamInterface<MissingMethodCase> {};

TEST_P(MissingCaptureMethodTest, GivesUpThatTextOnly)
{
    fake.script.missingMethods.insert(GetParam().method);
    fake.throwJavaException();
    const JniException failure(fake.env());
    EXPECT_EQ(failure.localizedMessage(), GetParam().message);
    EXPECT_EQ(failure.stackTrace(), GetParam().stackTrace);
    EXPECT_EQ(failure.exceptionName(), GetParam().exceptionName);
    expectClean();
}

// A missing toString empties the whole trace, whereas a toString that throws at frame 1 keeps
// frame 0: the lookup comes before the loop over the frames.
INSTANTIATE_TEST_SUITE_P(
    Captures, MissingCaptureMethodTest,
    ::testing::Values(MissingMethodCase{"GetLocalizedMessage", "getLocalizedMessage", "", twoFrames, stateName},
                      MissingMethodCase{"GetStackTrace", "getStackTrace", "converter failed", "", stateName},
                      MissingMethodCase{"FrameToString", "toString", "converter failed", "", stateName},
                      MissingMethodCase{"GetName", "getName", "converter failed", twoFrames, ""}),
    testsupport::CaseName());

// The pending exception is cleared before the first lookup, and the throwable's reference is
// deleted only after message, trace and class name have been read from it.
TEST_F(ExceptionTest, CaptureCallOrder)
{
    fake.script.throwable.frames = {"F0", "F1"};
    fake.throwJavaException();
    const JniException failure(fake.env());
    std::vector<std::string> expected = {"ExceptionOccurred", "ExceptionClear",
        "GetObjectClass throwable", "GetMethodID getLocalizedMessage", "DeleteLocalRef throwableClass",
        "CallObjectMethod getLocalizedMessage", "GetStringUTFChars", "ReleaseStringUTFChars", "DeleteLocalRef string",
        "GetObjectClass throwable", "GetMethodID getStackTrace", "DeleteLocalRef throwableClass",
        "CallObjectMethod getStackTrace", "GetArrayLength", "FindClass java/lang/StackTraceElement",
        "GetMethodID toString"};
    // Each turn deletes its frame and string, so the number of live local references doesn't grow
    // with the depth of the trace.
    for (int frame = 0; frame < 2; ++frame)
        expected.insert(expected.end(), {"GetObjectArrayElement", "CallObjectMethod toString", "GetStringUTFChars",
                                         "ReleaseStringUTFChars", "DeleteLocalRef frame", "DeleteLocalRef string"});
    // getName belongs to java.lang.Class, so it is looked up on the class of the throwable's
    // class, which takes two GetObjectClass calls.
    expected.insert(expected.end(), {"DeleteLocalRef class", "DeleteLocalRef frames",
        "GetObjectClass throwable", "GetObjectClass throwableClass", "GetMethodID getName", "CallObjectMethod getName",
        "DeleteLocalRef throwableClass", "DeleteLocalRef classOfClass", "GetStringUTFChars", "ReleaseStringUTFChars",
        "DeleteLocalRef string", "DeleteLocalRef throwable", "ExceptionClear"});
    EXPECT_EQ(callsWithoutChecks(), expected);
}

TEST_F(ExceptionTest, NullFrameTextReleasesClassArrayThenFrame)
{
    fake.script.throwable.frames = {"F0", std::nullopt};
    fake.throwJavaException();
    const JniException failure(fake.env());
    const std::vector<std::string> calls = callsWithoutChecks();
    // The base of a reverse iterator points one past the element found, so this is the first call
    // after the last toString, the one that returned null.
    const auto lastToString = std::find(calls.rbegin(), calls.rend(), "CallObjectMethod toString").base();
    // Stops the test here if fewer than three calls follow, as the next check would read past the
    // end.
    ASSERT_GE(calls.end() - lastToString, 3);
    EXPECT_EQ(std::vector<std::string>(lastToString, lastToString + 3),
              (std::vector<std::string>{"DeleteLocalRef class", "DeleteLocalRef frames", "DeleteLocalRef frame"}));
    expectClean();
}

// Strings exist but their characters can't be read. Unlike a null frame text, this doesn't end the
// trace: both default frames still give their " at " and newline.
TEST_F(ExceptionTest, StringWithoutCharactersGivesEmptyTexts)
{
    fake.script.utfCharsFail = true;
    fake.throwJavaException();
    const JniException failure(fake.env());
    EXPECT_EQ(failure.localizedMessage(), "");
    EXPECT_EQ(failure.exceptionName(), "");
    EXPECT_EQ(failure.stackTrace(), " at \n at \n");
    // Release may only be called with characters that were obtained.
    EXPECT_EQ(fake.count("ReleaseStringUTFChars"), 0);
    expectClean();
}

TEST_F(ExceptionTest, LooksUpTheFrameClassOncePerCapture)
{
    fake.script.throwable.frames = {"F0", "F1", "F2"};
    fake.throwJavaException();
    const JniException failure(fake.env());
    EXPECT_EQ(fake.count("FindClass java/lang/StackTraceElement"), 1);
    EXPECT_EQ(fake.count("GetMethodID toString"), 1);
    EXPECT_EQ(fake.count("CallObjectMethod toString"), 3);
}

// Each kind keeps its own text in the base, so a copy sliced to the base
// by a catch by value says the same.
TEST_F(ExceptionTest, KindsComposeTheirTextAndSurviveSlicing)
{
    // The throws sit in lambdas so that each constructor runs after its own Java exception has
    // been made pending. Only the call-method kind puts the captured message and trace into its
    // text.
    const std::vector<std::pair<std::function<void()>, std::string>> kinds = {
        {[this] { throw JniBadAllocException(fake.env()); }, "Error no more memory."},
        {[this] { throw JniCallMethodException(fake.env()); },
         "Exception when calling Java method : converter failed\n" + twoFrames},
        {[this] { throw JniClassNotFoundException(fake.env(), classPath); },
         "Could not get the Class " + classPath + "."},
        {[this] { throw JniMethodNotFoundException(fake.env(), "process"); }, "Could not access to the method process."},
        {[this] { throw JniObjectCreationException(fake.env(), classPath); },
         "Could not instantiate the object " + classPath + "."},
        {[this] { throw JniMonitorException(fake.env(), "XMLConvert5"); },
         "Error in the access (Enter or exit) or a Java env monitor of class XMLConvert5."},
    };
    for (const auto &kind : kinds) {
        // Needed on every turn, because the previous constructor cleared the exception it
        // captured.
        fake.throwJavaException();
        try {
            kind.first();
            ADD_FAILURE() << "nothing thrown";
        } catch (const JniException &thrown) {
            // The copy has the base type, so a text supplied only by a derived class would be lost
            // here.
            const JniException caught = thrown; // sliced to the base, as a catch by value does
            EXPECT_EQ(std::string(caught.what()), kind.second);
            EXPECT_EQ(caught.localizedMessage(), "converter failed");
            EXPECT_EQ(caught.stackTrace(), twoFrames);
            EXPECT_EQ(caught.exceptionName(), stateName);
        }
        // Checked inside the loop so that one kind's leftovers can't be blamed on the next.
        expectClean();
    }
}

TEST_F(ExceptionTest, DestroyingCopiesMakesNoJniCall)
{
    fake.throwJavaException();
    auto failure = std::make_unique<JniMonitorException>(fake.env(), "XMLConvert5");
    // Taken after construction, since the capture itself makes calls.
    const std::size_t callsAfterConstruction = fake.calls.size();
    {
        const JniException copy = *failure;
        // The original goes first, so the read below shows that the copy doesn't depend on it.
        failure.reset();
        EXPECT_EQ(copy.localizedMessage(), "converter failed");
    }
    // Compared after the block, when both the original and the copy have been destroyed.
    EXPECT_EQ(fake.calls.size(), callsAfterConstruction);
}

}
