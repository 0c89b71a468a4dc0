#pragma once
// The PNG file on its way to libpng, a piece at a time: each chunk's order,
// length and checksum checked before libpng decodes any of it (a long one
// as it passes), and what libpng's callbacks share with the reader
// (pngreader.h).

#include "exiforientation.h"
#include "pngreader.h"

#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kaleido::pngchunks {

using Outcome = PngPicture::Outcome;

inline constexpr std::size_t ChunkFrame = 12; // length, type and checksum
// A chunk up to this long is checked whole before libpng sees any of it,
// so that a damaged one is named as such rather than by what its bytes
// made libpng say; a longer one (a large IDAT) is checked as it passes.
inline constexpr std::size_t CheckedAhead = std::size_t{1} << 20;
inline constexpr std::size_t PieceBytes = std::size_t{1} << 16;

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

// libpng's error, warning and memory callbacks, with the Decoder as their
// pointer.
void onError(png_structp png, png_const_charp text);
void onWarning(png_structp, png_const_charp);
png_voidp allocate(png_structp png, png_alloc_size_t size);
void release(png_structp, png_voidp memory);

// libpng's read callback, with the Decoder as its pointer.
void readBytes(png_structp png, png_bytep out, png_size_t size);

} // namespace kaleido::pngchunks
