/*
 * Defines the exporter's options in one table: their names, whether a value follows, the handler
 * that stores it and the words of the help. findOption reads the table for the parser and
 * exportOptionDocs for the help, so a new entry reaches both. A handler gets the value as typed
 * and returns nothing on success or a finished message on failure. It judges its own option only;
 * how options go together is left to parseExportArguments. The helpers before the table parse the
 * values and build the handlers for plain numbers and switches.
 */
#include "optiontable.h"

#include "exportfailure.h"
#include "facepictures.h"
#include "options.h"
#include "papernet.h"
#include "printring.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace kaleido {
namespace {

using Int = std::int32_t;

// Without @DEG the pictures go a quarter turn apart, in the order given.
constexpr Int DefaultPictureTurnStep = 90;

// Parses a whole number in [low, high]; on failure returns the message.
std::optional<std::string> parseWhole(std::string_view option, std::string_view text, Int low,
                                      Int high, Int& out) {
    // from_chars takes a leading '-' but no '+', so one '+' is removed by hand; the message still
    // quotes the text as typed.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            digits = {}; // "+-5" is not a number
        }
    }
    // Wider than the result, so that a number such as 3000000000 parses and is reported as out of
    // range instead of as no number.
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    const auto quoted = quoteArgument(text);
    // The whole text must be used up: "5.0" stops at the point and fails. A row of digits too long
    // even for 64 bits is read to its end with result_out_of_range, so it passes this test and
    // gets the range message below.
    if (digits.empty() || ptr != end || ec == std::errc::invalid_argument) {
        return std::string(option) + ": " + quoted + " is not a whole number";
    }
    if (ec == std::errc::result_out_of_range || value < low || value > high) {
        return std::string(option) + ": " + quoted + " is out of range (" + std::to_string(low) +
               " to " + std::to_string(high) + ")";
    }
    // Written on success only, so after an error the caller's variable keeps what it held. The
    // range check makes the narrowing exact.
    out = static_cast<Int>(value);
    return std::nullopt;
}

// Parses a positive, finite decimal number; on failure returns the message.
std::optional<std::string> parsePositive(std::string_view option, std::string_view text,
                                         double& out) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    double value = 0.0;
    const char* end = digits.data() + digits.size();
    // Reads a point as the decimal sign whatever the locale, so "12,5" stops at the comma and
    // fails below. The general format also takes an exponent: 1e3 is 1000.
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    // from_chars accepts "inf" and "nan", which isfinite turns down; 1e400 fails through ec. Zero
    // and negative numbers fail the last test, "+-5" among them, which is why it needs no special
    // case as in parseWhole.
    if (digits.empty() || ptr != end || ec != std::errc() || !std::isfinite(value) ||
        !(value > 0.0)) {
        return std::string(option) + ": " + quoteArgument(text) + " is not a positive number";
    }
    out = value;
    return std::nullopt;
}

std::optional<std::string> parseSize(std::string_view text, ExportSettings& s) {
    // Cuts at the first x: "793x669" gives 793 and 669, while "800x600x2" leaves "600x2" as the
    // height, which is no whole number. A side of 0 passes here, and parseExportArguments refuses
    // it for formats made of pixels.
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return "--size: expected WIDTHxHEIGHT, got " + quoteArgument(text);
    }
    if (auto error = parseWhole("--size width", text.substr(0, x), 0, MaxSurfaceSide, s.width)) {
        return error;
    }
    return parseWhole("--size height", text.substr(x + 1), 0, MaxSurfaceSide, s.height);
}

std::optional<std::string> parsePaper(std::string_view text, NetPaper& paper) {
    // A lower-case copy, so that "A4" and "Letter" are taken too, while the message can quote the
    // original.
    std::string name(text);
    for (char& c : name) {
        // tolower is undefined for negative values other than EOF, and a char above 127 may be
        // negative; hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name == "a4" || name == "letter") {
        paper = name == "a4" ? NetPaper::A4 : NetPaper::Letter;
        return std::nullopt;
    }
    return "--paper: " + quoteArgument(text) + " is not a4 or letter";
}

// Makes a handler for a setting that may take any 32-bit value. The handler keeps a view of the
// name, not a copy, so the name must live as long as the handler; the table passes literals.
OptionHandler wholeNumber(std::string_view name, Int ExportSettings::*field) {
    return [name, field](ExportOptions& r, std::string_view v) {
        constexpr Int low = std::numeric_limits<Int>::min();
        constexpr Int high = std::numeric_limits<Int>::max();
        return parseWhole(name, v, low, high, r.settings.*field);
    };
}

// Looks at the characters only and not at their order: "1+2" passes and is then refused by
// parseWhole. An empty text does not pass, so a name that ends in '@' gets the message about the
// missing angle.
bool looksLikeNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("+-0123456789") == std::string_view::npos;
}

// 12.5 or -7,5: an angle with a fraction, not part of the name.
bool looksLikeFraction(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    const auto point = text.find_first_of(".,");
    // The size test turns down a lone "." or ","; with one digit on either side, as in ".5" or
    // "5.", the text counts as a fraction.
    if (point == std::string_view::npos || text.size() < 2) {
        return false;
    }
    const auto digits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // An empty part counts as digits. A second point makes the latter part fail, so "1.2.3" is no
    // fraction.
    return digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

// FILE or FILE@DEG; the last '@' starts the angle, so a name that holds one
// needs its angle written out.
std::optional<std::string> addPicture(ExportOptions& r, std::string_view value) {
    std::vector<PictureChoice>& pictures = r.settings.pictures;
    if (pictures.size() >= static_cast<std::size_t>(MaxPictures)) {
        return "--picture: at most " + std::to_string(MaxPictures) + " pictures; a fifth was " +
               quoteArgument(value);
    }
    // The default angle comes from the picture's place in the list, counting those with an angle
    // of their own: after a.png@45, a plain b.png gets 90 * 1 = 90, and a third picture 180.
    PictureChoice choice{std::string(value),
                         DefaultPictureTurnStep * static_cast<Int>(pictures.size())};
    if (const auto at = value.rfind('@'); at != std::string_view::npos) {
        const std::string_view turn = value.substr(at + 1);
        choice.path = std::string(value.substr(0, at));
        // Asked before looksLikeNumber, which would turn "12.5" down for its point and lead to the
        // advice about names with '@' instead of the one about whole degrees.
        if (looksLikeFraction(turn)) {
            return "--picture turning angle: " + quoteArgument(turn) +
                   " must be a whole number of degrees";
        }
        if (!looksLikeNumber(turn)) {
            return "--picture: " + quoteArgument(value) + ": " + quoteArgument(turn) +
                   " after the last '@' is no turning angle (a whole number of degrees); a name "
                   "with '@' in it needs one after it, as in " +
                   quoteArgument(std::string(value) + "@0");
        }
        constexpr Int low = std::numeric_limits<Int>::min();
        constexpr Int high = std::numeric_limits<Int>::max();
        if (auto error = parseWhole("--picture turning angle", turn, low, high, choice.turn)) {
            return error;
        }
    }
    // Catches both an empty value and an angle alone, as in "@90".
    if (choice.path.empty()) {
        return "--picture: " + quoteArgument(value) + " names no file";
    }
    // Appended only after every check, so the list holds complete choices and its size gives the
    // next default angle.
    pictures.push_back(std::move(choice));
    return std::nullopt;
}

// The rings' words joined by `between`, the last by `last`.
template <typename Words>
std::string ringList(std::string_view between, std::string_view last, Words words) {
    const std::span<const RingFacts> rings = ringTable();
    std::string text;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        if (k > 0) {
            // Both separators bring their own blanks and punctuation. With a single ring neither
            // is used.
            text += k + 1 == rings.size() ? last : between;
        }
        text += words(rings[k]);
    }
    return text;
}

std::optional<std::string> parseRing(std::string_view text, ExportOptions& r) {
    if (const RingFacts* ring = ringNamed(text)) {
        // Kept apart from settings.ring, which --rigid writes, so that parseExportArguments can
        // compare the two.
        r.ringOption = ring->kind;
        return std::nullopt;
    }
    return "--ring: " + quoteArgument(text) + " is not " +
           ringList(", ", " or ", [](const RingFacts& f) { return std::string(f.option); });
}

// --ring's help: each ring's option and its words.
std::string ringHelp() {
    return "the ring: " + ringList("; ", "; or ", [](const RingFacts& f) {
               std::string words(f.help);
               if (const auto at = words.find("{counts}"); at != std::string::npos) {
                   // 8 is the length of "{counts}". Only the first one is replaced, and a ring
                   // whose words have none keeps them unchanged.
                   words.replace(at, 8, countWords(f.counts));
               }
               return std::string(f.option) + ", " + words;
           });
}

// Makes a handler that switches a member on; nothing switches it off again, so repeating the
// option changes nothing. A member inherited by ExportOptions, such as reverse, fits as well,
// because a pointer to a base's member converts to one of the derived class.
OptionHandler flag(bool ExportOptions::*field) {
    return [field](ExportOptions& r, std::string_view) -> std::optional<std::string> {
        r.*field = true;
        return std::nullopt;
    };
}

} // namespace

const std::vector<OptionSpec>& optionTable() {
    // Built once, at the first call, and never changed. That matters to callers: findOption
    // returns pointers into it, and the parser and the help keep views of its text. The order of
    // the entries is the order in the help. Counts of the rings are taken from the ring table, but
    // other limits in the help words, such as 16384 or 100000, are written out and must be kept in
    // step with the constants the handlers use.
    static const std::vector<OptionSpec> table{
        {"--count", "", true, wholeNumber("--count", &ExportSettings::count), "N",
         "number of tetrahedra (12; counts outside " +
             std::to_string(ringFacts(DefaultRing).counts.fewest) + ".." +
             std::to_string(ringFacts(DefaultRing).counts.most) + " are clamped)"},
        {"--elevation", "", true, wholeNumber("--elevation", &ExportSettings::elevation), "DEG",
         "elevation angle of the view in degrees (60)"},
        {"--edge", "", true, wholeNumber("--edge", &ExportSettings::edge), "L",
         "edge length; a hinge edge is 2L long (120)"},
        {"--turn", "", true, wholeNumber("--turn", &ExportSettings::turn), "DEG",
         "turning angle in degrees (0); the first picture of a run"},
        {"--rigid", "", false,
         [](ExportOptions& r, std::string_view) -> std::optional<std::string> {
             r.settings.ring = RingModel::Rigid;
             return std::nullopt;
         },
         "",
         "rigid tetrahedra that keep their shape as the ring turns, as a ring of paper does; " +
             countWords(ringFacts(RingModel::Rigid).counts)},
        {"--ring", "", true, [](ExportOptions& r, std::string_view v) { return parseRing(v, r); },
         "RING", ringHelp()},
        {"--net", "", false, flag(&ExportOptions::net), "",
         "the rigid or Moebius ring's paper net to cut out, fold and glue, true to size, with "
         "a folding guide: a .pdf of as many pages as it takes, a one-page .svg, or its "
         ".json; needs --rigid or --ring moebius"},
        {"--paper", "", true,
         [](ExportOptions& r, std::string_view v) { return parsePaper(v, r.paper); }, "SIZE",
         "the net's paper, a4 or letter, with 10 mm margins (a4)"},
        {"--hinge-mm", "", true,
         [](ExportOptions& r, std::string_view v) {
             double mm = 1.0;
             auto error = parsePositive("--hinge-mm", v, mm);
             // Stored even if parsing failed, which has no effect because the parser drops the
             // whole request at an error. The local variable is needed because parsePositive
             // writes to a plain double and hingeMm is an optional.
             r.hingeMm = mm;
             r.hingeMmText = std::string(v);
             return error;
         },
         "MM",
         "the hinge edges in millimetres, a positive decimal number: on the net's paper (the "
         "largest whole number that fits one page, if at least 20; else over several pages), "
         "or of a .3mf or .stl print (the largest whole number that fits 180 x 180 x 180 mm)"},
        {"--clearance-mm", "", true,
         [](ExportOptions& r, std::string_view v) -> std::optional<std::string> {
             double mm = 0.0;
             if (auto error = parsePositive("--clearance-mm", v, mm)) {
                 return error;
             }
             // The message and the help below spell out 0.2 and 0.8, so a change to either
             // constant needs the same change there.
             if (!(mm >= MinClearanceMm && mm <= MaxClearanceMm)) {
                 return "--clearance-mm: " + quoteArgument(v) +
                        " is outside 0.2 to 0.8 (millimetres between the printed links)";
             }
             r.clearanceMm = mm;
             return std::nullopt;
         },
         "MM",
         "the gap kept between the links of a .3mf or .stl print at every pose of the turn, "
         "0.2 to 0.8 millimetres (0.3)"},
        {"--picture", "", true, addPicture, "FILE[@DEG]",
         "lay the picture FILE (PNG or JPEG) onto the faces that face the viewer at turning "
         "angle DEG, a whole number of degrees, up to four times (DEG by default 0, 90, 180, 270 "
         "in the order given); a face that several want goes to the one it faces most squarely"},
        {"--zoom", "", true, wholeNumber("--zoom", &ExportSettings::zoom), "K",
         "K clicks of \"Zoom in\" (negative: -K clicks of \"Zoom out\") (0)"},
        {"--scale", "", true,
         [](ExportOptions& r, std::string_view v) {
             double scale = 1.0;
             auto error = parsePositive("--scale", v, scale);
             r.settings.scale = scale;
             return error;
         },
         "S",
         "the zoom divisor itself, a positive decimal number, as the window's \"Bild "
         "speichern\" writes it; instead of --zoom"},
        {"--pixel-ratio", "", true,
         [](ExportOptions& r, std::string_view v) {
             // Parsed straight into the setting, which keeps its default if the value is refused.
             return parsePositive("--pixel-ratio", v, r.settings.pixelRatio);
         },
         "R",
         "device pixels per pixel, a positive decimal number (1): --size is then in "
         "device pixels, and the picture keeps the size it has at ratio 1, as on a "
         "scaled screen"},
        {"--size", "", true,
         [](ExportOptions& r, std::string_view v) { return parseSize(v, r.settings); }, "WxH",
         "drawing surface in pixels, each 0 to 16384 (793x669)"},
        {"--frames", "", true,
         [](ExportOptions& r, std::string_view v) {
             // Notes that the option was typed at all, since --frames 1 leaves the same count as
             // no option but still makes a '%' in the file name stand for the frame number.
             r.framesGiven = true;
             return parseWhole("--frames", v, 1, MaxFrames, r.frames);
         },
         "N", "N pictures of the turning animation, 1 to 100000 (1)"},
        {"--step", "", true,
         [](ExportOptions& r, std::string_view v) {
             Int step = 1;
             auto error = parseWhole("--step", v, 1, MaxStep, step);
             r.step = step;
             return error;
         },
         "D", "animation ticks from one picture to the next, 1 to 360 (2 for .gif, otherwise 1)"},
        {"--reverse", "", false, flag(&ExportOptions::reverse), "",
         "turn as with \"rückwärts drehen\" ticked: up by one degree per tick, 360 wrapping "
         "to 1 (default: down, below 0 to 359)"},
        {"--quiet", "-q", false, flag(&ExportOptions::quiet), "", "no progress report"},
        {"--threads", "", true,
         [](ExportOptions& r, std::string_view v) {
             return parseWhole("--threads", v, 0, MaxThreads, r.threads);
         },
         "N", "render on N threads, 0 to 256 (0: one per processor it may run on)"},
        {"--output", "-o", true,
         [](ExportOptions& r, std::string_view v) -> std::optional<std::string> {
             // Taken unchecked; an empty name or an unsuitable extension is found once all
             // arguments are read.
             r.output = std::string(v);
             return std::nullopt;
         },
         "FILE", "where to write (required); - is standard output (JSON)"},
        {"--help", "-h", false, flag(&ExportOptions::help), "", "show this help and exit"},
        {"--version", "", false, flag(&ExportOptions::version), "", "show the version and exit"},
    };
    return table;
}

const OptionSpec* findOption(std::string_view name) {
    for (const OptionSpec& spec : optionTable()) {
        // Names must match in full, so --out does not find --output. An empty shortName means
        // there is none and must not match an empty name.
        if (name == spec.longName || (!spec.shortName.empty() && name == spec.shortName)) {
            return &spec;
        }
    }
    return nullptr;
}

std::vector<OptionDoc> exportOptionDocs() {
    std::vector<OptionDoc> docs;
    for (const OptionSpec& spec : optionTable()) {
        // These are views of the static table's text, so the docs stay valid after the return.
        docs.push_back({spec.longName, spec.shortName, spec.valueName, spec.help});
    }
    return docs;
}

} // namespace kaleido
