/*
 * Turns pictures into the frames of a looping GIF in three stages. indexImage maps pixels to
 * palette indices, encodeGifFrame compresses those that changed since the frame before, and
 * GifStream writes the results through giflib. The first two keep no state between calls, so
 * frames can be prepared separately, but one palette must serve all stages. GifStream needs begin,
 * then addFrame in playing order, then finish. What giflib writes collects in m_pending, and
 * handOn passes it to the sink.
 */
#include "gifwriter.h"

#include "drawingpass.h"
#include "errordiffusion.h"
#include "framepainter.h"
#include "lzwencoder.h"
#include "nearestcolour.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace kaleido {
namespace {

// Loop for ever: the application extension browsers read for the repeat count.
constexpr std::string_view LoopExtensionId = "NETSCAPE2.0";
// The sub-block's id, 1, then the repeat count as two bytes, low byte first; a count of zero means
// without end.
constexpr std::array<GifByteType, 3> LoopForever{1, 0, 0};
// Bits per primary in the source colours.
constexpr int ColourResolution = 8;

std::string giflibError(const char* what, int code) {
    const char* text = GifErrorString(code);
    return std::string(what) + ": " + (text != nullptr ? text : "unknown giflib error");
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// giflib accepts only tables whose size is a power of two, so the entries after the colours, the
// spare one among them, are filled with black. The colours must fit in 2^bitsPerPixel entries,
// which paletteOf ensures.
ColourMap makeColourMap(const GifPalette& palette) {
    std::vector<GifColorType> entries(std::size_t{1} << palette.bitsPerPixel,
                                      GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const QRgb c = palette.colours[i];
        entries[i] =
            GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                         static_cast<GifByteType>(qBlue(c))};
    }
    return ColourMap(GifMakeMapObject(static_cast<int>(entries.size()), entries.data()));
}

// Bytes gathered before the sink is called: two or three frames of a turn.
constexpr std::size_t FlushBytes = std::size_t{32} << 10;

// The first x in [0, width) where the rows differ, or width: eight bytes
// at a time, the rows of a run being mostly the same.
int firstDifference(const std::uint8_t* a, const std::uint8_t* b, int width) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        // Copied with memcpy because a row may start at any address, and reading a 64-bit word in
        // place could be misaligned.
        std::uint64_t wa = 0;
        std::uint64_t wb = 0;
        std::memcpy(&wa, a + x, sizeof wa);
        std::memcpy(&wb, b + x, sizeof wb);
        if (wa != wb) {
            break;
        }
    }
    // Finds the byte inside the word that differed, or checks the last few that fill no word. With
    // width 20 and a difference at 13, the words stop at x = 8 and this loop goes on to 13.
    while (x < width && a[x] == b[x]) {
        ++x;
    }
    return x;
}

// The last x in [from, width) where the rows differ, or from - 1.
int lastDifference(const std::uint8_t* a, const std::uint8_t* b, int from, int width) {
    // x is one past the last byte not yet known to be equal. With from 4, width 20 and the last
    // difference at 9, bytes 12 to 19 match, the word at 4 to 11 differs, and the byte loop steps
    // back to x = 10, giving 9.
    int x = width;
    for (; x - 8 >= from; x -= 8) {
        std::uint64_t wa = 0;
        std::uint64_t wb = 0;
        std::memcpy(&wa, a + x - 8, sizeof wa);
        std::memcpy(&wb, b + x - 8, sizeof wb);
        if (wa != wb) {
            break;
        }
    }
    while (x > from && a[x - 1] == b[x - 1]) {
        --x;
    }
    return x - 1;
}

} // namespace

// The spare entry needs room too: 5 colours give the spare index 5 and 3 bits (8 entries), and 255
// give index 255 and 8 bits. More would not fit the byte that holds an index.
GifPalette paletteOf(std::vector<QRgb> colours) {
    GifPalette palette;
    palette.colours = std::move(colours);
    palette.transparentIndex = static_cast<int>(palette.colours.size());
    while ((1 << palette.bitsPerPixel) < palette.transparentIndex + 1) {
        ++palette.bitsPerPixel;
    }
    return palette;
}

GifPalette paletteForFaceCount(std::int32_t faceCount) {
    std::vector<QRgb> colours{toQColor(BackgroundColour).rgb(), toQColor(OutlineColour).rgb()};
    for (std::int32_t k = 0; k < faceCount; ++k) {
        const QRgb shade = toQColor(fillColour(shadeAt(faceCount, k))).rgb();
        // Faces may share a shade; each colour is entered once, to keep the table and its bit
        // width small.
        if (std::find(colours.begin(), colours.end(), shade) == colours.end()) {
            colours.push_back(shade);
        }
    }
    return paletteOf(std::move(colours));
}

// Each pixel is read as a QRgb, so the image must have 32 bits per pixel. The indexers are made
// anew for each call, so no diffused error passes from one frame to the next.
bool indexImage(const QImage& image, const GifPalette& palette, std::vector<std::uint8_t>& indices,
                const std::atomic<bool>* stop) {
    const int width = image.width();
    const int height = image.height();
    indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    PaletteIndexer exact(palette.colours);
    std::optional<NearestIndexer> nearest;
    std::optional<DiffusingIndexer> diffusing;
    if (palette.nearest && palette.diffuse) {
        diffusing.emplace(*palette.nearest, palette.keptColours, width);
    } else if (palette.nearest) {
        nearest.emplace(*palette.nearest);
    }
    // Rows must go from the top down, since the diffusing indexer carries errors from each row to
    // the one after it.
    for (int y = 0; y < height; ++y) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            return false;
        }
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = indices.data() + static_cast<std::size_t>(y) * width;
        if (diffusing) {
            diffusing->indexRow(line, out);
        } else if (nearest) {
            nearest->indexRow(line, width, out);
        } else if (!exact.indexRow(line, width, out)) {
            return false;
        }
    }
    return true;
}

// Both pictures must have the same size. Example with width 10: row 2 differs at 3 and 5, row 4 at
// 4 and 7; left stays 3, right grows from 5 to 7, and the result is {3, 2, 5, 3}.
GifRect changedRect(const std::vector<std::uint8_t>& previous,
                    const std::vector<std::uint8_t>& current, int width) {
    const int height = width > 0 ? static_cast<int>(current.size() / width) : 0;
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* a = previous.data() + static_cast<std::size_t>(y) * width;
        const std::uint8_t* b = current.data() + static_cast<std::size_t>(y) * width;
        // Only what lies outside the rectangle so far needs a look: its left
        // part from the row's start, its right part from the row's end.
        const int x0 = firstDifference(a, b, width);
        if (x0 == width) {
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x0);
        // The search begins just past the known right edge. When nothing differs there,
        // lastDifference returns the position before its start, so right keeps its value or
        // becomes x0.
        right = std::max(right, lastDifference(a, b, std::max(x0, right) + 1, width));
    }
    if (bottom < 0) {
        return {};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

std::optional<EncodedGifFrame> encodeGifFrame(const std::vector<std::uint8_t>& current,
                                              const std::vector<std::uint8_t>* previous, int width,
                                              int height, const GifPalette& palette,
                                              const std::atomic<bool>* stop) {
    EncodedGifFrame frame;
    frame.rect =
        previous != nullptr ? changedRect(*previous, current, width) : GifRect{0, 0, width, height};
    if (frame.rect.width == 0) {
        // Nothing changed; a GIF image cannot be empty, so repeat one pixel.
        frame.rect = {0, 0, 1, 1};
        // With no frame to compare against, the pixel is written with its own index, which is the
        // colour already shown there.
        previous = nullptr;
    }
    frame.transparent = previous != nullptr;
    const GifRect& r = frame.rect;
    const auto transparent = static_cast<std::uint8_t>(palette.transparentIndex);
    std::vector<std::uint8_t> row(frame.transparent ? static_cast<std::size_t>(r.width) : 0);
    // The code width has to be that of the stream's colour table, from which giflib and the reader
    // take theirs.
    LzwEncoder lzw(palette.bitsPerPixel, frame.codeBlocks);
    for (int y = 0; y < r.height; ++y) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            return std::nullopt;
        }
        const std::size_t from = static_cast<std::size_t>(r.top + y) * width + r.left;
        const std::uint8_t* now = current.data() + from;
        if (!frame.transparent) {
            lzw.add(now, static_cast<std::size_t>(r.width));
            continue;
        }
        const std::uint8_t* before = previous->data() + from;
        for (int x = 0; x < r.width; ++x) {
            // With spare index 7, a row 2 2 3 before and 2 4 3 now becomes 7 4 7. Beyond letting
            // the old picture through, this makes long runs of one index, which LZW packs well.
            row[static_cast<std::size_t>(x)] = before[x] == now[x] ? transparent : now[x];
        }
        lzw.add(row.data(), row.size());
    }
    lzw.finish();
    return frame;
}

GifStream::GifStream(GifSink sink, int width, int height, const GifPalette& palette)
    : m_pending{std::move(sink), {}, false}, m_width(width), m_height(height), m_palette(palette) {}

// Memory is checked first, because giflib sees a failed append only as a write error. The gathered
// bytes are cleared even if the sink refuses them, so no piece is offered twice.
bool GifStream::handOn(bool giflibDone, int giflibCode, std::size_t atLeast, const char* what,
                       std::string& error) {
    if (m_pending.outOfMemory) {
        throw std::bad_alloc();
    }
    if (!giflibDone) {
        error = giflibError(what, giflibCode);
        return false;
    }
    if (m_pending.bytes.empty() || m_pending.bytes.size() < atLeast) {
        return true;
    }
    const bool ok = m_pending.sink(m_pending.bytes);
    m_pending.bytes.clear();
    if (!ok) {
        error = giflibError(what, E_GIF_ERR_WRITE_FAILED);
    }
    return ok;
}

// Reached with an open file when finish was not called. Closing frees giflib's state; anything it
// still writes lands in m_pending and never reaches the sink.
GifStream::~GifStream() {
    if (m_gif != nullptr) {
        int code = 0;
        EGifCloseFile(m_gif, &code);
    }
}

bool GifStream::begin(std::string& error) {
    int code = 0;
    // An exception must not cross giflib's C frames: a failed append is
    // noted and thrown once giflib has returned.
    const auto gather = [](GifFileType* gif, const GifByteType* data, int length) {
        auto& pending = *static_cast<Pending*>(gif->UserData);
        try {
            pending.bytes.append(reinterpret_cast<const char*>(data),
                                 static_cast<std::size_t>(length));
        } catch (const std::bad_alloc&) {
            pending.outOfMemory = true;
            return 0;
        }
        return length;
    };
    // giflib keeps this pointer to m_pending as its UserData, so the stream must stay at its
    // address; the deleted copy operations see to that.
    m_gif = EGifOpen(&m_pending, gather, &code);
    if (m_gif == nullptr) {
        error = giflibError("cannot start the GIF", code);
        return false;
    }
    // Extensions belong to version 89a. This has to come before the screen descriptor, because
    // giflib writes the signature along with it.
    EGifSetGifVersion(m_gif, true);
    const ColourMap map = makeColourMap(m_palette);
    const bool ok =
        EGifPutScreenDesc(m_gif, m_width, m_height, ColourResolution, 0, map.get()) == GIF_OK &&
        EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
        EGifPutExtensionBlock(m_gif, static_cast<int>(LoopExtensionId.size()),
                              LoopExtensionId.data()) == GIF_OK &&
        EGifPutExtensionBlock(m_gif, static_cast<int>(LoopForever.size()), LoopForever.data()) ==
            GIF_OK &&
        EGifPutExtensionTrailer(m_gif) == GIF_OK;
    // The header takes under a kilobyte even with 256 colours, far below FlushBytes. So a sink
    // that cannot write usually shows only in a later addFrame or in finish.
    return handOn(ok, m_gif->Error, FlushBytes, "cannot write the GIF header", error);
}

// Valid only between a successful begin and finish, as m_gif is used unchecked. The graphics
// control extension goes before the image because it applies to the one that follows. The delay is
// in hundredths of a second: 4 means 40 ms.
bool GifStream::addFrame(const EncodedGifFrame& frame, int delayCentiseconds, std::string& error) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayCentiseconds;
    control.TransparentColor =
        frame.transparent ? m_palette.transparentIndex : NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    const GifRect& r = frame.rect;
    bool ok = EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension.size()),
                               extension.data()) == GIF_OK &&
              EGifPutImageDesc(m_gif, r.left, r.top, r.width, r.height, false, nullptr) == GIF_OK;
    const auto* blocks = reinterpret_cast<const GifByteType*>(frame.codeBlocks.constData());
    // Steps from length byte to length byte: blocks of 255 and 10 bytes start at 0 and 256, and
    // the walk ends at 267, the size of the data.
    for (qsizetype at = 0; ok && at < frame.codeBlocks.size(); at += blocks[at] + 1) {
        ok = EGifPutCodeNext(m_gif, blocks + at) == GIF_OK;
    }
    // A null block makes giflib write the zero length that ends the image data.
    ok = ok && EGifPutCodeNext(m_gif, nullptr) == GIF_OK;
    return handOn(ok, m_gif->Error, FlushBytes, "cannot write a GIF frame", error);
}

bool GifStream::finish(std::string& error) {
    int code = 0;
    // Cleared before closing, so the destructor does not close the file a second time. Closing
    // frees the giflib object, so the error comes through `code` and not from its Error field.
    GifFileType* gif = std::exchange(m_gif, nullptr);
    const bool closed = EGifCloseFile(gif, &code) == GIF_OK;
    // A threshold of 0 hands on whatever is left, however little.
    return handOn(closed, code, 0, "cannot finish the GIF", error);
}

} // namespace kaleido
