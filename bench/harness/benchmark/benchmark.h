// A small stand-in for Google Benchmark, for the win32 tree where no build of the library is at
// hand: the same names and the subset of the interface the benchmarks here use, the same command
// line flags and the same JSON report, so that one set of sources and one report reader serve both
// trees. Timing is std::chrono::steady_clock (QueryPerformanceCounter under mingw-w64); the report's
// cpu_time repeats the wall time, as there is no process clock worth having under Wine.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

using IterationCount = int64_t;

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

class Counter {
public:
    enum Flags { kDefaults = 0, kIsRate = 1, kAvgIterations = 2, kAvgIterationsRate = 3 };
    Counter(double v = 0.0, Flags f = kDefaults) : value(v), flags(f) {}
    operator double() const { return value; }
    Counter& operator=(double v) {
        value = v;
        return *this;
    }
    double value;
    Flags flags;
};

using UserCounters = std::map<std::string, Counter>;

class State {
public:
    struct StateIterator;
    friend struct StateIterator;

    State(IterationCount maxIterations, std::vector<int64_t> ranges);

    StateIterator begin();
    StateIterator end();
    bool KeepRunning();
    bool KeepRunningBatch(IterationCount n);

    void PauseTiming();
    void ResumeTiming();
    void SkipWithError(const char* message);
    void SetIterationTime(double seconds) { manualSeconds_ += seconds; }

    IterationCount iterations() const { return done_; }
    int64_t range(std::size_t index = 0) const { return ranges_.at(index); }
    void SetItemsProcessed(int64_t items) { items_ = items; }
    int64_t items_processed() const { return items_; }
    void SetBytesProcessed(int64_t bytes) { bytes_ = bytes; }
    int64_t bytes_processed() const { return bytes_; }
    void SetLabel(const std::string& label) { label_ = label; }

    UserCounters counters;
    const IterationCount max_iterations;

    // For the runner.
    double ElapsedSeconds() const { return elapsed_; }
    double ManualSeconds() const { return manualSeconds_; }
    bool Errored() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Label() const { return label_; }

private:
    void StartTimer();
    void StopTimer();

    IterationCount remaining_;
    IterationCount done_ = 0;
    bool started_ = false;
    bool running_ = false;
    int64_t startTicks_ = 0;
    double elapsed_ = 0.0;
    double manualSeconds_ = 0.0;
    int64_t items_ = 0;
    int64_t bytes_ = 0;
    std::string label_;
    std::string error_;
    std::vector<int64_t> ranges_;
};

struct State::StateIterator {
    // The loop variable of `for (auto _ : state)`: marked unused, as it always is.
    struct __attribute__((unused)) Value {};
    State* state;
    bool operator!=(const StateIterator&) const { return state->KeepRunning(); }
    void operator++() {}
    Value operator*() const { return {}; }
};

inline State::StateIterator State::begin() { return {this}; }
inline State::StateIterator State::end() { return {this}; }

namespace internal {

class Benchmark {
public:
    Benchmark(std::string name, std::function<void(State&)> function);
    Benchmark* Arg(int64_t x);
    Benchmark* Args(std::initializer_list<int64_t> xs);
    Benchmark* Range(int64_t low, int64_t high);
    Benchmark* DenseRange(int64_t low, int64_t high, int step = 1);
    Benchmark* Unit(TimeUnit unit);
    Benchmark* Iterations(IterationCount n);
    Benchmark* MinTime(double seconds);
    Benchmark* Repetitions(int n);
    Benchmark* UseRealTime();
    Benchmark* UseManualTime();
    Benchmark* MeasureProcessCPUTime() { return this; }
    Benchmark* Name(const std::string& name);

    std::string name_;
    std::function<void(State&)> function_;
    std::vector<std::vector<int64_t>> argSets_;
    TimeUnit unit_ = kNanosecond;
    IterationCount iterations_ = 0;
    double minTime_ = 0.0;
    int repetitions_ = 0;
    bool manualTime_ = false;
};

Benchmark* Register(Benchmark* benchmark);

}  // namespace internal

template <class Function, class... Args>
internal::Benchmark* RegisterBenchmark(const char* name, Function&& function, Args&&... args) {
    return internal::Register(new internal::Benchmark(name, [=](State& state) { function(state, args...); }));
}

template <class T>
inline void DoNotOptimize(T const& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}
template <class T>
inline void DoNotOptimize(T& value) {
    asm volatile("" : "+r,m"(value) : : "memory");
}
inline void ClobberMemory() { asm volatile("" : : : "memory"); }

void Initialize(int* argc, char** argv);
bool ReportUnrecognizedArguments(int argc, char** argv);
std::size_t RunSpecifiedBenchmarks();
void Shutdown();

}  // namespace benchmark

#define ZV_BENCH_CONCAT2(a, b) a##b
#define ZV_BENCH_CONCAT(a, b) ZV_BENCH_CONCAT2(a, b)
#define ZV_BENCH_UNIQUE(name) ZV_BENCH_CONCAT(name, __LINE__)

#define BENCHMARK(...)                                                         \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* ZV_BENCH_UNIQUE( \
        zvBench_) = ::benchmark::internal::Register(new ::benchmark::internal::Benchmark(#__VA_ARGS__, __VA_ARGS__))

#define BENCHMARK_CAPTURE(function, tag, ...)                                             \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* ZV_BENCH_UNIQUE(zvBench_) = \
        ::benchmark::internal::Register(new ::benchmark::internal::Benchmark(             \
            #function "/" #tag, [](::benchmark::State& zvState) { function(zvState, __VA_ARGS__); }))

#define BENCHMARK_MAIN()                                                    \
    int main(int argc, char** argv) {                                       \
        ::benchmark::Initialize(&argc, argv);                               \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        ::benchmark::RunSpecifiedBenchmarks();                              \
        ::benchmark::Shutdown();                                            \
        return 0;                                                           \
    }                                                                       \
    int main(int, char**)
