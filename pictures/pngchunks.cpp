/*
 * Feeds libpng from a buffered file while following the PNG's chunks alongside it, so that faults
 * get precise words and oversized pictures are refused from the header. readBytes hands out bytes
 * up to the current chunk's end, where beginChunk looks at the next. Chunks up to CheckedAhead
 * bytes are checked whole beforehand; longer ones are summed as they pass. In the shared Decoder,
 * from and to bound the buffer's unread bytes, and chunkAt and chunkEnd give the place in the
 * chunk. Failures leave by longjmp through onError, so locals here need no destructors.
 */
#include "pngchunks.h"

#include "pictureload.h"
#include "picturememory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

namespace kaleido::pngchunks {
namespace {

constexpr std::uint32_t HeaderLength = 13;
constexpr std::uint32_t LongestChunk = 0x7FFFFFFF;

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

// Ends the decoding with the chunks' own words.
[[noreturn]] void damaged(Decoder& d, const char* text) {
    // The words are copied into d because `text` may be an array in a frame that the jump
    // abandons. onError finds the message set and keeps it.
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
    // Moving the unread bytes to the front makes room, but pointers taken into the buffer before a
    // fill no longer hold afterwards.
    if (d.from > 0) {
        std::memmove(d.buffer.data(), d.buffer.data() + d.from, d.to - d.from);
        d.to -= d.from;
        d.from = 0;
    }
    // `want` must not exceed the buffer's size: a full buffer would ask for 0 bytes, and the 0 it
    // gets back would pass for the end of the file.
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
    // Interlaced rows need the whole picture held at 4 bytes a pixel; the last 4 is a result of
    // one pixel. At 8000 x 8000 that is over 256,000,000 bytes, past the budget of 209,715,200,
    // while the same picture without interlacing needs 7,059,460.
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
    // The frame is the length, the name and the checksum, which even an empty chunk has, so asking
    // for all of it at once does not reach past a complete file's end.
    fill(d, ChunkFrame);
    if (d.to - d.from < ChunkFrame) {
        damaged(d, "it ends before its last chunk");
    }
    const unsigned char* frame = d.buffer.data() + d.from;
    const std::uint32_t length = bigEndian(frame);
    const unsigned char* name = frame + 4;
    // A damaged name may hold bytes that do not print, so it is quoted only when it is four
    // letters.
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
        // The checksum covers the name and the data but not the length. It starts with the name
        // here, and passLongChunk adds the data.
        d.sum = crc32(crc32(0L, Z_NULL, 0), name, 4);
        return;
    }
    fill(d, ChunkFrame + length);
    if (d.to - d.from < ChunkFrame + length) {
        damaged(d, text);
    }
    // The fill may have moved the bytes, so the chunk's place is taken anew.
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
    // Positions count from the chunk's length field: with 100 bytes of data, the data is [8, 108)
    // and the stored checksum [108, 112). A piece may begin or end anywhere in these.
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
    // This runs before readBytes copies the piece, so a wrong sum stops libpng short of the
    // chunk's last bytes, though it has had the earlier ones.
    if (at + n == d.chunkEnd && d.sum != bigEndian(d.stored)) {
        char text[64];
        std::snprintf(text, sizeof text, "%s is damaged", d.chunk);
        damaged(d, text);
    }
}

} // namespace

void onError(png_structp png, png_const_charp text) {
    auto* d = static_cast<Decoder*>(png_get_error_ptr(png));
    if (d->message[0] == '\0') {
        std::snprintf(d->message, sizeof d->message, "%s", text);
    }
    // libpng requires that its error callback does not return.
    png_longjmp(png, 1);
}

// A file it reads anyway is no failure.
void onWarning(png_structp, png_const_charp) {}

png_voidp allocate(png_structp png, png_alloc_size_t size) {
    void* memory = std::malloc(size);
    if (memory == nullptr) {
        // libpng turns the null into an error of its own; the flag keeps the shortage of memory
        // distinguishable from a fault in the file.
        static_cast<Decoder*>(png_get_mem_ptr(png))->noMemory = true;
    }
    return memory;
}

void release(png_structp, png_voidp memory) {
    std::free(memory);
}

void readBytes(png_structp png, png_bytep out, png_size_t size) {
    auto& d = *static_cast<Decoder*>(png_get_io_ptr(png));
    // libpng takes a return from here to mean that all `size` bytes were delivered, so a shortfall
    // has to leave by an error.
    while (size > 0) {
        if (d.chunkAt == d.chunkEnd) {
            beginChunk(d);
        }
        // A short chunk is in the buffer whole since beginChunk, so it is a long one that runs dry
        // here.
        if (d.to == d.from) {
            fill(d, 1);
            if (d.to == d.from) {
                char text[64];
                std::snprintf(text, sizeof text, "it ends inside %s", d.chunk);
                damaged(d, text);
            }
        }
        // Stopping at the chunk's end lets the next chunk be judged before its bytes reach libpng.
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

} // namespace kaleido::pngchunks
