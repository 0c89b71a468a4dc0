#pragma once
// A console reporter that, after the run, sets each benchmark beside the
// floors of the same surface size measured in the same run: machines here
// are noisy, and only ratios from one run compare. With repetitions, each
// benchmark counts by its median; interleaving them
// (--benchmark_enable_random_interleaving) spreads a slow spell of the
// machine over all of them instead of one.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace kaleido {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Benchmarks whose name ends in a size tag ("793x669") are compared with
    // each benchmark named floor prefix + that tag, one column per prefix.
    explicit RatioReporter(std::vector<std::string> floorPrefixes);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<std::string> floorPrefixes_;
    std::vector<std::pair<std::string, double>> times_; // name, real time in ns
};

// Runs the benchmarks registered, reported beside these floors, and ends
// the library's run; what main returns.
int runBesideFloors(std::vector<std::string> floorPrefixes);

} // namespace kaleido
