#ifndef QUILLMORPH_THREAD_ATTACHMENT_HPP
#define QUILLMORPH_THREAD_ATTACHMENT_HPP

#include <jni.h>

namespace bridge {

// The calling thread's place in the virtual machine for one conversion. A
// thread that was attached already (the interpreter's) stays attached; one
// that this object had to attach is detached again when it goes, so that a
// host's worker threads leave no Java thread behind them.
class ThreadAttachment {
public:
    // Throws JovikException::JniException when the thread cannot be attached.
    explicit ThreadAttachment(JavaVM *jvm);
    ~ThreadAttachment();

    ThreadAttachment(const ThreadAttachment &) = delete;
    ThreadAttachment &operator=(const ThreadAttachment &) = delete;

    JNIEnv *env() const noexcept { return environment; }

private:
    JavaVM *jvm;
    JNIEnv *environment;
    bool attachedHere;
};

}

#endif
