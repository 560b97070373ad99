/*
 * Imitates a JNI virtual machine in memory: a FakeJni object fills the two JNI function tables
 * with the functions defined first, and these find it again through the global current. Its script
 * decides which calls fail, and pending stands for the thread's exception. Calls are written to
 * logs, and misuse of references, threads or pending exceptions is added to violations while the
 * call goes on, so a test can read the outcome afterwards. Handles are the addresses of stored
 * records, so the containers must not move or erase their elements. A table slot with no function
 * here aborts the process.
 */
#include "FakeJni.hpp"

#include "ConverterClass.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// The table functions ignore the JavaVM or JNIEnv pointer they receive and act on this object, so
// one FakeJni may exist at a time and calls are valid only during its life.
FakeJni *current;

const char *const converterClass = testsupport::converterClassPath;

// There is one function per slot number, so that the message can name the slot. It aborts instead
// of returning, because it knows neither the parameters nor the result type of the entry it fills.
template <std::size_t Slot>
void JNICALL unsetSlot()
{
    std::fprintf(stderr, "FakeJni: the bridge called JNI function table slot %zu, which the fake does not offer\n",
                 Slot);
    std::abort();
}

template <typename Table, std::size_t... Slots>
void fillWithUnsetSlots(Table &table, std::index_sequence<Slots...>)
{
    // Treats the table as a plain array of pointers, which works because each member, the reserved
    // ones included, has the size of a pointer.
    void **slots = reinterpret_cast<void **>(&table);
    ((slots[Slots] = reinterpret_cast<void *>(&unsetSlot<Slots>)), ...);
}

template <typename Table>
void fillWithUnsetSlots(Table &table)
{
    fillWithUnsetSlots(table, std::make_index_sequence<sizeof(Table) / sizeof(void *)>());
}

const char *kindName(FakeJni::Kind kind)
{
    switch (kind) {
    case FakeJni::Kind::Class: return "class";
    case FakeJni::Kind::ClassOfClass: return "classOfClass";
    case FakeJni::Kind::ThrowableClass: return "throwableClass";
    case FakeJni::Kind::Converter: return "converter";
    case FakeJni::Kind::Throwable: return "throwable";
    case FakeJni::Kind::String: return "string";
    case FakeJni::Kind::Frames: return "frames";
    case FakeJni::Kind::Frame: return "frame";
    }
    return "?";
}

std::string named(const char *call, FakeJni::Object *object)
{
    return std::string(call) + " " + (object != nullptr ? kindName(object->kind) : "null");
}

jint JNICALL attachCurrentThread(JavaVM *, void **penv, void *)
{
    // Logged with recordInvocation, since record would report a violation for a thread that is not
    // yet attached.
    current->recordInvocation("AttachCurrentThread");
    if (current->attachFails())
        return JNI_ERR;
    current->attached = true;
    *penv = current->env();
    return JNI_OK;
}

jint JNICALL getEnv(JavaVM *, void **penv, jint)
{
    current->recordInvocation("GetEnv");
    *penv = current->attached ? current->env() : nullptr;
    return current->attached ? JNI_OK : JNI_EDETACHED;
}

jint JNICALL detachCurrentThread(JavaVM *)
{
    current->recordInvocation("DetachCurrentThread");
    if (!current->attached) {
        current->violations.push_back("DetachCurrentThread on a thread that is not attached");
        return JNI_EDETACHED;
    }
    current->detach();
    return JNI_OK;
}

jint JNICALL fakePushLocalFrame(JNIEnv *, jint)
{
    current->record("PushLocalFrame", true);
    // A failed push opens no frame, so a caller that still pops closes an outer frame or, at depth
    // 0, causes a violation.
    if (current->script.localFrameFails) {
        current->raise("java.lang.OutOfMemoryError");
        return JNI_ENOMEM;
    }
    current->pushLocalFrame();
    return JNI_OK;
}

jobject JNICALL fakePopLocalFrame(JNIEnv *, jobject result)
{
    current->record("PopLocalFrame", true);
    return current->popLocalFrame(result);
}

jclass JNICALL findClass(JNIEnv *, const char *name)
{
    current->record(std::string("FindClass ") + name);
    // Two names are known: the converter's, unless the script hides it, and
    // java/lang/StackTraceElement. Any other name fails as a missing class does.
    const bool converter = std::strcmp(name, converterClass) == 0;
    if ((converter && current->script.classMissing) ||
        (!converter && std::strcmp(name, "java/lang/StackTraceElement") != 0)) {
        current->raise("java.lang.NoClassDefFoundError");
        return nullptr;
    }
    jobject found = current->newReference(current->newObject(FakeJni::Kind::Class, name), false);
    current->handleCalls.push_back(std::string("FindClass ") + name + " -> " + current->handle(found));
    return static_cast<jclass>(found);
}

jobject JNICALL newGlobalRef(JNIEnv *, jobject reference)
{
    FakeJni::Object *object = current->objectOf(reference, "NewGlobalRef");
    current->record(named("NewGlobalRef", object));
    jobject made = nullptr;
    // Counted from 1: with failingGlobalRef at 2 the first call succeeds and the second returns
    // null. The silent variant leaves no exception pending, so the caller has to test the result
    // itself.
    if (++current->globalRefCalls == current->script.failingGlobalRef) {
        if (!current->script.globalRefFailsSilently)
            current->raise("java.lang.OutOfMemoryError");
    } else {
        made = current->newReference(object, true);
    }
    current->handleCalls.push_back("NewGlobalRef " + current->handle(reference) + " -> " + current->handle(made));
    return made;
}

void JNICALL deleteGlobalRef(JNIEnv *, jobject reference)
{
    current->record(named("DeleteGlobalRef", current->objectOf(reference, "DeleteGlobalRef")));
    current->handleCalls.push_back("DeleteGlobalRef " + current->handle(reference));
    current->deleteReference(reference, true, "DeleteGlobalRef");
}

void JNICALL deleteLocalRef(JNIEnv *, jobject reference)
{
    current->handleCalls.push_back("DeleteLocalRef " + current->handle(reference));
    // Deleting null is permitted, so it is logged and returns before objectOf, which would report
    // null as an unknown reference.
    if (reference == nullptr)
        return current->record("DeleteLocalRef null", true);
    FakeJni::Object *object = current->objectOf(reference, "DeleteLocalRef");
    current->record(named("DeleteLocalRef", object), true);
    if (object != nullptr && object->kind == FakeJni::Kind::String)
        current->deletedStrings.push_back(object->text);
    current->deleteReference(reference, false, "DeleteLocalRef");
}

jmethodID JNICALL getMethodID(JNIEnv *, jclass type, const char *name, const char *)
{
    current->objectOf(type, "GetMethodID");
    current->record(std::string("GetMethodID ") + name);
    current->handleCalls.push_back("GetMethodID " + current->handle(type) + " " + name);
    // The signature is ignored: the script decides by name alone whether a method exists.
    if (current->script.missingMethods.count(name) != 0) {
        current->raise("java.lang.NoSuchMethodError");
        return nullptr;
    }
    return current->method(name);
}

jobject JNICALL newObjectV(JNIEnv *, jclass type, jmethodID, va_list)
{
    current->objectOf(type, "NewObject");
    current->record("NewObject");
    // A failed allocation makes no object, while a throwing constructor leaves one in the caller's
    // frame that the null result does not reveal. Popping that frame releases it.
    if (current->script.objectAllocationFails) {
        current->raise("java.lang.OutOfMemoryError");
        current->handleCalls.push_back("NewObject " + current->handle(type) + " -> null");
        return nullptr;
    }
    if (current->script.constructorThrows) {
        // HotSpot holds the new object in a local reference of the caller's
        // frame while the constructor runs, and keeps it when it throws.
        current->newReference(current->newObject(FakeJni::Kind::Converter, converterClass), false);
        current->throwJavaException();
        return nullptr;
    }
    jobject made = current->newReference(current->newObject(FakeJni::Kind::Converter, converterClass), false);
    current->handleCalls.push_back("NewObject " + current->handle(type) + " -> " + current->handle(made));
    return made;
}

void JNICALL callVoidMethodV(JNIEnv *, jobject target, jmethodID id, va_list arguments)
{
    current->objectOf(target, "CallVoidMethod");
    auto *method = reinterpret_cast<FakeJni::Method *>(id);
    current->record("CallVoidMethod " + method->name);
    // Reads exactly two object arguments, so the bridge must pass an input and an output
    // reference; with fewer, va_arg is undefined.
    jobject input = va_arg(arguments, jobject);
    jobject output = va_arg(arguments, jobject);
    current->handleCalls.push_back("CallVoidMethod " + current->handle(target) + " " + method->name + " " +
                                   current->handle(input) + " " + current->handle(output));
    current->processArguments.emplace_back(current->objectOf(input, "CallVoidMethod")->text,
                                           current->objectOf(output, "CallVoidMethod")->text);
    // Throws after the arguments are noted, so a test can check them for a failing call as well.
    if (current->script.processThrows)
        current->throwJavaException();
}

jobject JNICALL callObjectMethodV(JNIEnv *, jobject target, jmethodID id, va_list)
{
    FakeJni::Object *object = current->objectOf(target, "CallObjectMethod");
    const std::string &name = reinterpret_cast<FakeJni::Method *>(id)->name;
    current->record("CallObjectMethod " + name);
    const FakeJni::Throwable &throwable = current->script.throwable;
    if (current->captureThrows(name, object->frame)) {
        current->throwJavaException();
        return nullptr;
    }
    std::optional<std::string> text;
    if (name == "getStackTrace") {
        if (throwable.nullStackTrace)
            return nullptr;
        return current->newReference(current->newObject(FakeJni::Kind::Frames), false);
    } else if (name == "getLocalizedMessage") {
        text = throwable.message;
    } else if (name == "toString") {
        // object->frame is the index given to getObjectArrayElement, so element 2 answers with
        // frames[2]; at throws for an index outside the list.
        text = throwable.frames.at(static_cast<std::size_t>(object->frame));
    } else if (name == "getName" && throwable.className) {
        text = object->text;
    }
    // A missing message, or getName without a scripted class name, returns null with no exception
    // pending, so the caller cannot rely on the exception check alone.
    if (!text)
        return nullptr;
    return current->newReference(current->newObject(FakeJni::Kind::String, *text), false);
}

jclass JNICALL getObjectClass(JNIEnv *, jobject reference)
{
    FakeJni::Object *object = current->objectOf(reference, "GetObjectClass");
    current->record(named("GetObjectClass", object));
    // The class name travels in the object's text: a Throwable of "java.lang.Error" gives a
    // ThrowableClass with that text, which getName then returns. A ThrowableClass or Class gives
    // ClassOfClass, where the bridge looks up getName.
    FakeJni::Kind kind = FakeJni::Kind::Class;
    std::string name = object->text;
    if (object->kind == FakeJni::Kind::Throwable) {
        kind = FakeJni::Kind::ThrowableClass;
    } else if (object->kind == FakeJni::Kind::ThrowableClass || object->kind == FakeJni::Kind::Class) {
        kind = FakeJni::Kind::ClassOfClass;
        name = "java.lang.Class";
    }
    return static_cast<jclass>(current->newReference(current->newObject(kind, name), false));
}

jsize JNICALL getArrayLength(JNIEnv *, jarray array)
{
    current->objectOf(array, "GetArrayLength");
    current->record("GetArrayLength");
    return static_cast<jsize>(current->script.throwable.frames.size());
}

jobject JNICALL getObjectArrayElement(JNIEnv *, jobjectArray array, jsize index)
{
    current->objectOf(array, "GetObjectArrayElement");
    current->record("GetObjectArrayElement");
    return current->newReference(current->newObject(FakeJni::Kind::Frame, std::string(), index), false);
}

jstring JNICALL newStringUTF(JNIEnv *, const char *text)
{
    current->record(std::string("NewStringUTF ") + text);
    // Leaves through a C++ exception instead of a Java one and before the string is counted:
    // nothing is pending and no reference is made.
    if (current->script.stringThrowsBadAlloc)
        throw std::bad_alloc();
    if (++current->stringCalls == current->script.failingString) {
        current->raise("java.lang.OutOfMemoryError");
        current->handleCalls.push_back(std::string("NewStringUTF ") + text + " -> null");
        return nullptr;
    }
    jobject made = current->newReference(current->newObject(FakeJni::Kind::String, text), false);
    current->handleCalls.push_back(std::string("NewStringUTF ") + text + " -> " + current->handle(made));
    return static_cast<jstring>(made);
}

const char *JNICALL getStringUTFChars(JNIEnv *, jstring text, jboolean *)
{
    FakeJni::Object *object = current->objectOf(text, "GetStringUTFChars");
    current->record("GetStringUTFChars");
    if (current->script.utfCharsFail) {
        current->raise("java.lang.OutOfMemoryError");
        return nullptr;
    }
    // The copy comes from strdup, so releaseStringUTFChars has to hand it to free.
    return strdup(object->text.c_str());
}

void JNICALL releaseStringUTFChars(JNIEnv *, jstring, const char *characters)
{
    current->record("ReleaseStringUTFChars");
    std::free(const_cast<char *>(characters));
}

jthrowable JNICALL exceptionOccurred(JNIEnv *)
{
    current->record("ExceptionOccurred", true);
    current->handleCalls.push_back("ExceptionOccurred");
    if (current->pending == nullptr)
        return nullptr;
    // Each call makes a new local reference to the same object, which the caller has to release;
    // with nothing pending no reference is made.
    return static_cast<jthrowable>(current->newReference(current->pending, false));
}

void JNICALL exceptionClear(JNIEnv *)
{
    current->record("ExceptionClear", true);
    current->pending = nullptr;
}

jboolean JNICALL exceptionCheck(JNIEnv *)
{
    current->record("ExceptionCheck", true);
    current->handleCalls.push_back("ExceptionCheck");
    return current->pending != nullptr ? JNI_TRUE : JNI_FALSE;
}

jint JNICALL monitorEnter(JNIEnv *, jobject target)
{
    current->objectOf(target, "MonitorEnter");
    current->record("MonitorEnter");
    return current->script.monitorFails ? JNI_ERR : JNI_OK;
}

jint JNICALL monitorExit(JNIEnv *, jobject target)
{
    current->objectOf(target, "MonitorExit");
    current->record("MonitorExit");
    return current->script.monitorFails ? JNI_ERR : JNI_OK;
}

}

FakeJni::FakeJni()
{
    // A second instance would take current away from the first.
    if (current != nullptr)
        std::abort();
    current = this;
    // The fill has to come first, as it overwrites the whole table; the assignments below then
    // replace the slots on offer.
    fillWithUnsetSlots(nativeInterface);
    fillWithUnsetSlots(invokeInterface);
    invokeInterface.AttachCurrentThread = attachCurrentThread;
    invokeInterface.GetEnv = getEnv;
    invokeInterface.DetachCurrentThread = detachCurrentThread;
    nativeInterface.PushLocalFrame = fakePushLocalFrame;
    nativeInterface.PopLocalFrame = fakePopLocalFrame;
    nativeInterface.FindClass = findClass;
    nativeInterface.NewGlobalRef = newGlobalRef;
    nativeInterface.DeleteGlobalRef = deleteGlobalRef;
    nativeInterface.DeleteLocalRef = deleteLocalRef;
    nativeInterface.GetMethodID = getMethodID;
    // JNI's C++ wrappers NewObject, CallVoidMethod and CallObjectMethod collect their arguments
    // into a va_list and call these V entries, so the variadic slots can stay unset.
    nativeInterface.NewObjectV = newObjectV;
    nativeInterface.CallVoidMethodV = callVoidMethodV;
    nativeInterface.CallObjectMethodV = callObjectMethodV;
    nativeInterface.GetObjectClass = getObjectClass;
    nativeInterface.GetArrayLength = getArrayLength;
    nativeInterface.GetObjectArrayElement = getObjectArrayElement;
    nativeInterface.NewStringUTF = newStringUTF;
    nativeInterface.GetStringUTFChars = getStringUTFChars;
    nativeInterface.ReleaseStringUTFChars = releaseStringUTFChars;
    nativeInterface.ExceptionOccurred = exceptionOccurred;
    nativeInterface.ExceptionClear = exceptionClear;
    nativeInterface.ExceptionCheck = exceptionCheck;
    nativeInterface.MonitorEnter = monitorEnter;
    nativeInterface.MonitorExit = monitorExit;
    // These pointers lead into the object itself, so it must stay at one address while the bridge
    // uses it.
    environment.functions = &nativeInterface;
    javaVM.functions = &invokeInterface;
}

FakeJni::~FakeJni()
{
    current = nullptr;
}

// Numbers references from 1 in order of creation. Dead ones stay in the list, so a number is not
// given out twice and still names its reference after deletion.
std::string FakeJni::handle(jobject reference) const
{
    if (reference == nullptr)
        return "null";
    for (std::size_t index = 0; index < references.size(); ++index)
        if (reinterpret_cast<jobject>(const_cast<Reference *>(&references[index])) == reference)
            return "#" + std::to_string(index + 1);
    return "unknown";
}

int FakeJni::liveLocalReferences() const
{
    int live = 0;
    for (const Reference &reference : references)
        live += reference.live && !reference.global;
    return live;
}

int FakeJni::liveGlobalReferences() const
{
    int live = 0;
    for (const Reference &reference : references)
        live += reference.live && reference.global;
    return live;
}

int FakeJni::count(const std::string &call) const
{
    int matches = 0;
    for (const std::string &made : calls)
        matches += made == call;
    return matches;
}

void FakeJni::throwJavaException()
{
    raise(script.throwable.className.value_or(std::string()));
}

jobject FakeJni::newReference(Object *object, bool global)
{
    // The current depth is stored with the reference, which is how popLocalFrame finds the ones to
    // end. Several references may share one object.
    references.push_back(Reference{object, global, true, frameDepth});
    return reinterpret_cast<jobject>(&references.back());
}

FakeJni::Object *FakeJni::objectOf(jobject handle, const char *call)
{
    for (Reference &reference : references)
        if (reinterpret_cast<jobject>(&reference) == handle) {
            if (!reference.live)
                violations.push_back(std::string(call) + " on a deleted reference");
            return reference.object;
        }
    violations.push_back(std::string(call) + " on an unknown reference");
    // The placeholder lets callers read a kind and a text after the violation without a null
    // check. A null handle ends up here too.
    static Object unknown{Kind::Class, "unknown"};
    return &unknown;
}

FakeJni::Object *FakeJni::newObject(Kind kind, std::string text, int frame)
{
    objects.push_back(Object{kind, std::move(text), frame});
    return &objects.back();
}

void FakeJni::record(const std::string &call, bool allowedWhilePending)
{
    // The call is logged even when it breaks a rule, and one call can add both violations. Calls
    // such as ExceptionClear and DeleteLocalRef, which JNI permits with an exception pending, pass
    // true for allowedWhilePending.
    calls.push_back(call);
    if (!attached)
        violations.push_back(call + " on a detached thread");
    if (pending != nullptr && !allowedWhilePending)
        violations.push_back(call + " while an exception is pending");
}

void FakeJni::recordInvocation(const std::string &call)
{
    calls.push_back(call);
}

void FakeJni::pushLocalFrame()
{
    ++frameDepth;
}

jobject FakeJni::popLocalFrame(jobject result)
{
    if (frameDepth == 0) {
        violations.push_back("PopLocalFrame without a frame");
        return nullptr;
    }
    // The order matters: the result is resolved while its reference is still live, and the new one
    // is made after the depth drops. Popping at depth 1 ends the local references marked 1 and
    // gives the result a reference marked 0, which outlives the frame.
    Object *kept = result != nullptr ? objectOf(result, "PopLocalFrame") : nullptr;
    for (Reference &reference : references)
        if (!reference.global && reference.frame == frameDepth)
            reference.live = false;
    --frameDepth;
    return kept != nullptr ? newReference(kept, false) : nullptr;
}

void FakeJni::detach()
{
    // The thread's native frames are gone, and with them its local references.
    for (Reference &reference : references)
        if (!reference.global)
            reference.live = false;
    // Global references survive a detach, and the depth returns to 0, so a later attach starts
    // without open frames.
    frameDepth = 0;
    attached = false;
}

bool FakeJni::deleteReference(jobject handle, bool global, const char *call)
{
    for (Reference &reference : references)
        if (reinterpret_cast<jobject>(&reference) == handle) {
            // Passing a global reference to DeleteLocalRef, or a local one to DeleteGlobalRef, is
            // a violation and leaves the reference live.
            if (!reference.live || reference.global != global) {
                violations.push_back(std::string(call) + " on a reference it does not own");
                return false;
            }
            reference.live = false;
            return true;
        }
    violations.push_back(std::string(call) + " on an unknown reference");
    return false;
}

jmethodID FakeJni::method(const std::string &name)
{
    // Each lookup stores a new record, so two lookups of one name give different IDs.
    // callVoidMethodV and callObjectMethodV turn the ID back into the record to read the name.
    methods.push_back(Method{name});
    return reinterpret_cast<jmethodID>(&methods.back());
}

void FakeJni::raise(Object *throwable)
{
    pending = throwable;
}

void FakeJni::raise(const std::string &className)
{
    raise(newObject(Kind::Throwable, className));
}

bool FakeJni::captureThrows(const std::string &call, int frame)
{
    // The frame matters for toString alone: with throwingFrame at 1, frame 0 answers and frame 1
    // throws.
    return script.throwable.throwingCall == call && (call != "toString" || frame == script.throwable.throwingFrame);
}

bool FakeJni::attachFails()
{
    // Counted from 1, so failingAttach at 1 fails the first attach and lets a second one succeed.
    ++attachCalls;
    return attachCalls == script.failingAttach;
}
