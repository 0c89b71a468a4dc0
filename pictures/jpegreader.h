#pragma once
// JPEG pictures decoded by libjpeg itself rather than through the toolkit's
// plugins: the Windows build has no JPEG plugin, and both systems must get
// the same pixels from the same file. A picture larger than it needs to be
// is decoded at a half, a quarter or an eighth of its size, whichever is
// the smallest that still covers the box, and averaged down from there as
// its rows come; it comes out upright, as its EXIF orientation says. The
// file is read as it is decoded, and a picture whose decoding would hold
// more than reading a picture may have (a progressive file keeps all its
// coefficients; picturememory.h) is refused from its header.

#include "decodeoutcome.h"
#include "picturebox.h"
#include "picturesource.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace kaleido {

struct JpegPicture {
    using Outcome = DecodeOutcome;
    Outcome outcome = Outcome::Damaged;
    QImage image;           // Format_RGB32, only when Decoded
    std::int32_t width = 0; // as the header gives them, once it is read
    std::int32_t height = 0;
    std::string reason;           // libjpeg's words, when Damaged
    std::int64_t neededBytes = 0; // when OverBudget
};

// Grey, colour (YCbCr or RGB) and CMYK files; a picture wider or higher than
// `maxSide` is refused before its pixels are decoded. Whatever libjpeg warns
// about counts as damage, a file that only ends early too (the decoder would
// make up its missing part), except stray bytes between two markers. `box`
// is the upright picture's (picturebox.h). From the file's first byte on.
JpegPicture decodeJpeg(const ReadBytes& read, std::int32_t maxSide, PictureBox box = {},
                       const std::atomic<bool>* stop = nullptr);

inline JpegPicture decodeJpeg(std::span<const unsigned char> data, std::int32_t maxSide,
                              PictureBox box = {}, const std::atomic<bool>* stop = nullptr) {
    return decodeJpeg(readingFrom(data), maxSide, box, stop);
}

} // namespace kaleido
