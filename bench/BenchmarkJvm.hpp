#ifndef QUILLMORPH_BENCHMARK_JVM_HPP
#define QUILLMORPH_BENCHMARK_JVM_HPP

#include <jni.h>

#include <string>
#include <utility>
#include <vector>

// The benchmark's virtual machine, with the class path of
// QUILLMORPH_BENCH_CLASSPATH; it also stands behind getVexoraJavaVM.
JNIEnv *benchmarkEnv();

// Runs the registered benchmarks, then prints, for each pair, the ratio of
// the first one's time to the second one's.
int runBenchmarks(int argc, char **argv, const std::vector<std::pair<std::string, std::string>> &ratios);

// Errors the bridge raised through Vexerror; a benchmark stops on any.
int raisedErrors();

#endif
