// The goal a benchmark is measured against, printed beside its figure: "cpu_us" is this
// thread's CPU time per item in microseconds, "of_goal" that time over the goal (at or
// under 1 meets it). CPU time, so that other work on a shared machine counts less.
#pragma once
#include <benchmark/benchmark.h>

#include <ctime>

namespace bench_goal {

inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Times the iterations' own work when started before the loop and read after it.
class CpuTimer {
public:
    CpuTimer() : start_(threadCpuSeconds()) {}
    double seconds() const { return threadCpuSeconds() - start_; }

private:
    double start_;
};

inline void report(benchmark::State& state, double cpuSeconds, double items, double goalMicros, const char* name = "cpu_us") {
    const double perItem = items > 0 ? cpuSeconds / items * 1e6 : 0;
    state.counters[name] = perItem;
    state.counters["goal_us"] = goalMicros;
    state.counters["of_goal"] = perItem / goalMicros;
}

// Whether a reported run is the one a figure is read from: the median of repetitions
// (reported after the single runs, so it replaces them), or the single run without.
inline bool isFigureRun(const benchmark::BenchmarkReporter::Run& r) {
    if (r.error_occurred || r.iterations == 0) return false;
    if (r.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) return r.aggregate_name == "median";
    return true;
}

} // namespace bench_goal
