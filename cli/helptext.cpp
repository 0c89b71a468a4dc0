/*
 * Puts together the exporter's help text from sections of prose and a list of options.
 * exportHelpSections keeps the prose in static storage and hands out views of it; the Moebius
 * section alone is computed, from the ring table. exportUsage writes the usage line and the first
 * section, then an entry for each option that exportOptionDocs returns, then the other sections.
 * The prose is wrapped by hand and copied as it stands, while an option's help goes through
 * appendWrapped and may be of any length.
 */
#include "options.h"

#include "ringmodel.h"

#include <algorithm>
#include <array>
#include <string>

namespace kaleido {

namespace {

// The Moebius ring's section, its counts from the ring table.
std::string moebiusSection() {
    const RingCounts& counts = ringFacts(RingModel::Moebius).counts;
    // The counts land in the middle of a line wrapped by hand, and nothing wraps it again later,
    // so this line grows with their digits.
    return "--ring moebius builds n identical links, every two neighbouring hinges\n"
           "twisted by the same critical angle, for n from " +
           std::to_string(counts.fewest) + " to " + std::to_string(counts.most) +
           ". Its one motion turns\n"
           "the ring inside out: 0 degrees is the start pose, 360 one whole eversion\n"
           "back to it. The JSON gives the twist in degrees (twistDegrees) and the\n"
           "elliptic modulus (modulus) of the count.";
}

} // namespace

std::span<const HelpSection> exportHelpSections() {
    // A HelpSection holds only views, so the computed text needs a string that outlives them. It
    // has to come before the array, whose initialiser takes a view of it.
    static const std::string moebius = moebiusSection();
    // The description must stay first: exportUsage prints entry 0 above the options and the rest
    // below them, without their titles. The size is written out, so a new section needs a larger
    // number; a number too large would leave empty sections at the end.
    static const std::array<HelpSection, 10> sections{{
        {"DESCRIPTION",
         "Render the kaleidocycle to a file. The format follows FILE's extension:\n"
         ".png (the picture), .gif (the turn as a looping animation), .svg (the faces\n"
         "as polygons), .json (model and frame), .obj (the mesh), .glb (the ring in 3D,\n"
         "with --frames its turn as an animation); with --net and --rigid or --ring\n"
         "moebius, .pdf, .svg or .json (the paper net); with --rigid or --ring moebius,\n"
         ".3mf or .stl (the ring to print in 3D in one piece, hinges and all, its hinges\n"
         "--hinge-mm long, --clearance-mm between its links). -o - writes the JSON to\n"
         "standard output.\n"
         "\n"
         "Every value is a whole number in the 32-bit signed range unless said otherwise."},
        {"COMMAND LINE",
         "Short options may be bundled (-qo ring.png) and take their value attached\n"
         "(-oring.png); a long option's value may follow an equals sign (--count=8).\n"
         "-- ends the options: one name after it is the output file, even one that\n"
         "begins with a dash (-- -x.png)."},
        {"NUMBERED FILES",
         "With --frames, a file name other than .gif or .glb holds the frame number,\n"
         "counted from 0, as %d or %0Nd (turn-%03d.png gives turn-000.png,\n"
         "turn-001.png, ...); %% stands for a percent sign. Each file is written whole\n"
         "or not at all."},
        {"ANIMATED GIF",
         "A .gif loops for ever and shows each picture for D centiseconds (at least 2),\n"
         "so the window's 100 degrees a second with the default step of 2; browsers\n"
         "slow down shorter delays. --frames 180 makes one full turn."},
        {"GLTF", "A .glb is a binary glTF 2.0 file in metres, +Y up, one unit a millimetre.\n"
                 "With --frames N --step S it holds the run as the animation \"Drehung\", a\n"
                 "degree per 10 ms as in the window; a whole turn (N x S a multiple of 360)\n"
                 "lasts N x S x 10 ms and plays on into its start. The rigid and Moebius\n"
                 "rings' links are nodes that turn and move; the classic ring is skinned to\n"
                 "a joint at each vertex. --picture lays the pictures on as textures."},
        {"PAPER NET",
         "--rigid --net writes the ring's net to print at 100 %, cut out, fold and glue:\n"
         "every face true to size in the blue of the quarter of the turn in which it\n"
         "looks at the viewer, numbered tabs, dashed folds, dash-dot hinges, a 50 mm\n"
         "scale bar on each page and a folding guide, in English when the user's\n"
         "languages (LANGUAGE, LANG) put English before German. The ring closes with\n"
         "two tabs glued onto the outside of the first tetrahedron. A PDF takes as\n"
         "many pages as the net needs; an SVG holds one page. --ring moebius --net\n"
         "writes the Moebius ring's net the same way; its closing join comes back\n"
         "reversed, which the guide explains."},
        {"MOEBIUS RING", moebius},
        {"PICTURES", "--picture FILE@DEG lays a PNG or JPEG picture onto the faces that face the\n"
                     "viewer at turning angle DEG, scaled to cover the ring's outline there, so\n"
                     "that the ring shows it when turned there; the PNG, the SVG and the paper\n"
                     "net's PDF and SVG show the pictures. A face that several pictures want goes\n"
                     "to the one it faces most squarely. The last '@' starts DEG: a name with '@'\n"
                     "in it needs its angle (me@2x.png@0). Standard error says how much of each\n"
                     "picture shows."},
        {"PROGRESS", "Progress goes to standard error: a bar as wide as the terminal, otherwise a\n"
                     "line every few seconds. Ctrl+C stops a run; no half-written file is left\n"
                     "behind."},
        {"EXIT STATUS",
         "Exit status: 0 on success, 1 if a file cannot be written or a picture does\n"
         "not fit in memory, 2 on bad usage or a --picture that cannot be read,\n"
         "128 + the signal's number if stopped (130 for Ctrl+C)."},
    }};
    return sections;
}

namespace {

// Characters, not bytes, so that "ü" takes one column.
std::size_t columns(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // In UTF-8 the bytes after a character's first one have the form 10xxxxxx and are skipped.
        // "ü" is C3 BC: C3 counts, BC does not, so "rückwärts" has 11 bytes but 9 columns.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// "  -o, --output FILE" and "      --count N"
std::string optionLabel(const OptionDoc& doc) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
    // "literal" + std::string once inlined.
    std::string label = "  ";
    // Four blanks stand in for "-o, ", so that the long names line up whether or not there is a
    // short one.
    label += doc.shortName.empty() ? "    " : std::string(doc.shortName) + ", ";
    label += doc.longName;
    if (!doc.valueName.empty()) {
        label += ' ';
        label += doc.valueName;
    }
    return label;
}

constexpr std::size_t HelpWidth = 79;

// Fills lines greedily with the words of the text. The caller has already written `indent` columns
// of the first line; later lines get that many blanks here. An empty text still ends the line.
void appendWrapped(std::string& out, std::string_view text, std::size_t indent) {
    std::size_t used = indent;
    bool first = true;
    while (!text.empty()) {
        const auto blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // Without a further blank this was the last word, and the emptied text ends the loop;
        // blank + 1 must not be computed from npos.
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
        // The 1 is the blank before the word. At 75 used columns a word of 3 still fits, as 75 + 1
        // + 3 = 79, and one of 4 starts a new line. The first word on a line is exempt, so a word
        // wider than the space runs over the edge instead of leaving an empty line.
        if (!first && used + 1 + columns(word) > HelpWidth) {
            out += '\n';
            out.append(indent, ' ');
            used = indent;
            first = true;
        }
        if (!first) {
            out += ' ';
            ++used;
        }
        out += word;
        used += columns(word);
        first = false;
    }
    out += '\n';
}

} // namespace

std::string exportUsage() {
    const auto sections = exportHelpSections();
    std::string out = "Usage: kaleidozyklus-export [OPTION]... -o FILE\n";
    out += std::string(sections[0].text) + "\n";
    const std::vector<OptionDoc> docs = exportOptionDocs();
    std::size_t labelWidth = 0;
    for (const OptionDoc& doc : docs) {
        // Bytes serve as columns here because the names and value names in the option table are
        // plain ASCII. The longest label, "      --picture FILE[@DEG]", has 26.
        labelWidth = std::max(labelWidth, optionLabel(doc).size());
    }
    for (const OptionDoc& doc : docs) {
        const std::string label = optionLabel(doc);
        out += label;
        // Cannot go below zero, since labelWidth is the maximum over these same labels. "  -o,
        // --output FILE" has 19 characters and gets 26 + 2 - 19 = 9 blanks, so that its help
        // starts after column 28, the indent passed on below.
        out.append(labelWidth + 2 - label.size(), ' ');
        appendWrapped(out, doc.help, labelWidth + 2);
    }
    for (const HelpSection& section : sections.subspan(1)) {
        out += '\n';
        out += section.text;
        out += '\n';
    }
    return out;
}

} // namespace kaleido
