#include "ThreadAttachment.hpp"

#include "JniException.hpp"

namespace bridge {

namespace {

// What a Java thread dump calls a native thread that the bridge attached.
char attachedThreadName[] = "quillmorph conversion";

}

ThreadAttachment::ThreadAttachment(JavaVM *vm) : jvm(vm), environment(nullptr), attachedHere(false)
{
    const jint state = jvm->GetEnv(reinterpret_cast<void **>(&environment), JNI_VERSION_1_6);
    if (state == JNI_OK && environment != nullptr)
        return;
    environment = nullptr;
    JavaVMAttachArgs arguments{JNI_VERSION_1_6, attachedThreadName, nullptr};
    if (state != JNI_EDETACHED ||
        jvm->AttachCurrentThread(reinterpret_cast<void **>(&environment), &arguments) != JNI_OK ||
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
