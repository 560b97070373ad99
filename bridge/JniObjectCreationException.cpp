/*
 * Names the class in what(); Java's reason for the failure stays available through
 * localizedMessage.
 */
#include "JniObjectCreationException.hpp"

namespace JovikException {

JniObjectCreationException::JniObjectCreationException(JNIEnv *env, const std::string &name) : JniException(env)
{
    setMessage("Could not instantiate the object " + name + ".");
}

JniObjectCreationException::~JniObjectCreationException() = default;

}
