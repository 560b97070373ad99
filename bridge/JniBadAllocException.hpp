/*
 * The failure thrown when JNI cannot make a Java string or a local frame; what() gives a fixed
 * text.
 */
#ifndef QUILLMORPH_JNI_BAD_ALLOC_EXCEPTION_HPP
#define QUILLMORPH_JNI_BAD_ALLOC_EXCEPTION_HPP

#include "JniException.hpp"

namespace JovikException {

class JniBadAllocException : public JniException {
public:
    explicit JniBadAllocException(JNIEnv *env);
    JniBadAllocException(const JniBadAllocException &other) = default;
    ~JniBadAllocException() override;
};

}

#endif
