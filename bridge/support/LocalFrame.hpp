#ifndef QUILLMORPH_LOCAL_FRAME_HPP
#define QUILLMORPH_LOCAL_FRAME_HPP

#include "JniBadAllocException.hpp"

#include <jni.h>

namespace bridge {

// A JNI local frame around one conversion. The virtual machine can make
// local references that the bridge never receives (NewObject keeps one to
// a new object whose constructor then throws); popping the frame frees
// them on every path, even on a thread that never returns to Java.
class LocalFrame {
public:
    LocalFrame(JNIEnv *owner, jint capacity) : env(owner)
    {
        if (owner->PushLocalFrame(capacity) != JNI_OK)
            throw JovikException::JniBadAllocException(owner);
    }
    ~LocalFrame() { env->PopLocalFrame(nullptr); }

    LocalFrame(const LocalFrame &) = delete;
    LocalFrame &operator=(const LocalFrame &) = delete;

private:
    JNIEnv *env;
};

}

#endif
