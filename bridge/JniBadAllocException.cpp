/*
 * Replaces the text composed by the base class with a fixed one.
 */
#include "JniBadAllocException.hpp"

namespace JovikException {

JniBadAllocException::JniBadAllocException(JNIEnv *env) : JniException(env)
{
    setMessage("Error no more memory.");
}

JniBadAllocException::~JniBadAllocException() = default;

}
