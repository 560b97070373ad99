#ifndef QUILLMORPH_JNI_REFERENCE_HPP
#define QUILLMORPH_JNI_REFERENCE_HPP

#include <jni.h>

// The owners of what the bridge takes from JNI, each released on every path.
namespace bridge {

// Sole owner of one JNI local reference. DeleteLocalRef is one of the few
// JNI functions allowed while a Java exception is pending, so the holder may
// release its reference on any path, including unwinding after a failure.
template <typename Reference>
class LocalReference {
public:
    LocalReference(JNIEnv *owner, Reference held) noexcept : env(owner), reference(held) {}
    ~LocalReference() { reset(); }

    LocalReference(const LocalReference &) = delete;
    LocalReference &operator=(const LocalReference &) = delete;

    Reference get() const noexcept { return reference; }
    explicit operator bool() const noexcept { return reference != nullptr; }

    void reset() noexcept
    {
        if (reference != nullptr) {
            env->DeleteLocalRef(reference);
            reference = nullptr;
        }
    }

private:
    JNIEnv *env;
    Reference reference;
};

// Owner of a global reference until release() hands it on. Used while an
// object under construction is not yet complete: if construction fails, the
// reference taken so far goes back to the virtual machine. The bridge
// exception that ends construction has cleared any pending Java exception by
// the time unwinding runs this destructor.
template <typename Reference>
class GlobalReference {
public:
    GlobalReference(JNIEnv *owner, Reference held) noexcept : env(owner), reference(held) {}
    ~GlobalReference()
    {
        if (reference != nullptr)
            env->DeleteGlobalRef(reference);
    }

    GlobalReference(const GlobalReference &) = delete;
    GlobalReference &operator=(const GlobalReference &) = delete;

    Reference get() const noexcept { return reference; }
    explicit operator bool() const noexcept { return reference != nullptr; }

    Reference release() noexcept
    {
        Reference released = reference;
        reference = nullptr;
        return released;
    }

private:
    JNIEnv *env;
    Reference reference;
};

// Owner of the characters GetStringUTFChars gave for one string: null when
// it gave none, which leaves an OutOfMemoryError pending.
class StringCharacters {
public:
    StringCharacters(JNIEnv *owner, jstring string) noexcept
        : env(owner), text(string), characters(owner->GetStringUTFChars(string, nullptr))
    {
    }
    ~StringCharacters()
    {
        if (characters != nullptr)
            env->ReleaseStringUTFChars(text, characters);
    }

    StringCharacters(const StringCharacters &) = delete;
    StringCharacters &operator=(const StringCharacters &) = delete;

    const char *get() const noexcept { return characters; }

private:
    JNIEnv *env;
    jstring text;
    const char *characters;
};

}

#endif
