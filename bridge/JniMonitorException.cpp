/*
 * Names the class in what(), with the same text for a failed enter and a failed exit.
 */
#include "JniMonitorException.hpp"

namespace JovikException {

JniMonitorException::JniMonitorException(JNIEnv *env, const std::string &name) : JniException(env)
{
    setMessage("Error in the access (Enter or exit) or a Java env monitor of class " + name + ".");
}

JniMonitorException::~JniMonitorException() = default;

}
