#pragma once
// What the benchmarks measure besides wall-clock time: the processor time of the calling
// thread (the figure to compare on a machine shared with other work) and the process's peak
// resident memory.
#include <ctime>
#include <sys/resource.h>

namespace kestrane::bench {

inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

inline long peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace kestrane::bench
