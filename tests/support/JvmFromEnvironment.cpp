/*
 * Starts the machine with the class path from the named variable, an unset one counting as empty,
 * and reports a null result on stderr.
 */
#include "JvmFromEnvironment.hpp"

#include "EmbeddedJvm.hpp"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

JavaVM *startJvmFromEnvironment(const char *variable, const std::vector<std::string> &options, JNIEnv **env)
{
    const char *classPath = std::getenv(variable);
    JavaVM *jvm = startEmbeddedJvm(classPath != nullptr ? classPath : "", options, env);
    if (jvm == nullptr)
        std::fprintf(stderr, "cannot start the Java virtual machine\n");
    return jvm;
}

}
