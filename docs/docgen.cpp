// Writes the manual pages and the exporter's bash completion from the option
// tables that the programs' --help print, so the three cannot drift apart.
//
// Usage: kaleido_docgen window-man|export-man|export-completion <output file>

#include "kaleido_version.h"
#include "options.h"
#include "optiontable.h"
#include "pictureload.h"
#include "windowoptions.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kaleido::HelpSection;

// Appends the pieces in turn. ("a" + std::string + "b" would do, but GCC 12
// warns falsely about it once inlined.)
template <typename... Pieces> void append(std::string& out, const Pieces&... pieces) {
    (out.append(std::string_view(pieces)), ...);
}
using kaleido::OptionDoc;

// Roff text: backslashes and dashes escaped, no line read as a request.
std::string roff(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        // A dot or an apostrophe opens a request only at the start of a line, so the zero-width \&
        // goes in front of it there: ".5 mm" becomes "\&.5 mm", while "0.5 mm" stays as it is.
        if (lineStart && (c == '.' || c == '\'')) {
            out += "\\&";
        }
        // A lone backslash would begin an escape; \e prints one instead. A bare dash may be
        // typeset as a hyphen, and \- keeps option names as they are typed.
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        // Set only after the character has been handled, so each newline arms the check for the
        // character that follows it.
        lineStart = c == '\n';
    }
    return out;
}

// Paragraphs of a help text; a blank line starts a new one.
std::string roffParagraphs(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find("\n\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (!out.empty()) {
            out += ".PP\n";
        }
        // Each paragraph gets a newline of its own, so the .PP or .SH that follows starts a line,
        // as a request must. "a", a blank line and "b" come out as the lines "a", ".PP" and "b".
        append(out, roff(text.substr(start, end - start)), "\n");
        // Steps over both newlines of the blank line. After the last paragraph it lands past the
        // end, which stops the loop.
        start = end + 2;
    }
    return out;
}

// Builds the title line and the NAME section that both pages open with. The name is upper-cased
// before roff() sees it, because escapes are case-sensitive and must not be changed afterwards.
// The cast keeps bytes above 0x7F from reaching toupper as negative values, which it does not
// accept.
std::string header(std::string_view name, std::string_view summary) {
    std::string upper(name);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The date and the version are joined to the text as adjacent literals, so both macros must
    // expand to string literals.
    return ".TH " + roff(upper) +
           " 1 \"" KALEIDO_RELEASE_DATE "\" \"Kaleidozyklus " KALEIDO_VERSION
           "\" \"User Commands\"\n.SH NAME\n" +
           roff(name) + " \\- " + roff(summary) + "\n";
}

// Assembles the exporter's page: synopsis, description, one entry per option, then the remaining
// help sections under their own titles. The first help section serves as the description and its
// title is not used, so the list must hold at least one section and keep the introduction in
// front.
std::string exportManPage() {
    const auto sections = kaleido::exportHelpSections();
    std::string out = header("kaleidozyklus-export", "render a kaleidocycle to PNG, SVG, JSON, "
                                                     "OBJ or animated GIF files");
    out +=
        ".SH SYNOPSIS\n.B kaleidozyklus\\-export\n[\\fIOPTION\\fR]... \\fB\\-o\\fR \\fIFILE\\fR\n";
    append(out, ".SH DESCRIPTION\n", roffParagraphs(sections[0].text));
    out += ".SH OPTIONS\n";
    // Names in these rows carry their own dashes, so none are added. .TP takes the next line as
    // the tag and what follows as the indented body, hence one line for names and value: -o,
    // --output and a value FILE give "\fB\-o\fR, \fB\-\-output\fR \fIFILE\fR".
    for (const OptionDoc& doc : kaleido::exportOptionDocs()) {
        out += ".TP\n";
        if (!doc.shortName.empty()) {
            append(out, "\\fB", roff(doc.shortName), "\\fR, ");
        }
        append(out, "\\fB", roff(doc.longName), "\\fR");
        if (!doc.valueName.empty()) {
            append(out, " \\fI", roff(doc.valueName), "\\fR");
        }
        append(out, "\n", roff(doc.help), "\n");
    }
    for (const HelpSection& section : sections.subspan(1)) {
        append(out, ".SH ", roff(section.title), "\n", roffParagraphs(section.text));
    }
    out += ".SH SEE ALSO\n.BR kaleidozyklus (1)\n";
    return out;
}

// Same layout as the exporter's page, but the description, environment and exit status are written
// out here and must be edited by hand when the window changes.
std::string windowManPage() {
    std::string summary(kaleido::WindowSummary);
    // A NAME line is a phrase rather than a sentence, so "Shows a ring." becomes "shows a ring".
    summary[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(summary[0])));
    if (summary.ends_with('.')) {
        summary.pop_back();
    }
    std::string out = header(kaleido::WindowProgram, summary);
    out += ".SH SYNOPSIS\n.B kaleidozyklus\n[\\fIOPTION\\fR]...\n";
    out += ".SH DESCRIPTION\n" +
           roffParagraphs(
               "Kaleidozyklus shows a kaleidocycle, a closed ring of tetrahedra that turns\n"
               "through itself, in a window. The column on the right sets the number of\n"
               "tetrahedra, the elevation angle, the edge length and the turning angle;\n"
               "\"Zoom in\" and \"Zoom out\" scale the picture, \"Animation\" turns the ring.\n"
               "The window's texts are German. Nothing is saved.\n"
               "\n"
               "kaleidozyklus-export(1) renders the same pictures to files.");
    out += ".SH OPTIONS\n";
    // Unlike the exporter's rows, these names come without dashes, so one is written before the
    // short name and two before the long one.
    for (const kaleido::WindowOption& option : kaleido::windowOptions()) {
        append(out, ".TP\n\\fB\\-", roff(option.shortName), "\\fR, \\fB\\-\\-",
               roff(option.longName), "\\fR\n", roff(option.help), "\n");
    }
    out += ".SS Toolkit options\nThe toolkit reads these itself, among others:\n";
    for (const kaleido::ToolkitOption& option : kaleido::toolkitOptions()) {
        // A toolkit option without a help text is left off the page, which is why the section's
        // introduction says "among others".
        if (option.help.empty()) {
            continue;
        }
        append(out, ".TP\n\\fB\\-", roff(option.name), "\\fR");
        if (!option.valueName.empty()) {
            append(out, " \\fI", roff(option.valueName), "\\fR");
        }
        append(out, "\n", roff(option.help), "\n");
    }
    out += ".SH ENVIRONMENT\n"
           ".TP\n.B QT_QPA_PLATFORM\nThe platform, as with \\fB\\-platform\\fR.\n"
           ".TP\n.B DISPLAY\nThe X display to open.\n"
           ".TP\n.B WAYLAND_DISPLAY\nThe Wayland display to open.\n";
    out += ".SH EXIT STATUS\n0 when the window is closed; 1 on an unknown option or when no "
           "display can be opened.\n";
    out += ".SH SEE ALSO\n.BR kaleidozyklus\\-export (1)\n";
    return out;
}

// Joins extensions into the a|b|c form that the script puts inside @(...), a bash pattern matching
// any one of them: "png" and "svg" give "png|svg". An empty list gives an empty string.
std::string alternatives(const std::vector<std::string_view>& extensions) {
    std::string out;
    for (const std::string_view ext : extensions) {
        append(out, out.empty() ? "" : "|", std::string(ext));
    }
    return out;
}

// Options after a dash, output files by extension after -o, pictures by
// extension after --picture, the rings after --ring.
std::string exportCompletion() {
    std::string rings;
    for (const kaleido::RingFacts& ring : kaleido::ringTable()) {
        append(rings, rings.empty() ? "" : " ", std::string(ring.option));
    }
    // `words` is the space-separated list offered after a dash; `valued` is a case pattern of
    // options whose value cannot be completed, so that nothing is offered after them.
    std::string words;
    std::string valued;
    for (const OptionDoc& doc : kaleido::exportOptionDocs()) {
        for (const std::string_view name : {doc.shortName, doc.longName}) {
            if (name.empty()) {
                continue;
            }
            append(words, words.empty() ? "" : " ", std::string(name));
            // The test looks at the long name even while the short one is handled, so -o is kept
            // out together with --output. These three options have case branches of their own in
            // the script.
            if (!doc.valueName.empty() && doc.longName != "--output" &&
                doc.longName != "--picture" && doc.longName != "--ring") {
                append(valued, valued.empty() ? "" : "|", std::string(name));
            }
        }
    }
    // The lists are pasted between single quotes in the script, so no name or extension may
    // contain one. In the script, a "--" before the cursor sets prev to -o, so every later word is
    // completed as an output file.
    std::ostringstream out;
    out << "# bash completion for kaleidozyklus-export -*- shell-script -*-\n"
           "# Written by kaleido_docgen from the exporter's option table.\n"
           "\n"
           "# Files ending in one of the extensions $1 (a|b|c), or any file\n"
           "# without bash-completion's helper.\n"
           "_kaleidozyklus_export_files()\n"
           "{\n"
           "    if declare -F _filedir >/dev/null; then\n"
           "        _filedir \"@($1)\"\n"
           "    else\n"
           "        compopt -o filenames 2>/dev/null\n"
           "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "    fi\n"
           "}\n"
           "\n"
           "_kaleidozyklus_export()\n"
           "{\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    local prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local i\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        if [[ ${COMP_WORDS[i]} == -- ]]; then\n"
           "            prev=-o\n"
           "            break\n"
           "        fi\n"
           "    done\n"
           "    case $prev in\n"
           "    -o | --output)\n"
           "        _kaleidozyklus_export_files '"
        << alternatives(kaleido::outputExtensions())
        << "'\n"
           "        return\n"
           "        ;;\n"
           "    --picture)\n"
           "        _kaleidozyklus_export_files '"
        << alternatives(kaleido::pictureExtensions())
        << "'\n"
           "        return\n"
           "        ;;\n"
           "    --ring)\n"
           "        COMPREPLY=($(compgen -W '"
        << rings
        << "' -- \"$cur\"))\n"
           "        return\n"
           "        ;;\n"
           "    "
        << valued
        << ")\n"
           "        return\n"
           "        ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W '"
        << words
        << "' -- \"$cur\"))\n"
           "    fi\n"
           "} &&\n"
           "    complete -F _kaleidozyklus_export kaleidozyklus-export\n";
    return out.str();
}

} // namespace

// Exits with 2 for a wrong call, 1 when the file cannot be written and 0 on success. The page is
// built completely before the output is opened, so an unknown page name leaves an existing file
// untouched.
int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: kaleido_docgen window-man|export-man|export-completion <file>\n");
        return 2;
    }
    const std::string_view what = argv[1];
    std::string text;
    if (what == "window-man") {
        text = windowManPage();
    } else if (what == "export-man") {
        text = exportManPage();
    } else if (what == "export-completion") {
        text = exportCompletion();
    } else {
        std::fprintf(stderr, "kaleido_docgen: unknown page '%s'\n", argv[1]);
        return 2;
    }
    // Binary mode keeps the newlines as they are on every platform.
    std::ofstream file(argv[2], std::ios::binary);
    file << text;
    // Closing flushes what is still buffered, so the test has to come after it. The stream keeps
    // its error state, and this one check covers opening, writing and closing.
    file.close();
    if (!file) {
        std::fprintf(stderr, "kaleido_docgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
