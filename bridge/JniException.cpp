#include "JniException.hpp"

#include "JniReference.hpp"

namespace JovikException {

using bridge::LocalReference;

namespace {

// The captures call Java while building the texts. If one of those calls
// throws, JNI allows nothing but the exception functions and DeleteLocalRef
// until the new exception is cleared, so the capture clears it and stops
// with the text it has gathered.
bool javaCallThrew(JNIEnv *env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

// Calls a method without arguments that returns an object, looked up on the
// target's own class. Null when the method is missing, throws or returns null.
jobject callObjectMethod(JNIEnv *env, jobject target, const char *name, const char *signature)
{
    jmethodID method;
    {
        LocalReference<jclass> targetClass(env, env->GetObjectClass(target));
        method = env->GetMethodID(targetClass.get(), name, signature);
    }
    if (javaCallThrew(env) || method == nullptr)
        return nullptr;
    jobject result = env->CallObjectMethod(target, method);
    if (javaCallThrew(env))
        return nullptr;
    return result;
}

}

JniException::JniException(JNIEnv *env) : throwable_(nullptr)
{
    if (env == nullptr) {
        // Attaching the thread failed: there is no Java side to ask.
        localizedMessage_ = "the current thread could not be attached to the Java virtual machine";
        setMessage(localizedMessage_ + "\n");
        return;
    }
    throwable_ = env->ExceptionOccurred();
    // Deletes the throwable after the captures, or on unwinding should a
    // text fail to allocate.
    LocalReference<jthrowable> pending(env, throwable_);
    env->ExceptionClear();
    localizedMessage_ = captureLocalizedMessage(env);
    stackTrace_ = captureStackTrace(env);
    exceptionName_ = captureExceptionName(env);
    setMessage(localizedMessage_ + "\n" + stackTrace_);
    pending.reset();
    clearPendingException(env);
}

JniException::~JniException() = default;

const char *JniException::what() const noexcept
{
    return fullMessage_.c_str();
}

std::string JniException::localizedMessage() const
{
    return localizedMessage_;
}

std::string JniException::stackTrace() const
{
    return stackTrace_;
}

std::string JniException::exceptionName() const
{
    return exceptionName_;
}

std::string JniException::fullMessage() const
{
    return fullMessage_;
}

void JniException::setMessage(const std::string &message)
{
    fullMessage_ = message;
}

std::string JniException::captureLocalizedMessage(JNIEnv *env)
{
    if (throwable_ == nullptr)
        return std::string();
    LocalReference<jstring> message(
        env, static_cast<jstring>(callObjectMethod(env, throwable_, "getLocalizedMessage", "()Ljava/lang/String;")));
    if (!message)
        return std::string();
    return javaStringToText(env, message.get());
}

std::string JniException::captureStackTrace(JNIEnv *env)
{
    if (throwable_ == nullptr)
        return std::string();
    LocalReference<jobjectArray> frames(env, static_cast<jobjectArray>(callObjectMethod(
                                                 env, throwable_, "getStackTrace", "()[Ljava/lang/StackTraceElement;")));
    if (!frames)
        return std::string();

    const jsize count = env->GetArrayLength(frames.get());
    std::string text;
    LocalReference<jclass> frameClass(env, env->FindClass("java/lang/StackTraceElement"));
    if (javaCallThrew(env) || !frameClass)
        return text;
    jmethodID toString = env->GetMethodID(frameClass.get(), "toString", "()Ljava/lang/String;");
    if (javaCallThrew(env) || toString == nullptr)
        return text;

    for (jsize index = 0; index < count; ++index) {
        LocalReference<jobject> frame(env, env->GetObjectArrayElement(frames.get(), index));
        if (javaCallThrew(env))
            return text;
        LocalReference<jstring> frameText(
            env, static_cast<jstring>(env->CallObjectMethod(frame.get(), toString)));
        if (javaCallThrew(env) || !frameText) {
            // The remaining frames are dropped; class, array, then frame go.
            frameClass.reset();
            frames.reset();
            frame.reset();
            return text;
        }
        text += " at ";
        text += javaStringToText(env, frameText.get());
        text += "\n";
        frame.reset();
        frameText.reset();
    }
    return text;
}

std::string JniException::captureExceptionName(JNIEnv *env)
{
    if (throwable_ == nullptr)
        return std::string();
    LocalReference<jclass> throwableClass(env, env->GetObjectClass(throwable_));
    LocalReference<jclass> classClass(env, env->GetObjectClass(throwableClass.get()));
    jmethodID getName = env->GetMethodID(classClass.get(), "getName", "()Ljava/lang/String;");
    if (javaCallThrew(env) || getName == nullptr)
        return std::string();
    jobject name = env->CallObjectMethod(throwableClass.get(), getName);
    throwableClass.reset();
    classClass.reset();
    LocalReference<jstring> nameText(env, static_cast<jstring>(name));
    if (javaCallThrew(env) || !nameText)
        return std::string();
    return javaStringToText(env, nameText.get());
}

std::string JniException::javaStringToText(JNIEnv *env, jstring text)
{
    const bridge::StringCharacters characters(env, text);
    if (characters.get() == nullptr) {
        javaCallThrew(env);
        return std::string();
    }
    return std::string(characters.get());
}

void JniException::clearPendingException(JNIEnv *env)
{
    env->ExceptionClear();
}

}
