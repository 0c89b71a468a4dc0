#include "pngreader.h"

#include "areashrink.h"
#include "pictureload.h"
#include "picturememory.h"
#include "rowrelay.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kaleido {
namespace {

using Outcome = PngPicture::Outcome;

constexpr std::size_t ChunkFrame = 12; // length, type and checksum
constexpr std::uint32_t HeaderLength = 13;
constexpr std::uint32_t LongestChunk = 0x7FFFFFFF;
// A chunk up to this long is checked whole before libpng sees any of it,
// so that a damaged one is named as such rather than by what its bytes
// made libpng say; a longer one (a large IDAT) is checked as it passes.
constexpr std::size_t CheckedAhead = std::size_t{1} << 20;
constexpr std::size_t PieceBytes = std::size_t{1} << 16;
constexpr int MaxChannel = 255;
constexpr png_alloc_size_t AncillaryBytes = 8000000;
constexpr png_uint_32 AncillaryChunks = 1000;

std::uint32_t bigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

bool isNamed(const unsigned char* name) {
    return std::all_of(name, name + 4, [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

bool nameIs(const unsigned char* name, const char* text) {
    return std::memcmp(name, text, 4) == 0;
}

// What libpng's callbacks share with the reader. Plain data and buffers
// made before any longjmp can leave libpng, which runs no destructor.
struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const ReadBytes* read = nullptr;
    // What was read from the file and not yet handed on: [from, to).
    std::vector<unsigned char> buffer;
    std::size_t from = 0;
    std::size_t to = 0;
    bool unread = false; // the file could not be read on
    // The chunk being handed on: its bytes left, frame included, and for a
    // long one the running checksum and the stored one as they pass.
    std::uint64_t chunkLength = 0;
    std::uint64_t chunkAt = 0;
    std::uint64_t chunkEnd = 0; // 0: between chunks
    bool checkedWhole = false;
    uLong sum = 0;
    unsigned char stored[4] = {};
    char chunk[32] = {}; // its name as the messages say it
    bool first = true;
    bool pixels = false;
    Orientation orientation = Orientation::Upright;
    // The header, once its chunk has passed.
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool interlaced = false;
    Outcome refusal = Outcome::Damaged;
    std::int64_t neededBytes = 0;
    char message[256] = {};
    bool noMemory = false;
    bool stopped = false;
};

void onError(png_structp png, png_const_charp text) {
    auto* d = static_cast<Decoder*>(png_get_error_ptr(png));
    if (d->message[0] == '\0') {
        std::snprintf(d->message, sizeof d->message, "%s", text);
    }
    png_longjmp(png, 1);
}

// A file it reads anyway is no failure.
void onWarning(png_structp, png_const_charp) {}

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

// Ends the decoding with the chunks' own words.
[[noreturn]] void damaged(Decoder& d, const char* text) {
    std::snprintf(d.message, sizeof d.message, "%s", text);
    png_error(d.png, d.message);
}

[[noreturn]] void refused(Decoder& d, Outcome outcome) {
    d.refusal = outcome;
    png_error(d.png, "refused");
}

// Until at least `want` bytes are at hand or the file ends.
void fill(Decoder& d, std::size_t want) {
    if (d.to - d.from >= want) {
        return;
    }
    if (d.from > 0) {
        std::memmove(d.buffer.data(), d.buffer.data() + d.from, d.to - d.from);
        d.to -= d.from;
        d.from = 0;
    }
    while (d.to < want) {
        const long got = (*d.read)(d.buffer.data() + d.to, d.buffer.size() - d.to);
        if (got < 0) {
            d.unread = true;
            png_error(d.png, "unread");
        }
        if (got == 0) {
            return;
        }
        d.to += static_cast<std::size_t>(got);
    }
}

// Whether reading a picture of this header can keep to the budget, with
// the least a result can be.
void judgeHeader(Decoder& d, const unsigned char* data) {
    d.width = bigEndian(data);
    d.height = bigEndian(data + 4);
    d.interlaced = data[12] != 0;
    if (d.width > MaxPictureSide || d.height > MaxPictureSide) {
        refused(d, Outcome::TooLarge);
    }
    if (d.width == 0 || d.height == 0) {
        refused(d, Outcome::NoPixels);
    }
    const std::int64_t needed =
        (d.interlaced ? d.width * d.height * 4 : 0) + rowBytes(d.width) + PictureReaderBytes + 4;
    if (needed > PictureMemoryBudget) {
        d.neededBytes = needed;
        refused(d, Outcome::OverBudget);
    }
}

void takeWholeChunk(Decoder& d, const unsigned char* name, const unsigned char* data,
                    std::uint32_t length) {
    if (nameIs(name, "IHDR")) {
        judgeHeader(d, data);
    } else if (nameIs(name, "eXIf")) {
        d.orientation = tiffOrientation(std::span<const unsigned char>(data, length));
    } else if (nameIs(name, "IEND") && !d.pixels) {
        damaged(d, "it holds no pixels");
    }
}

// The next chunk's frame, and the whole chunk if it is short: what was
// wrong with the chunks before libpng decoded any of this one.
void beginChunk(Decoder& d) {
    fill(d, ChunkFrame);
    if (d.to - d.from < ChunkFrame) {
        damaged(d, "it ends before its last chunk");
    }
    const unsigned char* frame = d.buffer.data() + d.from;
    const std::uint32_t length = bigEndian(frame);
    const unsigned char* name = frame + 4;
    if (isNamed(name)) {
        std::snprintf(d.chunk, sizeof d.chunk, "its %.4s chunk",
                      reinterpret_cast<const char*>(name));
    } else {
        std::snprintf(d.chunk, sizeof d.chunk, "a chunk");
    }
    char text[64];
    std::snprintf(text, sizeof text, "it ends inside %s", d.chunk);
    if (length > LongestChunk) {
        damaged(d, text);
    }
    if (d.first && (!nameIs(name, "IHDR") || length != HeaderLength)) {
        damaged(d, "it does not begin with its header");
    }
    d.first = false;
    d.pixels = d.pixels || nameIs(name, "IDAT");
    d.chunkLength = length;
    d.chunkAt = 0;
    d.chunkEnd = ChunkFrame + length;
    d.checkedWhole = length <= CheckedAhead;
    if (!d.checkedWhole) {
        d.sum = crc32(crc32(0L, Z_NULL, 0), name, 4);
        return;
    }
    fill(d, ChunkFrame + length);
    if (d.to - d.from < ChunkFrame + length) {
        damaged(d, text);
    }
    const unsigned char* chunk = d.buffer.data() + d.from;
    const uLong sum = crc32(crc32(0L, Z_NULL, 0), chunk + 4, 4 + length);
    if (sum != bigEndian(chunk + 8 + length)) {
        std::snprintf(text, sizeof text, "%s is damaged", d.chunk);
        damaged(d, text);
    }
    takeWholeChunk(d, chunk + 4, chunk + 8, length);
}

// The checksum of a long chunk, from the bytes [at, at + n) of it as they pass.
void passLongChunk(Decoder& d, const unsigned char* bytes, std::uint64_t at, std::size_t n) {
    const std::uint64_t dataEnd = 8 + d.chunkLength;
    for (std::size_t i = 0; i < n;) {
        const std::uint64_t p = at + i;
        if (p < 8) {
            ++i;
        } else if (p < dataEnd) {
            const auto span = static_cast<std::size_t>(std::min<std::uint64_t>(dataEnd - p, n - i));
            d.sum = crc32(d.sum, bytes + i, static_cast<uInt>(span));
            i += span;
        } else {
            d.stored[p - dataEnd] = bytes[i];
            ++i;
        }
    }
    if (at + n == d.chunkEnd && d.sum != bigEndian(d.stored)) {
        char text[64];
        std::snprintf(text, sizeof text, "%s is damaged", d.chunk);
        damaged(d, text);
    }
}

void readBytes(png_structp png, png_bytep out, png_size_t size) {
    auto& d = *static_cast<Decoder*>(png_get_io_ptr(png));
    while (size > 0) {
        if (d.chunkAt == d.chunkEnd) {
            beginChunk(d);
        }
        if (d.to == d.from) {
            fill(d, 1);
            if (d.to == d.from) {
                char text[64];
                std::snprintf(text, sizeof text, "it ends inside %s", d.chunk);
                damaged(d, text);
            }
        }
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>({size, d.to - d.from, d.chunkEnd - d.chunkAt}));
        const unsigned char* bytes = d.buffer.data() + d.from;
        if (!d.checkedWhole) {
            passLongChunk(d, bytes, d.chunkAt, n);
        }
        std::memcpy(out, bytes, n);
        out += n;
        size -= n;
        d.from += n;
        d.chunkAt += n;
    }
}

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
