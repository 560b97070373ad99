/*
 * Borrows the JNI environment of a thread that has one, and otherwise attaches the thread and
 * records that the destructor must detach it.
 */
#include "ThreadAttachment.hpp"

#include "JniException.hpp"

namespace bridge {

ThreadAttachment::ThreadAttachment(JavaVM *jvm) : jvm(jvm), environment(nullptr), attachedHere(false)
{
    const jint state = jvm->GetEnv(reinterpret_cast<void **>(&environment), JNI_VERSION_1_6);
    if (state == JNI_OK && environment != nullptr)
        return;
    environment = nullptr;
    // Only JNI_EDETACHED leads to an attach; an unsupported version, for one, throws.
    if (state != JNI_EDETACHED ||
        jvm->AttachCurrentThread(reinterpret_cast<void **>(&environment), nullptr) != JNI_OK ||
        environment == nullptr)
        throw JovikException::JniException(nullptr);
    attachedHere = true;
}

ThreadAttachment::~ThreadAttachment()
{
    if (attachedHere)
        jvm->DetachCurrentThread();
}

}
