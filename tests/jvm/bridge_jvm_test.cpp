// An independent harness for libquillmorph: it embeds a real virtual machine
// and links the host stub, which defines the two host routines the bridge
// imports, so the bridge must bind to them by ordinary symbol lookup.

#include "ConverterClass.hpp"
#include "HostStub.hpp"
#include "TestJvm.hpp"
#include "quillmorph.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> &raised = testsupport::raisedErrors();

// Every error is raised with the interpreter's code.
class HostStubEnvironment : public ::testing::Environment {
public:
    // Googletest runs this once, before the first test. The bridge finds its virtual machine
    // through the host, so no conversion can succeed until it is set.
    void SetUp() override
    {
        testsupport::setHostJavaVM(testJvm());
        testsupport::onRaise([](int code) { EXPECT_EQ(code, 999); });
    }
};

// Initialising this constant registers the environment before main runs. Googletest owns the
// object and deletes it.
const ::testing::Environment *const hostStub = ::testing::AddGlobalTestEnvironment(new HostStubEnvironment);

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { raised.clear(); }

    // Runs a conversion as the gateway does, with writable copies, and checks
    // that the caller's strings come back untouched and nothing is pending.
    int convert(std::string input, std::string output)
    {
        const std::string before = input + "|" + output;
        // &input[0] is valid for an empty string too, where it points at the terminating null, so
        // convert("", "") passes two empty C strings.
        const int result = quillmorph(&input[0], &output[0]);
        EXPECT_EQ(input + "|" + output, before);
        EXPECT_FALSE(testEnv()->ExceptionCheck());
        return result;
    }

    // The field must already hold a string, so a conversion has to reach Java first. Both local
    // references are deleted by hand because this thread does not return to Java, which would free
    // them.
    static std::string converterString(const char *field)
    {
        JNIEnv *env = testEnv();
        jclass type = env->FindClass(testsupport::converterClassPath);
        jfieldID id = env->GetStaticFieldID(type, field, "Ljava/lang/String;");
        auto value = static_cast<jstring>(env->GetStaticObjectField(type, id));
        const char *characters = env->GetStringUTFChars(value, nullptr);
        std::string text(characters);
        env->ReleaseStringUTFChars(value, characters);
        env->DeleteLocalRef(value);
        env->DeleteLocalRef(type);
        return text;
    }

    static int converterCount(const char *field)
    {
        JNIEnv *env = testEnv();
        jclass type = env->FindClass(testsupport::converterClassPath);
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

// The alias gives these tests a suite name of their own. The suites expect different classes under
// the one converter name, here a working one and elsewhere a missing or throwing one, so a single
// virtual machine cannot satisfy them all.
TEST_F(RecordingConverter, HandsBackslashedPathsToProcess)
{
    EXPECT_EQ(convert("help/pages/a.xml", "out/a.html"), 1);
    EXPECT_EQ(converterString("lastInput"), "help\\pages\\a.xml");
    EXPECT_EQ(converterString("lastOutput"), "out\\a.html");
    EXPECT_EQ(convert("help/pages/a.xml", "out/a.html"), 1);
    EXPECT_EQ(convert("", ""), 1);
    EXPECT_EQ(converterString("lastInput"), "");
    // Three conversions construct three converters, so none is reused. These are absolute counts,
    // and the fixture resets only raised: the Java fields must start from zero for this test.
    EXPECT_EQ(converterCount("constructed"), 3);
    EXPECT_EQ(converterCount("processCalls"), 3);
    EXPECT_TRUE(raised.empty());
}

TEST_F(RecordingConverter, JavaFailureNamesTheConvertedInput)
{
    EXPECT_EQ(convert("pages/throw-message.xml", "out.html"), 0);
    EXPECT_EQ(raised, std::vector<std::string>{
                          error("pages\\throw-message.xml", "the page pages\\throw-message.xml was refused")});
    raised.clear();
    EXPECT_EQ(convert("pages/throw-null.xml", "out.html"), 0);
    // A null Java message becomes empty text, so the line ends in "throw-null.xml: .".
    EXPECT_EQ(raised, std::vector<std::string>{error("pages\\throw-null.xml", "")});
    raised.clear();
    EXPECT_EQ(convert("pages/a.xml", "out.html"), 1);
    EXPECT_TRUE(raised.empty());
}

// Java's text reads as the path does: characters as typed, controls and
// bidirectional overrides escaped in both.
TEST_F(RecordingConverter, JavaMessagesShowCharactersAsTyped)
{
    EXPECT_EQ(convert("\xf0\x9f\x98\x80/throw-message-\xc2\x9b\xe2\x80\xae.xml", "out.html"), 0);
    const std::string shown = "\xf0\x9f\x98\x80\\throw-message-\\xc2\\x9b\\xe2\\x80\\xae.xml";
    // GetStringUTFChars returns modified UTF-8, in which U+1F600 is two surrogates of three bytes
    // each: D83D gives ed a0 bd and DE00 gives ed b8 80. The control and the override arrive
    // unescaped; the escapes belong to the error text.
    EXPECT_EQ(converterString("lastInput"), "\xed\xa0\xbd\xed\xb8\x80\\throw-message-\xc2\x9b\xe2\x80\xae.xml");
    EXPECT_EQ(convert("throw-odd.xml", "out.html"), 0);
    // raised is not cleared between the two calls, so both errors are here in order. In the
    // second, U+0000 shows as \x00 and a lone D83D surrogate as its three escaped bytes.
    EXPECT_EQ(raised, (std::vector<std::string>{error(shown, "the page " + shown + " was refused"),
                                                error("throw-odd.xml", "nul \\x00 lone \\xed\\xa0\\xbd end")}));
}

TEST_F(RecordingConverter, NoVirtualMachineIsOneError)
{
    testsupport::setHostJavaVM(nullptr);
    EXPECT_EQ(convert("a.xml", "a.html"), 0);
    // The machine is put back before the list is checked, so a mismatch there cannot leave later
    // tests without one.
    testsupport::setHostJavaVM(testJvm());
    EXPECT_EQ(raised, std::vector<std::string>{"quillmorph: No Java virtual machine is running.\n"});
    EXPECT_EQ(converterCount("constructed"), 0);
}

// Serves the suites that have no fixture: it clears the list itself and returns a copy holding
// this call's errors.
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

TEST(ConverterWithoutDefaultConstructor, ObjectCreationFails)
{
    EXPECT_EQ(failedConversion("pages/a.xml"), std::vector<std::string>{failurePrefix + "pages/a.xml: Lorg/vexora/toolboxes/quillmorph/XMLConvert5;.<init>()V.\n"});
}

TEST(ThrowingConstructor, ObjectCreationFails)
{
    EXPECT_EQ(failedConversion("pages/a.xml"),
              std::vector<std::string>{failurePrefix + "pages/a.xml: the converter cannot start.\n"});
}

TEST(ConverterWithoutProcess, MethodNotFoundEveryTime)
{
    // The path has a backslash here but keeps its slash in the construction failures: the object
    // is created before the paths are converted, and process is looked up after.
    const std::vector<std::string> expected{
        failurePrefix +
        "pages\\a.xml: Lorg/vexora/toolboxes/quillmorph/XMLConvert5;.process(Ljava/lang/String;Ljava/lang/String;)V.\n"};
    EXPECT_EQ(failedConversion("pages/a.xml"), expected);
    // The second call must fail in the same way: a failed lookup may not be remembered as a usable
    // method.
    EXPECT_EQ(failedConversion("pages/a.xml"), expected);
}

// ---- Nothing outlives a call ------------------------------------------
// The test's thread never returns to Java, as the interpreter's does not:
// whatever a conversion leaves on it stays until the process ends.

int staticIntCall(JNIEnv *env, const char *className, const char *method)
{
    // The method must be static, take nothing and return int, and both lookups must succeed, as
    // their results go straight into the next call.
    jclass type = env->FindClass(className);
    const int value = env->CallStaticIntMethod(type, env->GetStaticMethodID(type, method, "()I"));
    env->DeleteLocalRef(type);
    EXPECT_FALSE(env->ExceptionCheck());
    return value;
}

// Takes the environment as a parameter because a JNIEnv belongs to one thread: a worker passes its
// own, and liveConverters uses the test thread's.
int liveConvertersOn(JNIEnv *env)
{
    return staticIntCall(env, "org/vexora/toolboxes/quillmorph/LiveInstances", "afterCollection");
}

int liveConverters()
{
    return liveConvertersOn(testEnv());
}

// 300 failures on one thread: -Xcheck:jni warns (and fails the test) once
// more than 32 local references pile up, and no converter stays reachable.
void failRepeatedly(const char *path, bool countConverters = true)
{
    // Each round must raise exactly one error. A bridge that kept one reference per failure would
    // hold 300 at the end, far above the limit of 32.
    for (int call = 0; call < 300; ++call)
        EXPECT_EQ(failedConversion(path).size(), 1u);
    if (countConverters) {
        EXPECT_EQ(liveConverters(), 0);
    }
}

TEST(ThrowingConstructor, NothingOutlivesRepeatedFailures)
{
    failRepeatedly("pages/a.xml");
}

TEST(MissingConverter, NothingOutlivesRepeatedFailures)
{
    // With the class missing no converter can be constructed, so there is nothing to count.
    failRepeatedly("pages/a.xml", false);
}

TEST(ConverterWithoutDefaultConstructor, NothingOutlivesRepeatedFailures)
{
    failRepeatedly("pages/a.xml");
}

TEST(ConverterWithoutProcess, NothingOutlivesRepeatedFailures)
{
    failRepeatedly("pages/a.xml");
}

TEST_F(RecordingConverter, NothingOutlivesRepeatedFailures)
{
    failRepeatedly("pages/throw-message.xml");
}

int javaThreads()
{
    // An attached native thread joins the main thread group by default, so one left attached would
    // raise this count.
    return staticIntCall(testEnv(), "java/lang/Thread", "activeCount");
}

TEST_F(RecordingConverter, ShortLivedThreadsLeaveNoJavaThreadBehind)
{
    const int before = javaThreads();
    // Five rounds of ten threads make the 50 process calls expected below. The workers are joined
    // in each round, so none is still running when the threads are counted.
    for (int round = 0; round < 5; ++round) {
        std::vector<std::thread> threads;
        for (int index = 0; index < 10; ++index)
            threads.emplace_back([] {
                std::string input = "pages/a.xml";
                std::string output = "a.html";
                quillmorph(&input[0], &output[0]);
                JNIEnv *env = nullptr;
                // JNI_EDETACHED shows that the bridge detached the thread it had attached itself.
                EXPECT_EQ(testJvm()->GetEnv(reinterpret_cast<void **>(&env), JNI_VERSION_1_6), JNI_EDETACHED);
            });
        for (std::thread &thread : threads)
            thread.join();
    }
    EXPECT_EQ(javaThreads(), before);
    EXPECT_EQ(converterCount("processCalls"), 50);
    EXPECT_EQ(liveConverters(), 0);
}

// A thread dump names the native thread the bridge attached for the call.
TEST_F(RecordingConverter, AThreadItAttachesHasAName)
{
    std::thread worker([] {
        std::string input = "pages/a.xml";
        std::string output = "a.html";
        EXPECT_EQ(quillmorph(&input[0], &output[0]), 1);
    });
    worker.join();
    EXPECT_EQ(converterString("lastThread"), "quillmorph conversion");
}

TEST_F(RecordingConverter, AnAttachedThreadStaysAttached)
{
    std::thread worker([] {
        JNIEnv *env = nullptr;
        // The thread attaches itself first, so the bridge must leave it attached: detaching would
        // make env invalid for the code that follows.
        ASSERT_EQ(testJvm()->AttachCurrentThread(reinterpret_cast<void **>(&env), nullptr), JNI_OK);
        for (int call = 0; call < 3; ++call) {
            std::string input = "pages/a.xml";
            std::string output = "a.html";
            EXPECT_EQ(quillmorph(&input[0], &output[0]), 1);
        }
        JNIEnv *after = nullptr;
        EXPECT_EQ(testJvm()->GetEnv(reinterpret_cast<void **>(&after), JNI_VERSION_1_6), JNI_OK);
        EXPECT_EQ(after, env);
        testJvm()->DetachCurrentThread();
    });
    worker.join();
    // The test thread is attached too and must keep the same environment.
    for (int call = 0; call < 3; ++call)
        EXPECT_EQ(convert("pages/a.xml", "a.html"), 1);
    JNIEnv *env = nullptr;
    EXPECT_EQ(testJvm()->GetEnv(reinterpret_cast<void **>(&env), JNI_VERSION_1_6), JNI_OK);
    EXPECT_EQ(env, testEnv());
}

// Compares UTF-16 units instead of modified UTF-8, so that the expected values can be written as
// u"" literals. GetStringRegion copies into the buffer, which leaves no characters to release.
std::u16string lastInputCharacters()
{
    JNIEnv *env = testEnv();
    jclass type = env->FindClass(testsupport::converterClassPath);
    auto value = static_cast<jstring>(
        env->GetStaticObjectField(type, env->GetStaticFieldID(type, "lastInput", "Ljava/lang/String;")));
    std::u16string characters(static_cast<std::size_t>(env->GetStringLength(value)), u'\0');
    env->GetStringRegion(value, 0, env->GetStringLength(value), reinterpret_cast<jchar *>(&characters[0]));
    env->DeleteLocalRef(value);
    env->DeleteLocalRef(type);
    return characters;
}

// Java sees exactly the characters typed; bytes that are not UTF-8 never
// reach it, so they cannot name another, existing file.
TEST_F(RecordingConverter, PathsReachJavaCharacterForCharacter)
{
    // The last entry holds DEL, a C1 control and a bidirectional override: all are valid UTF-8 and
    // pass unchanged. U+1F600 arrives as two units, D83D and DE00.
    const std::vector<std::pair<std::string, std::u16string>> valid = {
        {"a.xml", u"a.xml"},
        {"in-\xc3\xa9.xml", u"in-\u00e9.xml"},
        {"\xe5\xb8\xae\xe5\x8a\xa9.xml", u"\u5e2e\u52a9.xml"},
        {"\xf0\x9f\x98\x80.xml", u"\U0001F600.xml"},
        {"a\x7f\xc2\x9b\xe2\x80\xae.xml", u"a\u007f\u009b\u202e.xml"},
    };
    for (const auto &path : valid) {
        EXPECT_EQ(convert(path.first, "out.html"), 1);
        EXPECT_EQ(lastInputCharacters(), path.second) << path.first;
    }
    // The count must not move through three refusals: stray continuation bytes in the input, one
    // in the output, and e9, a lead byte followed by a full stop. The second error names the input
    // file first and then the output path that is refused.
    const int calls = converterCount("processCalls");
    EXPECT_EQ(convert("a.xml\x80\x80", "out.html"), 0);
    EXPECT_EQ(convert("a.xml", "victim.html\x80"), 0);
    EXPECT_EQ(convert("in-\xe9.xml", "out.html"), 0);
    EXPECT_EQ(converterCount("processCalls"), calls);
    EXPECT_EQ(raised, (std::vector<std::string>{
                          error("a.xml\\x80\\x80", "the path a.xml\\x80\\x80 is not valid UTF-8"),
                          error("a.xml", "the path victim.html\\x80 is not valid UTF-8"),
                          error("in-\\xe9.xml", "the path in-\\xe9.xml is not valid UTF-8")}));
}

// ---- HotSpot's failure modes, which the fake JNI of the unit tests copies

std::string pendingClassName(JNIEnv *env)
{
    // Returns "" if nothing is pending. The exception must be cleared before the lookups, because
    // JNI allows few functions while one is pending; the local reference keeps the object
    // reachable meanwhile. getName gives dots, not slashes.
    jthrowable pending = env->ExceptionOccurred();
    if (pending == nullptr)
        return "";
    env->ExceptionClear();
    jclass type = env->GetObjectClass(pending);
    jclass classClass = env->GetObjectClass(type);
    auto name = static_cast<jstring>(
        env->CallObjectMethod(type, env->GetMethodID(classClass, "getName", "()Ljava/lang/String;")));
    EXPECT_FALSE(env->ExceptionCheck());
    const char *characters = env->GetStringUTFChars(name, nullptr);
    std::string text(characters);
    env->ReleaseStringUTFChars(name, characters);
    for (jobject reference : {static_cast<jobject>(name), static_cast<jobject>(classClass),
                              static_cast<jobject>(type), static_cast<jobject>(pending)})
        env->DeleteLocalRef(reference);
    return text;
}

TEST_F(RecordingConverter, FailedLookupsLeaveTheirErrorPending)
{
    JNIEnv *env = testEnv();
    EXPECT_EQ(env->FindClass("org/vexora/NoSuchClass"), nullptr);
    EXPECT_EQ(pendingClassName(env), "java.lang.NoClassDefFoundError");
    jclass type = env->FindClass(testsupport::converterClassPath);
    // process takes two strings, so the signature ()V does not match it. pendingClassName also
    // clears the error, which frees the way for the next lookup.
    EXPECT_EQ(env->GetMethodID(type, "process", "()V"), nullptr);
    EXPECT_EQ(pendingClassName(env), "java.lang.NoSuchMethodError");
    EXPECT_EQ(env->GetStaticMethodID(type, "process", "()V"), nullptr);
    EXPECT_EQ(pendingClassName(env), "java.lang.NoSuchMethodError");
    env->DeleteLocalRef(type);
}

TEST_F(RecordingConverter, DetachedThreadHasNoEnvironmentAndPoppedFramesFreeTheirReferences)
{
    std::thread worker([] {
        JavaVM *jvm = testJvm();
        JNIEnv *env = nullptr;
        EXPECT_EQ(jvm->GetEnv(reinterpret_cast<void **>(&env), JNI_VERSION_1_6), JNI_EDETACHED);
        EXPECT_EQ(env, nullptr);
        ASSERT_EQ(jvm->AttachCurrentThread(reinterpret_cast<void **>(&env), nullptr), JNI_OK);
        // The frame gathers the class and object references made below, so one pop frees both. No
        // variable holds the object, yet it counts as alive until then.
        ASSERT_EQ(env->PushLocalFrame(4), JNI_OK);
        jclass type = env->FindClass(testsupport::converterClassPath);
        env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
        EXPECT_EQ(liveConvertersOn(env), 1);
        env->PopLocalFrame(nullptr);
        EXPECT_EQ(liveConvertersOn(env), 0);
        EXPECT_EQ(jvm->DetachCurrentThread(), JNI_OK);
        EXPECT_EQ(jvm->GetEnv(reinterpret_cast<void **>(&env), JNI_VERSION_1_6), JNI_EDETACHED);
    });
    worker.join();
}

// NewObject holds the new object in a local reference of the caller's frame
// and keeps it when the constructor throws: only popping the frame frees it.
TEST(ThrowingConstructor, LeavesTheNewObjectInTheCallersFrame)
{
    JNIEnv *env = testEnv();
    ASSERT_EQ(env->PushLocalFrame(4), JNI_OK);
    jclass type = env->FindClass(testsupport::converterClassPath);
    EXPECT_EQ(env->NewObject(type, env->GetMethodID(type, "<init>", "()V")), nullptr);
    // This also clears the exception, which has to happen before liveConverters calls Java.
    EXPECT_EQ(pendingClassName(env), "java.lang.IllegalStateException");
    EXPECT_EQ(liveConverters(), 1);
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(liveConverters(), 0);
}

}
