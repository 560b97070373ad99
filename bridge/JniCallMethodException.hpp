/*
 * The failure thrown when a called Java method ends with an exception; its text includes Java's
 * message and stack trace.
 */
#ifndef QUILLMORPH_JNI_CALL_METHOD_EXCEPTION_HPP
#define QUILLMORPH_JNI_CALL_METHOD_EXCEPTION_HPP

#include "JniException.hpp"

namespace JovikException {

class JniCallMethodException : public JniException {
public:
    explicit JniCallMethodException(JNIEnv *env);
    JniCallMethodException(const JniCallMethodException &other) = default;
    ~JniCallMethodException() override;
};

}

#endif
