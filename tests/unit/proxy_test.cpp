/*
 * Drives the converter proxy through construction, process, the monitor calls and destruction
 * against a fake JNI machine, and checks what it throws and which references it leaves. Each test
 * sets the fake's script before the step that is to fail, then reads the fake's call logs and
 * reference counts. Those reads mostly follow the end of the proxy's scope, because the
 * destructor's releases are part of what is checked. The parameterized suites cover the failure
 * points and the exact order of calls with their handles; the single tests cover caching, adoption
 * and teardown.
 */
#include "ConverterClass.hpp"
#include "FailureCases.hpp"
#include "FakeJniTest.hpp"
#include "XMLConvert5.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace JovikException;
using org_vexora_toolboxes_quillmorph::XMLConvert5;
using testsupport::classPath;
using testsupport::FailureCase;
using testsupport::failureCases;
using testsupport::FakeJniTest;

namespace {

// The converter proxy on a scripted JNI table.


class ProxyFailureTest : public FakeJniTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ProxyFailureTest, ThrowsItsKindAndReleasesEverything)
{
    const FailureCase &failure = GetParam();
    failure.script(fake.script);
    try {
        XMLConvert5 proxy(fake.vm());
        // Reached only when the constructor did not throw, so a case meant to fail there is
        // reported here even if process throws the same exception afterwards.
        EXPECT_FALSE(failure.duringConstruction) << "constructed";
        proxy.process("in.xml", "out.html");
        ADD_FAILURE() << "process succeeded";
    } catch (const JniException &caught) {
        // typeid of the reference gives the thrown object's own type, so a class derived from the
        // expected one does not pass, although the catch clause would accept it.
        EXPECT_EQ(typeid(caught), *failure.kind);
        EXPECT_EQ(std::string(caught.what()), failure.text);
    }
    // Unwinding has already destroyed whatever part of the proxy existed, so these counts show
    // what is left after cleanup. Local references may remain only in the number the case states;
    // global ones may not remain at all.
    EXPECT_EQ(fake.liveLocalReferences(), failure.heldByTheMachine);
    EXPECT_EQ(fake.liveGlobalReferences(), 0);
    EXPECT_FALSE(fake.exceptionPending());
    EXPECT_EQ(fake.violations, std::vector<std::string>());
}


INSTANTIATE_TEST_SUITE_P(
    FailurePoints, ProxyFailureTest, ::testing::ValuesIn(failureCases),
    testsupport::CaseName());

using ProxyTest = FakeJniTest;

TEST_F(ProxyTest, ConvertsTwiceWithOneLookupAndReleasesObjectBeforeClass)
{
    {
        XMLConvert5 proxy(fake.vm());
        // One global reference is for the class, the other for the converter object; the local
        // references they were made from are already gone.
        EXPECT_EQ(fake.liveGlobalReferences(), 2);
        EXPECT_EQ(fake.liveLocalReferences(), 0);
        proxy.process("a.xml", "a.html");
        proxy.process("", "");
    }
    // The method ID found by the first process call is kept and serves the second one as well.
    EXPECT_EQ(fake.count("GetMethodID process"), 1);
    EXPECT_EQ(fake.processArguments,
              (std::vector<std::pair<std::string, std::string>>{{"a.xml", "a.html"}, {"", ""}}));
    const int objectDeleted = indexOf("DeleteGlobalRef converter");
    // Without this check a negative index for a missing entry could slip into the comparison
    // below, where -1 + 1 would look like position 0.
    ASSERT_GE(objectDeleted, 0);
    EXPECT_EQ(objectDeleted + 1, indexOf("DeleteGlobalRef class"));
    EXPECT_EQ(fake.calls.back(), "DeleteGlobalRef class");
    expectClean();
}

TEST_F(ProxyTest, ProcessStringsAreDeletedBeforeTheExceptionCheck)
{
    fake.script.processThrows = true;
    XMLConvert5 proxy(fake.vm());
    const std::size_t before = fake.calls.size();
    EXPECT_THROW(proxy.process("in", "out"), JniCallMethodException);
    // Skips the four calls process logs before the Java call, among them the method lookup and
    // both string creations, and takes the next four. One more JNI call ahead of CallVoidMethod
    // would shift this window.
    const std::vector<std::string> tail(fake.calls.begin() + static_cast<long>(before) + 4,
                                        fake.calls.begin() + static_cast<long>(before) + 8);
    EXPECT_EQ(tail, (std::vector<std::string>{"CallVoidMethod process", "DeleteLocalRef string",
                                              "DeleteLocalRef string", "ExceptionCheck"}));
    // The input's string first, then the output's; the exception's texts come after.
    ASSERT_GE(fake.deletedStrings.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(fake.deletedStrings.begin(), fake.deletedStrings.begin() + 2),
              (std::vector<std::string>{"in", "out"}));
    fake.script.processThrows = false;
    proxy.process("in", "out");
    // Two entries, since the fake records the throwing call too; the second shows that the same
    // proxy still works after an exception.
    EXPECT_EQ(fake.processArguments.size(), 2u);
}

TEST_F(ProxyTest, FailedLookupIsTriedAgain)
{
    fake.script.missingMethods.insert("process");
    XMLConvert5 proxy(fake.vm());
    EXPECT_THROW(proxy.process("in", "out"), JniMethodNotFoundException);
    fake.script.missingMethods.clear();
    proxy.process("in", "out");
    proxy.process("in", "out");
    // One failed lookup and one successful one. The third process call adds none, so a method ID
    // is kept only once it has been found.
    EXPECT_EQ(fake.count("GetMethodID process"), 2);
}

TEST_F(ProxyTest, MonitorFailuresNameTheSimpleClassName)
{
    XMLConvert5 proxy(fake.vm());
    proxy.monitorEnter();
    proxy.monitorExit();
    fake.script.monitorFails = true;
    // Both operations share one signature, which lets a single loop call them through member
    // pointers and expect the same text, with the class name given without its package.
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

TEST_F(ProxyTest, AdoptedObjectStaysTheCallers)
{
    jobject callers = fake.newReference(fake.newObject(FakeJni::Kind::Converter), false);
    {
        XMLConvert5 proxy(fake.vm(), callers);
        // The proxy takes its own global reference to the adopted object beside the one to the
        // class, and so does not depend on the caller's local reference.
        EXPECT_EQ(fake.liveGlobalReferences(), 2);
        proxy.process("in", "out");
    }
    EXPECT_EQ(fake.liveGlobalReferences(), 0);
    // The one left is the caller's; the proxy's destructor must not delete it, and the test hands
    // it back itself.
    EXPECT_EQ(fake.liveLocalReferences(), 1);
    fake.deleteReference(callers, false, "test");
    expectClean();
}

TEST_F(ProxyTest, AdoptionFailureReleasesTheClassReference)
{
    // The class reference is the first global one and succeeds; the second, for the adopted
    // object, fails. C++ runs no destructor for an object whose constructor threw, so the class
    // reference has to be released on the way out of the constructor.
    fake.script.failingGlobalRef = 2;
    jobject callers = fake.newReference(fake.newObject(FakeJni::Kind::Converter), false);
    EXPECT_THROW(XMLConvert5(fake.vm(), callers), JniObjectCreationException);
    EXPECT_EQ(fake.liveGlobalReferences(), 0);
    fake.deleteReference(callers, false, "test");
    expectClean();
}

TEST_F(ProxyTest, DestructorWithoutEnvironmentMakesNoCall)
{
    {
        XMLConvert5 proxy(fake.vm());
        // Makes the very next attach fail, which is the one in the destructor, as nothing else
        // uses the proxy before the scope ends.
        fake.script.failingAttach = fake.attachCalls + 1;
    }
    EXPECT_EQ(fake.calls.back(), "AttachCurrentThread");
    // Deleting a reference needs an environment, so both stay counted, and the test does not end
    // with expectClean.
    EXPECT_EQ(fake.liveGlobalReferences(), 2);
}

TEST(ProxyClassPath, IsTheJavaClassPath)
{
    // Separated by slashes, the form FindClass expects, not by dots.
    EXPECT_EQ(XMLConvert5::classPath(), "org/vexora/toolboxes/quillmorph/XMLConvert5");
}

// The order of the JNI calls of the constructor, process and the destructor,
// with the handle each call is given: which reference goes where, and when.
// On a failure, up to the moment the failure's exception is taken (its
// capture has its own order, CaptureCallOrder).
struct CallOrderCase : testsupport::NamedCase {
    // Counts NewGlobalRef calls from 1: 1 fails the class reference, 2 the object's, and 0 lets
    // all succeed.
    int failingGlobalRef;
    std::vector<std::string> calls;
};

class ProxyCallOrder : public FakeJniTest, public ::testing::WithParamInterface<CallOrderCase> {};

TEST_P(ProxyCallOrder, HandsEachReferenceOnInTheFixedOrder)
{
    fake.script.failingGlobalRef = GetParam().failingGlobalRef;
    try {
        XMLConvert5 proxy(fake.vm());
        proxy.process("in.xml", "out.html");
    } catch (const JniException &) {
        const auto taken = std::find(fake.handleCalls.begin(), fake.handleCalls.end(), "ExceptionOccurred");
        // Stops the test before taken + 1 would step past the end of the log.
        ASSERT_NE(taken, fake.handleCalls.end());
        fake.handleCalls.erase(taken + 1, fake.handleCalls.end());
    }
    // On success the proxy has been destroyed at the end of the try block, so the destructor's two
    // deletions are already in the log.
    EXPECT_EQ(fake.handleCalls, GetParam().calls);
}

const std::string findClass = "FindClass org/vexora/toolboxes/quillmorph/XMLConvert5 -> #1";

// Handles are numbered in the order they are created: #1 and #2 are the class, local then global,
// #3 and #4 the object likewise, #5 and #6 the two strings. Creating another reference anywhere in
// the sequence renumbers all later ones.
INSTANTIATE_TEST_SUITE_P(
    CallOrder, ProxyCallOrder,
    ::testing::Values(
        CallOrderCase{"Converts", 0,
                      {findClass, "NewGlobalRef #1 -> #2", "DeleteLocalRef #1", "GetMethodID #2 <init>",
                       "NewObject #2 -> #3", "NewGlobalRef #3 -> #4", "DeleteLocalRef #3",
                       "GetMethodID #2 process", "NewStringUTF in.xml -> #5", "NewStringUTF out.html -> #6",
                       "CallVoidMethod #4 process #5 #6", "DeleteLocalRef #5", "DeleteLocalRef #6", "ExceptionCheck",
                       "DeleteGlobalRef #4", "DeleteGlobalRef #2"}},
        // The class's local reference goes before its global one is checked.
        CallOrderCase{"ClassReferenceFails", 1,
                      {findClass, "NewGlobalRef #1 -> null", "DeleteLocalRef #1", "ExceptionOccurred"}},
        // The object's local reference stays until its global one is checked.
        CallOrderCase{"ObjectReferenceFails", 2,
                      {findClass, "NewGlobalRef #1 -> #2", "DeleteLocalRef #1", "GetMethodID #2 <init>",
                       "NewObject #2 -> #3", "NewGlobalRef #3 -> null", "ExceptionOccurred"}}),
    testsupport::CaseName());

}
