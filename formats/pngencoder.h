#pragma once
// The PNG of a picture: an indexed-colour image with an exact palette (the
// picture has only white, navy and a few shades of blue), compressed row by
// row through libpng into memory, or a full-colour one where the faces carry
// pictures. A stop request is honoured between rows.

#include <QByteArray>
#include <QImage>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kaleido {

struct Frame;

// How libpng compresses. The defaults are the fastest measured that keep
// the files no larger than the 32-bit PNG they replace (export_bench
// --png-sweep): long runs of one index suit run-length matches, and no
// filter beats every other on both time and size.
struct PngCompression {
    int filter = 0;       // one PNG filter type: 0 none, 1 sub, 2 up, 3 average, 4 Paeth
    int zlibLevel = 1;    // 1 to 9; 0 stores without compressing
    int zlibStrategy = 3; // zlib's Z_RLE; Z_DEFAULT_STRATEGY is 0
};

enum class PngOutcome { Written, Stopped, Failed };

// White, navy and the fill colours of the faces the frame draws, each once,
// as QImage holds them (0xffRRGGBB).
std::vector<QRgb> pictureColours(const Frame& frame);

// Receives the file's bytes in order; returns false when it cannot take them.
using PngSink = std::function<bool(const char* data, std::size_t size)>;

// Encodes `image` (32-bit, every pixel one of `colours`, at most 256 of
// them) a row at a time into `sink`. When `stop` is raised between two rows
// the result is Stopped. On Stopped or Failed what the sink received is
// incomplete and must be thrown away; on Failed `error` says why: a colour
// outside the palette, no memory, the sink, or libpng itself.
PngOutcome encodeIndexedPng(const QImage& image, const std::vector<QRgb>& colours,
                            const PngSink& sink, std::string& error,
                            const PngCompression& compression = {},
                            const std::atomic<bool>* stop = nullptr);

// The same into memory: `png` holds the whole file on Written and is empty
// otherwise.
PngOutcome encodeIndexedPng(const QImage& image, const std::vector<QRgb>& colours, QByteArray& png,
                            std::string& error, const PngCompression& compression = {},
                            const std::atomic<bool>* stop = nullptr);

// A picture of any colours (one whose faces carry pictures) as an 8-bit RGB
// PNG, into memory as above.
PngOutcome encodeTrueColourPng(const QImage& image, QByteArray& png, std::string& error,
                               const std::atomic<bool>* stop = nullptr);

} // namespace kaleido
