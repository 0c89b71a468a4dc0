/*
 * Decodes a JPEG into an upright QImage close to the size asked for, within a fixed memory budget.
 * decodeJpeg reads the header, counts what decoding must hold, picks a target size and libjpeg's
 * fraction for it, allocates, then pulls the rows through toPixels into the image or an
 * AreaShrink. One Decoder carries libjpeg's state, the jump target and the flags through all these
 * steps. A step that calls libjpeg returns false after a jump, and stoppedBy turns the flags and
 * error code into an outcome.
 */
#include "jpegreader.h"

#include "areashrink.h"
#include "exiforientation.h"
#include "jpegsource.h"
#include "picturememory.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace kaleido {
namespace {

using jpegsource::Decoder;
using jpegsource::MaxScans;
using jpegsource::onError;
using jpegsource::onMessage;
using jpegsource::readHeader;

using Outcome = JpegPicture::Outcome;

constexpr int MaxChannel = 255;
// libjpeg's own fractions of the size: 1/8, 1/4, 1/2 and 1.
constexpr unsigned LargestDenominator = 8;

// What decoding holds whatever size it gives: a file of more than one scan
// keeps every block's coefficients until its last scan is in.
bool coefficientBytes(Decoder& d, std::int64_t& bytes) {
    // The jump target is set again in each step, because the one readHeader set died when that
    // function returned.
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    bytes = 0;
    if (jpeg_has_multiple_scans(&d.info)) {
        for (int c = 0; c < d.info.num_components; ++c) {
            const jpeg_component_info& comp = d.info.comp_info[c];
            const auto roundUp = [](std::int64_t n, std::int64_t step) {
                return (n + step - 1) / step * step;
            };
            // Blocks are kept in whole groups of the sampling factor: a component 13 blocks wide
            // with a factor of 2 takes up 14.
            bytes += roundUp(comp.width_in_blocks, comp.h_samp_factor) *
                     roundUp(comp.height_in_blocks, comp.v_samp_factor) *
                     static_cast<std::int64_t>(sizeof(JBLOCK));
        }
    }
    return true;
}

// Needs the header read and decompression not yet started. Afterwards output_width and
// output_height hold the scaled size, which decodeJpeg sizes its buffers by.
bool scaleTo(Decoder& d, unsigned denominator) {
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    d.info.scale_num = 1;
    d.info.scale_denom = denominator;
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

// The product of two channels on the 0 to 255 scale, rounded to nearest: 100 and 130 give 13127 /
// 255 = 51, where plain division would give 50.
unsigned char scaled(unsigned a, unsigned b) {
    return static_cast<unsigned char>((a * b + MaxChannel / 2) / MaxChannel);
}

// The row has four bytes a pixel for CMYK and three otherwise, as readHeader allows no output but
// CMYK and RGB.
void toPixels(const Decoder& d, bool inverted, const unsigned char* row, QRgb* out) {
    const JDIMENSION width = d.info.output_width;
    for (JDIMENSION x = 0; x < width; ++x) {
        if (d.info.out_color_space == JCS_CMYK) {
            const unsigned char* p = row + 4 * x;
            // Despite its name this gives the light an ink lets through: 255 for no ink, 0 for
            // full ink. Multiplying a colour by the black's value then darkens it.
            const auto ink = [&](unsigned char v) { return inverted ? v : MaxChannel - v; };
            const unsigned k = ink(p[3]);
            out[x] = qRgb(scaled(ink(p[0]), k), scaled(ink(p[1]), k), scaled(ink(p[2]), k));
        } else {
            const unsigned char* p = row + 3 * x;
            out[x] = qRgb(p[0], p[1], p[2]);
        }
    }
}

// Where the decoded rows go: `image` itself, or through `shrink`, one row
// at a time through `line`.
struct Rows {
    QImage* image = nullptr;
    // When null, rows go straight into `image` and `line` is not used.
    AreaShrink* shrink = nullptr;
    QRgb* line = nullptr;
    unsigned char* row = nullptr; // one row of the decoder's output
};

// False only after a jump out of libjpeg. A stop or a warning about the data also returns true, so
// the caller has to look at d.stopped and d.error.damaged before using the pixels.
bool readPixels(Decoder& d, const Rows& rows, const std::atomic<bool>* stop) {
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    // For a file of several scans this call reads them all before the first row, so a stop in that
    // time is caught by the progress callback and not by the loop below.
    jpeg_start_decompress(&d.info);
    // Adobe's CMYK files store the inks inverted: 255 is no ink.
    const bool inverted = d.info.saw_Adobe_marker != 0;
    while (d.info.output_scanline < d.info.output_height && !d.error.damaged) {
        if (stop != nullptr && stop->load()) {
            d.stopped = true;
            return true;
        }
        // Taken before the read, which moves output_scanline on to the next row.
        const JDIMENSION y = d.info.output_scanline;
        JSAMPROW buffer[1] = {rows.row};
        jpeg_read_scanlines(&d.info, buffer, 1);
        if (rows.shrink != nullptr) {
            toPixels(d, inverted, rows.row, rows.line);
            rows.shrink->addRow(rows.line);
        } else {
            toPixels(d, inverted, rows.row,
                     reinterpret_cast<QRgb*>(rows.image->scanLine(static_cast<int>(y))));
        }
    }
    // Finishing with rows still unread is an error to libjpeg, so a damaged file skips it.
    // Finishing also reads on to the end marker and can itself find damage.
    if (!d.error.damaged) {
        jpeg_finish_decompress(&d.info);
    }
    return true;
}

JpegPicture resultOf(Outcome outcome, const Decoder& d, std::int64_t neededBytes = 0) {
    JpegPicture picture;
    picture.neededBytes = neededBytes;
    picture.outcome = outcome;
    picture.width = static_cast<std::int32_t>(d.info.image_width);
    picture.height = static_cast<std::int32_t>(d.info.image_height);
    if (outcome == Outcome::Damaged) {
        picture.reason = d.error.message;
    }
    return picture;
}

// The failure libjpeg ended the decoding with.
JpegPicture stoppedBy(Decoder& d, std::int64_t neededBytes = 0) {
    // The flags come before the error code: an unreadable file, a stop and too many scans are all
    // raised as JERR_INPUT_EOF, and only the flags tell them apart.
    if (d.unread) {
        return resultOf(Outcome::Unread, d);
    }
    if (d.stopped) {
        return resultOf(Outcome::Stopped, d);
    }
    if (d.tooManyScans) {
        // Replaces the text onError stored, which speaks of the borrowed end-of-file code.
        std::snprintf(d.error.message, sizeof d.error.message, "it has more than %d scans",
                      MaxScans);
        return resultOf(Outcome::Damaged, d);
    }
    // Within the budget libjpeg was given, which is what the header promised.
    if (d.error.code == JERR_NO_BACKING_STORE) {
        return resultOf(Outcome::OverBudget, d, neededBytes);
    }
    if (d.error.code == JERR_OUT_OF_MEMORY) {
        return resultOf(Outcome::NoMemory, d);
    }
    return resultOf(d.error.code == JERR_EMPTY_IMAGE ? Outcome::NoPixels : Outcome::Damaged, d);
}

// The smallest of libjpeg's fractions whose picture still covers `target`.
unsigned denominatorFor(JDIMENSION width, JDIMENSION height, PictureSize target) {
    // Tries 8, 4, 2, then settles for 1 unchecked. For 4000 x 3000 and a target of 900 x 675, an
    // eighth gives 500 x 375, too small, and a quarter gives 1000 x 750, so 4 is returned. Sides
    // round up as libjpeg's do.
    unsigned denominator = LargestDenominator;
    const auto covers = [&](unsigned n) {
        return (width + n - 1) / n >= static_cast<JDIMENSION>(target.width) &&
               (height + n - 1) / n >= static_cast<JDIMENSION>(target.height);
    };
    while (denominator > 1 && !covers(denominator)) {
        denominator /= 2;
    }
    return denominator;
}

} // namespace

JpegPicture decodeJpeg(const ReadBytes& read, std::int32_t maxSide, PictureBox box,
                       const std::atomic<bool>* stop) {
    auto decoder = std::make_unique<Decoder>();
    Decoder& d = *decoder;
    d.read = &read;
    d.stop = stop;
    d.info.err = jpeg_std_error(&d.error.manager);
    // libjpeg's own error_exit ends the process. The replacements go in after jpeg_std_error,
    // which fills in every handler, and before readHeader, whose first libjpeg call may already
    // fail.
    d.error.manager.error_exit = onError;
    d.error.manager.emit_message = onMessage;
    d.error.message[0] = '\0';
    d.error.code = 0;
    d.error.damaged = false;
    // Frees libjpeg's memory on every return below. Declared after `decoder`, it runs while the
    // Decoder still exists.
    struct Destroy {
        Decoder& d;
        ~Destroy() { jpeg_destroy_decompress(&d.info); }
    } destroy{d};

    if (!readHeader(d)) {
        return stoppedBy(d);
    }
    // A warning sets the flag without a jump, so readHeader can succeed on a damaged file.
    if (d.error.damaged) {
        return resultOf(Outcome::Damaged, d);
    }
    const JDIMENSION width = d.info.image_width;
    const JDIMENSION height = d.info.image_height;
    if (width == 0 || height == 0) {
        return resultOf(Outcome::NoPixels, d);
    }
    if (width > static_cast<JDIMENSION>(maxSide) || height > static_cast<JDIMENSION>(maxSide)) {
        return resultOf(Outcome::TooLarge, d);
    }
    std::int64_t coefficients = 0;
    if (!coefficientBytes(d, coefficients)) {
        return stoppedBy(d);
    }
    const std::int64_t fixed = coefficients + rowBytes(width) + PictureReaderBytes;
    // The 4 is one RGB32 pixel: if not even that fits beside the fixed part, no smaller size would
    // help.
    if (fixed + 4 > PictureMemoryBudget) {
        return resultOf(Outcome::OverBudget, d, fixed + 4);
    }
    const Orientation orientation = d.orientation;
    // The box is for the upright picture, but sizes here are in stored pixels: for a quarter turn,
    // a box of 800 x 600 becomes 600 x 800.
    const PictureBox stored = swapsSides(orientation) ? PictureBox{box.height, box.width} : box;
    // Turning needs the stored and the turned image at the same time, so both are counted.
    const int copies = orientation == Orientation::Upright ? 1 : 2;
    const PictureSize target = withinBytes(
        coveringSize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), stored),
        PictureMemoryBudget - fixed, copies);
    if (!scaleTo(d, denominatorFor(width, height, target))) {
        return stoppedBy(d);
    }
    // libjpeg's own share, which its buffer of coefficients must keep to.
    d.info.mem->max_memory_to_use = static_cast<long>(
        PictureMemoryBudget - std::int64_t{target.width} * target.height * 4 * copies -
        rowBytes(width));
    const auto decodedWidth = static_cast<int>(d.info.output_width);
    const auto decodedHeight = static_cast<int>(d.info.output_height);
    // libjpeg's fraction seldom hits the target exactly; 1000 x 750 decoded for 900 x 675 still
    // has to be averaged down.
    const bool shrinking = target.width < decodedWidth || target.height < decodedHeight;
    // These buffers are owned here and not in readPixels, because longjmp runs no destructors in
    // the frames it leaves.
    QImage image;
    std::unique_ptr<AreaShrink> shrink;
    std::vector<unsigned char> row;
    std::vector<QRgb> line;
    try {
        // Four bytes a pixel is enough for CMYK, the wider of the two row layouts.
        row.resize(static_cast<std::size_t>(decodedWidth) * 4);
        if (shrinking) {
            shrink = std::make_unique<AreaShrink>(decodedWidth, decodedHeight, target.width,
                                                  target.height);
            line.resize(static_cast<std::size_t>(decodedWidth));
        } else {
            image = QImage(decodedWidth, decodedHeight, QImage::Format_RGB32);
        }
    } catch (const std::bad_alloc&) {
        return resultOf(Outcome::NoMemory, d);
    }
    // QImage reports missing memory by being null, not by throwing, so the catch above does not
    // see it.
    if (shrinking ? !shrink->ready() : image.isNull()) {
        return resultOf(Outcome::NoMemory, d);
    }
    const Rows rows{&image, shrink.get(), line.data(), row.data()};
    if (!readPixels(d, rows, stop)) {
        return stoppedBy(d, fixed);
    }
    if (d.stopped) {
        return resultOf(Outcome::Stopped, d);
    }
    if (d.error.damaged) {
        return resultOf(Outcome::Damaged, d);
    }
    // Width and height stay the stored ones from the header, so after a quarter turn they are
    // swapped against the image's own.
    JpegPicture picture = resultOf(Outcome::Decoded, d);
    picture.image = upright(shrinking ? shrink->result() : image, orientation);
    if (picture.image.isNull()) {
        return resultOf(Outcome::NoMemory, d);
    }
    return picture;
}

} // namespace kaleido
