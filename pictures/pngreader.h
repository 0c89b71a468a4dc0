#pragma once
// PNG pictures decoded by libpng itself, as the file comes: a piece of it
// at a time goes through the chunks' own checks (their order, their
// lengths, their checksums) on its way to libpng, and each row decoded
// goes straight into the shrinking (areashrink.h), so that neither the
// file nor the picture at its own size is ever held whole; only an
// Adam7-interlaced picture needs all its rows at once. libpng's complaints
// come back as the reason of a failure instead of lines on standard error,
// and a picture whose header asks for more memory than reading it may have
// (picturememory.h) is refused before any pixel is decoded.

#include "decodeoutcome.h"
#include "exiforientation.h"
#include "picturebox.h"
#include "picturesource.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace kaleido {

// How large the stored picture (`width` x `height`, to be turned as
// `orientation` says) is to be read; at most its own size.
using PictureSizeFor =
    std::function<PictureSize(std::int32_t width, std::int32_t height, Orientation orientation)>;

struct PngPicture {
    using Outcome = DecodeOutcome;
    Outcome outcome = Outcome::Damaged;
    QImage image; // Format_RGB32, opaque over white, as stored, only when Decoded
    Orientation orientation = Orientation::Upright; // of its last eXIf chunk
    std::string reason;                             // the chunks' or libpng's words, when Damaged
    std::int64_t width = 0;                         // as the header gives them, once it is read
    std::int64_t height = 0;
    std::int64_t neededBytes = 0; // when OverBudget
};

// From the byte after the signature on; the stored pixels, made as large
// as `sizeFor` says (smaller still if the memory for reading asks it).
PngPicture decodePng(const ReadBytes& read, const PictureSizeFor& sizeFor,
                     const std::atomic<bool>* stop);

} // namespace kaleido
