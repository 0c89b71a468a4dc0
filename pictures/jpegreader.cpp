#include "jpegreader.h"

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

// What libjpeg's callbacks share with the reader. Plain data only: an error
// leaves libjpeg by longjmp, which runs no destructor.
struct ErrorState {
    jpeg_error_mgr manager; // first, so that libjpeg's pointer to it is ours too
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int code;
    bool damaged;
};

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
    state->damaged = true;
    state->code = info->err->msg_code;
    (*info->err->format_message)(info, state->message);
}

struct Decoder {
    jpeg_decompress_struct info;
    ErrorState error;
};

bool readHeader(Decoder& d, const QByteArray& data) {
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.info, TRUE);
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    return true;
}

unsigned char scaled(unsigned a, unsigned b) {
    return static_cast<unsigned char>((a * b + MaxChannel / 2) / MaxChannel);
}

// Decodes into `bits`, `stride` bytes a row, through `row`, a buffer of one
// row of the decoder's output.
bool readPixels(Decoder& d, uchar* bits, qsizetype stride, unsigned char* row) {
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    jpeg_start_decompress(&d.info);
    // Adobe's CMYK files store the inks inverted: 255 is no ink.
    const bool inverted = d.info.saw_Adobe_marker != 0;
    const JDIMENSION width = d.info.output_width;
    while (d.info.output_scanline < d.info.output_height && !d.error.damaged) {
        const JDIMENSION y = d.info.output_scanline;
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&d.info, rows, 1);
        auto* out = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * stride);
        for (JDIMENSION x = 0; x < width; ++x) {
            if (d.info.out_color_space == JCS_CMYK) {
                const unsigned char* p = row + 4 * x;
                const auto ink = [&](unsigned char v) { return inverted ? v : MaxChannel - v; };
                const unsigned k = ink(p[3]);
                out[x] = qRgb(scaled(ink(p[0]), k), scaled(ink(p[1]), k), scaled(ink(p[2]), k));
            } else {
                const unsigned char* p = row + 3 * x;
                out[x] = qRgb(p[0], p[1], p[2]);
            }
        }
    }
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

} // namespace

JpegPicture decodeJpeg(const QByteArray& data, std::int32_t maxSide) {
    auto decoder = std::make_unique<Decoder>();
    Decoder& d = *decoder;
    d.info.err = jpeg_std_error(&d.error.manager);
    d.error.manager.error_exit = onError;
    d.error.manager.emit_message = onMessage;
    d.error.message[0] = '\0';
    d.error.code = 0;
    d.error.damaged = false;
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
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    std::vector<unsigned char> row;
    try {
        row.resize(static_cast<std::size_t>(width) * 4);
    } catch (const std::bad_alloc&) {
        return resultOf(Outcome::NoMemory, d);
    }
    if (image.isNull()) {
        return resultOf(Outcome::NoMemory, d);
    }
    if (!readPixels(d, image.bits(), image.bytesPerLine(), row.data())) {
        return stoppedBy(d);
    }
    if (d.error.damaged) {
        return resultOf(Outcome::Damaged, d);
    }
    JpegPicture picture = resultOf(Outcome::Decoded, d);
    picture.image = std::move(image);
    return picture;
}

} // namespace kaleido
