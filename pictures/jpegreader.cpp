/*
 * Decodes a JPEG held in memory into an upright picture no larger than its box needs, using
 * libjpeg. decodeJpeg reads the header, picks the coarsest of libjpeg's scales that still covers
 * the target, and streams the rows either straight into the image or through an AreaShrink. One
 * Decoder carries the libjpeg state, the last error and the flags through all these steps. Hard
 * errors jump back into the step that was running, which then returns false; warnings and a stop
 * request only set flags, so the caller checks those after a step that returned true.
 */
#include "jpegreader.h"

#include "areashrink.h"
#include "exiforientation.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <memory>
#include <new>
#include <vector>

namespace kaleido {
namespace {

using Outcome = JpegPicture::Outcome;

constexpr int MaxChannel = 255;
// libjpeg's own fractions of the size: 1/8, 1/4, 1/2 and 1.
constexpr unsigned LargestDenominator = 8;
// A JPEG segment gives its length in 16 bits, so no APP1 segment is cut short at this limit.
constexpr unsigned MaxExifBytes = 0xFFFF;

// What libjpeg's callbacks share with the reader. Plain data only: an error
// leaves libjpeg by longjmp, which runs no destructor.
struct ErrorState {
    jpeg_error_mgr manager; // first, so that libjpeg's pointer to it is ours too
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int code;
    bool damaged;
};

// libjpeg does not expect this callback to return, and its default would end the process. The code
// and message are stored before the jump, for stoppedBy to read.
void onError(j_common_ptr info) {
    auto* state = reinterpret_cast<ErrorState*>(info->err);
    state->code = info->err->msg_code;
    (*info->err->format_message)(info, state->message);
    std::longjmp(state->jump, 1);
}

// Level -1 is a warning about the data; higher levels only trace.
void onMessage(j_common_ptr info, int level) {
    auto* state = reinterpret_cast<ErrorState*>(info->err);
    if (level >= 0 || state->damaged || info->err->msg_code == JWRN_EXTRANEOUS_DATA) {
        return;
    }
    // Only the first warning is kept, so the reason names where the damage began and not what
    // followed from it.
    state->damaged = true;
    state->code = info->err->msg_code;
    (*info->err->format_message)(info, state->message);
}

struct Decoder {
    jpeg_decompress_struct info;
    ErrorState error;
    bool stopped = false;
};

bool readHeader(Decoder& d, std::span<const unsigned char> data) {
    // Each function that calls into libjpeg sets its own jump point, because jumping into a
    // function that has already returned is undefined.
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, data.data(), static_cast<unsigned long>(data.size()));
    // Markers have to be asked for before the header is read, or libjpeg skips over them. The
    // output colour space is set after it, since jpeg_read_header fills in its own default.
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, MaxExifBytes);
    jpeg_read_header(&d.info, TRUE);
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    return true;
}

Orientation orientationOf(const Decoder& d) {
    for (jpeg_saved_marker_ptr m = d.info.marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            // A file may hold several APP1 segments, and those without an orientation come back as
            // Upright, so the search goes on to the first one that says otherwise.
            const Orientation found =
                exifSegmentOrientation(std::span<const unsigned char>(m->data, m->data_length));
            if (found != Orientation::Upright) {
                return found;
            }
        }
    }
    return Orientation::Upright;
}

bool scaleTo(Decoder& d, unsigned denominator) {
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    d.info.scale_num = 1;
    d.info.scale_denom = denominator;
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

unsigned char scaled(unsigned a, unsigned b) {
    // Product of two 0 to 255 levels, rounded back to that range: 128 and 128 give (16384 + 127) /
    // 255 = 64, and 255 leaves the other level unchanged.
    return static_cast<unsigned char>((a * b + MaxChannel / 2) / MaxChannel);
}

void toPixels(const Decoder& d, bool inverted, const unsigned char* row, QRgb* out) {
    const JDIMENSION width = d.info.output_width;
    for (JDIMENSION x = 0; x < width; ++x) {
        if (d.info.out_color_space == JCS_CMYK) {
            const unsigned char* p = row + 4 * x;
            // Gives the light an ink lets through, 255 for no ink, so that each colour is its own
            // light times that of black.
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
    AreaShrink* shrink = nullptr;
    QRgb* line = nullptr;
    unsigned char* row = nullptr; // one row of the decoder's output
};

// Holds nothing with a destructor, as a jump would skip it; the buffers behind `rows` belong to
// decodeJpeg, whose frame the jump does not leave.
bool readPixels(Decoder& d, const Rows& rows, const std::atomic<bool>* stop) {
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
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
    // Finishing with rows still unread is itself an error in libjpeg and would replace the
    // warning's message.
    if (!d.error.damaged) {
        jpeg_finish_decompress(&d.info);
    }
    return true;
}

JpegPicture resultOf(Outcome outcome, const Decoder& d) {
    JpegPicture picture;
    picture.outcome = outcome;
    picture.width = static_cast<std::int32_t>(d.info.image_width);
    picture.height = static_cast<std::int32_t>(d.info.image_height);
    if (outcome == Outcome::Damaged) {
        picture.reason = d.error.message;
    }
    return picture;
}

// The failure libjpeg ended the decoding with.
JpegPicture stoppedBy(const Decoder& d) {
    if (d.error.code == JERR_OUT_OF_MEMORY) {
        return resultOf(Outcome::NoMemory, d);
    }
    return resultOf(d.error.code == JERR_EMPTY_IMAGE ? Outcome::NoPixels : Outcome::Damaged, d);
}

// The smallest of libjpeg's fractions whose picture still covers `target`.
unsigned denominatorFor(JDIMENSION width, JDIMENSION height, PictureSize target) {
    // For 4000 by 3000 and a target of 900 by 675, an eighth gives 500 by 375, too small, and a
    // quarter gives 1000 by 750, which covers it, so 4 is returned. Sides round up, as libjpeg's
    // do. At 1 the loop ends whether or not the target is covered.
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

JpegPicture decodeJpeg(std::span<const unsigned char> data, std::int32_t maxSide, PictureBox box,
                       const std::atomic<bool>* stop) {
    // On the heap and zeroed, so its contents survive a longjmp and jpeg_destroy_decompress finds
    // a null memory manager if creation failed early.
    auto decoder = std::make_unique<Decoder>();
    Decoder& d = *decoder;
    d.info.err = jpeg_std_error(&d.error.manager);
    d.error.manager.error_exit = onError;
    d.error.manager.emit_message = onMessage;
    d.error.message[0] = '\0';
    d.error.code = 0;
    d.error.damaged = false;
    // Declared after `decoder`, so it runs on each return before the Decoder is freed.
    struct Destroy {
        Decoder& d;
        ~Destroy() { jpeg_destroy_decompress(&d.info); }
    } destroy{d};

    if (!readHeader(d, data)) {
        return stoppedBy(d);
    }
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
    // Read before the pixels, because jpeg_finish_decompress releases the saved markers.
    const Orientation orientation = orientationOf(d);
    // The box is meant for the upright picture while the rows come as stored: a 300 by 200 box
    // becomes 200 by 300 for a quarter turn.
    const PictureBox stored = swapsSides(orientation) ? PictureBox{box.height, box.width} : box;
    const PictureSize target =
        coveringSize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), stored);
    if (!scaleTo(d, denominatorFor(width, height, target))) {
        return stoppedBy(d);
    }
    const auto decodedWidth = static_cast<int>(d.info.output_width);
    const auto decodedHeight = static_cast<int>(d.info.output_height);
    const bool shrinking = target.width < decodedWidth || target.height < decodedHeight;
    QImage image;
    std::unique_ptr<AreaShrink> shrink;
    std::vector<unsigned char> row;
    std::vector<QRgb> line;
    try {
        // Four bytes a pixel is enough for CMYK; RGB rows use three of them.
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
    // The vectors report a lack of memory by throwing, QImage by being null and AreaShrink through
    // ready(), so both checks are needed.
    if (shrinking ? !shrink->ready() : image.isNull()) {
        return resultOf(Outcome::NoMemory, d);
    }
    const Rows rows{&image, shrink.get(), line.data(), row.data()};
    if (!readPixels(d, rows, stop)) {
        return stoppedBy(d);
    }
    if (d.stopped) {
        return resultOf(Outcome::Stopped, d);
    }
    // Also catches warnings raised while libjpeg finished the file after the last row.
    if (d.error.damaged) {
        return resultOf(Outcome::Damaged, d);
    }
    JpegPicture picture = resultOf(Outcome::Decoded, d);
    picture.image = upright(shrinking ? shrink->result() : image, orientation);
    if (picture.image.isNull()) {
        return resultOf(Outcome::NoMemory, d);
    }
    return picture;
}

} // namespace kaleido
