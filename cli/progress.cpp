#include "progress.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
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
constexpr int MinimumBar = 5;
// Erases the rest of the line: trailing blanks could wrap a narrow terminal.
constexpr std::string_view EraseToEnd = "\x1b[K";
// A bar redrawn more often only flickers; a log wants a line now and then.
constexpr auto BarInterval = std::chrono::milliseconds(100);
constexpr auto LineInterval = std::chrono::seconds(5);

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
    if (done > 0 && elapsedSeconds > 0.0) {
        const double perSecond = done / elapsedSeconds;
        rate = oneDecimal(perSecond);
        left = minutesAndSeconds((total - done) / perSecond);
    }
    // From the fullest to the barest; the numbers outrank the bar.
    std::string full = std::string(percentText) + "  " + counts + " frames";
    std::string compact = std::string(percentText) + " " + counts;
    std::string withoutRate = compact;
    if (!rate.empty()) {
        full += "  " + rate + " frames/s  " + left + " left";
        compact += " " + rate + "/s " + left + " left";
        withoutRate += " " + left + " left";
    }
    const int room = std::max(columns - 1, 0); // the last column would wrap
    for (const std::string* text : {&full, &compact}) {
        const int barRoom = room - static_cast<int>(text->size()) - 3; // "[", "] "
        if (barRoom >= MinimumBar) {
            return bar(done, total, barRoom) + " " + *text;
        }
    }
    for (const std::string& text : {compact, withoutRate, std::string(percentText) + " " + counts,
                                    std::string(percentText)}) {
        if (static_cast<int>(text.size()) <= room) {
            return text;
        }
    }
    return std::string(percentText).substr(0, static_cast<std::size_t>(room));
}

#ifdef _WIN32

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
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? std::optional<int>(columns) : std::nullopt;
}

// A console, not merely a character device: NUL is one of those too.
bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

#else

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

ProgressReport::ProgressReport(std::ostream& out, ProgressStyle style, std::int32_t total,
                               Clock::time_point start)
    : ProgressReport(out, style, total, start,
                     &out == &std::cerr ? ColumnSource(standardErrorColumns) : ColumnSource()) {}

ProgressReport::ProgressReport(std::ostream& out, ProgressStyle style, std::int32_t total,
                               Clock::time_point start, ColumnSource columns)
    : out_(out), style_(style), total_(total), start_(start), columns_(std::move(columns)),
      lastShown_(start) {}

void ProgressReport::drawBar(std::int32_t done, Clock::time_point now) {
    const std::optional<int> width = columns_ ? columns_() : std::nullopt;
    if (width) {
        out_ << '\r' << fittedProgressText(done, total_, secondsSince(now), *width) << EraseToEnd;
    } else {
        // Trailing blanks wipe what a longer line before left behind.
        out_ << '\r' << progressText(done, total_, secondsSince(now), BarWidth) << "   ";
    }
}

double ProgressReport::secondsSince(Clock::time_point now) const {
    return std::chrono::duration<double>(now - start_).count();
}

void ProgressReport::update(std::int32_t done, Clock::time_point now) {
    if (style_ == ProgressStyle::Silent) {
        return;
    }
    const auto interval = style_ == ProgressStyle::Bar ? BarInterval : LineInterval;
    if (shown_ ? now - lastShown_ < interval : now - start_ < interval) {
        return;
    }
    lastShown_ = now;
    shown_ = true;
    if (style_ == ProgressStyle::Bar) {
        drawBar(done, now);
        out_ << std::flush;
    } else {
        out_ << ProgramName << ": " << progressText(done, total_, secondsSince(now), 0) << '\n'
             << std::flush;
    }
}

void ProgressReport::finish(std::int32_t done, bool completed, Clock::time_point now) {
    if (style_ == ProgressStyle::Silent) {
        return;
    }
    if (style_ == ProgressStyle::Bar && shown_) {
        drawBar(done, now);
        out_ << '\n';
    }
    if (completed) {
        out_ << ProgramName << ": " << done << " frames in " << oneDecimal(secondsSince(now))
             << " s\n";
    }
    out_ << std::flush;
}

} // namespace kaleido
