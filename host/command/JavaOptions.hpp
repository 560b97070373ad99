#ifndef VEXORA_JAVA_OPTIONS_HPP
#define VEXORA_JAVA_OPTIONS_HPP

#include "CommandLine.hpp"

#include <jni.h>

// Starts the JVM that vexora hosts, with the converter's settings as Java
// properties and the tuning the conversions were measured with; the user's
// own options come last and win. Null when it cannot be started.
JavaVM *startJavaVM(const Settings &settings, JNIEnv **env);

#endif
