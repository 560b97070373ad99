/*
 * Names the method in what(); the pending Java error is already captured and cleared by then.
 */
#include "JniMethodNotFoundException.hpp"

namespace JovikException {

JniMethodNotFoundException::JniMethodNotFoundException(JNIEnv *env, const std::string &name) : JniException(env)
{
    setMessage("Could not access to the method " + name + ".");
}

JniMethodNotFoundException::~JniMethodNotFoundException() = default;

}
