#pragma once
// A console reporter that, after the run, sets each benchmark beside the
// floor of the same surface size measured in the same run: machines here are
// noisy, and only ratios from one run compare.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kaleido {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Benchmarks whose name contains `sizeTag` ("793x669") are compared with
    // the one named `floorPrefix` + sizeTag.
    explicit RatioReporter(std::string floorPrefix) : floorPrefix_(std::move(floorPrefix)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::string floorPrefix_;
    std::vector<std::pair<std::string, double>> times_; // name, real time in ns
};

} // namespace kaleido
