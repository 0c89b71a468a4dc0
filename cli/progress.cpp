/*
 * Formats the progress of a run and writes it to a stream, at a pace that suits a terminal or a
 * log. ProgressReport holds the start time and the time of the last output; update drops calls
 * that come too soon, and finish closes the bar's line and adds the summary. The bar is fitted to
 * the width its column source reports, asked anew at each drawing, and falls back to a fixed width
 * when there is none. The clock values come in as arguments, so the pace and the rates follow the
 * times the caller passes.
 */
#include "progress.h"

#ifdef _WIN32
#include "windows_api.h"
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <ostream>

namespace kaleido {
namespace {

constexpr std::string_view ProgramName = "kaleidozyklus-export";
constexpr int BarWidth = 30; // where the terminal's width is not known
// A bar with less room than this between its brackets is dropped in favour of the text.
constexpr int MinimumBar = 5;
// Erases the rest of the line: trailing blanks could wrap a narrow terminal.
constexpr std::string_view EraseToEnd = "\x1b[K";
// A bar redrawn more often only flickers; a log wants a line now and then.
constexpr auto BarInterval = std::chrono::milliseconds(100);
constexpr auto LineInterval = std::chrono::seconds(5);

// Rounds up, so the time left reads 0:00 only when nothing is left: 61.2 seconds become 62 and
// give "1:02". Hours are not split off; 3600 seconds read "60:00".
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

// Multiplies in 64 bits, since done * width could overflow 32, and divides last: 120 of 360 at
// width 30 gives 3600 / 360 = 10 marks. The clamp keeps the bar at its width if done lies outside
// 0 to total, and a total of 0 gives an empty bar.
std::string bar(std::int32_t done, std::int32_t total, int width) {
    const long long share = total > 0 ? static_cast<long long>(done) * width / total : 0;
    const auto filled = static_cast<std::size_t>(std::clamp<long long>(share, 0, width));
    std::string text(filled, '#');
    text.resize(static_cast<std::size_t>(width), '.');
    return "[" + text + "]";
}

} // namespace

std::string fittedProgressText(std::int32_t done, std::int32_t total, double elapsedSeconds,
                               int columns) {
    const long long percent =
        total > 0 ? std::clamp<long long>(static_cast<long long>(done) * 100 / total, 0, 100) : 0;
    char percentText[8];
    std::snprintf(percentText, sizeof percentText, "%3lld%%", percent);
    const std::string counts = std::to_string(done) + "/" + std::to_string(total);
    std::string rate;
    std::string left;
    // Without a finished frame or any elapsed time there is no rate to divide by; both texts then
    // stay empty and are left out below.
    if (done > 0 && elapsedSeconds > 0.0) {
        const double perSecond = done / elapsedSeconds;
        rate = oneDecimal(perSecond);
        left = minutesAndSeconds((total - done) / perSecond);
    }
    // From the fullest to the barest; the numbers outrank the bar.
    std::string full = std::string(percentText) + "  " + counts + " frames";
    // At 120 of 360 frames after 10 seconds, full takes 46 characters and compact 29, as in " 33%
    // 120/360 12.0/s 0:20 left".
    std::string compact = std::string(percentText) + " " + counts;
    std::string withoutRate = compact;
    if (!rate.empty()) {
        full += "  " + rate + " frames/s  " + left + " left";
        compact += " " + rate + "/s " + left + " left";
        withoutRate += " " + left + " left";
    }
    const int room = std::max(columns - 1, 0); // the last column would wrap
    for (const std::string* text : {&full, &compact}) {
        // With 80 columns room is 79, and the full text of 46 characters leaves 79 - 46 - 3 = 30
        // for the bar. Below 55 columns that text would leave fewer than 5, and the compact one is
        // tried.
        const int barRoom = room - static_cast<int>(text->size()) - 3; // "[", "] "
        if (barRoom >= MinimumBar) {
            return bar(done, total, barRoom) + " " + *text;
        }
    }
    // No bar fits any more, so the first text that fits by itself wins, from the longest to the
    // percentage alone.
    for (const std::string& text : {compact, withoutRate, std::string(percentText) + " " + counts,
                                    std::string(percentText)}) {
        if (static_cast<int>(text.size()) <= room) {
            return text;
        }
    }
    // Narrower than the percentage: cut it, down to nothing at room 0, rather than let the line
    // wrap.
    return std::string(percentText).substr(0, static_cast<std::size_t>(room));
}

#ifdef _WIN32

// GetConsoleMode fails when standard error is redirected to a file or pipe, which gives the empty
// result.
std::optional<int> standardErrorColumns() {
    const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleMode(console, &mode) == 0 || GetConsoleScreenBufferInfo(console, &info) == 0) {
        return std::nullopt;
    }
    // The fitted bar ends with an escape sequence, which a console only
    // follows when told to; one that cannot gets the bar of fixed width.
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0 &&
        SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        return std::nullopt;
    }
    // Measures the visible window, not the buffer behind it, which can be wider. Both edges are
    // inclusive, so 0 to 79 makes 80 columns.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? std::optional<int>(columns) : std::nullopt;
}

// A console, not merely a character device: NUL is one of those too.
bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

#else

// A terminal may report 0 columns when its size is not known; that counts as no width, and the bar
// keeps its fixed one.
std::optional<int> standardErrorColumns() {
    winsize size{};
    if (isatty(STDERR_FILENO) == 0 || ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 ||
        size.ws_col == 0) {
        return std::nullopt;
    }
    return static_cast<int>(size.ws_col);
}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

#endif

std::string progressText(std::int32_t done, std::int32_t total, double elapsedSeconds,
                         int barWidth) {
    std::string text;
    if (barWidth > 0) {
        text = bar(done, total, barWidth) + "  ";
    }
    text += std::to_string(done) + "/" + std::to_string(total) + " frames";
    if (done > 0 && elapsedSeconds > 0.0) {
        const double rate = done / elapsedSeconds;
        text += "  " + oneDecimal(rate) + " frames/s  " + minutesAndSeconds((total - done) / rate) +
                " left";
    }
    return text;
}

// Compares addresses: the terminal's width says something about std::cerr alone. Another stream
// gets an empty source, which drawBar takes as the sign for the fixed width.
ProgressReport::ProgressReport(std::ostream& out, ProgressStyle style, std::int32_t total,
                               Clock::time_point start)
    : ProgressReport(out, style, total, start,
                     &out == &std::cerr ? ColumnSource(standardErrorColumns) : ColumnSource()) {}

ProgressReport::ProgressReport(std::ostream& out, ProgressStyle style, std::int32_t total,
                               Clock::time_point start, ColumnSource columns)
    : m_out(out), m_style(style), m_total(total), m_start(start), m_columns(std::move(columns)),
      m_lastShown(start) {}

// Returns to the start of the line and writes over it without a line break, so the bar stays in
// place until finish ends the line. Flushing is left to the caller.
void ProgressReport::drawBar(std::int32_t done, Clock::time_point now) {
    const std::optional<int> width = m_columns ? m_columns() : std::nullopt;
    if (width) {
        m_out << '\r' << fittedProgressText(done, m_total, secondsSince(now), *width) << EraseToEnd;
    } else {
        // Trailing blanks wipe what a longer line before left behind.
        m_out << '\r' << progressText(done, m_total, secondsSince(now), BarWidth) << "   ";
    }
}

double ProgressReport::secondsSince(Clock::time_point now) const {
    return std::chrono::duration<double>(now - m_start).count();
}

// The first output also waits a full interval after the start, so a run shorter than 100 ms never
// shows a bar. A call that comes too early is dropped, not kept for later.
void ProgressReport::update(std::int32_t done, Clock::time_point now) {
    if (m_style == ProgressStyle::Silent) {
        return;
    }
    const auto interval = m_style == ProgressStyle::Bar ? BarInterval : LineInterval;
    if (m_shown ? now - m_lastShown < interval : now - m_start < interval) {
        return;
    }
    m_lastShown = now;
    m_shown = true;
    if (m_style == ProgressStyle::Bar) {
        drawBar(done, now);
        m_out << std::flush;
    } else {
        m_out << ProgramName << ": " << progressText(done, m_total, secondsSince(now), 0) << '\n'
              << std::flush;
    }
}

// Draws the bar once more regardless of the interval, since update may have skipped the last
// frames. If no bar was shown there is no line to end, and a line break would leave an empty one.
void ProgressReport::finish(std::int32_t done, bool completed, Clock::time_point now) {
    if (m_style == ProgressStyle::Silent) {
        return;
    }
    if (m_style == ProgressStyle::Bar && m_shown) {
        drawBar(done, now);
        m_out << '\n';
    }
    if (completed) {
        m_out << ProgramName << ": " << done << " frames in " << oneDecimal(secondsSince(now))
              << " s\n";
    }
    m_out << std::flush;
}

} // namespace kaleido
