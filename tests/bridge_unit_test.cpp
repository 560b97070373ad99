// The bridge's classes and entry point on a scripted JNI: every failure
// point, the order of JNI calls, reference balance and the capture rules.

#include "FakeJni.hpp"

#include "JniBadAllocException.hpp"
#include "JniCallMethodException.hpp"
#include "JniClassNotFoundException.hpp"
#include "JniException.hpp"
#include "JniMethodNotFoundException.hpp"
#include "JniMonitorException.hpp"
#include "JniObjectCreationException.hpp"
#include "XMLConvert5.hpp"
#include "quillmorph.h"
#include "vexora_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JovikException;
using org_vexora_toolboxes_quillmorph::XMLConvert5;

namespace {

const std::string classPath = "org/vexora/toolboxes/quillmorph/XMLConvert5";
// The trace expected for the default scripted throwable: " at ", the frame's text and a newline
// for each of its two frames.
const std::string twoFrames = " at A.process(A.java:1)\n at B.main(B.java:2)\n";

// Gives each test a scripted JNI of its own, so call logs, counters and live references start
// afresh.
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

    // Gives the index of the first matching call, or -1. A caller that does arithmetic on the
    // result has to rule out -1 first.
    int indexOf(const std::string &call) const
    {
        const auto found = std::find(fake.calls.begin(), fake.calls.end(), call);
        return found == fake.calls.end() ? -1 : static_cast<int>(found - fake.calls.begin());
    }

    FakeJni fake;
};

// ---- Bridge exceptions -------------------------------------------------

using ExceptionTest = FakeJniTest;

// The full text is the message, a newline and the trace. The failure object is still alive when
// expectClean runs, so it must hold plain text and no Java reference.
TEST_F(ExceptionTest, CapturesMessageFramesAndClassName)
{
    fake.throwJavaException();
    const JniException failure(fake.env());
    EXPECT_EQ(failure.localizedMessage(), "converter failed");
    EXPECT_EQ(failure.stackTrace(), twoFrames);
    EXPECT_EQ(failure.exceptionName(), "java.lang.IllegalStateException");
    EXPECT_EQ(std::string(failure.what()), "converter failed\n" + twoFrames);
    EXPECT_EQ(failure.fullMessage(), failure.what());
    expectClean();
}

// With nothing pending, the text is an empty message, the separating newline and an empty trace.
// The exact call list shows that only the fetch and two clears happen, with no method looked up on
// a null throwable. The method-call kind puts its own prefix before the same newline.
TEST_F(ExceptionTest, NoPendingExceptionGivesEmptyTextsWithoutCallingJava)
{
    const JniException failure(fake.env());
    EXPECT_EQ(std::string(failure.what()), "\n");
    EXPECT_EQ(failure.localizedMessage() + failure.stackTrace() + failure.exceptionName(), "");
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"ExceptionOccurred", "ExceptionClear", "ExceptionClear"}));

    const JniCallMethodException callFailure(fake.env());
    EXPECT_EQ(std::string(callFailure.what()), "Exception when calling Java method : \n");
    expectClean();
}

// One change to the default throwable, with the three texts that must still come out of the
// capture. The parts the change does not touch are expected in full.
struct CaptureCase {
    const char *name;
    std::function<void(FakeJni::Throwable &)> script;
    const char *message;
    std::string stackTrace;
    const char *exceptionName;
};

// Found by GoogleTest when it prints a parameter, so a failure shows the case's name instead of
// the bytes of the struct.
void PrintTo(const CaptureCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class CaptureTest : public FakeJniTest, public ::testing::WithParamInterface<CaptureCase> {};

// The message, the trace and the class name are gathered independently: trouble with one must
// leave the other two complete, and an exception thrown by the capture's own calls must not stay
// pending.
TEST_P(CaptureTest, EndsWithTheTextGatheredSoFar)
{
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

// The first unreadable frame ends the trace; it is not skipped. With frames F0, null and F2 the
// result is " at F0\n", without F2, and a null first frame gives an empty trace. The function at
// the end turns each case's name into the test's name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Captures, CaptureTest,
    ::testing::Values(
        CaptureCase{"NullMessage", [](FakeJni::Throwable &t) { t.message.reset(); }, "", twoFrames, stateName},
        CaptureCase{"NullStackTrace", [](FakeJni::Throwable &t) { t.nullStackTrace = true; }, "converter failed",
                    "", stateName},
        CaptureCase{"EmptyStackTrace", [](FakeJni::Throwable &t) { t.frames.clear(); }, "converter failed", "",
                    stateName},
        CaptureCase{"NullFrameTextAtIndexOne", [](FakeJni::Throwable &t) { t.frames = {"F0", std::nullopt, "F2"}; },
                    "converter failed", " at F0\n", stateName},
        CaptureCase{"NullFrameTextAtIndexZero", [](FakeJni::Throwable &t) { t.frames = {std::nullopt, "F1"}; },
                    "converter failed", "", stateName},
        CaptureCase{"NullClassName", [](FakeJni::Throwable &t) { t.className.reset(); }, "converter failed",
                    twoFrames, ""},
        CaptureCase{"ThrowingGetLocalizedMessage", [](FakeJni::Throwable &t) { t.throwingCall = "getLocalizedMessage"; },
                    "", twoFrames, stateName},
        CaptureCase{"ThrowingGetStackTrace", [](FakeJni::Throwable &t) { t.throwingCall = "getStackTrace"; },
                    "converter failed", "", stateName},
        CaptureCase{"ThrowingFrameToString",
                    [](FakeJni::Throwable &t) {
                        t.throwingCall = "toString";
                        // Frames count from 0, so the second frame throws and the text of the
                        // first one survives.
                        t.throwingFrame = 1;
                    },
                    "converter failed", " at A.process(A.java:1)\n", stateName},
        CaptureCase{"ThrowingGetName", [](FakeJni::Throwable &t) { t.throwingCall = "getName"; }, "converter failed",
                    twoFrames, ""}),
    [](const ::testing::TestParamInfo<CaptureCase> &info) { return std::string(info.param.name); });

// A failed lookup leaves NoSuchMethodError pending, as HotSpot does: the
// capture must clear it before it calls anything else.
class MissingCaptureMethodTest : public FakeJniTest, public ::testing::WithParamInterface<const char *> {};

// Without toString no frame can be turned into text, so its absence empties the trace just as a
// missing getStackTrace does. The other two lookups cost only their own text.
TEST_P(MissingCaptureMethodTest, GivesUpThatTextOnly)
{
    fake.script.missingMethods.insert(GetParam());
    fake.throwJavaException();
    const JniException failure(fake.env());
    const std::string missing = GetParam();
    EXPECT_EQ(failure.localizedMessage(), missing == "getLocalizedMessage" ? "" : "converter failed");
    EXPECT_EQ(failure.stackTrace(), missing == "getStackTrace" || missing == "toString" ? "" : twoFrames);
    EXPECT_EQ(failure.exceptionName(), missing == "getName" ? "" : stateName);
    expectClean();
}

INSTANTIATE_TEST_SUITE_P(Captures, MissingCaptureMethodTest,
                         ::testing::Values("getLocalizedMessage", "getStackTrace", "toString", "getName"));

// Pins the complete order of a capture with two frames. The throwable is fetched and cleared
// before anything else, because JNI forbids most calls while an exception is pending, and its own
// reference is deleted last, just before a final clear.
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
    // Frame and string references are deleted inside the loop, so the number held at once does not
    // grow with the depth of the trace.
    for (int frame = 0; frame < 2; ++frame)
        expected.insert(expected.end(), {"GetObjectArrayElement", "CallObjectMethod toString", "GetStringUTFChars",
                                         "ReleaseStringUTFChars", "DeleteLocalRef frame", "DeleteLocalRef string"});
    // getName belongs to java.lang.Class, so the lookup needs the class of the throwable's class,
    // and both class references are deleted once the name has been fetched.
    expected.insert(expected.end(), {"DeleteLocalRef class", "DeleteLocalRef frames",
        "GetObjectClass throwable", "GetObjectClass throwableClass", "GetMethodID getName", "CallObjectMethod getName",
        "DeleteLocalRef throwableClass", "DeleteLocalRef classOfClass", "GetStringUTFChars", "ReleaseStringUTFChars",
        "DeleteLocalRef string", "DeleteLocalRef throwable", "ExceptionClear"});
    EXPECT_EQ(callsWithoutChecks(), expected);
}

// On the early exit the class and the array go first and the frame last, unlike in the normal
// loop, where the frame goes before both.
TEST_F(ExceptionTest, NullFrameTextReleasesClassArrayThenFrame)
{
    fake.script.throwable.frames = {"F0", std::nullopt};
    fake.throwJavaException();
    const JniException failure(fake.env());
    const std::vector<std::string> calls = callsWithoutChecks();
    // base() of a reverse iterator points one past the element found, so lastToString is the first
    // call after the last toString. Were there no such call, it would be the start of the list.
    const auto lastToString = std::find(calls.rbegin(), calls.rend(), "CallObjectMethod toString").base();
    // The three calls must exist before they are copied out, hence ASSERT, which ends the test
    // here.
    ASSERT_GE(calls.end() - lastToString, 3);
    EXPECT_EQ(std::vector<std::string>(lastToString, lastToString + 3),
              (std::vector<std::string>{"DeleteLocalRef class", "DeleteLocalRef frames", "DeleteLocalRef frame"}));
    expectClean();
}

// Here the strings exist but their characters cannot be had. Unlike a null frame text, this does
// not end the trace: both default frames still give " at " and a newline with nothing between.
// Nothing may be released either, since no characters were handed out.
TEST_F(ExceptionTest, StringWithoutCharactersGivesEmptyTexts)
{
    fake.script.utfCharsFail = true;
    fake.throwJavaException();
    const JniException failure(fake.env());
    EXPECT_EQ(failure.localizedMessage(), "");
    EXPECT_EQ(failure.exceptionName(), "");
    EXPECT_EQ(failure.stackTrace(), " at \n at \n");
    EXPECT_EQ(fake.count("ReleaseStringUTFChars"), 0);
    expectClean();
}

// The class and method lookups belong outside the frame loop: three frames give three toString
// calls but one lookup of each sort.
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
    // Each entry throws from inside a function, because an exception object reads the pending Java
    // exception while it is constructed. The entries can therefore be listed here, before anything
    // is pending.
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
    // Constructing a kind clears the pending exception, so each round has to raise a new one.
    for (const auto &kind : kinds) {
        fake.throwJavaException();
        try {
            kind.first();
            ADD_FAILURE() << "nothing thrown";
        } catch (const JniException &thrown) {
            const JniException caught = thrown; // sliced to the base, as a catch by value does
            EXPECT_EQ(std::string(caught.what()), kind.second);
            EXPECT_EQ(caught.localizedMessage(), "converter failed");
            EXPECT_EQ(caught.stackTrace(), twoFrames);
            EXPECT_EQ(caught.exceptionName(), stateName);
        }
        expectClean();
    }
}

// The log's length is taken after construction, so a JNI call made by copying, by destroying the
// original or by reading the text would show as growth. This is what allows an exception object to
// outlive the place, and even the environment, it was made in.
TEST_F(ExceptionTest, DestroyingCopiesMakesNoJniCall)
{
    fake.throwJavaException();
    auto failure = std::make_unique<JniMonitorException>(fake.env(), "XMLConvert5");
    const std::size_t callsAfterConstruction = fake.calls.size();
    {
        // The original is destroyed while the copy lives, so the copy must own its texts.
        const JniException copy = *failure;
        failure.reset();
        EXPECT_EQ(copy.localizedMessage(), "converter failed");
    }
    EXPECT_EQ(fake.calls.size(), callsAfterConstruction);
}

// ---- Converter proxy ---------------------------------------------------

struct FailureCase {
    const char *name;
    std::function<void(FakeJni::Script &)> script;
    // Tells whether the proxy's constructor must already throw; if false, the failure has to wait
    // for process.
    bool duringConstruction;
    const std::type_info *kind;
    std::string text;
    // Local references the virtual machine made that the proxy never saw;
    // only a local frame around the call can free them.
    int heldByTheMachine = 0;
};

void PrintTo(const FailureCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class ProxyFailureTest : public FakeJniTest, public ::testing::WithParamInterface<FailureCase> {};

// Runs construction and process in one try block, so a case may fail in either. By the time of the
// checks below, the proxy has been destroyed or was never completed, and in both cases no global
// reference may be left.
TEST_P(ProxyFailureTest, ThrowsItsKindAndReleasesEverything)
{
    const FailureCase &failure = GetParam();
    failure.script(fake.script);
    try {
        XMLConvert5 proxy(fake.vm());
        // Reached only when construction succeeded, which is an error for a case that should have
        // failed there.
        EXPECT_FALSE(failure.duringConstruction) << "constructed";
        proxy.process("in.xml", "out.html");
        ADD_FAILURE() << "process succeeded";
    } catch (const JniException &caught) {
        // typeid on the caught reference gives the dynamic type, so this is an exact match: a base
        // or a sibling kind with the right text would still fail.
        EXPECT_EQ(typeid(caught), *failure.kind);
        EXPECT_EQ(std::string(caught.what()), failure.text);
    }
    EXPECT_EQ(fake.liveLocalReferences(), failure.heldByTheMachine);
    EXPECT_EQ(fake.liveGlobalReferences(), 0);
    EXPECT_FALSE(fake.exceptionPending());
    EXPECT_EQ(fake.violations, std::vector<std::string>());
}

// The numbers select which call of a sort fails. Attaching happens first in the constructor and
// then in process; the first global reference is the class and the second the object; the first
// string is the input and the second the output. The table is built from classPath and twoFrames
// at start-up, and such objects are initialised from top to bottom, so it has to stay below both.
const FailureCase failureCases[] = {
        FailureCase{"AttachFails", [](FakeJni::Script &s) { s.failingAttach = 1; }, true, &typeid(JniException),
                    "the current thread could not be attached to the Java virtual machine\n"},
        FailureCase{"ClassNotFound", [](FakeJni::Script &s) { s.classMissing = true; }, true,
                    &typeid(JniClassNotFoundException), "Could not get the Class " + classPath + "."},
        FailureCase{"ClassGlobalReference", [](FakeJni::Script &s) { s.failingGlobalRef = 1; }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"NoDefaultConstructor", [](FakeJni::Script &s) { s.missingMethods.insert("<init>"); }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"ClassGlobalReferenceWithNothingPending",
                    [](FakeJni::Script &s) {
                        // A null reference alone must count as failure: with no Java exception
                        // pending, the constructor still has to throw the creation error.
                        s.failingGlobalRef = 1;
                        s.globalRefFailsSilently = true;
                    },
                    true, &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"ConstructorThrows", [](FakeJni::Script &s) { s.constructorThrows = true; }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + ".", 1},
        FailureCase{"ObjectAllocation", [](FakeJni::Script &s) { s.objectAllocationFails = true; }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"ObjectGlobalReference", [](FakeJni::Script &s) { s.failingGlobalRef = 2; }, true,
                    &typeid(JniObjectCreationException), "Could not instantiate the object " + classPath + "."},
        FailureCase{"AttachFailsInProcess", [](FakeJni::Script &s) { s.failingAttach = 2; }, false,
                    &typeid(JniException), "the current thread could not be attached to the Java virtual machine\n"},
        FailureCase{"NoProcess", [](FakeJni::Script &s) { s.missingMethods.insert("process"); }, false,
                    &typeid(JniMethodNotFoundException), "Could not access to the method process."},
        FailureCase{"InputString", [](FakeJni::Script &s) { s.failingString = 1; }, false,
                    &typeid(JniBadAllocException), "Error no more memory."},
        FailureCase{"OutputString", [](FakeJni::Script &s) { s.failingString = 2; }, false,
                    &typeid(JniBadAllocException), "Error no more memory."},
        FailureCase{"ProcessThrows", [](FakeJni::Script &s) { s.processThrows = true; }, false,
                    &typeid(JniCallMethodException),
                    "Exception when calling Java method : converter failed\n" + twoFrames}};

INSTANTIATE_TEST_SUITE_P(
    FailurePoints, ProxyFailureTest, ::testing::ValuesIn(failureCases),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

using ProxyTest = FakeJniTest;

// While alive, the proxy holds two global references, the class and the object, and no local one.
// The method is looked up once for two calls, and empty strings pass through unchanged.
TEST_F(ProxyTest, ConvertsTwiceWithOneLookupAndReleasesObjectBeforeClass)
{
    {
        XMLConvert5 proxy(fake.vm());
        EXPECT_EQ(fake.liveGlobalReferences(), 2);
        EXPECT_EQ(fake.liveLocalReferences(), 0);
        proxy.process("a.xml", "a.html");
        proxy.process("", "");
    }
    EXPECT_EQ(fake.count("GetMethodID process"), 1);
    EXPECT_EQ(fake.processArguments,
              (std::vector<std::pair<std::string, std::string>>{{"a.xml", "a.html"}, {"", ""}}));
    // The ASSERT matters because indexOf gives -1 for a missing call, and -1 + 1 could otherwise
    // be mistaken for a position. The object must go immediately before the class, and the class
    // must be the last call made.
    const int objectDeleted = indexOf("DeleteGlobalRef converter");
    ASSERT_GE(objectDeleted, 0);
    EXPECT_EQ(objectDeleted + 1, indexOf("DeleteGlobalRef class"));
    EXPECT_EQ(fake.calls.back(), "DeleteGlobalRef class");
    expectClean();
}

// Deleting the strings first means the throwing path has nothing left to free. JNI permits
// DeleteLocalRef while an exception is pending, so this order breaks no rule.
TEST_F(ProxyTest, ProcessStringsAreDeletedBeforeTheExceptionCheck)
{
    fake.script.processThrows = true;
    XMLConvert5 proxy(fake.vm());
    const std::size_t before = fake.calls.size();
    EXPECT_THROW(proxy.process("in", "out"), JniCallMethodException);
    // Skips the first four calls process makes and takes the next four, indexes 4 to 7 counted
    // from before. A call added ahead of CallVoidMethod shifts this window.
    const std::vector<std::string> tail(fake.calls.begin() + static_cast<long>(before) + 4,
                                        fake.calls.begin() + static_cast<long>(before) + 8);
    EXPECT_EQ(tail, (std::vector<std::string>{"CallVoidMethod process", "DeleteLocalRef string",
                                              "DeleteLocalRef string", "ExceptionCheck"}));
    // The same proxy must work again after a Java failure. The fake records the arguments of the
    // throwing call too, hence two entries.
    fake.script.processThrows = false;
    proxy.process("in", "out");
    EXPECT_EQ(fake.processArguments.size(), 2u);
}

// A failed lookup must not be remembered. The first process fails, the second looks the method up
// again and the third uses the stored result, which makes two lookups for three calls.
TEST_F(ProxyTest, FailedLookupIsTriedAgain)
{
    fake.script.missingMethods.insert("process");
    XMLConvert5 proxy(fake.vm());
    EXPECT_THROW(proxy.process("in", "out"), JniMethodNotFoundException);
    fake.script.missingMethods.clear();
    proxy.process("in", "out");
    proxy.process("in", "out");
    EXPECT_EQ(fake.count("GetMethodID process"), 2);
}

// Both operations first succeed quietly and then fail with the same text, which carries the bare
// class name and not the slashed path that the creation errors use.
TEST_F(ProxyTest, MonitorFailuresNameTheSimpleClassName)
{
    XMLConvert5 proxy(fake.vm());
    proxy.monitorEnter();
    proxy.monitorExit();
    fake.script.monitorFails = true;
    for (auto operation : {&XMLConvert5::monitorEnter, &XMLConvert5::monitorExit}) {
        try {
            (proxy.*operation)();
            ADD_FAILURE() << "no exception";
        } catch (const JniMonitorException &caught) {
            EXPECT_EQ(std::string(caught.what()),
                      "Error in the access (Enter or exit) or a Java env monitor of class XMLConvert5.");
        }
    }
}

// Wrapping an existing object makes the proxy take a global reference of its own. When the proxy
// goes, its two global references go with it, while the caller's local reference must still be
// live and is the caller's to delete.
TEST_F(ProxyTest, AdoptedObjectStaysTheCallers)
{
    jobject callers = fake.newReference(fake.newObject(FakeJni::Kind::Converter), false);
    {
        XMLConvert5 proxy(fake.vm(), callers);
        EXPECT_EQ(fake.liveGlobalReferences(), 2);
        proxy.process("in", "out");
    }
    EXPECT_EQ(fake.liveGlobalReferences(), 0);
    EXPECT_EQ(fake.liveLocalReferences(), 1);
    fake.deleteReference(callers, false, "test");
    expectClean();
}

// The second global reference, the one for the object, fails after the class reference has been
// made. C++ runs no destructor for an object whose constructor threw, so the constructor itself
// has to give the class reference back.
TEST_F(ProxyTest, AdoptionFailureReleasesTheClassReference)
{
    fake.script.failingGlobalRef = 2;
    jobject callers = fake.newReference(fake.newObject(FakeJni::Kind::Converter), false);
    EXPECT_THROW(XMLConvert5(fake.vm(), callers), JniObjectCreationException);
    EXPECT_EQ(fake.liveGlobalReferences(), 0);
    fake.deleteReference(callers, false, "test");
    expectClean();
}

// The script makes the next attach fail, which is the one the destructor attempts. Without an
// environment no reference can be deleted, so both global references remain and the attach is the
// last call logged. That is why expectClean is not used here.
TEST_F(ProxyTest, DestructorWithoutEnvironmentMakesNoCall)
{
    {
        XMLConvert5 proxy(fake.vm());
        fake.script.failingAttach = fake.attachCalls + 1;
    }
    EXPECT_EQ(fake.calls.back(), "AttachCurrentThread");
    EXPECT_EQ(fake.liveGlobalReferences(), 2);
}

TEST(ProxyClassPath, IsTheJavaClassPath)
{
    EXPECT_EQ(XMLConvert5::classPath(), classPath);
}

// ---- Conversion entry point --------------------------------------------

class EntryTest : public FakeJniTest {
protected:
    // The host's state is global and outlives a fixture: the errors of an earlier test are cleared
    // and the machine is pointed at this test's fake.
    void SetUp() override
    {
        vexoraBeginCall(1);
        vexoraSetJavaVM(fake.vm());
    }
    // The fake is destroyed with the fixture, right after this, and the host must not keep a
    // pointer to it.
    void TearDown() override { vexoraSetJavaVM(nullptr); }

    // The parameters are copies, so the entry point gets writable buffers, and the comparison
    // shows that it did not convert the slashes in place.
    int convert(std::string input, std::string output)
    {
        const std::string inputBefore = input;
        const std::string outputBefore = output;
        const int result = quillmorph(&input[0], &output[0]);
        EXPECT_EQ(input, inputBefore);
        EXPECT_EQ(output, outputBefore);
        return result;
    }

    // Copies the texts, because the host's pointers do not last beyond the next call to be begun.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> raised;
        for (int index = 0; index < vexoraErrorCount(); ++index)
            raised.push_back(vexoraError(index));
        return raised;
    }
};

// Slashes are replaced one for one: "sub//page.xml" keeps two separators, existing backslashes
// stay, and a trailing slash or an empty path needs no special treatment. The output path goes
// through the same conversion.
TEST_F(EntryTest, HandsBackslashedCopiesToProcess)
{
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"page.xml", "page.xml"},
        {"/doc/help/page.xml", "\\doc\\help\\page.xml"},
        {"mixed\\dir/sub//page.xml", "mixed\\dir\\sub\\\\page.xml"},
        {"trailing/", "trailing\\"},
        {"", ""},
    };
    for (const auto &path : paths) {
        // Leaves only this round's arguments for the comparison with a list of one pair.
        fake.processArguments.clear();
        EXPECT_EQ(convert(path.first, "out/page.html"), 1);
        EXPECT_EQ(fake.processArguments,
                  (std::vector<std::pair<std::string, std::string>>{{path.second, "out\\page.html"}}));
    }
    EXPECT_EQ(errors(), std::vector<std::string>());
    expectClean();
}

// If the converter cannot be made, the error shows the path with the caller's slashes and process
// is not called. Failures inside process show the converted path instead, as the next test checks.
TEST_F(EntryTest, ConstructionFailureNamesTheCallersPath)
{
    fake.script.classMissing = true;
    EXPECT_EQ(convert("dir/page.xml", "dir/page.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "quillmorph: Error while converting the documentation file dir/page.xml: converter failed.\n"});
    EXPECT_EQ(fake.count("CallVoidMethod process"), 0);
    expectClean();
}

// A Java exception without a message leaves the space between the last colon and the full stop
// empty. The path now has backslashes because the failure came from process.
TEST_F(EntryTest, ProcessFailureNamesTheConvertedPath)
{
    fake.script.processThrows = true;
    fake.script.throwable.message.reset();
    EXPECT_EQ(convert("dir/page.xml", "dir/page.html"), 0);
    EXPECT_EQ(errors(),
              std::vector<std::string>{"quillmorph: Error while converting the documentation file dir\\page.xml: .\n"});
    expectClean();
}

// The machine is checked before any JNI use: the log stays empty, without even a request for the
// environment.
TEST_F(EntryTest, NoVirtualMachineIsOneErrorAndNoJniCall)
{
    vexoraSetJavaVM(nullptr);
    EXPECT_EQ(convert("page.xml", "page.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"quillmorph: No Java virtual machine is running.\n"});
    EXPECT_TRUE(fake.calls.empty());
}

// Running out of memory must end in a raised error and a result of 0, not in a C++ exception that
// leaves the C entry point. The path keeps its slash but has its control byte written out as \x1b.
TEST_F(EntryTest, MemoryExhaustionStaysInside)
{
    fake.script.stringThrowsBadAlloc = true;
    EXPECT_EQ(convert("dir/\x1bpage.xml", "page.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "quillmorph: Not enough memory to convert the documentation file dir/\\x1bpage.xml.\n"});
    expectClean();
}

// Whatever fails, the entry raises one error and leaves nothing behind: not
// even the reference the machine made for an object whose constructor threw.
class EntryFailureTest : public EntryTest, public ::testing::WithParamInterface<FailureCase> {};

// The single local frame must be pushed and popped once on every failure path. expectClean asks
// for no live local reference even where a case has heldByTheMachine set to 1, as only popping the
// frame can free that one. The fake's thread counts as attached from the start, so nothing is
// detached.
TEST_P(EntryFailureTest, OneErrorAndABalancedFrame)
{
    GetParam().script(fake.script);
    EXPECT_EQ(convert("dir/page.xml", "page.html"), 0);
    EXPECT_EQ(vexoraErrorCount(), 1);
    EXPECT_EQ(fake.count("PushLocalFrame"), 1);
    EXPECT_EQ(fake.count("PopLocalFrame"), 1);
    EXPECT_EQ(fake.localFrameDepth(), 0);
    EXPECT_EQ(fake.count("DetachCurrentThread"), 0);
    expectClean();
}

INSTANTIATE_TEST_SUITE_P(FailurePoints, EntryFailureTest, ::testing::ValuesIn(failureCases),
                         [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

// A refused frame ends the conversion before the converter class is looked up, and the pending
// Java exception supplies the reason in the error.
TEST_F(EntryTest, LocalFrameRefusedIsOneErrorBeforeAnyLookup)
{
    fake.script.localFrameFails = true;
    EXPECT_EQ(convert("page.xml", "page.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "quillmorph: Error while converting the documentation file page.xml: converter failed.\n"});
    EXPECT_EQ(fake.count("FindClass " + classPath), 0);
    expectClean();
}

// A thread the bridge attached leaves detached, after the proxy is gone; the
// interpreter's own thread stays attached.
TEST_F(EntryTest, DetachesOnlyAThreadItAttached)
{
    // A detached thread is tried with a conversion that succeeds and with one that fails, as the
    // cleanup has to be the same for both. The log is cleared each time so that its first and last
    // calls belong to this round.
    for (bool constructorThrows : {false, true}) {
        fake.calls.clear();
        fake.attached = false;
        fake.script.constructorThrows = constructorThrows;
        EXPECT_EQ(convert("page.xml", "page.html"), constructorThrows ? 0 : 1);
        // Guards the copy of the first three calls and leaves room for a separate last one.
        ASSERT_GE(fake.calls.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(fake.calls.begin(), fake.calls.begin() + 3),
                  (std::vector<std::string>{"GetEnv", "AttachCurrentThread", "PushLocalFrame"}));
        // Detaching comes last because deleting the proxy's references and popping the frame still
        // need an attached thread.
        EXPECT_EQ(fake.calls.back(), "DetachCurrentThread");
        EXPECT_FALSE(fake.attached);
        expectClean();
    }
    // On a thread that was attached beforehand, popping the frame is the last call. Detaching here
    // would take the environment away from the caller's own thread.
    fake.calls.clear();
    fake.attached = true;
    fake.script.constructorThrows = false;
    EXPECT_EQ(convert("page.xml", "page.html"), 1);
    EXPECT_EQ(fake.count("DetachCurrentThread"), 0);
    EXPECT_EQ(fake.calls.back(), "PopLocalFrame");
    EXPECT_TRUE(fake.attached);
    expectClean();
}

// A path with either the bytes Java must receive or, if those are empty, the form in which the
// refusal shows it.
struct PathCase {
    const char *name;
    std::string path;
    std::string javaBytes; // what NewStringUTF receives; empty: refused
    std::string shown;     // the path as the error shows it
};

void PrintTo(const PathCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class EntryPathTest : public EntryTest, public ::testing::WithParamInterface<PathCase> {};

// Tries every path in both positions, since input and output are checked separately.
TEST_P(EntryPathTest, ValidUtf8ReachesJavaAsModifiedUtf8AndTheRestIsRefused)
{
    const PathCase &path = GetParam();
    for (bool asInput : {true, false}) {
        fake.calls.clear();
        fake.processArguments.clear();
        // Clears the errors of the previous position, so that each comparison sees one conversion
        // only.
        vexoraBeginCall(1);
        const int result = asInput ? convert(path.path, "out.html") : convert("in.xml", path.path);
        if (!path.javaBytes.empty()) {
            EXPECT_EQ(result, 1);
            ASSERT_EQ(fake.processArguments.size(), 1u);
            EXPECT_EQ(asInput ? fake.processArguments[0].first : fake.processArguments[0].second, path.javaBytes);
            EXPECT_EQ(errors(), std::vector<std::string>());
        } else {
            EXPECT_EQ(result, 0);
            // The error opens with the input file even when the output path is the bad one; the
            // reason after the colon names the path that was refused.
            EXPECT_EQ(errors(), std::vector<std::string>{"quillmorph: Error while converting the documentation file " +
                                                         (asInput ? path.shown : std::string("in.xml")) +
                                                         ": the path " + path.shown + " is not valid UTF-8.\n"});
            // The refusal comes before any JNI call. NewStringUTF expects modified UTF-8, and its
            // result for malformed bytes is not defined.
            EXPECT_TRUE(fake.calls.empty());
        }
    }
    expectClean();
}

// Java takes a character outside the basic plane as two surrogates of three bytes each, so the
// four bytes of Emoji become six. Control characters are valid UTF-8 and reach Java unchanged;
// only malformed, overlong, surrogate and out-of-range sequences are refused. The overlong slashes
// matter because a lenient decoder would read a separator that the slash conversion had not seen.
// In the cut sequences the "/" that follows is shown as itself and not swallowed. Some literals
// are split because a hex escape would otherwise take in the next digit or letter.
INSTANTIATE_TEST_SUITE_P(
    Paths, EntryPathTest,
    ::testing::Values(PathCase{"Ascii", "help/a.xml", "help\\a.xml", ""},
                      PathCase{"Latin", "in-\xc3\xa9.xml", "in-\xc3\xa9.xml", ""},
                      PathCase{"Cjk", "\xe5\xb8\xae\xe5\x8a\xa9.xml", "\xe5\xb8\xae\xe5\x8a\xa9.xml", ""},
                      PathCase{"Emoji", "\xf0\x9f\x98\x80.xml", "\xed\xa0\xbd\xed\xb8\x80.xml", ""},
                      PathCase{"Control", "a\x1b[31m.xml", "a\x1b[31m.xml", ""},
                      PathCase{"LoneContinuation", "a.xml\x80\x80", "", "a.xml\\x80\\x80"},
                      PathCase{"Latin1", "in-\xe9.xml", "", "in-\\xe9.xml"},
                      PathCase{"CutShort", "a\xc3", "", "a\\xc3"},
                      PathCase{"OverlongSlash", "a\xc0\xaf" "b", "", "a\\xc0\\xafb"},
                      PathCase{"EncodedSurrogate", "a\xed\xa0\x80", "", "a\\xed\\xa0\\x80"},
                      PathCase{"AboveUnicode", "a\xf4\x90\x80\x80", "", "a\\xf4\\x90\\x80\\x80"},
                      PathCase{"InvalidWithControl", "\x07\xff", "", "\\x07\\xff"},
                      PathCase{"C1Lead", "a\xc1\xbf", "", "a\\xc1\\xbf"},
                      PathCase{"OverlongThreeByteSlash", "a\xe0\x80\xaf" "b", "", "a\\xe0\\x80\\xafb"},
                      PathCase{"OverlongThreeByteTop", "a\xe0\x9f\xbf", "", "a\\xe0\\x9f\\xbf"},
                      PathCase{"OverlongFourByteSlash", "a\xf0\x80\x80\xaf", "", "a\\xf0\\x80\\x80\\xaf"},
                      PathCase{"OverlongFourByteTop", "a\xf0\x8f\xbf\xbf", "", "a\\xf0\\x8f\\xbf\\xbf"},
                      PathCase{"LeadF5", "a\xf5\x80\x80\x80", "", "a\\xf5\\x80\\x80\\x80"},
                      PathCase{"ThreeByteCutBeforeAscii", "dir\xe5\xb8/b", "", "dir\\xe5\\xb8/b"},
                      PathCase{"FourByteCutBeforeAscii", "dir\xf0\x9f\x98/b", "", "dir\\xf0\\x9f\\x98/b"},
                      PathCase{"Delete", "a\x7f.xml", "a\x7f.xml", ""},
                      PathCase{"C1Control", "a\xc2\x9b" "31m.xml", "a\xc2\x9b" "31m.xml", ""},
                      PathCase{"BidiOverride", "a\xe2\x80\xae" "lmx.html", "a\xe2\x80\xae" "lmx.html", ""}),
    [](const ::testing::TestParamInfo<PathCase> &info) { return std::string(info.param.name); });

// A path and a Java message that both end up in one raised error; shown is the part after the
// fixed opening, with the two joined by a colon and a space.
struct MessageCase {
    const char *name;
    std::string path;
    std::string javaMessage; // as GetStringUTFChars gives it: modified UTF-8
    std::string shown;       // the raised error
};

void PrintTo(const MessageCase &testCase, std::ostream *out)
{
    *out << testCase.name;
}

class EntryMessageTest : public EntryTest, public ::testing::WithParamInterface<MessageCase> {};

// The path and Java's message read as UTF-8, with nothing raw that drives a
// terminal or reorders the line.
TEST_P(EntryMessageTest, ShowsCharactersAsTypedAndEscapesTheRest)
{
    // Java itself has to throw, since only then does the error carry a message in modified UTF-8.
    fake.script.processThrows = true;
    fake.script.throwable.message = GetParam().javaMessage;
    EXPECT_EQ(convert(GetParam().path, "out.html"), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"quillmorph: Error while converting the documentation file " +
                                                 GetParam().shown + ".\n"});
}

// Conversion back to UTF-8 comes before escaping: the emoji's six bytes from Java are shown as the
// four the user typed, and the two-byte form of NUL as \x00. Surrogates count as a character only
// as a high one followed by a low one, so the reversed pair at the end of LoneSurrogates is
// escaped byte by byte. The C1 and bidi cases put characters just outside the escaped ranges next
// to those inside: \xc2\x9f is written out while \xc2\xa0, the next one, stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Messages, EntryMessageTest,
    ::testing::Values(
        MessageCase{"C0Controls", "a\x1b[2J.xml", "cannot read \x1b]0;title\x07",
                    "a\\x1b[2J.xml: cannot read \\x1b]0;title\\x07"},
        MessageCase{"Delete", "a\x7f.xml", "b\x7f", "a\\x7f.xml: b\\x7f"},
        MessageCase{"Emoji", "\xf0\x9f\x98\x80.xml", "no \xed\xa0\xbd\xed\xb8\x80.xml",
                    "\xf0\x9f\x98\x80.xml: no \xf0\x9f\x98\x80.xml"},
        MessageCase{"Nul", "a.xml", "a\xc0\x80" "b", "a.xml: a\\x00b"},
        MessageCase{"C1Control", "a\xc2\x9b" "31m.xml", "b\xc2\x9b" "31m \xc2\x80\xc2\x9f\xc2\xa0",
                    "a\\xc2\\x9b31m.xml: b\\xc2\\x9b31m \\xc2\\x80\\xc2\\x9f\xc2\xa0"},
        MessageCase{"BidiAndLineSeparators", "a\xe2\x80\xae" "lmx.xml",
                    "\xe2\x80\xa7\xe2\x80\xa8\xe2\x80\xaa\xe2\x80\xae\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xa6\xe2\x81\xa9\xe2\x81\xaa",
                    "a\\xe2\\x80\\xaelmx.xml: \xe2\x80\xa7\\xe2\\x80\\xa8\\xe2\\x80\\xaa\\xe2\\x80\\xae\xe2\x80\xaf"
                    "\xe2\x81\xa5\\xe2\\x81\\xa6\\xe2\\x81\\xa9\xe2\x81\xaa"},
        MessageCase{"LoneSurrogates", "a.xml", "x\xed\xa0\xbd!\xed\xb8\x80\xed\xb8\x80\xed\xa0\xbd",
                    "a.xml: x\\xed\\xa0\\xbd!\\xed\\xb8\\x80\\xed\\xb8\\x80\\xed\\xa0\\xbd"},
        MessageCase{"Malformed", "a.xml", "\xff\xc0", "a.xml: \\xff\\xc0"}),
    [](const ::testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });


}
