#pragma once
// The pictures to lay onto the faces, read from their files as they are
// decoded: PNG through libpng (pngreader.h), JPEG through libjpeg
// (jpegreader.h), told apart by their first bytes, whatever the name says.
// Reading one holds no more than PictureMemoryBudget (picturememory.h). A picture comes out upright
// (as its EXIF orientation says), at most as large as its box asks for
// (picturebox.h), and opaque: what is transparent in it shows the white of
// the paper, as in print.

#include "picturebox.h"
#include "picturesettings.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

// Wider or higher is refused; this also bounds a picture at 2^28 pixels,
// 1 GiB as a 32-bit image.
inline constexpr std::int32_t MaxPictureSide = 16384;
// No picture within the bound above comes near this as a file.
inline constexpr std::int64_t MaxPictureFileBytes = std::int64_t{1} << 30;

// Why a picture could not be read, as data: the exporter says it in English,
// the window in German.
struct PictureFailure {
    enum class Kind {
        Unreadable,    // the file cannot be opened or read: `reason` is the system's
        NotAFile,      // a socket or the like, or on Windows anything but a plain file
        Empty,         // the file has no bytes
        FileTooLarge,  // the file is over MaxPictureFileBytes
        UnknownFormat, // neither PNG nor JPEG
        Damaged,       // `format`'s decoder gave up on it: `reason` says why
        NoPixels,      // the picture is 0 pixels wide or high
        TooLarge,      // `width` x `height` has a side over MaxPictureSide
        OverBudget,    // decoding it would hold `neededBytes`, over PictureMemoryBudget
        NoMemory,      // no memory to decode it
        Stopped,       // by the stop flag, while it was read
    };
    Kind kind = Kind::Unreadable;
    std::string path;
    std::string format; // "PNG" or "JPEG", once known
    std::string reason;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t neededBytes = 0;

    // A fault of the file rather than of the machine reading it; a valid
    // picture too large to read counts as the memory's, as NoMemory does.
    bool isUsage() const {
        return kind != Kind::NoMemory && kind != Kind::Stopped && kind != Kind::OverBudget;
    }
};

struct LoadedPicture {
    QImage image; // Format_RGB32; null when `failure` says why
    std::optional<PictureFailure> failure;
};

// `path` as the system gave it (picturesettings.h); a raised `stop` ends
// the reading within a fraction of a second.
LoadedPicture loadPicture(const std::string& path, PictureBox box = {},
                          const std::atomic<bool>* stop = nullptr);

// Every chosen picture in its order, into `images`, picture i read for
// boxes[i] (its own size where `boxes` has none); the first that fails
// stops it, and `images` is then empty.
std::optional<PictureFailure> loadPictures(std::span<const PictureChoice> choices,
                                           std::vector<QImage>& images,
                                           std::span<const PictureBox> boxes = {},
                                           const std::atomic<bool>* stop = nullptr);

// The extensions such pictures usually have, in lower case, for the shell's
// completion; the reader itself goes by the bytes.
std::vector<std::string_view> pictureExtensions();

} // namespace kaleido
