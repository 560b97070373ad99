#include "TestJvm.hpp"

#include "JvmFromEnvironment.hpp"

#include <gtest/gtest.h>

namespace {

JavaVM *jvm;
JNIEnv *env;

}

JavaVM *testJvm()
{
    return jvm;
}

JNIEnv *testEnv()
{
    return env;
}

// A process can create one virtual machine only; ctest runs every test in a
// process of its own, with the class path its variant needs.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    jvm = testsupport::startJvmFromEnvironment("QUILLMORPH_TEST_CLASSPATH", {"-Xcheck:jni"}, &env);
    if (jvm == nullptr)
        return 1;
    const int result = RUN_ALL_TESTS();
    jvm->DestroyJavaVM();
    return result;
}
