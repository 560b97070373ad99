#ifndef QUILLMORPH_FAKE_JNI_HPP
#define QUILLMORPH_FAKE_JNI_HPP

// A scripted stand-in for a Java virtual machine, reached through real JNI
// function tables. Every slot the bridge is not expected to use aborts with
// its index; the used ones record their calls, track local and global
// references, local frames and the thread's attachment, and fail where a
// test asks them to, the way HotSpot fails: a failed lookup or allocation
// leaves its Java error pending, and a constructor that throws leaves the
// local reference NewObject made for the new object in the current frame.

#include <jni.h>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FakeJni {
public:
    // A Java throwable as the captures will see it.
    struct Throwable {
        std::optional<std::string> message = std::string("converter failed");
        std::vector<std::optional<std::string>> frames = {std::string("A.process(A.java:1)"),
                                                         std::string("B.main(B.java:2)")};
        bool nullStackTrace = false;
        std::optional<std::string> className = std::string("java.lang.IllegalStateException");
        // A capture call that itself throws: "getLocalizedMessage",
        // "getStackTrace", "toString" (at frame throwingFrame) or "getName".
        std::string throwingCall;
        int throwingFrame = 0;
    };

    // Where the fake fails. Counts are 1-based over the fake's lifetime.
    struct Script {
        bool classMissing = false;            // FindClass: NoClassDefFoundError
        int failingGlobalRef = 0;             // NewGlobalRef call that runs out of memory
        bool globalRefFailsSilently = false;  // ... returning null with nothing pending
        std::set<std::string> missingMethods; // GetMethodID names that fail: NoSuchMethodError
        bool constructorThrows = false;
        bool objectAllocationFails = false;   // NewObject: OutOfMemoryError
        int failingString = 0;                // NewStringUTF call that runs out of memory
        bool localFrameFails = false;         // PushLocalFrame: OutOfMemoryError
        bool processThrows = false;
        int failingAttach = 0;            // AttachCurrentThread call that fails
        bool monitorFails = false;
        bool utfCharsFail = false;
        bool stringThrowsBadAlloc = false; // NewStringUTF throws std::bad_alloc
        Throwable throwable;
    };

    FakeJni();
    ~FakeJni();
    FakeJni(const FakeJni &) = delete;
    FakeJni &operator=(const FakeJni &) = delete;

    JavaVM *vm() { return &javaVM; }
    JNIEnv *env() { return &environment; }

    Script script;

    // Calls in order, as "Function" or "Function detail".
    std::vector<std::string> calls;
    // The calls that take or give references, in order, each with the
    // handles it was given and gave back: "NewGlobalRef #1 -> #2", where #n
    // is the n-th reference the fake made and null a null handle, so that
    // a test sees which reference each call was handed, not only its kind.
    std::vector<std::string> handleCalls;
    // The handle of reference as handleCalls writes it.
    std::string handle(jobject reference) const;
    // Calls made while an exception was pending, other than those allowed.
    std::vector<std::string> violations;

    // The calling thread's attachment; a thread starts attached, as the
    // interpreter's thread is.
    bool attached = true;
    int localFrameDepth() const { return frameDepth; }

    int liveLocalReferences() const;
    int liveGlobalReferences() const;
    int count(const std::string &call) const;
    bool exceptionPending() const { return pending != nullptr; }
    // Makes an exception pending as if a Java call had thrown it.
    void throwJavaException();
    // The arguments the Java method "process" received.
    std::vector<std::pair<std::string, std::string>> processArguments;
    // The texts of the Java strings deleted, in the order of their deletion.
    std::vector<std::string> deletedStrings;

    // Implementation details for the table functions.
    enum class Kind { Class, ClassOfClass, ThrowableClass, Converter, Throwable, String, Frames, Frame };
    struct Object {
        Kind kind;
        std::string text; // string contents, class name
        int frame = 0;
    };
    struct Reference {
        Object *object;
        bool global;
        bool live;
        int frame; // local frame depth at creation
    };
    struct Method {
        std::string name;
    };

    jobject newReference(Object *object, bool global);
    Object *objectOf(jobject reference, const char *call);
    Object *newObject(Kind kind, std::string text = std::string(), int frame = 0);
    void record(const std::string &call, bool allowedWhilePending = false);
    void recordInvocation(const std::string &call);
    void pushLocalFrame();
    jobject popLocalFrame(jobject result);
    void detach();
    bool deleteReference(jobject reference, bool global, const char *call);
    jmethodID method(const std::string &name);
    void raise(Object *throwable);
    // Makes a throwable of that class pending, as the virtual machine does.
    void raise(const std::string &className);
    bool captureThrows(const std::string &call, int frame = 0);
    bool attachFails();

    Object *pending = nullptr;
    int frameDepth = 0;
    int globalRefCalls = 0;
    int stringCalls = 0;
    int attachCalls = 0;

private:
    JNINativeInterface_ nativeInterface;
    JNIInvokeInterface_ invokeInterface;
    JNIEnv environment;
    JavaVM javaVM;
    std::deque<Object> objects;
    std::deque<Reference> references;
    std::deque<Method> methods;
};

#endif
