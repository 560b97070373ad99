#ifndef VEXORA_SIGNAL_RELAY_HPP
#define VEXORA_SIGNAL_RELAY_HPP

#include <jni.h>

#include <atomic>

// Ctrl-C and SIGTERM as an interpreter handles them, instead of the JVM's
// own handlers (which end the whole process at once; the JVM is started
// with -Xrs). A thread of its own waits for the signals: SIGINT while a
// command runs interrupts the interpreter's Java thread, which the
// converter takes as "stop this conversion"; SIGINT at an idle prompt asks
// again; SIGINT elsewhere ends the process with status 130. SIGTERM ends
// the JVM through System.exit, so that its shutdown hooks remove the
// temporary files of a conversion in flight.
class SignalRelay {
public:
    // Blocks SIGINT and SIGTERM in the calling thread, so that every thread
    // made after it (the JVM's among them) leaves them to the relay. Call
    // before the JVM is started.
    static void blockSignals();

    // Starts the relay for jvm, whose Java thread is the calling thread's.
    SignalRelay(JavaVM *jvm, JNIEnv *env, bool prompting);

    // Around each command: clears an interruption left from before, and
    // says whether the command was interrupted.
    void commandStarts(JNIEnv *env);
    bool commandEnds();

private:
    static void *watch(void *relay);
    void interruptInterpreter(JNIEnv *env);
    static void endJvm(JNIEnv *env, jint status);
    // True when no Java exception is pending; one that is is cleared.
    static bool passed(JNIEnv *env);

    JavaVM *jvm;
    // Global references and IDs the relay keeps for the process's life; null when the lookups failed,
    // and then no signal is relayed.
    jclass threadClass = nullptr;
    jmethodID clearInterruption = nullptr;
    jmethodID interrupt = nullptr;
    jobject interpreterThread = nullptr;
    bool prompting;
    std::atomic<bool> running{false};
    std::atomic<bool> interrupted{false};
};

#endif
