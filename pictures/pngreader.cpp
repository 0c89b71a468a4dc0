/*
 * Checks and decodes PNG data held in memory. pngLayout walks the chunks by itself, comparing
 * lengths and checksums, and picks up the size and orientation without libpng. decodePng then has
 * libpng turn every kind of PNG into RGBA rows, which are blended over white and go into the full
 * picture or through an AreaShrink. libpng's errors jump back into readHeader or readRows, so
 * calls that can fail belong inside those two. Both entry points start behind the signature and do
 * not compare it, so the caller must have done so.
 */
#include "pngreader.h"

#include "areashrink.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kaleido {
namespace {

using Outcome = PngPicture::Outcome;

constexpr std::size_t SignatureBytes = 8;
constexpr std::size_t ChunkFrame = 12; // length, type and checksum
// The width and height take four bytes each, and five fields of one byte follow.
constexpr std::uint32_t HeaderLength = 13;
constexpr int MaxChannel = 255;

// The caller makes sure that four bytes are there from `at` on. The bytes 00 00 01 00 give 256.
std::uint32_t bigEndian(std::span<const unsigned char> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

// Only a name made of letters is quoted in a damage message; other bytes could be unprintable.
// Plain ranges keep the answer independent of the locale.
bool isNamed(std::span<const unsigned char> name) {
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

bool nameIs(std::span<const unsigned char> name, const char* text) {
    return std::memcmp(name.data(), text, 4) == 0;
}

// What libpng's callbacks share with the reader. Plain data only: an error
// leaves libpng by longjmp, which runs no destructor.
struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::span<const unsigned char> bytes;
    // The next byte to hand to libpng; it must not pass the end, since readBytes subtracts it from
    // the size.
    std::size_t at = 0;
    char message[256];
    // Set by allocate, and later tells a lack of memory from a damaged file.
    bool noMemory = false;
    bool stopped = false;
};

// Must not return to libpng. The text is kept in the Decoder, cut to 255 characters if longer, and
// the jump goes to the setjmp of whichever function is reading.
void onError(png_structp png, png_const_charp text) {
    auto* d = static_cast<Decoder*>(png_get_error_ptr(png));
    std::snprintf(d->message, sizeof d->message, "%s", text);
    png_longjmp(png, 1);
}

// A file it reads anyway is no failure.
void onWarning(png_structp, png_const_charp) {}

// The null goes back to libpng, which raises its own error; the flag records the real cause for
// stoppedBy.
png_voidp allocate(png_structp png, png_alloc_size_t size) {
    void* memory = std::malloc(size);
    if (memory == nullptr) {
        static_cast<Decoder*>(png_get_mem_ptr(png))->noMemory = true;
    }
    return memory;
}

void release(png_structp, png_voidp memory) {
    std::free(memory);
}

void readBytes(png_structp png, png_bytep out, png_size_t size) {
    auto* d = static_cast<Decoder*>(png_get_io_ptr(png));
    // Compared with what is left rather than by adding, which could overflow. With 100 bytes and
    // `at` at 96, asking for 8 fails because only 4 remain. png_error does not return, so the copy
    // below never runs short.
    if (size > d->bytes.size() - d->at) {
        png_error(png, "it ends early");
    }
    std::memcpy(out, d->bytes.data() + d->at, size);
    d->at += size;
}

// Every kind of PNG as 8-bit RGBA; the number of passes over the rows.
bool readHeader(Decoder& d, int& passes) {
    // An error in any call below lands here a second time. The target is valid only while this
    // function runs, so readRows sets its own.
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        return false;
    }
    png_set_read_fn(d.png, &d, readBytes);
    png_read_info(d.png, d.info);
    // Palettes become RGB, grey of fewer than 8 bits is widened, and a transparent colour becomes
    // an alpha channel. With the calls below, each pixel ends up as four bytes, which the row
    // buffers are sized for.
    png_set_expand(d.png);
    png_set_scale_16(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    // Seven for an interlaced picture, otherwise one. This and the conversions have to be
    // requested before png_read_update_info, which settles the row format.
    passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    return true;
}

// Over white, in whole numbers, so that every system gets the same pixels.
void onWhite(const unsigned char* rgba, QRgb* out, png_uint_32 width) {
    // Adding 127 before the division rounds to the nearest. Channel 10 at alpha 100: 1000 + 39525
    // + 127 = 40652, which gives 159 (158.9 before rounding). Alpha 255 returns the channel itself
    // and alpha 0 gives 255.
    const auto blend = [](unsigned channel, unsigned alpha) {
        return static_cast<int>((channel * alpha + MaxChannel * (MaxChannel - alpha) + 127) /
                                MaxChannel);
    };
    for (png_uint_32 x = 0; x < width; ++x) {
        const unsigned char* p = rgba + 4 * x;
        out[x] = qRgb(blend(p[0], p[3]), blend(p[1], p[3]), blend(p[2], p[3]));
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
    // Nothing with a destructor may be created from here on, as the jump would skip it. That is
    // why decodePng allocates every buffer beforehand.
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        return false;
    }
    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            // Asked before each row, so a large picture ends soon too. This returns true because
            // it is no libpng error; the caller must look at `stopped`.
            if (stop != nullptr && stop->load()) {
                d.stopped = true;
                return true;
            }
            // Each pass fills in only some of the pixels and needs those of the earlier passes
            // still in the row, so the rows stay in one image until the last pass is done.
            if (rows.interlaced != nullptr) {
                png_read_row(d.png, rows.interlaced->scanLine(static_cast<int>(y)), nullptr);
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
    // Reads the chunks behind the pixels; an error there fails the picture as well.
    png_read_end(d.png, nullptr);
    return true;
}

PngPicture result(Outcome outcome, std::string reason = {}) {
    PngPicture picture;
    picture.outcome = outcome;
    picture.reason = std::move(reason);
    return picture;
}

// For use after a reader returned false. Memory comes first, since the message would otherwise
// pass as damage to the file.
PngPicture stoppedBy(const Decoder& d) {
    return d.noMemory ? result(Outcome::NoMemory) : result(Outcome::Damaged, d.message);
}

} // namespace

PngLayout pngLayout(std::span<const unsigned char> bytes) {
    PngLayout layout;
    bool pixels = false;
    std::size_t at = SignatureBytes;
    for (bool first = true; at + ChunkFrame <= bytes.size(); first = false) {
        const std::uint32_t length = bigEndian(bytes, at);
        const std::span<const unsigned char> name = bytes.subspan(at + 4, 4);
        const std::string chunk =
            isNamed(name) ? "its " + std::string(name.begin(), name.end()) + " chunk" : "a chunk";
        // The loop's condition keeps the subtraction from going below zero. With 100 bytes and
        // `at` at 33, 55 are left for data, so a length of 60 is cut off.
        if (length > bytes.size() - at - ChunkFrame) {
            layout.damage = "it ends inside " + chunk;
            return layout;
        }
        // The checksum covers the type and the data but not the length, and is stored right behind
        // the data.
        const uLong sum = crc32(crc32(0L, Z_NULL, 0), bytes.data() + at + 4, 4 + length);
        if (sum != bigEndian(bytes, at + 8 + length)) {
            layout.damage = chunk + " is damaged";
            return layout;
        }
        if (first) {
            if (!nameIs(name, "IHDR") || length != HeaderLength) {
                layout.damage = "it does not begin with its header";
                return layout;
            }
            layout.width = bigEndian(bytes, at + 8);
            layout.height = bigEndian(bytes, at + 12);
            // Set before later chunks are checked, so the size can be reported even when one of
            // them is damaged.
            layout.header = true;
        }
        if (nameIs(name, "eXIf")) {
            layout.orientation = tiffOrientation(bytes.subspan(at + 8, length));
        }
        pixels = pixels || nameIs(name, "IDAT");
        if (nameIs(name, "IEND")) {
            if (!pixels) {
                layout.damage = "it holds no pixels";
            }
            // Bytes after the end chunk are not looked at.
            return layout;
        }
        // The header chunk, 12 + 13 bytes, moves `at` from 8 to 33.
        at += ChunkFrame + length;
    }
    layout.damage = "it ends before its last chunk";
    return layout;
}

PngPicture decodePng(std::span<const unsigned char> bytes, int toWidth, int toHeight,
                     const std::atomic<bool>* stop) {
    auto decoder = std::make_unique<Decoder>();
    Decoder& d = *decoder;
    d.bytes = bytes;
    d.at = SignatureBytes;
    d.message[0] = '\0';
    // The Decoder serves as both the error and the memory pointer, so it must outlive the libpng
    // structures.
    d.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &d, onError, onWarning, &d, allocate,
                                     release);
    if (d.png == nullptr) {
        return result(Outcome::NoMemory);
    }
    d.info = png_create_info_struct(d.png);
    // Frees libpng's structures on every return below. Declared after `decoder`, it is destroyed
    // first, while the pointers it reads still exist.
    struct Destroy {
        Decoder& d;
        ~Destroy() {
            png_destroy_read_struct(&d.png, d.info != nullptr ? &d.info : nullptr, nullptr);
        }
    } destroy{d};
    if (d.info == nullptr) {
        return result(Outcome::NoMemory);
    }
    // Tells libpng that the signature is already consumed; this has to agree with the starting
    // value of `at`.
    png_set_sig_bytes(d.png, static_cast<int>(SignatureBytes));
    int passes = 1;
    if (!readHeader(d, passes)) {
        return stoppedBy(d);
    }
    const auto width = static_cast<int>(png_get_image_width(d.png, d.info));
    const auto height = static_cast<int>(png_get_image_height(d.png, d.info));
    const bool shrinking = toWidth < width || toHeight < height;
    QImage whole;
    QImage interlaced;
    std::unique_ptr<AreaShrink> shrink;
    std::vector<unsigned char> row;
    std::vector<QRgb> line;
    try {
        if (shrinking) {
            shrink = std::make_unique<AreaShrink>(width, height, toWidth, toHeight);
            line.resize(static_cast<std::size_t>(width));
        } else {
            whole = QImage(width, height, QImage::Format_RGB32);
        }
        if (passes > 1) {
            interlaced = QImage(width, height, QImage::Format_RGBA8888);
        } else {
            row.resize(static_cast<std::size_t>(width) * 4);
        }
    } catch (const std::bad_alloc&) {
        return result(Outcome::NoMemory);
    }
    // A QImage without memory comes out null instead of throwing, so the catch above does not
    // cover it.
    if ((shrinking ? !shrink->ready() : whole.isNull()) || (passes > 1 && interlaced.isNull())) {
        return result(Outcome::NoMemory);
    }
    Rows rows;
    rows.whole = &whole;
    rows.shrink = shrink.get();
    rows.line = line.data();
    rows.interlaced = passes > 1 ? &interlaced : nullptr;
    rows.row = row.data();
    if (!readRows(d, rows, passes, stop)) {
        return stoppedBy(d);
    }
    // The picture is only partly filled by then and is dropped.
    if (d.stopped) {
        return result(Outcome::Stopped);
    }
    PngPicture picture = result(Outcome::Decoded);
    picture.image = shrinking ? shrink->result() : std::move(whole);
    return picture;
}

} // namespace kaleido
