#include "SignalRelay.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

sigset_t relayedSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

const char prompt[] = "\n--> ";

}

void SignalRelay::blockSignals()
{
    const sigset_t signals = relayedSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

SignalRelay::SignalRelay(JavaVM *jvm, JNIEnv *env, bool prompting) : jvm(jvm), prompting(prompting)
{
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jobject thread = env->CallStaticObjectMethod(threadClass, current);
    if (!passed(env))
        thread = nullptr;
    interpreterThread = thread != nullptr ? env->NewGlobalRef(thread) : nullptr;
    env->DeleteLocalRef(thread);
    env->DeleteLocalRef(threadClass);
    pthread_t watcher;
    if (interpreterThread != nullptr && pthread_create(&watcher, nullptr, &SignalRelay::watch, this) == 0)
        pthread_detach(watcher);
}

bool SignalRelay::passed(JNIEnv *env)
{
    if (!env->ExceptionCheck())
        return true;
    env->ExceptionClear();
    return false;
}

void SignalRelay::commandStarts(JNIEnv *env)
{
    interrupted = false;
    running = true;
    // A Ctrl-C that came after the last command ended was meant for that one.
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID clear = env->GetStaticMethodID(threadClass, "interrupted", "()Z");
    env->CallStaticBooleanMethod(threadClass, clear);
    passed(env);
    env->DeleteLocalRef(threadClass);
}

bool SignalRelay::commandEnds()
{
    running = false;
    return interrupted;
}

void *SignalRelay::watch(void *argument)
{
    auto *relay = static_cast<SignalRelay *>(argument);
    JNIEnv *env = nullptr;
    if (relay->jvm->AttachCurrentThreadAsDaemon(reinterpret_cast<void **>(&env), nullptr) != JNI_OK)
        return nullptr;
    const sigset_t signals = relayedSignals();
    for (;;) {
        int received = 0;
        if (sigwait(&signals, &received) != 0)
            continue;
        if (received == SIGTERM) {
            endJvm(env, 128 + SIGTERM);
        } else if (relay->running) {
            relay->interrupted = true;
            relay->interruptInterpreter(env);
        } else if (relay->prompting) {
            if (write(STDOUT_FILENO, prompt, sizeof prompt - 1) < 0) {
                // Nowhere to ask: the next line is read all the same.
            }
        } else {
            std::fflush(stdout);
            std::_Exit(128 + SIGINT);
        }
    }
}

void SignalRelay::interruptInterpreter(JNIEnv *env)
{
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID interrupt = env->GetMethodID(threadClass, "interrupt", "()V");
    env->CallVoidMethod(interpreterThread, interrupt);
    passed(env);
    env->DeleteLocalRef(threadClass);
}

void SignalRelay::endJvm(JNIEnv *env, jint status)
{
    jclass systemClass = env->FindClass("java/lang/System");
    jmethodID exitMethod = env->GetStaticMethodID(systemClass, "exit", "(I)V");
    env->CallStaticVoidMethod(systemClass, exitMethod, status);
    // System.exit returns only if a security manager refused it.
    passed(env);
    std::_Exit(static_cast<int>(status));
}
