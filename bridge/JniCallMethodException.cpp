/*
 * Puts a prefix before the message and stack trace that the base constructor has already captured.
 */
#include "JniCallMethodException.hpp"

namespace JovikException {

JniCallMethodException::JniCallMethodException(JNIEnv *env) : JniException(env)
{
    setMessage("Exception when calling Java method : " + localizedMessage() + "\n" + stackTrace());
}

JniCallMethodException::~JniCallMethodException() = default;

}
