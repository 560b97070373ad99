/*
 * Turns the class path and options into the argument array of JNI_CreateJavaVM and makes the
 * calling thread the machine's first attached thread.
 */
#include "EmbeddedJvm.hpp"

JavaVM *startEmbeddedJvm(const std::string &classPath, const std::vector<std::string> &options, JNIEnv **env)
{
    std::vector<std::string> texts = {"-Djava.class.path=" + classPath};
    texts.insert(texts.end(), options.begin(), options.end());
    // The option pointers refer into texts, which must stay unchanged until JNI_CreateJavaVM
    // returns.
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (std::size_t index = 0; index < texts.size(); ++index)
        vmOptions[index].optionString = &texts[index][0];

    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(vmOptions.size());
    arguments.options = vmOptions.data();
    arguments.ignoreUnrecognized = JNI_FALSE;
    JavaVM *jvm = nullptr;
    if (JNI_CreateJavaVM(&jvm, reinterpret_cast<void **>(env), &arguments) != JNI_OK)
        return nullptr;
    return jvm;
}
