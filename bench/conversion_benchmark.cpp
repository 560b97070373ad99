// One warm page through quillmorph and the real converter, against the same
// page converted by the converter's Java code in a loop with no native glue.

#include "BenchmarkJvm.hpp"
#include "quillmorph.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string inputPath = std::string(EXAMPLES_DIR) + "/format_number.xml";
std::string outputPath = std::string(BENCH_OUTPUT_DIR) + "/format_number.html";

jlong javaLoop(int count)
{
    JNIEnv *env = benchmarkEnv();
    jclass loop = env->FindClass("org/vexora/toolboxes/quillmorph/ConversionLoop");
    if (loop == nullptr) {
        env->ExceptionDescribe();
        std::fprintf(stderr, "ConversionLoop is not on QUILLMORPH_BENCH_CLASSPATH\n");
        std::exit(1);
    }
    jmethodID run = env->GetStaticMethodID(loop, "run", "(Ljava/lang/String;Ljava/lang/String;I)J");
    jstring input = env->NewStringUTF(inputPath.c_str());
    jstring output = env->NewStringUTF(outputPath.c_str());
    const jlong nanoseconds = env->CallStaticLongMethod(loop, run, input, output, count);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->DeleteLocalRef(input);
    env->DeleteLocalRef(output);
    env->DeleteLocalRef(loop);
    return nanoseconds;
}

// Both ways share the converter's Java code: let the JIT compile it before
// either is measured, so that neither pays for the other's warm-up.
void warmUp()
{
    static bool warm = false;
    if (warm)
        return;
    warm = true;
    for (int page = 0; page < 300; ++page)
        quillmorph(&inputPath[0], &outputPath[0]);
    javaLoop(300);
}

void BM_WarmPageThroughBridge(benchmark::State &state)
{
    warmUp();
    for (auto _ : state)
        benchmark::DoNotOptimize(quillmorph(&inputPath[0], &outputPath[0]));
    if (raisedErrors() != 0)
        state.SkipWithError("the conversion raised an error");
}
BENCHMARK(BM_WarmPageThroughBridge)->Unit(benchmark::kMillisecond);

// Timed inside Java, so that the one JNI call per iteration is not counted.
void BM_WarmPagePureJava(benchmark::State &state)
{
    warmUp();
    for (auto _ : state)
        state.SetIterationTime(static_cast<double>(javaLoop(1)) * 1e-9);
}
BENCHMARK(BM_WarmPagePureJava)->UseManualTime()->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, {{"BM_WarmPageThroughBridge", "BM_WarmPagePureJava"}});
}
