#include "ratioreporter.h"

#include <cstdio>

namespace kaleido {
namespace {

// The "WxH" part of a benchmark name, or empty.
std::string sizeTag(const std::string& name) {
    const auto slash = name.rfind('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    return last.find('x') != std::string::npos && !last.empty() && last[0] >= '0' && last[0] <= '9'
               ? last
               : std::string();
}

} // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
            const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            times_.emplace_back(run.benchmark_name(), ns);
        }
    }
}

void RatioReporter::Finalize() {
    std::map<std::string, double> floors;
    for (const auto& [name, ns] : times_) {
        if (name.rfind(floorPrefix_, 0) == 0) {
            floors[sizeTag(name)] = ns;
        }
    }
    std::printf("\n%-44s %14s %10s\n", "against the floor of the same size", "time", "ratio");
    for (const auto& [name, ns] : times_) {
        const std::string tag = sizeTag(name);
        const auto floor = floors.find(tag);
        if (tag.empty() || floor == floors.end() || name.rfind(floorPrefix_, 0) == 0) {
            continue;
        }
        std::printf("%-44s %11.1f us %9.2fx\n", name.c_str(), ns / 1000.0, ns / floor->second);
    }
    ConsoleReporter::Finalize();
}

} // namespace kaleido
