#pragma once
// Two sides of a comparison (ours and the reference) run alternately, each repeated at least
// five times, and summed up as minimum / median / maximum of wall-clock and thread processor
// seconds and the ratio of the medians. Alternating the sides spreads whatever else the
// machine is doing over both of them.
//
// Every comparison is also appended as one tab-separated line to the file named by
// KESTRANE_BENCH_SUMMARY, from which scripts/bench.sh prints one table for all benchmarks.
// KESTRANE_BENCH_REPEAT raises the number of repetitions.
#include "BenchMeasures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <errno.h>
#include <functional>
#include <string>
#include <vector>

namespace kestrane::bench {

struct Sample {
    double wall = 0; // seconds
    double cpu = 0;  // the calling thread's processor seconds
};

// Times one call of `work`.
template <class Work> Sample measure(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            threadCpuSeconds() - cpu};
}

struct Spread {
    double min = 0, median = 0, max = 0;
    static Spread of(std::vector<double> values) {
        if (values.empty())
            return {};
        std::sort(values.begin(), values.end());
        return {values.front(), values[values.size() / 2], values.back()};
    }
};

// One side: its name and a run that answers its own timing (usually measure(...); a side
// may leave out of its figure work that only prepares it).
struct Side {
    std::string name;
    std::function<Sample()> run;
};

struct SideFigures {
    std::string name;
    Spread wall, cpu;
};

struct Comparison {
    std::string title;
    SideFigures ours, reference;
    int repetitions = 0;
    double wallRatio() const { return ours.wall.median / reference.wall.median; }
    double cpuRatio() const { return ours.cpu.median / reference.cpu.median; }
};

inline int repetitions() {
    const char* asked = std::getenv("KESTRANE_BENCH_REPEAT");
    return std::max(5, asked ? std::atoi(asked) : 0);
}

inline SideFigures figuresOf(const std::string& name, const std::vector<Sample>& samples) {
    std::vector<double> wall, cpu;
    for (const Sample& s : samples) {
        wall.push_back(s.wall);
        cpu.push_back(s.cpu);
    }
    return {name, Spread::of(wall), Spread::of(cpu)};
}

inline void printSide(const SideFigures& side) {
    std::printf("  %-34s wall min %9.4f  median %9.4f  max %9.4f s | cpu median %9.4f s\n",
                side.name.c_str(), side.wall.min, side.wall.median, side.wall.max, side.cpu.median);
}

// Prints the comparison and appends it to the summary file.
inline void report(const Comparison& c) {
    std::printf("%s (%d alternating runs each)\n", c.title.c_str(), c.repetitions);
    printSide(c.ours);
    printSide(c.reference);
    std::printf("  ratio of medians %s / %s: wall %.3f, cpu %.3f; peak RSS %ld MiB\n",
                c.ours.name.c_str(), c.reference.name.c_str(), c.wallRatio(), c.cpuRatio(),
                peakRssMiB());
    std::fflush(stdout);
    const char* path = std::getenv("KESTRANE_BENCH_SUMMARY");
    if (!path || !*path)
        return;
    if (FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\t%s\t%s\t%.4f/%.4f/%.4f\t%s\t%.4f/%.4f/%.4f\t%.3f\t%.3f\t%ld\n",
                     program_invocation_short_name, c.title.c_str(), c.ours.name.c_str(),
                     c.ours.wall.min, c.ours.wall.median, c.ours.wall.max, c.reference.name.c_str(),
                     c.reference.wall.min, c.reference.wall.median, c.reference.wall.max,
                     c.wallRatio(), c.cpuRatio(), peakRssMiB());
        std::fclose(out);
    }
}

// Runs `ours` and `reference` alternately, `runs` times each, and reports them.
inline Comparison compare(const std::string& title, const Side& ours, const Side& reference,
                          int runs = repetitions()) {
    std::vector<Sample> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(ours.run());
        b.push_back(reference.run());
    }
    Comparison c{title, figuresOf(ours.name, a), figuresOf(reference.name, b), runs};
    report(c);
    return c;
}

} // namespace kestrane::bench
