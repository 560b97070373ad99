// The proxy and the exceptions against a real virtual machine: the Java
// method names and signatures they use must really resolve.

#include "ConverterClass.hpp"
#include "TestJvm.hpp"

#include "JniCallMethodException.hpp"
#include "JniMonitorException.hpp"
#include "XMLConvert5.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using org_vexora_toolboxes_quillmorph::XMLConvert5;

namespace {

// The proxy is driven directly, without the bridge around it: it creates or adopts a converter,
// calls process, and enters or leaves the object's monitor. The tests look at the text its C++
// exceptions carry and at what it leaves behind in the JVM, such as pending exceptions, references
// and attached threads. This prefix starts the method name in a Java stack trace line.
const char *const prefix = "org.vexora.toolboxes.quillmorph.XMLConvert5.";

TEST(RecordingConverterProxy, CallFailureCarriesTheJavaDetails)
{
    XMLConvert5 proxy(testJvm());
    try {
        proxy.process("pages/throw-message.xml", "out.html");
        FAIL() << "process did not throw";
    } catch (const JovikException::JniCallMethodException &failure) {
        const std::string message = "the page pages/throw-message.xml was refused";
        EXPECT_EQ(failure.localizedMessage(), message);
        EXPECT_EQ(failure.exceptionName(), "java.lang.IllegalStateException");
        const std::string trace = failure.stackTrace();
        // Searching backwards from position 0 can match only at the very start, so this asks what
        // the trace begins with. The text stops before the line number, which changes with the
        // Java source.
        EXPECT_EQ(trace.rfind(std::string(" at ") + prefix + "refuse(XMLConvert5.java:", 0), 0u) << trace;
        EXPECT_NE(trace.find(std::string("\n at ") + prefix + "process(XMLConvert5.java:"), std::string::npos);
        EXPECT_EQ(trace.back(), '\n');
        EXPECT_EQ(std::string(failure.what()), "Exception when calling Java method : " + message + "\n" + trace);
    }
    // The Java exception must be cleared once it has become a C++ one, or the next call on the
    // same proxy would run with it pending.
    EXPECT_FALSE(testEnv()->ExceptionCheck());
    proxy.process("pages/a.xml", "out.html");
}

TEST(RecordingConverterProxy, AdoptedObjectStaysValidForItsOwner)
{
    JNIEnv *env = testEnv();
    jclass type = env->FindClass(testsupport::converterClassPath);
    jobject object = env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
    {
        XMLConvert5 proxy(testJvm(), object);
        proxy.process("a.xml", "a.html");
    }
    // The proxy's destructor has run by now and must not have released the caller's reference,
    // which the caller deletes itself.
    EXPECT_TRUE(env->IsInstanceOf(object, type));
    env->DeleteLocalRef(object);
    env->DeleteLocalRef(type);
}

// A thread the proxy meets for the first time is attached and stays so; an
// exit from a thread that does not own the monitor fails.
TEST(RecordingConverterProxy, MonitorBelongsToTheEnteringThread)
{
    XMLConvert5 proxy(testJvm());
    proxy.monitorEnter();
    bool stayedAttached = false;
    std::string exitFailure;
    std::thread other([&] {
        // The exception is caught inside the thread, because one that escaped a std::thread would
        // end the process.
        try {
            proxy.monitorExit();
        } catch (const JovikException::JniMonitorException &failure) {
            exitFailure = failure.what();
        }
        JNIEnv *env = nullptr;
        stayedAttached = testJvm()->GetEnv(reinterpret_cast<void **>(&env), JNI_VERSION_1_8) == JNI_OK;
        testJvm()->DetachCurrentThread();
    });
    other.join();
    // The refused exit has not disturbed the lock: the thread that entered can still leave, and a
    // failure here would throw.
    proxy.monitorExit();
    EXPECT_TRUE(stayedAttached);
    EXPECT_EQ(exitFailure, "Error in the access (Enter or exit) or a Java env monitor of class XMLConvert5.");
}

}
