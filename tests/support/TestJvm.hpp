#ifndef QUILLMORPH_TEST_JVM_HPP
#define QUILLMORPH_TEST_JVM_HPP

#include <jni.h>

// The one virtual machine of a test process, started by TestJvmMain.cpp
// with -Xcheck:jni and the class path in QUILLMORPH_TEST_CLASSPATH.
JavaVM *testJvm();
JNIEnv *testEnv();

#endif
