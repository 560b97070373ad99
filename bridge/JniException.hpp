#ifndef QUILLMORPH_JNI_EXCEPTION_HPP
#define QUILLMORPH_JNI_EXCEPTION_HPP

#include <jni.h>

#include <exception>
#include <string>

namespace JovikException {

// A JNI failure. Built at the point of failure, it takes the pending Java
// throwable, clears it and keeps what Java knows about it as plain texts, so
// that it can be thrown, copied and destroyed without touching JNI again.
class JniException : public std::exception {
public:
    // A null env stands for a thread that could not be attached.
    explicit JniException(JNIEnv *env);
    JniException(const JniException &other) = default;
    JniException &operator=(const JniException &other) = default;
    ~JniException() override;

    const char *what() const noexcept override;

    std::string localizedMessage() const;
    std::string stackTrace() const;
    std::string exceptionName() const;
    std::string fullMessage() const;

    void setMessage(const std::string &message);

private:
    std::string captureLocalizedMessage(JNIEnv *env);
    std::string captureStackTrace(JNIEnv *env);
    std::string captureExceptionName(JNIEnv *env);
    static std::string javaStringToText(JNIEnv *env, jstring text);
    static void clearPendingException(JNIEnv *env);

    // Trailing underscores keep the fields apart from their accessors.
    std::string fullMessage_;
    std::string localizedMessage_;
    std::string stackTrace_;
    std::string exceptionName_;
    jthrowable throwable_;
};

}

#endif
