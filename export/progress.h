#pragma once
// The progress of a long run on standard error: a bar redrawn in place on a
// terminal, a plain line every few seconds into a log, or nothing.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace kaleido {

enum class ProgressStyle { Bar, Lines, Silent };

// "[#####.....]  120/360 frames  45.2 frames/s  0:05 left", `barWidth` wide
// between the brackets; no bar when barWidth is 0. Rate and time left are
// left out until a frame is done.
std::string progressText(std::int32_t done, std::int32_t total, double elapsedSeconds,
                         int barWidth);

class ProgressReport {
public:
    using Clock = std::chrono::steady_clock;

    ProgressReport(std::ostream& out, ProgressStyle style, std::int32_t total,
                   Clock::time_point start = Clock::now());

    void update(std::int32_t done, Clock::time_point now = Clock::now());
    // Ends the bar's line; after a completed run, says how long it took.
    void finish(std::int32_t done, bool completed, Clock::time_point now = Clock::now());

private:
    double secondsSince(Clock::time_point now) const;

    std::ostream& out_;
    ProgressStyle style_;
    std::int32_t total_;
    Clock::time_point start_;
    Clock::time_point lastShown_;
    bool shown_ = false;
};

} // namespace kaleido
