/*
 * Words the progress of a run and decides when to show it. progressText builds the text from plain
 * numbers; ProgressReport remembers the start and the last time shown, and uses them in update to
 * hold back output that comes too soon. finish then ends the bar's line and adds the summary.
 */
#include "progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace kaleido {
namespace {

constexpr std::string_view ProgramName = "kaleidozyklus-export";
constexpr int BarWidth = 30;
// A bar redrawn more often only flickers; a log wants a line now and then.
constexpr auto BarInterval = std::chrono::milliseconds(100);
constexpr auto LineInterval = std::chrono::seconds(5);

// Rounds up, so a remainder of a second is not shown as 0:00: 64.2 seconds become 65 and read
// "1:05". There are no hours; 3600 seconds read "60:00".
std::string minutesAndSeconds(double seconds) {
    const auto whole = static_cast<long long>(std::ceil(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

std::string progressText(std::int32_t done, std::int32_t total, double elapsedSeconds,
                         int barWidth) {
    std::string text;
    if (barWidth > 0) {
        // 120 of 360 frames at width 30 give 120 * 30 / 360 = 10 filled places. A total of 0 gives
        // an empty bar instead of a division by zero, and the clamp below keeps the bar's width
        // when done exceeds total.
        const long long share = total > 0 ? static_cast<long long>(done) * barWidth / total : 0;
        const auto filled = static_cast<std::size_t>(std::clamp<long long>(share, 0, barWidth));
        text = std::string(filled, '#');
        text.resize(static_cast<std::size_t>(barWidth), '.');
        text.insert(text.begin(), '[');
        text += "]  ";
    }
    text += std::to_string(done) + "/" + std::to_string(total) + " frames";
    // Both conditions keep the rate above zero, so the division by it is sound. 120 of 360 frames
    // after 4 seconds make 30 frames/s, and the 240 left take 8 seconds: "0:08".
    if (done > 0 && elapsedSeconds > 0.0) {
        const double rate = done / elapsedSeconds;
        text += "  " + oneDecimal(rate) + " frames/s  " + minutesAndSeconds((total - done) / rate) +
                " left";
    }
    return text;
}

ProgressReport::ProgressReport(std::ostream& out, ProgressStyle style, std::int32_t total,
                               Clock::time_point start)
    : out_(out), style_(style), total_(total), start_(start), lastShown_(start) {}

double ProgressReport::secondsSince(Clock::time_point now) const {
    return std::chrono::duration<double>(now - start_).count();
}

void ProgressReport::update(std::int32_t done, Clock::time_point now) {
    if (style_ == ProgressStyle::Silent) {
        return;
    }
    const auto interval = style_ == ProgressStyle::Bar ? BarInterval : LineInterval;
    // The first report waits a full interval from the start too, so a run shorter than that shows
    // no progress before finish.
    if (shown_ ? now - lastShown_ < interval : now - start_ < interval) {
        return;
    }
    lastShown_ = now;
    shown_ = true;
    if (style_ == ProgressStyle::Bar) {
        // Trailing blanks wipe what a longer line before left behind.
        out_ << '\r' << progressText(done, total_, secondsSince(now), BarWidth) << "   "
             << std::flush;
    } else {
        out_ << ProgramName << ": " << progressText(done, total_, secondsSince(now), 0) << '\n'
             << std::flush;
    }
}

void ProgressReport::finish(std::int32_t done, bool completed, Clock::time_point now) {
    if (style_ == ProgressStyle::Silent) {
        return;
    }
    // Without a bar drawn there is no line to end. Drawing it again here ignores the interval, so
    // the last count on screen is the final one.
    if (style_ == ProgressStyle::Bar && shown_) {
        out_ << '\r' << progressText(done, total_, secondsSince(now), BarWidth) << "   \n";
    }
    if (completed) {
        out_ << ProgramName << ": " << done << " frames in " << oneDecimal(secondsSince(now))
             << " s\n";
    }
    out_ << std::flush;
}

} // namespace kaleido
