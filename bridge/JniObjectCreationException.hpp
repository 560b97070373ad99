/*
 * The failure thrown when a converter object cannot be made or held: no constructor, a failed
 * construction or no global reference.
 */
#ifndef QUILLMORPH_JNI_OBJECT_CREATION_EXCEPTION_HPP
#define QUILLMORPH_JNI_OBJECT_CREATION_EXCEPTION_HPP

#include "JniException.hpp"

namespace JovikException {

class JniObjectCreationException : public JniException {
public:
    JniObjectCreationException(JNIEnv *env, const std::string &name);
    JniObjectCreationException(const JniObjectCreationException &other) = default;
    ~JniObjectCreationException() override;
};

}

#endif
