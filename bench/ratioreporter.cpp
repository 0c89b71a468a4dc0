/*
 * Collects one real time in nanoseconds per benchmark while the library reports its runs, then
 * prints a second table of ratios to the floors. ReportRuns fills times_ in the order of
 * reporting, and Finalize reads it once the run is over. Names tie the two together: the prefix
 * picks a floor's column, the size tag the floor within it.
 */
#include "ratioreporter.h"

#include <cstdio>
#include <map>

#include <unistd.h>

namespace kaleido {
namespace {

// The "WxH" part of a benchmark name, or empty.
std::string sizeTag(const std::string& name) {
    // "Redraw/793x669" gives "793x669"; "ModelBuild/6" has no x, gives nothing and so stays out of
    // the ratio table.
    const auto slash = name.rfind('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    return last.find('x') != std::string::npos && !last.empty() && last[0] >= '0' && last[0] <= '9'
               ? last
               : std::string();
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // Searching backwards from position 0 can match only there, so "Floor/" does not claim
    // "WarmFloor/793x669".
    return text.rfind(prefix, 0) == 0;
}

// Colour only on a terminal, so that a saved report stays plain text.
benchmark::ConsoleReporter::OutputOptions outputOptions() {
    return isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                 : benchmark::ConsoleReporter::OO_Tabular;
}

} // namespace

RatioReporter::RatioReporter(std::vector<std::string> floorPrefixes)
    : ConsoleReporter(outputOptions()), floorPrefixes_(std::move(floorPrefixes)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.iterations <= 0 || run.error_occurred) {
            continue;
        }
        // Repeated, each benchmark counts by its median.
        const bool repeated = run.repetitions > 1;
        if (run.run_type == Run::RT_Iteration && !repeated) {
            // The accumulated time is in seconds over all iterations: 0.002 s in 1000 iterations
            // is 2000 ns.
            const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            times_.emplace_back(run.benchmark_name(), ns);
        } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            // run_name lacks the "_median" that benchmark_name() would append. The adjusted time
            // is in the run's own unit: 5 us becomes 5 * 1e9 / 1e6 = 5000 ns.
            times_.emplace_back(run.run_name.str(),
                                run.GetAdjustedRealTime() * 1e9 /
                                    benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }
}

void RatioReporter::Finalize() {
    // floors[prefix][size tag] = time
    std::map<std::string, std::map<std::string, double>> floors;
    // Needs a pass of its own, because a floor may be reported after benchmarks measured against
    // it.
    for (const auto& [name, ns] : times_) {
        for (const std::string& prefix : floorPrefixes_) {
            if (startsWith(name, prefix)) {
                floors[prefix][sizeTag(name)] = ns;
            }
        }
    }
    std::printf("\n%-30s %13s", "against the floors", "time");
    for (const std::string& prefix : floorPrefixes_) {
        std::printf(" %13s", ("x " + prefix.substr(0, prefix.size() - 1)).c_str());
    }
    std::printf("\n");
    for (const auto& [name, ns] : times_) {
        const std::string tag = sizeTag(name);
        if (tag.empty()) {
            continue;
        }
        std::printf("%-30s %10.1f us", name.c_str(), ns / 1000.0);
        for (const std::string& prefix : floorPrefixes_) {
            // A prefix that matched no benchmark gets an empty map here, so its column shows a
            // dash.
            const auto floor = floors[prefix].find(tag);
            if (floor == floors[prefix].end()) {
                std::printf(" %13s", "-");
            } else {
                std::printf(" %12.2fx", ns / floor->second);
            }
        }
        std::printf("\n");
    }
    std::fflush(stdout);
    ConsoleReporter::Finalize();
}

int runBesideFloors(std::vector<std::string> floorPrefixes) {
    RatioReporter reporter(std::move(floorPrefixes));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace kaleido
