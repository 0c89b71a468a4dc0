#pragma once
// The progress of a long run on standard error: a bar redrawn in place on a
// terminal, a plain line every few seconds into a log, or nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace kaleido {

enum class ProgressStyle { Bar, Lines, Silent };

// "[#####.....]  120/360 frames  45.2 frames/s  0:05 left", `barWidth` wide
// between the brackets; no bar when barWidth is 0. Rate and time left are
// left out until a frame is done.
std::string progressText(std::int32_t done, std::int32_t total, double elapsedSeconds,
                         int barWidth);

// One line for a terminal `columns` wide, kept a column short of the edge
// so it never wraps: "[####....]  33%  120/360 frames  12.0 frames/s  0:20
// left", the bar taking the room that is left. When that does not fit, the
// words go first, then the bar, then the rate, the time and the count; the
// percentage stays.
std::string fittedProgressText(std::int32_t done, std::int32_t total, double elapsedSeconds,
                               int columns);

// The width of the terminal behind standard error, read afresh each time so
// the bar follows a resize; empty when it is not a terminal.
std::optional<int> standardErrorColumns();

// Whether standard error is a terminal (on Windows: a console), where a bar
// redrawn in place makes sense.
bool standardErrorIsTerminal();

class ProgressReport {
public:
    using Clock = std::chrono::steady_clock;
    // The terminal's width for the bar; empty: a bar of fixed width.
    using ColumnSource = std::function<std::optional<int>()>;

    // On standard error the bar fits the terminal; on any other stream it
    // keeps a fixed width.
    ProgressReport(std::ostream& out, ProgressStyle style, std::int32_t total,
                   Clock::time_point start = Clock::now());
    ProgressReport(std::ostream& out, ProgressStyle style, std::int32_t total,
                   Clock::time_point start, ColumnSource columns);

    void update(std::int32_t done, Clock::time_point now = Clock::now());
    // Ends the bar's line; after a completed run, says how long it took.
    void finish(std::int32_t done, bool completed, Clock::time_point now = Clock::now());

private:
    double secondsSince(Clock::time_point now) const;
    void drawBar(std::int32_t done, Clock::time_point now);

    std::ostream& m_out;
    ProgressStyle m_style;
    std::int32_t m_total;
    Clock::time_point m_start;
    ColumnSource m_columns;
    Clock::time_point m_lastShown;
    bool m_shown = false;
};

} // namespace kaleido
