/*
 * Runs a benchmark program inside one Java virtual machine: starts it, hands it to the host stub,
 * runs the benchmarks and prints the ratios of their times. benchmarkEnv returns null until
 * runBenchmarks has started the machine, so benchmarks may ask for it only while they run. The
 * exit code is 1 if the machine did not start or an error was raised.
 */
#include "BenchmarkJvm.hpp"

#include "HostStub.hpp"
#include "JvmFromEnvironment.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

JavaVM *jvm;
JNIEnv *env;

// Remembers each run's time, by name, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // With repetitions, the median arrives after the single runs and overwrites their time.
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> times;
};

}

JNIEnv *benchmarkEnv()
{
    return env;
}

int raisedErrors()
{
    return static_cast<int>(testsupport::raisedErrors().size());
}

int runBenchmarks(int argc, char **argv, const std::vector<std::pair<std::string, std::string>> &ratios)
{
    benchmark::Initialize(&argc, argv);
    jvm = testsupport::startJvmFromEnvironment("QUILLMORPH_BENCH_CLASSPATH", {}, &env);
    if (jvm == nullptr)
        return 1;
    testsupport::setHostJavaVM(jvm);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &ratio : ratios) {
        // A benchmark excluded by a filter has no time, so its ratio is skipped.
        const auto first = reporter.times.find(ratio.first);
        const auto second = reporter.times.find(ratio.second);
        if (first != reporter.times.end() && second != reporter.times.end())
            std::printf("ratio %s / %s = %.4f\n", ratio.first.c_str(), ratio.second.c_str(),
                        first->second / second->second);
    }
    benchmark::Shutdown();
    jvm->DestroyJavaVM();
    for (const std::string &error : testsupport::raisedErrors())
        std::fputs(error.c_str(), stderr);
    return raisedErrors() == 0 ? 0 : 1;
}
