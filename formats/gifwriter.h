#pragma once
// The animated GIF: an exact palette for the picture's few colours (or, with
// pictures on the faces, one that comes near theirs), each frame compressed on its own (so frames
// can be encoded in parallel) as the rectangle that changed since the frame before, and a stream
// that writes the header, the loop extension and the frames in order through giflib.

#include "paletteindexer.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GifFileType;

namespace kaleido {

class NearestColours;

// The colours of a run's frames, followed by one spare entry that marks a
// pixel as unchanged.
struct GifPalette {
    std::vector<QRgb> colours; // as QImage holds them, 0xffRRGGBB
    int transparentIndex = 0;  // == colours.size()
    int bitsPerPixel = 1;      // the table holds 2^bitsPerPixel entries
    // Null: exact, a colour outside `colours` is refused. Otherwise every
    // colour takes its nearest entry (picturepalette.h).
    std::shared_ptr<const NearestColours> nearest;
    // With `nearest`: frames dithered by error diffusion (errordiffusion.h),
    // the first `keptColours` entries (the drawing's own) kept exact.
    bool diffuse = false;
    std::size_t keptColours = 0;
};

// `colours` (at most 255) with the spare entry after them.
GifPalette paletteOf(std::vector<QRgb> colours);

// White, navy and the shades the drawing pass can give `faceCount` faces.
GifPalette paletteForFaceCount(std::int32_t faceCount);

// The picture as palette indices, row by row. Returns false, leaving
// `indices` unspecified, when a pixel has a colour an exact palette lacks,
// or when `stop` is raised meanwhile.
bool indexImage(const QImage& image, const GifPalette& palette, std::vector<std::uint8_t>& indices,
                const std::atomic<bool>* stop = nullptr);

struct GifRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const GifRect&, const GifRect&) = default;
};

// The smallest rectangle holding every index that differs; empty (width 0)
// when the two pictures are equal.
GifRect changedRect(const std::vector<std::uint8_t>& previous,
                    const std::vector<std::uint8_t>& current, int width);

// One compressed frame: where it goes and its LZW data as GIF sub-blocks
// (length byte, then the bytes), ready to be copied into the stream.
struct EncodedGifFrame {
    GifRect rect;
    bool transparent = false; // unchanged pixels in `rect` carry the spare index
    QByteArray codeBlocks;
};

// Compresses `current` (width x height indices). Without `previous` the whole
// picture; with it, only what changed, unchanged pixels left transparent so
// the frame before shows through. A raised `stop` ends it between rows,
// with no frame; nothing else can, but running out of memory (bad_alloc).
std::optional<EncodedGifFrame> encodeGifFrame(const std::vector<std::uint8_t>& current,
                                              const std::vector<std::uint8_t>* previous, int width,
                                              int height, const GifPalette& palette,
                                              const std::atomic<bool>* stop = nullptr);

// Receives the file's bytes in order; returns false when it cannot take them.
using GifSink = std::function<bool(std::string_view bytes)>;

// Writes one looping GIF into `sink`, frame by frame, each left in place for
// the next one to draw over. giflib writes a few bytes at a time (a frame's
// header field by field, its data block by block); they are gathered and
// handed on in pieces of some ten kilobytes, not one call of the sink each.
class GifStream {
public:
    GifStream(GifSink sink, int width, int height, const GifPalette& palette);
    ~GifStream();
    GifStream(const GifStream&) = delete;
    GifStream& operator=(const GifStream&) = delete;

    // Each returns false and sets `error` if giflib or the sink fails; a
    // sink that fails keeps its own reason.
    bool begin(std::string& error);
    bool addFrame(const EncodedGifFrame& frame, int delayCentiseconds, std::string& error);
    bool finish(std::string& error); // writes the trailer

private:
    struct Pending {
        GifSink sink;
        std::string bytes;
        bool outOfMemory = false;
    };
    // After giflib's call: throws bad_alloc if its bytes could not be
    // gathered; hands them on once they reach `atLeast`, and says what
    // failed, giflib or the sink, in `error`.
    bool handOn(bool giflibDone, int giflibCode, std::size_t atLeast, const char* what,
                std::string& error);

    Pending m_pending;
    int m_width;
    int m_height;
    GifPalette m_palette;
    GifFileType* m_gif = nullptr;
};

} // namespace kaleido
