#ifndef QUILLMORPH_JVM_FROM_ENVIRONMENT_HPP
#define QUILLMORPH_JVM_FROM_ENVIRONMENT_HPP

#include <jni.h>

#include <string>
#include <vector>

namespace testsupport {

// Starts this process's virtual machine with the class path that the
// environment variable holds and the options given; prints why and returns
// null when it cannot. A process can start one only, so ctest runs each
// class-path variant in a process of its own.
JavaVM *startJvmFromEnvironment(const char *variable, const std::vector<std::string> &options, JNIEnv **env);

}

#endif
