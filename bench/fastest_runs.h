#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Console output that also keeps each benchmark's fastest repetition (the
// least disturbed by other work on the machine), in nanoseconds by full
// benchmark name, for the ratios a program prints when it finishes.
class FastestRunReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.benchmark_name();
            const double time = run.GetAdjustedRealTime() * nanoseconds(run.time_unit);
            if (!times_.count(name) || time < times_[name])
                times_[name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    std::map<std::string, double> times_;

private:
    static double nanoseconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
};
