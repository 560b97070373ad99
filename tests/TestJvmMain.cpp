#include "TestJvm.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

    const char *classPath = std::getenv("QUILLMORPH_TEST_CLASSPATH");
    std::string classPathOption = std::string("-Djava.class.path=") + (classPath != nullptr ? classPath : "");
    std::string checkOption = "-Xcheck:jni";
    JavaVMOption options[] = {{&classPathOption[0], nullptr}, {&checkOption[0], nullptr}};
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = 2;
    arguments.options = options;
    if (JNI_CreateJavaVM(&jvm, reinterpret_cast<void **>(&env), &arguments) != JNI_OK) {
        std::fprintf(stderr, "cannot start the Java virtual machine\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    jvm->DestroyJavaVM();
    return result;
}
