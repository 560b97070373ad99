#ifndef VEXORA_EMBEDDED_JVM_HPP
#define VEXORA_EMBEDDED_JVM_HPP

#include <jni.h>

#include <string>
#include <vector>

// Creates this process's Java virtual machine with the class path and the
// further options given; null when it cannot be started. A process can
// create one only.
JavaVM *startEmbeddedJvm(const std::string &classPath, const std::vector<std::string> &options, JNIEnv **env);

#endif
