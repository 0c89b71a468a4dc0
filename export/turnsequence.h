#pragma once
// What a run of several pictures shows and where each goes: the turning
// angle of every picture, stepped by the window's animation tick, and the
// file name of every picture, numbered from a printf-like pattern.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

// The angle of each of `frames` pictures: the first is `start` as given, each
// next one `step` animation ticks further (upwards: "rückwärts drehen" ticked).
std::vector<std::int32_t> turnAngles(std::int32_t start, std::int32_t frames, std::int32_t step,
                                     bool upwards);

// A file name with one frame number in it: "turn-%03d.png" names frame 7
// "turn-007.png". The number is filled in here, never by printf, so a name
// can hold nothing that printf would read as a directive.
class NamePattern {
public:
    // Accepts exactly one "%d" or "%0Nd" (N from 1 to 20) and "%%" for a
    // literal percent sign; `error` says what is wrong otherwise.
    static std::optional<NamePattern> parse(std::string_view pattern, std::string& error);

    // True when `pattern` has a "%" in it, that is when it is meant as one.
    static bool looksLikePattern(std::string_view pattern);

    // True when `name` has a "%d" or "%0Nd" in it (a "%%" is none): a single
    // picture is numbered only then.
    static bool holdsFrameNumber(std::string_view name);

    std::string nameFor(std::int32_t number) const; // number >= 0

private:
    std::string m_prefix;
    std::string m_suffix;
    int m_width = 0;
};

} // namespace kaleido
