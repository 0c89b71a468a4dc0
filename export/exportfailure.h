#pragma once
// Why an export wrote nothing, or less than it was asked for, as data: the
// command line says it in English (describe), the window says in German what
// failed and adds the system's reason.

#include "filewriter.h"
#include "pictureload.h"
#include "picturesettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kaleido {

struct ExportFailure {
    enum class Kind {
        Stopped,            // by the stop flag; `output` was not written
        StoppedPartway,     // by the stop flag, `written` of `frames` numbered files kept
        File,               // `file` could not be written
        Encoding,           // the picture for `output` could not be encoded: `detail`
        NoMemory,           // no memory for a `width` x `height` picture
        FrameTooLarge,      // a frame needs `frameBytes`, more than the `availableBytes` left
        StandardOutputRun,  // a run of pictures asked for standard output
        BadPattern,         // the numbered name `output` is wrong: `detail`
        NoFrameNumber,      // `frames` pictures, and `output` has no number
        NetTooLarge,        // no net with a `hingeMm` hinge fits `paper`; `largestHingeMm` does
        NetHingeTooSmall,   // a `hingeMm` hinge leaves the tabs no room (below MinHingeMm)
        NetPages,           // an SVG holds one page, the `hingeMm` net needs `pages`;
                            // `largestHingeMm` fits one (0: none does)
        Picture,            // a picture for the faces cannot be read: `picture`
        PrintHingeTooSmall, // no room for knuckles at a `hingeMm` hinge; `limitHingeMm` works
        PrintHingeTooLarge, // a `hingeMm` ring does not fit the build volume; `limitHingeMm` does
    };

    Kind kind = Kind::File;
    std::string output; // the output as asked for
    FileFailure file;
    std::string detail;
    std::optional<std::int32_t> frame; // a numbered file's frame, counted from 0
    std::int32_t frames = 1;           // how many pictures the run makes
    std::int32_t written = 0;          // how many were written whole
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int64_t frameBytes = 0;
    std::int64_t availableBytes = 0;
    double hingeMm = 0.0;
    std::int32_t largestHingeMm = 0;
    std::int32_t limitHingeMm = 0; // the printed ring's smallest or largest hinge
    std::int32_t pages = 0;
    std::string paper; // "A4", "Letter"
    PictureFailure picture;

    // A mistake in what was asked for rather than in making it.
    bool isUsage() const;
    bool isStop() const { return kind == Kind::Stopped || kind == Kind::StoppedPartway; }
};

// Every failure is made here, each kind with the fields it says.
ExportFailure exportFailure(ExportFailure::Kind kind, std::string output);
ExportFailure fileExportFailure(FileFailure file);
ExportFailure encodingFailure(std::string output, std::string detail);
ExportFailure pictureExportFailure(PictureFailure picture);
// A picture of the settings' size that could not be made.
ExportFailure noMemoryFailure(const ExportSettings& settings);

// The failure as the exporter says it: one line, without the program name.
std::string describe(const ExportFailure& failure);

// Why a picture for the faces could not be read, as the exporter says it.
std::string describePicture(const PictureFailure& failure);

// Where in a run of numbered files a file failed ("; frame 4 of 10, 4
// written before it"); empty for a single file.
std::string sequencePosition(const ExportFailure& failure);

// A piece of the command line quoted for a message, control bytes escaped,
// so that the message stays on one line whatever was typed.
std::string quoteArgument(std::string_view text);

} // namespace kaleido
