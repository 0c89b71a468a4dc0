/*
 * Works out the angles of a run of pictures and turns a numbered name pattern into file names. A
 * pattern is parsed once into the text before the number, the text after it and a minimum width;
 * nameFor then joins these around each number. Parsing hands back a NamePattern only when the
 * whole pattern holds, and otherwise nothing, with the reason in the caller's error string.
 */
#include "turnsequence.h"

#include "animationstep.h"
#include "exportfailure.h"

#include <algorithm>

namespace kaleido {
namespace {

constexpr int MaxNumberWidth = 20;

} // namespace

std::vector<std::int32_t> turnAngles(std::int32_t start, std::int32_t frames, std::int32_t step,
                                     bool upwards) {
    std::vector<std::int32_t> angles;
    if (frames <= 0) {
        return angles;
    }
    angles.reserve(static_cast<std::size_t>(frames));
    std::int32_t angle = start;
    angles.push_back(angle);
    for (std::int32_t i = 1; i < frames; ++i) {
        // The angle is carried from picture to picture and moved one tick at a time, so with a
        // step of 2 the pictures lie 0, 2 and 4 ticks from the start.
        for (std::int32_t t = 0; t < step; ++t) {
            angle = nextTurnAngle(angle, upwards);
        }
        angles.push_back(angle);
    }
    return angles;
}

bool NamePattern::looksLikePattern(std::string_view pattern) {
    return pattern.find('%') != std::string_view::npos;
}

bool NamePattern::holdsFrameNumber(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            continue;
        }
        ++i;
        if (i < name.size() && name[i] == '%') {
            continue;
        }
        while (i < name.size() && name[i] >= '0' && name[i] <= '9') {
            ++i;
        }
        if (i < name.size() && name[i] == 'd') {
            return true;
        }
        --i; // the character after the '%' may start the next one
    }
    return false;
}

std::optional<NamePattern> NamePattern::parse(std::string_view pattern, std::string& error) {
    const std::string quoted = quoteArgument(pattern);
    NamePattern result;
    bool numberSeen = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Chosen anew for each character: "a%db" gives the prefix "a" and the suffix "b".
        std::string& out = numberSeen ? result.m_suffix : result.m_prefix;
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        const std::size_t start = i;
        ++i;
        if (i < pattern.size() && pattern[i] == '%') {
            out += '%';
            continue;
        }
        int width = 0;
        if (i < pattern.size() && pattern[i] == '0') {
            ++i;
            // Stopping once the width exceeds the limit keeps a long row of digits from
            // overflowing the int: "%02000d" stops at 200 and is refused below. "%0d" has no
            // digits after the zero, stays at 0 and is refused too.
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' &&
                   width <= MaxNumberWidth) {
                width = width * 10 + (pattern[i] - '0');
                ++i;
            }
            if (width < 1 || width > MaxNumberWidth) {
                error =
                    quoted + ": the width in '%0Nd' must be 1 to " + std::to_string(MaxNumberWidth);
                return std::nullopt;
            }
        }
        if (i >= pattern.size() || pattern[i] != 'd') {
            // Quotes up to and including the offending character, so "%5d" is reported as "%5";
            // the minimum keeps a "%" at the very end within the pattern.
            const std::size_t end = std::min(i + 1, pattern.size());
            error = quoted + ": '" + std::string(pattern.substr(start, end - start)) +
                    "' is not a frame number; use %d or %0Nd (such as %03d), and %% for a "
                    "percent sign";
            return std::nullopt;
        }
        if (numberSeen) {
            error = quoted + ": only one frame number (%d or %0Nd) may appear";
            return std::nullopt;
        }
        numberSeen = true;
        result.m_width = width;
    }
    if (!numberSeen) {
        error = quoted + ": no frame number in the name (use %d or %0Nd, such as %03d)";
        return std::nullopt;
    }
    return result;
}

std::string NamePattern::nameFor(std::int32_t number) const {
    std::string digits = std::to_string(number);
    // The width is a minimum: with 3, 7 becomes "007" while 1234 keeps all its digits.
    if (digits.size() < static_cast<std::size_t>(m_width)) {
        digits.insert(0, static_cast<std::size_t>(m_width) - digits.size(), '0');
    }
    return m_prefix + digits + m_suffix;
}

} // namespace kaleido
