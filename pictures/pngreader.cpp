#include "pngreader.h"

#include "areashrink.h"
#include "picturememory.h"
#include "pngchunks.h"
#include "rowrelay.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <memory>
#include <vector>

namespace kaleido {
namespace {

using pngchunks::allocate;
using pngchunks::CheckedAhead;
using pngchunks::ChunkFrame;
using pngchunks::Decoder;
using pngchunks::onError;
using pngchunks::onWarning;
using pngchunks::Outcome;
using pngchunks::PieceBytes;
using pngchunks::readBytes;
using pngchunks::release;

constexpr int MaxChannel = 255;
constexpr png_alloc_size_t AncillaryBytes = 8000000;
constexpr png_uint_32 AncillaryChunks = 1000;

// Every kind of PNG as 8-bit RGBA; the number of passes over the rows.
bool readHeader(Decoder& d, int& passes) {
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        return false;
    }
    png_set_read_fn(d.png, &d, readBytes);
    // The chunks' checksums are checked on their way in; they cover the
    // compressed rows too, so zlib's own sum of them need not be made.
    png_set_crc_action(d.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(d.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    // What libpng may hold of one ancillary chunk (a text inflated, a
    // profile) and how many it keeps, whatever its build was told.
    png_set_chunk_malloc_max(d.png, AncillaryBytes);
    png_set_chunk_cache_max(d.png, AncillaryChunks);
    png_read_info(d.png, d.info);
    png_set_expand(d.png);
    png_set_scale_16(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    return true;
}

// Over white, in whole numbers, so that every system gets the same pixels.
void onWhite(const unsigned char* rgba, QRgb* out, png_uint_32 width) {
    const auto blend = [](unsigned channel, unsigned alpha) {
        return static_cast<int>((channel * alpha + MaxChannel * (MaxChannel - alpha) + 127) /
                                MaxChannel);
    };
    for (png_uint_32 x = 0; x < width; ++x) {
        const unsigned char* p = rgba + 4 * x;
        // What the blend gives an opaque pixel, without its divisions.
        out[x] = p[3] == MaxChannel ? qRgb(p[0], p[1], p[2])
                                    : qRgb(blend(p[0], p[3]), blend(p[1], p[3]), blend(p[2], p[3]));
    }
}

// Where the decoded rows go: straight into the picture, or through the
// shrinking.
struct Rows {
    QImage* whole = nullptr;
    AreaShrink* shrink = nullptr;
    QRgb* line = nullptr; // one row, for the shrinking
    // An interlaced picture needs all its rows at once before any is done.
    QImage* interlaced = nullptr;
    unsigned char* row = nullptr;
    // Rows shrunk on a thread of their own while the next are decoded.
    RowRelay* relay = nullptr;
};

// The shrinking gets no row number, so rows must arrive once each, from the top down; `y` matters
// only for the whole picture.
void deliver(const Rows& rows, const unsigned char* rgba, png_uint_32 width, png_uint_32 y) {
    if (rows.shrink != nullptr) {
        onWhite(rgba, rows.line, width);
        rows.shrink->addRow(rows.line);
    } else {
        onWhite(rgba, reinterpret_cast<QRgb*>(rows.whole->scanLine(static_cast<int>(y))), width);
    }
}

bool readRows(Decoder& d, const Rows& rows, int passes, const std::atomic<bool>* stop) {
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        return false;
    }
    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            if (stop != nullptr && stop->load()) {
                d.stopped = true;
                return true;
            }
            if (rows.interlaced != nullptr) {
                png_read_row(d.png, rows.interlaced->scanLine(static_cast<int>(y)), nullptr);
            } else if (rows.relay != nullptr) {
                png_read_row(d.png, rows.relay->slot(), nullptr);
                rows.relay->hand();
            } else {
                png_read_row(d.png, rows.row, nullptr);
                deliver(rows, rows.row, width, y);
            }
        }
    }
    if (rows.interlaced != nullptr) {
        for (png_uint_32 y = 0; y < height; ++y) {
            deliver(rows, rows.interlaced->constScanLine(static_cast<int>(y)), width, y);
        }
    }
    // The chunks after the pixels are checked too, an eXIf among them read.
    png_read_end(d.png, nullptr);
    return true;
}

PngPicture result(Outcome outcome, const Decoder& d) {
    PngPicture picture;
    picture.outcome = outcome;
    picture.width = d.width;
    picture.height = d.height;
    picture.orientation = d.orientation;
    if (outcome == Outcome::Damaged) {
        picture.reason = d.message;
    }
    if (outcome == Outcome::OverBudget) {
        picture.neededBytes = d.neededBytes;
    }
    return picture;
}

PngPicture stoppedBy(const Decoder& d) {
    if (d.unread) {
        return result(Outcome::Unread, d);
    }
    if (d.refusal != Outcome::Damaged) {
        return result(d.refusal, d);
    }
    return result(d.noMemory ? Outcome::NoMemory : Outcome::Damaged, d);
}

} // namespace

PngPicture decodePng(const ReadBytes& read, const PictureSizeFor& sizeFor,
                     const std::atomic<bool>* stop) {
    auto decoder = std::make_unique<Decoder>();
    Decoder& d = *decoder;
    d.read = &read;
    try {
        d.buffer.resize(CheckedAhead + ChunkFrame + PieceBytes);
    } catch (const std::bad_alloc&) {
        return result(Outcome::NoMemory, d);
    }
    d.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &d, onError, onWarning, &d, allocate,
                                     release);
    if (d.png == nullptr) {
        return result(Outcome::NoMemory, d);
    }
    d.info = png_create_info_struct(d.png);
    struct Destroy {
        Decoder& d;
        ~Destroy() {
            png_destroy_read_struct(&d.png, d.info != nullptr ? &d.info : nullptr, nullptr);
        }
    } destroy{d};
    if (d.info == nullptr) {
        return result(Outcome::NoMemory, d);
    }
    png_set_sig_bytes(d.png, 8);
    int passes = 1;
    if (!readHeader(d, passes)) {
        return stoppedBy(d);
    }
    const auto width = static_cast<int>(png_get_image_width(d.png, d.info));
    const auto height = static_cast<int>(png_get_image_height(d.png, d.info));
    // What is left once the interlaced rows and the rows on their way are had.
    const std::int64_t fixed =
        (passes > 1 ? std::int64_t{width} * height * 4 : 0) + rowBytes(width) + PictureReaderBytes;
    const int copies = d.orientation == Orientation::Upright ? 1 : 2;
    const PictureSize target =
        withinBytes(sizeFor(width, height, d.orientation), PictureMemoryBudget - fixed, copies);
    const bool shrinking = target.width < width || target.height < height;
    QImage whole;
    QImage interlaced;
    std::unique_ptr<AreaShrink> shrink;
    std::vector<unsigned char> row;
    std::vector<QRgb> line;
    std::unique_ptr<RowRelay> relay;
    try {
        if (shrinking) {
            shrink = std::make_unique<AreaShrink>(width, height, target.width, target.height);
            line.resize(static_cast<std::size_t>(width));
            if (passes == 1) {
                relay = std::make_unique<RowRelay>(
                    static_cast<std::size_t>(width) * 4, [&](const unsigned char* rgba) {
                        onWhite(rgba, line.data(), static_cast<png_uint_32>(width));
                        shrink->addRow(line.data());
                    });
            }
        } else {
            whole = QImage(width, height, QImage::Format_RGB32);
        }
        if (passes > 1) {
            interlaced = QImage(width, height, QImage::Format_RGBA8888);
        } else {
            row.resize(static_cast<std::size_t>(width) * 4);
        }
    } catch (const std::bad_alloc&) {
        return result(Outcome::NoMemory, d);
    }
    if ((shrinking ? !shrink->ready() : whole.isNull()) || (passes > 1 && interlaced.isNull())) {
        return result(Outcome::NoMemory, d);
    }
    Rows rows;
    rows.whole = &whole;
    rows.shrink = shrink.get();
    rows.line = line.data();
    rows.interlaced = passes > 1 ? &interlaced : nullptr;
    rows.row = row.data();
    rows.relay = relay.get();
    if (!readRows(d, rows, passes, stop)) {
        return stoppedBy(d);
    }
    if (relay) {
        relay->finish();
    }
    if (d.stopped) {
        return result(Outcome::Stopped, d);
    }
    PngPicture picture = result(Outcome::Decoded, d);
    picture.image = shrinking ? shrink->result() : std::move(whole);
    return picture;
}

} // namespace kaleido
