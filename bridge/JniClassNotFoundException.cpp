/*
 * Names the class in what(), while the base class keeps Java's own message separately.
 */
#include "JniClassNotFoundException.hpp"

namespace JovikException {

JniClassNotFoundException::JniClassNotFoundException(JNIEnv *env, const std::string &name) : JniException(env)
{
    setMessage("Could not get the Class " + name + ".");
}

JniClassNotFoundException::~JniClassNotFoundException() = default;

}
