// What the bridge itself costs: quillmorph on a converter whose process does
// nothing, against the least any native caller must do for the same call.

#include "BenchmarkJvm.hpp"
#include "ConverterClass.hpp"
#include "quillmorph.h"

#include <benchmark/benchmark.h>

namespace {

char inputPath[] = "help/pages/besselj.xml";
char outputPath[] = "help/html/besselj.html";

void BM_QuillmorphCall(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(quillmorph(inputPath, outputPath));
    if (raisedErrors() != 0)
        state.SkipWithError("the bridge raised an error");
}
BENCHMARK(BM_QuillmorphCall);

// Two Java strings and one call on an object whose class and method ID are
// held from before.
void BM_FloorCall(benchmark::State &state)
{
    JNIEnv *env = benchmarkEnv();
    jclass type = env->FindClass(testsupport::converterClassPath);
    jobject object = env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
    jmethodID process = env->GetMethodID(type, "process", "(Ljava/lang/String;Ljava/lang/String;)V");
    for (auto _ : state) {
        jstring input = env->NewStringUTF(inputPath);
        jstring output = env->NewStringUTF(outputPath);
        env->CallVoidMethod(object, process, input, output);
        env->DeleteLocalRef(input);
        env->DeleteLocalRef(output);
        benchmark::DoNotOptimize(env->ExceptionCheck());
    }
    env->DeleteLocalRef(object);
    env->DeleteLocalRef(type);
}
BENCHMARK(BM_FloorCall);

}

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, {{"BM_QuillmorphCall", "BM_FloorCall"}});
}
