#ifndef QUILLMORPH_XMLCONVERT5_HPP
#define QUILLMORPH_XMLCONVERT5_HPP

#include <jni.h>

#include <string>

namespace org_vexora_toolboxes_quillmorph {

// Native counterpart of one Java converter object. Every JNI failure leaves
// as a JovikException::JniException kind; nothing is caught here.
class XMLConvert5 {
public:
    // Creates a new Java converter object.
    explicit XMLConvert5(JavaVM *jvm);
    // Wraps an existing Java object; the caller keeps its own reference.
    XMLConvert5(JavaVM *jvm, jobject object);
    ~XMLConvert5();

    XMLConvert5(const XMLConvert5 &) = delete;
    XMLConvert5 &operator=(const XMLConvert5 &) = delete;

    // The calling thread's environment, attaching the thread if needed.
    virtual JNIEnv *attachedEnv();

    void process(const char *inputPath, const char *outputPath);
    void monitorEnter();
    void monitorExit();

    static std::string classPath();

private:
    JavaVM *jvm;
    jmethodID processMethod;
    jobject instance;
    jclass instanceClass;
};

}

#endif
