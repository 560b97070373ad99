#include "BenchmarkJvm.hpp"

#include "EmbeddedJvm.hpp"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

JavaVM *jvm;
JNIEnv *env;
int errors;

// Remembers each run's time, by name, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;
};

}

extern "C" __attribute__((visibility("default"))) JavaVM *getVexoraJavaVM(void)
{
    return jvm;
}

extern "C" __attribute__((visibility("default"))) int Vexerror(int, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    ++errors;
    return 0;
}

JNIEnv *benchmarkEnv()
{
    return env;
}

int raisedErrors()
{
    return errors;
}

int runBenchmarks(int argc, char **argv, const std::vector<std::pair<std::string, std::string>> &ratios)
{
    benchmark::Initialize(&argc, argv);
    const char *classPath = std::getenv("QUILLMORPH_BENCH_CLASSPATH");
    jvm = startEmbeddedJvm(classPath != nullptr ? classPath : "", {}, &env);
    if (jvm == nullptr) {
        std::fprintf(stderr, "cannot start the Java virtual machine\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &ratio : ratios) {
        const auto first = reporter.times.find(ratio.first);
        const auto second = reporter.times.find(ratio.second);
        if (first != reporter.times.end() && second != reporter.times.end())
            std::printf("ratio %s / %s = %.4f\n", ratio.first.c_str(), ratio.second.c_str(),
                        first->second / second->second);
    }
    benchmark::Shutdown();
    jvm->DestroyJavaVM();
    return errors == 0 ? 0 : 1;
}
