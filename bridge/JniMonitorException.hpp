/*
 * The failure thrown when JNI refuses to enter or leave the monitor of the converter's Java
 * object.
 */
#ifndef QUILLMORPH_JNI_MONITOR_EXCEPTION_HPP
#define QUILLMORPH_JNI_MONITOR_EXCEPTION_HPP

#include "JniException.hpp"

namespace JovikException {

class JniMonitorException : public JniException {
public:
    JniMonitorException(JNIEnv *env, const std::string &name);
    JniMonitorException(const JniMonitorException &other) = default;
    ~JniMonitorException() override;
};

}

#endif
