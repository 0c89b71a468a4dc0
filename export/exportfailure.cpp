/*
 * Builds the records of failed exports and turns them into one-line English messages. The
 * specialised makers go through exportFailure, which sets the kind and the output and leaves the
 * other fields at their defaults, then add what their kind needs. describe picks the wording by
 * kind and reads the fields that belong to it, so a record must be filled to match its kind.
 * Picture failures are passed on to describePicture, and paths go through quoteArgument on their
 * way into a message.
 */
#include "exportfailure.h"

#include "papernet.h"
#include "picturememory.h"

#include <charconv>
#include <utility>

namespace kaleido {
namespace {

// Without a format argument to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 12.5 gives "12.5 mm" and 12.0 gives "12 mm". It adds no terminating zero,
// so the string is built from the range up to end.ptr.
std::string millimetres(double mm) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, mm);
    return std::string(text, end.ptr) + " mm";
}

} // namespace

// Kinds not listed here count as failures of the work itself, so a new kind for a mistaken request
// has to be added. For a picture the answer depends on why it could not be read.
bool ExportFailure::isUsage() const {
    return kind == Kind::StandardOutputRun || kind == Kind::BadPattern ||
           kind == Kind::NoFrameNumber || kind == Kind::NetTooLarge || kind == Kind::NetPages ||
           kind == Kind::NetHingeTooSmall || kind == Kind::PrintHingeTooSmall ||
           kind == Kind::PrintHingeTooLarge || (kind == Kind::Picture && picture.isUsage());
}

ExportFailure exportFailure(ExportFailure::Kind kind, std::string output) {
    ExportFailure failure;
    failure.kind = kind;
    failure.output = std::move(output);
    return failure;
}

ExportFailure fileExportFailure(FileFailure file) {
    // The path is copied into `output` before `file` is moved from; the other way round it could
    // already be empty.
    ExportFailure failure = exportFailure(ExportFailure::Kind::File, file.path);
    failure.file = std::move(file);
    return failure;
}

ExportFailure encodingFailure(std::string output, std::string detail) {
    ExportFailure failure = exportFailure(ExportFailure::Kind::Encoding, std::move(output));
    failure.detail = std::move(detail);
    return failure;
}

ExportFailure pictureExportFailure(PictureFailure picture) {
    // As with files, the path has to be copied before the picture record is moved.
    ExportFailure failure = exportFailure(ExportFailure::Kind::Picture, picture.path);
    failure.picture = std::move(picture);
    return failure;
}

// Leaves `output` empty, since the message for this kind gives only the size.
ExportFailure noMemoryFailure(const ExportSettings& settings) {
    ExportFailure failure = exportFailure(ExportFailure::Kind::NoMemory, {});
    failure.width = settings.width;
    failure.height = settings.height;
    return failure;
}

std::string sequencePosition(const ExportFailure& failure) {
    // Tests whether a frame is set, not whether it is zero: frame 0 of a run of 10 is reported as
    // "; frame 0 of 10, 0 written before it".
    if (!failure.frame || failure.frames <= 1) {
        return {};
    }
    return "; frame " + std::to_string(*failure.frame) + " of " + std::to_string(failure.frames) +
           ", " + std::to_string(failure.written) + " written before it";
}

std::string describePicture(const PictureFailure& failure) {
    using Kind = PictureFailure::Kind;
    const std::string name = "picture " + quoteArgument(failure.path);
    switch (failure.kind) {
    case Kind::Unreadable:
        return "cannot read " + name + ": " + failure.reason;
    case Kind::NotAFile:
        return name + " is not a plain file";
    case Kind::Empty:
        return name + " is empty";
    case Kind::FileTooLarge:
        return name + " is over " + std::to_string(MaxPictureFileBytes >> 20) +
               " MiB, too large a file for a picture";
    case Kind::UnknownFormat:
        return name + " is neither a PNG nor a JPEG file";
    case Kind::Damaged:
        // The decoder's reason is optional; without one the colon is dropped too.
        return name + " is not a readable " + failure.format + " file" +
               (failure.reason.empty() ? std::string() : ": " + failure.reason);
    case Kind::NoPixels:
        return name + " has no pixels";
    case Kind::TooLarge:
        return name + " is " + std::to_string(failure.width) + "x" +
               std::to_string(failure.height) + " pixels, more than " +
               std::to_string(MaxPictureSide) + " a side";
    // The need is rounded up to whole MiB, so one byte over a whole MiB already shows as the next
    // number: 1048577 bytes print as 2 MiB.
    case Kind::OverBudget:
        return name + " is too large: reading its " + std::to_string(failure.width) + "x" +
               std::to_string(failure.height) + " pixels would take " +
               std::to_string((failure.neededBytes + (1 << 20) - 1) >> 20) +
               " MiB, more than the " + std::to_string(PictureMemoryBudget >> 20) +
               " MiB a picture may have";
    case Kind::Stopped:
        return "stopped while reading " + name;
    // Leaves the switch for the return below it, which also gives a value outside the enumeration
    // a message.
    case Kind::NoMemory:
        break;
    }
    return "cannot read " + name + ": out of memory";
}

std::string describe(const ExportFailure& failure) {
    using Kind = ExportFailure::Kind;
    // Shared by the two out-of-memory kinds, so that both messages begin alike.
    const auto picture = [&] {
        return "cannot make a " + std::to_string(failure.width) + "x" +
               std::to_string(failure.height) + " picture: out of memory";
    };
    switch (failure.kind) {
    case Kind::Stopped:
        return "stopped; " + quoteArgument(failure.output) + " was not written";
    case Kind::StoppedPartway:
        return "stopped; " + std::to_string(failure.written) + " of " +
               std::to_string(failure.frames) + " files written, each of them whole";
    case Kind::File:
        return "cannot write " + quoteArgument(failure.file.path) + ": " + failure.file.reason +
               sequencePosition(failure);
    case Kind::Encoding:
        return quoteArgument(failure.output) + ": " + failure.detail;
    case Kind::NoMemory:
        return picture();
    // The braces confine the constant to this case; later labels could not jump past its
    // initialisation. Both amounts are cut down to whole MiB, so 3500000 bytes print as 3.
    case Kind::FrameTooLarge: {
        constexpr std::int64_t MiB = std::int64_t{1} << 20;
        return picture() + " (a " + std::to_string(failure.width) + "x" +
               std::to_string(failure.height) + " frame needs about " +
               std::to_string(failure.frameBytes / MiB) + " MiB, more than the " +
               std::to_string(failure.availableBytes / MiB) +
               " MiB of memory available; choose a smaller --size)";
    }
    case Kind::StandardOutputRun:
        return "--output: standard output takes one picture; give a file name for --frames";
    case Kind::BadPattern:
        return "--output: " + failure.detail;
    // A largest hinge of 0 means that no size fits, and the hint is then left out.
    case Kind::NetTooLarge:
        return "--hinge-mm: a net with " + millimetres(failure.hingeMm) + " hinges does not fit " +
               failure.paper +
               (failure.largestHingeMm > 0
                    ? "; the largest that fits is " + std::to_string(failure.largestHingeMm) + " mm"
                    : "");
    case Kind::NetHingeTooSmall:
        return "--hinge-mm: a net with " + millimetres(failure.hingeMm) +
               " hinges leaves no room for the tabs; the smallest hinge is " +
               std::to_string(MinHingeMm) + " mm";
    case Kind::NetPages:
        // The .pdf advice is given in any case, the smaller hinge only when some hinge fits the
        // net on one page.
        return "--output: an SVG holds one page, and the net with " + millimetres(failure.hingeMm) +
               " hinges needs " + std::to_string(failure.pages) + " on " + failure.paper +
               "; write a .pdf" +
               (failure.largestHingeMm > 0
                    ? ", or use --hinge-mm " + std::to_string(failure.largestHingeMm) + " or less"
                    : "");
    case Kind::Picture:
        return describePicture(failure.picture);
    // `limitHingeMm` is read as the smallest hinge here and as the largest in the next case, so
    // whoever fills the record must match it to the kind.
    case Kind::PrintHingeTooSmall:
        return "--hinge-mm: " + millimetres(failure.hingeMm) +
               " hinges leave no room for the knuckles and walls; the smallest hinge that "
               "works is " +
               std::to_string(failure.limitHingeMm) + " mm";
    case Kind::PrintHingeTooLarge:
        return "--hinge-mm: a ring with " + millimetres(failure.hingeMm) +
               " hinges does not fit 180 x 180 x 180 mm; the largest that fits is " +
               std::to_string(failure.limitHingeMm) + " mm";
    case Kind::NoFrameNumber:
        return "--output: " + quoteArgument(failure.output) +
               " has no frame number; with --frames " + std::to_string(failure.frames) +
               " use %d or %0Nd in the name (such as turn-%03d.png)";
    }
    // Every kind returns above; this line is reached only by a value outside the enumeration.
    return failure.detail;
}

std::string quoteArgument(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes.
        // As unsigned values they are copied unchanged, which keeps UTF-8 names readable.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            // High half first, then low: a newline, 0x0A, becomes \x0a.
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

} // namespace kaleido
