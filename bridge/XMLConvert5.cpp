#include "XMLConvert5.hpp"

#include "JniBadAllocException.hpp"
#include "JniCallMethodException.hpp"
#include "JniClassNotFoundException.hpp"
#include "JniException.hpp"
#include "JniMethodNotFoundException.hpp"
#include "JniMonitorException.hpp"
#include "JniObjectCreationException.hpp"
#include "JniReference.hpp"

namespace org_vexora_toolboxes_quillmorph {

using namespace JovikException;
using bridge::GlobalReference;
using bridge::LocalReference;

namespace {

const char *const simpleClassName = "XMLConvert5";
const char *const processName = "process";
const char *const processSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

}

XMLConvert5::XMLConvert5(JavaVM *vm)
    : jvm(vm), processMethod(nullptr), instance(nullptr), instanceClass(nullptr)
{
    JNIEnv *env = attachedEnv();
    const std::string path = classPath();

    LocalReference<jclass> foundClass(env, env->FindClass(path.c_str()));
    if (!foundClass)
        throw JniClassNotFoundException(env, path);
    GlobalReference<jclass> classReference(env, static_cast<jclass>(env->NewGlobalRef(foundClass.get())));
    foundClass.reset();
    if (!classReference)
        throw JniObjectCreationException(env, path);

    jmethodID constructor = env->GetMethodID(classReference.get(), "<init>", "()V");
    if (constructor == nullptr)
        throw JniObjectCreationException(env, path);
    LocalReference<jobject> object(env, env->NewObject(classReference.get(), constructor));
    if (!object)
        throw JniObjectCreationException(env, path);
    GlobalReference<jobject> objectReference(env, env->NewGlobalRef(object.get()));
    if (!objectReference)
        throw JniObjectCreationException(env, path);
    object.reset();

    instanceClass = classReference.release();
    instance = objectReference.release();
}

XMLConvert5::XMLConvert5(JavaVM *vm, jobject object)
    : jvm(vm), processMethod(nullptr), instance(nullptr), instanceClass(nullptr)
{
    JNIEnv *env = attachedEnv();

    LocalReference<jclass> objectClass(env, env->GetObjectClass(object));
    GlobalReference<jclass> classReference(env, static_cast<jclass>(env->NewGlobalRef(objectClass.get())));
    objectClass.reset();
    if (!classReference)
        throw JniObjectCreationException(env, classPath());
    GlobalReference<jobject> objectReference(env, env->NewGlobalRef(object));
    if (!objectReference)
        throw JniObjectCreationException(env, classPath());

    instanceClass = classReference.release();
    instance = objectReference.release();
}

XMLConvert5::~XMLConvert5()
{
    // Attaches directly instead of through attachedEnv, which throws; an exception leaving a
    // destructor would end the program.
    JNIEnv *env = nullptr;
    // Without an environment the references cannot be deleted; they stay with
    // the virtual machine rather than be passed through a null pointer.
    if (jvm->AttachCurrentThread(reinterpret_cast<void **>(&env), nullptr) != JNI_OK || env == nullptr)
        return;
    env->DeleteGlobalRef(instance);
    env->DeleteGlobalRef(instanceClass);
}

JNIEnv *XMLConvert5::attachedEnv()
{
    JNIEnv *env = nullptr;
    // For a thread already attached, this just returns its environment, so repeated calls are
    // harmless.
    if (jvm->AttachCurrentThread(reinterpret_cast<void **>(&env), nullptr) != JNI_OK || env == nullptr)
        throw JniException(nullptr);
    return env;
}

void XMLConvert5::process(const char *inputPath, const char *outputPath)
{
    JNIEnv *env = attachedEnv();
    // Looked up at the first call and then kept. The method ID stays valid because the global
    // reference to the class prevents its unloading.
    if (processMethod == nullptr) {
        processMethod = env->GetMethodID(instanceClass, processName, processSignature);
        if (processMethod == nullptr)
            throw JniMethodNotFoundException(env, processName);
    }

    LocalReference<jstring> input(env, env->NewStringUTF(inputPath));
    if (!input)
        throw JniBadAllocException(env);
    LocalReference<jstring> output(env, env->NewStringUTF(outputPath));
    if (!output)
        throw JniBadAllocException(env);

    env->CallVoidMethod(instance, processMethod, input.get(), output.get());
    // DeleteLocalRef is allowed with an exception pending, so the strings can go before the check
    // that turns the exception into a C++ one.
    input.reset();
    output.reset();
    if (env->ExceptionCheck())
        throw JniCallMethodException(env);
}

void XMLConvert5::monitorEnter()
{
    // Java monitors are re-entrant: a thread that enters twice must also exit twice before another
    // can enter.
    JNIEnv *env = attachedEnv();
    if (env->MonitorEnter(instance) != JNI_OK)
        throw JniMonitorException(env, simpleClassName);
}

void XMLConvert5::monitorExit()
{
    // Must run on the thread that entered; on any other, JNI fails with an exception pending,
    // which JniMonitorException clears.
    JNIEnv *env = attachedEnv();
    if (env->MonitorExit(instance) != JNI_OK)
        throw JniMonitorException(env, simpleClassName);
}

std::string XMLConvert5::classPath()
{
    // FindClass takes slashes between package names, not dots.
    return "org/vexora/toolboxes/quillmorph/XMLConvert5";
}

}
