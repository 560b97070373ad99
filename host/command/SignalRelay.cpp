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

SignalRelay::SignalRelay(JavaVM *vm, JNIEnv *env, bool atPrompt) : jvm(vm), prompting(atPrompt)
{
    // Looked up once: every command clears the interpreter thread's interruption, every Ctrl-C sets it.
    jclass found = env->FindClass("java/lang/Thread");
    if (!passed(env) || found == nullptr)
        return;
    threadClass = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    // A lookup that fails returns null with its error pending.
    jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    if (!passed(env))
        return;
    clearInterruption = env->GetStaticMethodID(threadClass, "interrupted", "()Z");
    if (!passed(env))
        return;
    interrupt = env->GetMethodID(threadClass, "interrupt", "()V");
    if (!passed(env))
        return;
    jobject thread = env->CallStaticObjectMethod(threadClass, current);
    if (!passed(env) || thread == nullptr)
        return;
    interpreterThread = env->NewGlobalRef(thread);
    env->DeleteLocalRef(thread);
    pthread_t watcher;
    if (pthread_create(&watcher, nullptr, &SignalRelay::watch, this) == 0)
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
    if (interpreterThread != nullptr) {
        env->CallStaticBooleanMethod(threadClass, clearInterruption);
        passed(env);
    }
}

bool SignalRelay::commandEnds()
{
    running = false;
    return interrupted;
}

void *SignalRelay::watch(void *argument)
{
    auto *relay = static_cast<SignalRelay *>(argument);
    const sigset_t signals = relayedSignals();
    for (;;) {
        int received = 0;
        if (sigwait(&signals, &received) != 0)
            continue;
        // Attached only while it acts: the JVM's exit waits 300 ms for any attached thread that
        // sits in native code, as this one does in sigwait.
        // Read once: a command that ends meanwhile must not leave this thread attached on another branch.
        const bool running = relay->running;
        JNIEnv *env = nullptr;
        if ((received == SIGTERM || running) &&
            relay->jvm->AttachCurrentThreadAsDaemon(reinterpret_cast<void **>(&env), nullptr) != JNI_OK)
            continue;
        if (received == SIGTERM) {
            endJvm(env, 128 + SIGTERM);
        } else if (running) {
            relay->interrupted = true;
            relay->interruptInterpreter(env);
            relay->jvm->DetachCurrentThread();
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
    env->CallVoidMethod(interpreterThread, interrupt);
    passed(env);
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
