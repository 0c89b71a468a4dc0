/*
 * Writes a 32-bit image as PNG through libpng, either as palette indices or as RGB bytes. The
 * public functions lead to encodeRows, which checks the input, owns every resource and turns a
 * failure into text. It hands a RowSource to writeImage or writeRgbImage, which convert and write
 * one row at a time. Compressed bytes leave through writeToSink, and errors return by longjmp to
 * the setjmp in the row writer. WriteContext and RowSource live in encodeRows, so what they record
 * about a failure is still readable after the jump.
 */
#include "pngencoder.h"

#include "frame.h"
#include "framepainter.h"
#include "paletteindexer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <new>
#include <optional>

namespace kaleido {
namespace {

// The header spells the strategy as a plain 3; this stops the build if zlib's constant differs.
static_assert(PngCompression{}.zlibStrategy == Z_RLE);

constexpr std::size_t MaxPaletteSize = 256;
// Fewer, larger pieces for the sink than libpng's 8 KiB.
constexpr std::size_t CompressionBufferBytes = 64 * 1024;

// What the libpng callbacks share with the encoder. Plain data only: libpng
// leaves its calls by longjmp, which runs no destructor.
struct WriteContext {
    const PngSink* sink = nullptr;
    bool outOfMemory = false;
    bool sinkFailed = false;
    std::array<char, 160> libpngMessage{};
};

void onLibpngError(png_structp png, png_const_charp message) {
    auto* context = static_cast<WriteContext*>(png_get_error_ptr(png));
    // Copies at most 159 characters into a zero-filled array, so the text stays terminated however
    // long the message is.
    std::strncpy(context->libpngMessage.data(), message != nullptr ? message : "unknown error",
                 context->libpngMessage.size() - 1);
    // libpng requires that its error handler does not return.
    png_longjmp(png, 1);
}

// Warnings are about the caller's settings, which are fixed and valid.
void onLibpngWarning(png_structp, png_const_charp) {}

// Hands libpng's output to the sink and turns a refusal or an exception into a libpng error. The
// cause is kept in the context, because the jump carries only the fact of failure.
void writeToSink(png_structp png, png_bytep data, png_size_t length) {
    auto* context = static_cast<WriteContext*>(png_get_io_ptr(png));
    bool taken = false;
    try {
        taken = (*context->sink)(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        context->outOfMemory = true;
    } catch (...) {
        // Nothing may unwind through libpng; the sink failed, whatever it threw.
    }
    // Only once any exception is gone: png_error leaves by longjmp.
    if (!taken) {
        // Keeps the two causes exclusive: a sink that ran out of memory is reported as such, not
        // as a failed output.
        context->sinkFailed = !context->outOfMemory;
        png_error(png, context->outOfMemory ? "out of memory" : "the output failed");
    }
}

// Given in place of a null pointer, for which libpng would use its own flush and treat the context
// as a FILE.
void flushNothing(png_structp) {}

// Picks the smallest depth PNG allows for a palette of this size: 5 colours no longer fit in 2
// bits, and as there is no depth of 3 they take 4.
int bitDepthFor(std::size_t colourCount) {
    if (colourCount <= 2) {
        return 1;
    }
    if (colourCount <= 4) {
        return 2;
    }
    return colourCount <= 16 ? 4 : 8;
}

struct RowSource {
    const QImage* image = nullptr;
    PaletteIndexer* indexer = nullptr; // null for a full-colour picture
    std::uint8_t* row = nullptr;       // one row of indices, or of red, green and blue bytes
    const std::atomic<bool>* stop = nullptr;
    bool foreignColour = false;
};

// The part of the encoder that libpng can leave by longjmp: it holds no
// object with a destructor, and reads no local after the jump.
PngOutcome writeImage(png_structp png, png_infop info, const std::vector<QRgb>& colours,
                      const PngCompression& compression, RowSource& source) {
    // Filled before setjmp and not changed afterwards; encodeRows has already limited the colours
    // to the array's 256 entries.
    std::array<png_color, MaxPaletteSize> palette{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        palette[i] = png_color{static_cast<png_byte>(qRed(colours[i])),
                               static_cast<png_byte>(qGreen(colours[i])),
                               static_cast<png_byte>(qBlue(colours[i]))};
    }
    const auto width = static_cast<png_uint_32>(source.image->width());
    const auto height = static_cast<png_uint_32>(source.image->height());
    const int bitDepth = bitDepthFor(colours.size());

    // Must come before the first libpng call that can fail, since onLibpngError jumps here. The
    // second return is non-zero and leaves the cleanup to encodeRows.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return PngOutcome::Failed;
    }
    png_set_IHDR(png, info, width, height, bitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(colours.size()));
    // libpng takes filters as single bits, with PNG_FILTER_NONE the lowest at 0x08: filter 2
    // shifts it to 0x20, which is PNG_FILTER_UP. The clamp keeps the shift within the five defined
    // filters.
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   PNG_FILTER_NONE << std::clamp(compression.filter, 0, 4));
    png_set_compression_level(png, std::clamp(compression.zlibLevel, 0, 9));
    png_set_compression_strategy(png, compression.zlibStrategy);
    png_set_compression_buffer_size(png, CompressionBufferBytes);
    png_write_info(png, info);
    if (bitDepth < 8) {
        png_set_packing(png); // one index a byte in, packed in the file
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        // Relaxed order is enough, because the flag guards no other data.
        if (source.stop != nullptr && source.stop->load(std::memory_order_relaxed)) {
            return PngOutcome::Stopped;
        }
        const auto* line =
            reinterpret_cast<const QRgb*>(source.image->constScanLine(static_cast<int>(y)));
        // The row is checked whole before libpng sees it, but earlier rows may already be with the
        // sink.
        if (!source.indexer->indexRow(line, static_cast<int>(width), source.row)) {
            source.foreignColour = true;
            return PngOutcome::Failed;
        }
        png_write_row(png, source.row);
    }
    png_write_end(png, info);
    return PngOutcome::Written;
}

// The same for a full-colour picture: libpng picks each row's filter, and
// zlib's default level and strategy suit photographs.
PngOutcome writeRgbImage(png_structp png, png_infop info, RowSource& source) {
    const auto width = static_cast<png_uint_32>(source.image->width());
    const auto height = static_cast<png_uint_32>(source.image->height());
    if (setjmp(png_jmpbuf(png)) != 0) {
        return PngOutcome::Failed;
    }
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_buffer_size(png, CompressionBufferBytes);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y) {
        if (source.stop != nullptr && source.stop->load(std::memory_order_relaxed)) {
            return PngOutcome::Stopped;
        }
        const auto* line =
            reinterpret_cast<const QRgb*>(source.image->constScanLine(static_cast<int>(y)));
        for (png_uint_32 x = 0; x < width; ++x) {
            // Three bytes a pixel with alpha dropped: pixel 2 fills bytes 6 to 8. The row buffer
            // must therefore be three times the width.
            source.row[3 * x] = static_cast<std::uint8_t>(qRed(line[x]));
            source.row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
            source.row[3 * x + 2] = static_cast<std::uint8_t>(qBlue(line[x]));
        }
        png_write_row(png, source.row);
    }
    png_write_end(png, info);
    return PngOutcome::Written;
}

// Both formats store a row as plain QRgb values, which the casts of constScanLine rely on. A
// premultiplied or narrower format would be misread, so it is refused.
bool isUsable(const QImage& image) {
    return !image.isNull() &&
           (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
}

} // namespace

std::vector<QRgb> pictureColours(const Frame& frame) {
    // Background and outline come first, so they are entries 0 and 1 even for a frame that draws
    // no face.
    std::vector<QRgb> colours{toQColor(BackgroundColour).rgb(), toQColor(OutlineColour).rgb()};
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const QRgb fill =
            toQColor(fillColour(frame.faces[static_cast<std::size_t>(i)].shade)).rgb();
        // Many faces share a shade; keeping each fill once keeps the palette small and the bit
        // depth low.
        if (std::find(colours.begin(), colours.end(), fill) == colours.end()) {
            colours.push_back(fill);
        }
    }
    return colours;
}

namespace {

// Either kind of picture; `colours` null for a full-colour one.
PngOutcome encodeRows(const QImage& image, const std::vector<QRgb>* colours, const PngSink& sink,
                      std::string& error, const PngCompression& compression,
                      const std::atomic<bool>* stop) {
    // Cleared first, so a Stopped or Written result leaves no message from an earlier call.
    error.clear();
    if (!isUsable(image)) {
        error = "no picture to encode";
        return PngOutcome::Failed;
    }
    if (colours != nullptr && (colours->empty() || colours->size() > MaxPaletteSize)) {
        error = "a PNG palette holds 1 to 256 colours";
        return PngOutcome::Failed;
    }
    const std::size_t bytesPerPixel = colours != nullptr ? 1 : 3;
    std::vector<std::uint8_t> row;
    try {
        // Allocated before libpng's structures exist, so this early return has nothing of theirs
        // to release.
        row.resize(static_cast<std::size_t>(image.width()) * bytesPerPixel);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return PngOutcome::Failed;
    }
    WriteContext context;
    context.sink = &sink;
    png_structp writer =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, onLibpngError, onLibpngWarning);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
        // Covers both failures: libpng accepts a null writer here, and otherwise frees the one
        // whose info could not be made.
        png_destroy_write_struct(&writer, nullptr);
        error = "out of memory";
        return PngOutcome::Failed;
    }
    png_set_write_fn(writer, &context, writeToSink, flushNothing);
    // Kept here and passed by pointer, because a longjmp out of writeImage would skip its
    // destructor.
    std::optional<PaletteIndexer> indexer;
    if (colours != nullptr) {
        indexer.emplace(*colours);
    }
    RowSource source{&image, indexer ? &*indexer : nullptr, row.data(), stop};
    const PngOutcome outcome = colours != nullptr
                                   ? writeImage(writer, info, *colours, compression, source)
                                   : writeRgbImage(writer, info, source);
    // Reached on every outcome of the row writers. The message is read afterwards from the
    // context, which libpng does not own.
    png_destroy_write_struct(&writer, &info);
    if (outcome == PngOutcome::Failed) {
        // The specific causes are asked first. A foreign colour never reaches libpng and leaves no
        // message, while memory and sink failures also leave a libpng text that says less.
        if (source.foreignColour) {
            error = "the picture holds a colour outside the PNG palette";
        } else if (context.outOfMemory) {
            error = "out of memory";
        } else if (context.sinkFailed) {
            error = "the output failed";
        } else {
            error = std::string("libpng: ") + context.libpngMessage.data();
        }
    }
    return outcome;
}

// Runs an encoder with a sink that appends to the byte array. That sink never refuses; if the
// append throws bad_alloc, writeToSink catches it and the result is Failed with "out of memory".
PngOutcome intoMemory(QByteArray& png, const std::function<PngOutcome(const PngSink&)>& encode) {
    png.clear();
    const PngSink append = [&png](const char* data, std::size_t size) {
        png.append(data, static_cast<qsizetype>(size));
        return true;
    };
    const PngOutcome outcome = encode(append);
    if (outcome != PngOutcome::Written) {
        png = QByteArray(); // nothing partial, and its memory back
    }
    return outcome;
}

} // namespace

PngOutcome encodeIndexedPng(const QImage& image, const std::vector<QRgb>& colours,
                            const PngSink& sink, std::string& error,
                            const PngCompression& compression, const std::atomic<bool>* stop) {
    return encodeRows(image, &colours, sink, error, compression, stop);
}

PngOutcome encodeIndexedPng(const QImage& image, const std::vector<QRgb>& colours, QByteArray& png,
                            std::string& error, const PngCompression& compression,
                            const std::atomic<bool>* stop) {
    return intoMemory(png, [&](const PngSink& sink) {
        return encodeRows(image, &colours, sink, error, compression, stop);
    });
}

PngOutcome encodeTrueColourPng(const QImage& image, QByteArray& png, std::string& error,
                               const std::atomic<bool>* stop) {
    return intoMemory(png, [&](const PngSink& sink) {
        // The null palette selects the RGB path, which does not read the compression settings, so
        // the defaults passed here have no effect.
        return encodeRows(image, nullptr, sink, error, {}, stop);
    });
}

} // namespace kaleido
