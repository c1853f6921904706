// The runner of the stand-in: registration, iteration counts grown until a run lasts the minimum
// time, repetitions, and the console and JSON reports in Google Benchmark's layout.
#include "benchmark/benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace benchmark {
namespace {

int64_t NowTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Flags {
    std::string filter = ".";
    double minTime = 0.5;
    IterationCount fixedIterations = 0;
    int repetitions = 1;
    std::string format = "console";
    std::string out;
    std::string outFormat = "json";
    bool list = false;
};

Flags& TheFlags() {
    static Flags flags;
    return flags;
}

std::vector<std::unique_ptr<internal::Benchmark>>& Registry() {
    static std::vector<std::unique_ptr<internal::Benchmark>> registry;
    return registry;
}

std::string executable;
std::vector<std::string> unrecognized;

// "--name=value": the value, when arg names the flag.
bool FlagValue(const char* arg, const char* name, std::string& value) {
    const std::string prefix = std::string("--") + name + "=";
    if (std::strncmp(arg, prefix.c_str(), prefix.size()) != 0) return false;
    value = arg + prefix.size();
    return true;
}

struct Run {
    std::string name;
    int repetitionIndex = 0;
    int repetitions = 1;
    IterationCount iterations = 0;
    double seconds = 0.0;  // the whole timed part of the run
    TimeUnit unit = kNanosecond;
    int64_t items = 0;
    int64_t bytes = 0;
    UserCounters counters;
    std::string label;
    std::string error;
};

double UnitMultiplier(TimeUnit unit) {
    constexpr double kMultipliers[] = {1e9, 1e6, 1e3, 1.0};
    return kMultipliers[unit];
}

const char* UnitName(TimeUnit unit) {
    constexpr const char* kNames[] = {"ns", "us", "ms", "s"};
    return kNames[unit];
}

double PerIteration(const Run& run) {
    return run.iterations ? run.seconds * UnitMultiplier(run.unit) / double(run.iterations) : 0.0;
}

double CounterValue(const Run& run, const Counter& counter) {
    double value = counter.value;
    if ((counter.flags & Counter::kIsRate) && run.seconds > 0) value /= run.seconds;
    if ((counter.flags & Counter::kAvgIterations) && run.iterations) value /= double(run.iterations);
    return value;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

void WriteJson(std::ostream& out, const std::vector<Run>& runs) {
    char date[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
    out << "{\n  \"context\": {\n"
        << "    \"date\": " << JsonString(date) << ",\n"
        << "    \"executable\": " << JsonString(executable) << ",\n"
        << "    \"num_cpus\": " << std::max(1u, std::thread::hardware_concurrency()) << ",\n"
        << "    \"library\": \"zv-harness\",\n"
#ifdef NDEBUG
        << "    \"library_build_type\": \"release\"\n"
#else
        << "    \"library_build_type\": \"debug\"\n"
#endif
        << "  },\n  \"benchmarks\": [";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        out << (i ? ",\n" : "\n") << "    {\n"
            << "      \"name\": " << JsonString(run.name) << ",\n"
            << "      \"run_name\": " << JsonString(run.name) << ",\n"
            << "      \"run_type\": \"iteration\",\n"
            << "      \"repetitions\": " << run.repetitions << ",\n"
            << "      \"repetition_index\": " << run.repetitionIndex << ",\n";
        if (!run.error.empty()) {
            out << "      \"error_occurred\": true,\n      \"error_message\": " << JsonString(run.error) << "\n    }";
            continue;
        }
        out << "      \"iterations\": " << run.iterations << ",\n"
            << "      \"real_time\": " << Number(PerIteration(run)) << ",\n"
            << "      \"cpu_time\": " << Number(PerIteration(run)) << ",\n"
            << "      \"time_unit\": \"" << UnitName(run.unit) << "\"";
        if (run.items && run.seconds > 0)
            out << ",\n      \"items_per_second\": " << Number(double(run.items) / run.seconds);
        if (run.bytes && run.seconds > 0)
            out << ",\n      \"bytes_per_second\": " << Number(double(run.bytes) / run.seconds);
        for (const auto& [name, counter] : run.counters)
            out << ",\n      " << JsonString(name) << ": " << Number(CounterValue(run, counter));
        if (!run.label.empty()) out << ",\n      \"label\": " << JsonString(run.label);
        out << "\n    }";
    }
    out << "\n  ]\n}\n";
}

void WriteConsoleLine(const Run& run) {
    if (!run.error.empty()) {
        std::printf("%-40s ERROR OCCURRED: '%s'\n", run.name.c_str(), run.error.c_str());
        return;
    }
    const double t = PerIteration(run);
    std::printf("%-40s %10.0f %-2s %10.0f %-2s %10lld", run.name.c_str(), t, UnitName(run.unit), t, UnitName(run.unit),
                static_cast<long long>(run.iterations));
    if (run.items && run.seconds > 0) std::printf(" items_per_second=%g/s", double(run.items) / run.seconds);
    for (const auto& [name, counter] : run.counters) std::printf(" %s=%g", name.c_str(), CounterValue(run, counter));
    if (!run.label.empty()) std::printf(" %s", run.label.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

Run RunOnce(const internal::Benchmark& benchmark, const std::string& name, const std::vector<int64_t>& args) {
    const Flags& flags = TheFlags();
    const double minTime = benchmark.minTime_ > 0 ? benchmark.minTime_ : flags.minTime;
    IterationCount fixed = benchmark.iterations_ ? benchmark.iterations_ : flags.fixedIterations;
    IterationCount iterations = fixed ? fixed : 1;
    Run run;
    run.name = name;
    run.unit = benchmark.unit_;
    for (;;) {
        State state(iterations, args);
        benchmark.function_(state);
        run.iterations = state.iterations();
        run.seconds = benchmark.manualTime_ ? state.ManualSeconds() : state.ElapsedSeconds();
        run.items = state.items_processed();
        run.bytes = state.bytes_processed();
        run.counters = state.counters;
        run.label = state.Label();
        run.error = state.Error();
        if (fixed || state.Errored() || run.seconds >= minTime || iterations >= 1'000'000'000) return run;
        // Grow as Google Benchmark does: aim 40% past the minimum, at most tenfold per step.
        double multiplier = run.seconds > 0 ? minTime * 1.4 / run.seconds : 10.0;
        if (run.seconds / minTime <= 0.1 || multiplier > 10.0) multiplier = 10.0;
        iterations = std::max(iterations + 1, IterationCount(double(iterations) * multiplier + 0.5));
    }
}

std::string ArgsName(const std::string& base, const std::vector<int64_t>& args) {
    std::string name = base;
    for (int64_t a : args) name += "/" + std::to_string(a);
    return name;
}

}  // namespace

State::State(IterationCount maxIterations, std::vector<int64_t> ranges)
    : max_iterations(maxIterations), remaining_(maxIterations), ranges_(std::move(ranges)) {}

void State::StartTimer() {
    running_ = true;
    startTicks_ = NowTicks();
}

void State::StopTimer() {
    if (!running_) return;
    elapsed_ += double(NowTicks() - startTicks_) * 1e-9;
    running_ = false;
}

bool State::KeepRunning() { return KeepRunningBatch(1); }

bool State::KeepRunningBatch(IterationCount n) {
    if (!started_) {
        started_ = true;
        if (!error_.empty()) remaining_ = 0;
        StartTimer();
    }
    if (remaining_ > 0 && error_.empty()) {
        const IterationCount step = std::min(n, remaining_);
        remaining_ -= step;
        done_ += step;
        return true;
    }
    StopTimer();
    return false;
}

void State::PauseTiming() { StopTimer(); }
void State::ResumeTiming() { StartTimer(); }

void State::SkipWithError(const char* message) {
    error_ = message ? message : "error";
    remaining_ = 0;
}

namespace internal {

Benchmark::Benchmark(std::string name, std::function<void(State&)> function)
    : name_(std::move(name)), function_(std::move(function)) {}

Benchmark* Benchmark::Arg(int64_t x) {
    argSets_.push_back({x});
    return this;
}

Benchmark* Benchmark::Args(std::initializer_list<int64_t> xs) {
    argSets_.emplace_back(xs);
    return this;
}

Benchmark* Benchmark::Range(int64_t low, int64_t high) {
    for (int64_t x = low; x < high; x *= 8) argSets_.push_back({x});
    argSets_.push_back({high});
    return this;
}

Benchmark* Benchmark::DenseRange(int64_t low, int64_t high, int step) {
    for (int64_t x = low; x <= high; x += step) argSets_.push_back({x});
    return this;
}

Benchmark* Benchmark::Unit(TimeUnit unit) {
    unit_ = unit;
    return this;
}

Benchmark* Benchmark::Iterations(IterationCount n) {
    iterations_ = n;
    return this;
}

Benchmark* Benchmark::MinTime(double seconds) {
    minTime_ = seconds;
    return this;
}

Benchmark* Benchmark::Repetitions(int n) {
    repetitions_ = n;
    return this;
}

Benchmark* Benchmark::UseRealTime() { return this; }

Benchmark* Benchmark::UseManualTime() {
    manualTime_ = true;
    return this;
}

Benchmark* Benchmark::Name(const std::string& name) {
    name_ = name;
    return this;
}

Benchmark* Register(Benchmark* benchmark) {
    Registry().emplace_back(benchmark);
    return benchmark;
}

}  // namespace internal

void Initialize(int* argc, char** argv) {
    Flags& flags = TheFlags();
    executable = *argc > 0 ? argv[0] : "";
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        std::string value;
        const char* arg = argv[i];
        if (FlagValue(arg, "benchmark_filter", value)) {
            flags.filter = value;
        } else if (FlagValue(arg, "benchmark_min_time", value)) {
            if (!value.empty() && value.back() == 'x') {
                flags.fixedIterations = std::max<IterationCount>(1, std::atoll(value.c_str()));
            } else {
                flags.minTime = std::atof(value.c_str());
            }
        } else if (FlagValue(arg, "benchmark_repetitions", value)) {
            flags.repetitions = std::max(1, std::atoi(value.c_str()));
        } else if (FlagValue(arg, "benchmark_format", value)) {
            flags.format = value;
        } else if (FlagValue(arg, "benchmark_out", value)) {
            flags.out = value;
        } else if (FlagValue(arg, "benchmark_out_format", value)) {
            flags.outFormat = value;
        } else if (std::strcmp(arg, "--benchmark_list_tests") == 0 || FlagValue(arg, "benchmark_list_tests", value)) {
            flags.list = value.empty() || value == "true" || value == "1";
        } else if (FlagValue(arg, "benchmark_enable_random_interleaving", value) ||
                   FlagValue(arg, "benchmark_report_aggregates_only", value) ||
                   FlagValue(arg, "benchmark_display_aggregates_only", value) ||
                   FlagValue(arg, "benchmark_counters_tabular", value)) {
            // Accepted for compatibility; every repetition is reported.
        } else {
            argv[kept++] = argv[i];
            continue;
        }
    }
    *argc = kept;
}

bool ReportUnrecognizedArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        std::fprintf(stderr, "%s: error: unrecognized command-line flag: %s\n", argv[0], argv[i]);
    return argc > 1;
}

std::size_t RunSpecifiedBenchmarks() {
    const Flags& flags = TheFlags();
    // A leading '-' selects the benchmarks that do not match, as in Google Benchmark.
    const bool negative = !flags.filter.empty() && flags.filter[0] == '-';
    const std::string pattern = negative ? flags.filter.substr(1) : flags.filter;
    std::regex filter;
    try {
        filter = std::regex(pattern == "all" ? "." : pattern);
    } catch (const std::regex_error&) {
        std::fprintf(stderr, "invalid --benchmark_filter: %s\n", flags.filter.c_str());
        return 0;
    }
    std::vector<Run> runs;
    const bool json = flags.format == "json";
    if (!json && !flags.list) {
        std::printf("%-40s %13s %13s %10s\n", "Benchmark", "Time", "CPU", "Iterations");
        std::printf("%s\n", std::string(79, '-').c_str());
    }
    for (const auto& benchmark : Registry()) {
        std::vector<std::vector<int64_t>> argSets = benchmark->argSets_;
        if (argSets.empty()) argSets.push_back({});
        for (const auto& args : argSets) {
            const std::string name = ArgsName(benchmark->name_, args);
            if (std::regex_search(name, filter) == negative) continue;
            if (flags.list) {
                std::printf("%s\n", name.c_str());
                continue;
            }
            const int repetitions = benchmark->repetitions_ ? benchmark->repetitions_ : flags.repetitions;
            for (int r = 0; r < repetitions; ++r) {
                Run run = RunOnce(*benchmark, name, args);
                run.repetitionIndex = r;
                run.repetitions = repetitions;
                if (!json) WriteConsoleLine(run);
                runs.push_back(std::move(run));
            }
        }
    }
    if (json) WriteJson(std::cout, runs);
    if (!flags.out.empty()) {
        std::ofstream file(flags.out);
        WriteJson(file, runs);
    }
    return runs.size();
}

void Shutdown() {}

}  // namespace benchmark
