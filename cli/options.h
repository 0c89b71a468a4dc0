#pragma once
// The exporter's command line: a table of options, parsed into a request or
// into one clear error. Plain C++, no toolkit.

#include "settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

// What the command line asks for: a run, with the flags that only the
// command line has.
struct ExportOptions : ExportRequest {
    bool help = false;
    bool version = false;
    bool framesGiven = false; // with --frames, a '%' in the name numbers the files
    bool quiet = false;
    bool net = false;                    // the ring's paper net instead of a picture
    std::optional<RingModel> ringOption; // --ring as given, checked against --rigid
    NetPaper paper = NetPaper::A4;
    std::optional<double>
        hingeMm;             // the net's or the print's hinge edge; absent: the largest that fits
    std::string hingeMmText; // as typed, for the messages
    std::optional<double> clearanceMm; // between the printed links
    bool turnGiven = false;            // a print in that pose instead of the print pose
};

struct ParseOutcome {
    std::optional<ExportOptions> request; // empty on error
    std::string error;                    // one line, without the program name
};

// Parses the arguments after the program name.
ParseOutcome parseExportArguments(std::span<const std::string_view> args);

std::string exportUsage();

// The options as --help and the manual page show them, in the table's order.
struct OptionDoc {
    std::string_view longName;
    std::string_view shortName; // empty when there is none
    std::string_view valueName; // empty for a flag
    std::string_view help;
};

std::vector<OptionDoc> exportOptionDocs();

// The text around the option list: the description first, then sections
// with a title each. Lines are wrapped for a terminal.
struct HelpSection {
    std::string_view title;
    std::string_view text;
};

std::span<const HelpSection> exportHelpSections();

} // namespace kaleido
