/*
 * The failure thrown when a class lookup gives null; name is the class path that was looked up,
 * with slashes.
 */
#ifndef QUILLMORPH_JNI_CLASS_NOT_FOUND_EXCEPTION_HPP
#define QUILLMORPH_JNI_CLASS_NOT_FOUND_EXCEPTION_HPP

#include "JniException.hpp"

namespace JovikException {

class JniClassNotFoundException : public JniException {
public:
    JniClassNotFoundException(JNIEnv *env, const std::string &name);
    JniClassNotFoundException(const JniClassNotFoundException &other) = default;
    ~JniClassNotFoundException() override;
};

}

#endif
