/*
 * The failure thrown when a converter's class has no method of the wanted name and signature; the
 * text gives only the name.
 */
#ifndef QUILLMORPH_JNI_METHOD_NOT_FOUND_EXCEPTION_HPP
#define QUILLMORPH_JNI_METHOD_NOT_FOUND_EXCEPTION_HPP

#include "JniException.hpp"

namespace JovikException {

class JniMethodNotFoundException : public JniException {
public:
    JniMethodNotFoundException(JNIEnv *env, const std::string &name);
    JniMethodNotFoundException(const JniMethodNotFoundException &other) = default;
    ~JniMethodNotFoundException() override;
};

}

#endif
