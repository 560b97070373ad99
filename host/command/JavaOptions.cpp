#include "JavaOptions.hpp"

#include "EmbeddedJvm.hpp"

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// True when options name a garbage collector (-XX:+UseSerialGC, -XX:+UseG1GC, ...).
bool selectsCollector(const std::vector<std::string> &options)
{
    const std::string prefix = "-XX:+Use", suffix = "GC";
    for (const std::string &option : options)
        if (option.size() > prefix.size() + suffix.size() && option.compare(0, prefix.size(), prefix) == 0
            && option.compare(option.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

}

JavaVM *startJavaVM(const Settings &settings, JNIEnv **env)
{
    // The converter's settings, as Java properties: an empty snapshot means none. A snapshot the
    // user named is one whose refusal the converter always reports.
    std::vector<std::string> options = {"-Dquillmorph.docbook.xsl=" + settings.stylesheets,
                                        "-Dquillmorph.snapshot=" + settings.snapshot};
    if (!settings.snapshot.empty() && settings.snapshotNamed)
        options.push_back("-Dquillmorph.snapshot.named=true");
    if (settings.strict)
        options.push_back("-Dquillmorph.strict=true");
    // An archive that does not match (another JDK, a moved tree, another class path) is skipped
    // quietly: it only saves time. The user's own -J options come after and win.
    if (!settings.classArchive.empty() && access(settings.classArchive.c_str(), R_OK) == 0) {
        options.push_back("-XX:SharedArchiveFile=" + settings.classArchive);
        options.push_back("-Xlog:cds=off");
        options.push_back("-Xlog:cds+dynamic=off");
    }
    // Ctrl-C and SIGTERM are the interpreter's to handle (SignalRelay), not the JVM's.
    options.push_back("-Xrs");
    // Measured over one page, a session of 1,000 and a folder of 1,000 (bench/README.md): the parallel
    // collector, its generations at their first sizes, and what survives a collection kept at the second.
    // A folder's page threads all wait while a collector copies on one core; adaptive sizing triples the
    // memory for no gain in time; and the compiled stylesheet, which lives as long as the JVM, was copied
    // from survivor space to survivor space at every collection of the first fifteen. A collector the user
    // chose replaces this one: the JVM refuses two.
    if (!selectsCollector(settings.javaOptions)) {
        options.push_back("-XX:+UseParallelGC");
        options.push_back("-XX:-UseAdaptiveSizePolicy");
        options.push_back("-XX:MaxTenuringThreshold=1");
    }
    // C1 alone: a conversion's code is short-lived and wide (Saxon, Xerces, Jing's schema read at the
    // first call), where C2's compilations cost more CPU than they return. Measured paired: the first
    // call with its structure check as fast as without the check, 200 pages in a session as fast with
    // less than half the CPU, a folder of 200 pages 0.7x the time.
    options.push_back("-XX:TieredStopAtLevel=1");
    options.insert(options.end(), settings.javaOptions.begin(), settings.javaOptions.end());
    return startEmbeddedJvm(settings.classPath, options, env);
}

