// An independent harness for libquillmorph: it embeds a real virtual machine
// and defines the two host routines the bridge imports, so the bridge must
// bind to these definitions by ordinary symbol lookup.

#include "TestJvm.hpp"
#include "quillmorph.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Makes the host routine below report no machine although the real one keeps running. SetUp does
// not reset it, so a test that sets it must clear it again.
bool noVirtualMachine;
std::vector<std::string> raised;

}

extern "C" __attribute__((visibility("default"))) JavaVM *getVexoraJavaVM(void)
{
    return noVirtualMachine ? nullptr : testJvm();
}

extern "C" __attribute__((visibility("default"))) int Vexerror(int code, const char *format, ...)
{
    EXPECT_EQ(code, 999);
    // A longer text is cut at 2047 characters and would then fail the comparison with the expected
    // error.
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    raised.push_back(text);
    return 0;
}

namespace {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { raised.clear(); }

    // Runs a conversion as the gateway does, with writable copies, and checks
    // that the caller's strings come back untouched and nothing is pending.
    int convert(std::string input, std::string output)
    {
        // Both strings are joined so that one comparison covers them. The parameters are copies,
        // so the bridge gets writable, NUL-terminated buffers even for empty text.
        const std::string before = input + "|" + output;
        const int result = quillmorph(&input[0], &output[0]);
        EXPECT_EQ(input + "|" + output, before);
        EXPECT_FALSE(testEnv()->ExceptionCheck());
        return result;
    }

    // Reads a static string of the Java converter class. The class and field must exist and the
    // field must hold a string, as no result is checked here.
    static std::string converterString(const char *field)
    {
        JNIEnv *env = testEnv();
        jclass type = env->FindClass("org/vexora/toolboxes/quillmorph/XMLConvert5");
        jfieldID id = env->GetStaticFieldID(type, field, "Ljava/lang/String;");
        auto value = static_cast<jstring>(env->GetStaticObjectField(type, id));
        const char *characters = env->GetStringUTFChars(value, nullptr);
        // The text is copied before the release, after which the characters may no longer be read.
        std::string text(characters);
        env->ReleaseStringUTFChars(value, characters);
        // The test's thread stays in native code between calls, so local references are not freed
        // by a return to Java and have to be deleted by hand.
        env->DeleteLocalRef(value);
        env->DeleteLocalRef(type);
        return text;
    }

    static int converterCount(const char *field)
    {
        JNIEnv *env = testEnv();
        jclass type = env->FindClass("org/vexora/toolboxes/quillmorph/XMLConvert5");
        const int value = env->GetStaticIntField(type, env->GetStaticFieldID(type, field, "I"));
        env->DeleteLocalRef(type);
        return value;
    }

    static std::string error(const std::string &input, const std::string &message)
    {
        return "quillmorph: Error while converting the documentation file " + input + ": " + message + ".\n";
    }
};

using RecordingConverter = BridgeTest;

// Three conversions give three constructions and three process calls, so a converter is not reused
// between conversions. The counts are absolute and hold only if no other test has converted
// anything in the same process.
TEST_F(RecordingConverter, HandsBackslashedPathsToProcess)
{
    EXPECT_EQ(convert("help/pages/a.xml", "out/a.html"), 1);
    EXPECT_EQ(converterString("lastInput"), "help\\pages\\a.xml");
    EXPECT_EQ(converterString("lastOutput"), "out\\a.html");
    EXPECT_EQ(convert("help/pages/a.xml", "out/a.html"), 1);
    EXPECT_EQ(convert("", ""), 1);
    EXPECT_EQ(converterString("lastInput"), "");
    EXPECT_EQ(converterCount("constructed"), 3);
    EXPECT_EQ(converterCount("processCalls"), 3);
    EXPECT_TRUE(raised.empty());
}

// A Java exception with a null message leaves nothing between the colon and the full stop. The
// last conversion shows that the machine stays usable after two failures.
TEST_F(RecordingConverter, JavaFailureNamesTheConvertedInput)
{
    EXPECT_EQ(convert("pages/throw-message.xml", "out.html"), 0);
    EXPECT_EQ(raised, std::vector<std::string>{
                          error("pages\\throw-message.xml", "the page pages\\throw-message.xml was refused")});
    raised.clear();
    EXPECT_EQ(convert("pages/throw-null.xml", "out.html"), 0);
    EXPECT_EQ(raised, std::vector<std::string>{error("pages\\throw-null.xml", "")});
    raised.clear();
    EXPECT_EQ(convert("pages/a.xml", "out.html"), 1);
    EXPECT_TRUE(raised.empty());
}

// The flag is cleared right after the call so that later tests see the machine again. A
// construction count of 0 shows that the bridge gave up before it made a converter.
TEST_F(RecordingConverter, NoVirtualMachineIsOneError)
{
    noVirtualMachine = true;
    EXPECT_EQ(convert("a.xml", "a.html"), 0);
    noVirtualMachine = false;
    EXPECT_EQ(raised, std::vector<std::string>{"quillmorph: No Java virtual machine is running.\n"});
    EXPECT_EQ(converterCount("constructed"), 0);
}

// The suites below do without the fixture, so this clears the list itself and returns what a
// single failing conversion raised.
std::vector<std::string> failedConversion(const char *path)
{
    raised.clear();
    std::string input = path;
    std::string output = "a.html";
    EXPECT_EQ(quillmorph(&input[0], &output[0]), 0);
    EXPECT_FALSE(testEnv()->ExceptionCheck());
    return raised;
}

const std::string failurePrefix = "quillmorph: Error while converting the documentation file ";

// Construction failures name the input as the caller gave it.
TEST(MissingConverter, ClassNotFound)
{
    EXPECT_EQ(failedConversion("pages/a.xml"),
              std::vector<std::string>{failurePrefix + "pages/a.xml: org/vexora/toolboxes/quillmorph/XMLConvert5.\n"});
}

// Java's own message names the constructor it looked for: <init> with signature ()V, that is,
// without parameters.
TEST(ConverterWithoutDefaultConstructor, ObjectCreationFails)
{
    EXPECT_EQ(failedConversion("pages/a.xml"), std::vector<std::string>{failurePrefix + "pages/a.xml: Lorg/vexora/toolboxes/quillmorph/XMLConvert5;.<init>()V.\n"});
}

TEST(ThrowingConstructor, ObjectCreationFails)
{
    EXPECT_EQ(failedConversion("pages/a.xml"),
              std::vector<std::string>{failurePrefix + "pages/a.xml: the converter cannot start.\n"});
}

// The backslashes show that construction succeeded and the failure came later, at the method
// lookup. The second call must fail in the same way, so a failed lookup leaves nothing behind that
// changes the next conversion.
TEST(ConverterWithoutProcess, MethodNotFoundEveryTime)
{
    const std::vector<std::string> expected{
        failurePrefix +
        "pages\\a.xml: Lorg/vexora/toolboxes/quillmorph/XMLConvert5;.process(Ljava/lang/String;Ljava/lang/String;)V.\n"};
    EXPECT_EQ(failedConversion("pages/a.xml"), expected);
    EXPECT_EQ(failedConversion("pages/a.xml"), expected);
}

}
