/*
 * Turns picture files into upright images, choosing the decoder by the first bytes. A
 * BoundedStream opens the file and judges its start; a ReadBytes callback then feeds its bytes to
 * the decoder, whose outcome becomes an image or a PictureFailure. The stream lives through the
 * whole reading, because a decoder that reports Unread knows no cause: that is taken from the
 * stream's own outcome afterwards.
 */
#include "pictureload.h"

#include "boundedread.h"
#include "exiforientation.h"
#include "filewriter.h"
#include "jpegreader.h"
#include "pngreader.h"

#include <algorithm>
#include <array>
#include <new>

namespace kaleido {
namespace {

using Kind = PictureFailure::Kind;
using Bytes = std::span<const unsigned char>;

constexpr std::array<unsigned char, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<unsigned char, 3> JpegSignature{0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool startsWith(Bytes bytes, const std::array<unsigned char, N>& signature) {
    // The length is tested first, since std::equal reads N bytes of the span whatever it holds.
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

bool isPictureStart(Bytes start) {
    return startsWith(start, PngSignature) || startsWith(start, JpegSignature);
}

LoadedPicture failure(Kind kind, const std::string& path, std::string format = {},
                      std::string reason = {}, std::int64_t width = 0, std::int64_t height = 0) {
    return {QImage(),
            PictureFailure{kind, path, std::move(format), std::move(reason), width, height}};
}

LoadedPicture overBudget(const std::string& path, std::string format, std::int64_t width,
                         std::int64_t height, std::int64_t neededBytes) {
    LoadedPicture loaded = failure(Kind::OverBudget, path, std::move(format), {}, width, height);
    loaded.failure->neededBytes = neededBytes;
    return loaded;
}

LoadedPicture streamFailure(const BoundedStream& stream, const std::string& path,
                            std::string format = {}) {
    using Outcome = BoundedRead::Outcome;
    switch (stream.outcome()) {
    case Outcome::Read:
        // A stream still at Read has no failure of its own to name, so it shares the NoMemory
        // return below the switch.
        break;
    case Outcome::Unreadable:
        return failure(Kind::Unreadable, path, std::move(format), systemErrorText(stream.error()));
    case Outcome::NotAFile:
        return failure(Kind::NotAFile, path);
    case Outcome::Empty:
        return failure(Kind::Empty, path);
    case Outcome::WrongStart:
        return failure(Kind::UnknownFormat, path);
    case Outcome::TooLarge:
        return failure(Kind::FileTooLarge, path);
    case Outcome::Stopped:
        return failure(Kind::Stopped, path, std::move(format));
    case Outcome::NoMemory:
        break;
    }
    return failure(Kind::NoMemory, path, std::move(format));
}

// How a PNG's or a JPEG's reading that did not decode ended, in its words.
template <typename Picture>
LoadedPicture failureOf(const Picture& picture, const BoundedStream& stream,
                        const std::string& path, const std::string& format) {
    // The callers turn to this after finding the outcome other than Decoded; that case stands here
    // to complete the switch.
    switch (picture.outcome) {
    case DecodeOutcome::Decoded:
    case DecodeOutcome::NoMemory:
        break;
    case DecodeOutcome::Damaged:
        return failure(Kind::Damaged, path, format, picture.reason);
    case DecodeOutcome::TooLarge:
        return failure(Kind::TooLarge, path, format, {}, picture.width, picture.height);
    case DecodeOutcome::NoPixels:
        return failure(Kind::NoPixels, path, format);
    case DecodeOutcome::OverBudget:
        return overBudget(path, format, picture.width, picture.height, picture.neededBytes);
    case DecodeOutcome::Stopped:
        return failure(Kind::Stopped, path, format);
    case DecodeOutcome::Unread:
        return streamFailure(stream, path, format);
    }
    return failure(Kind::NoMemory, path, format);
}

// The stream's read gives 0 both at the end and after a failure; its outcome tells the two apart,
// and the decoder sees -1 for the failure. Bytes got before a failure are still passed on as a
// count. The callback holds a reference, so the stream must outlive it.
ReadBytes readingFrom(BoundedStream& stream) {
    return [&stream](unsigned char* out, std::size_t size) {
        const std::size_t got = stream.read(out, size);
        return got == 0 && stream.outcome() != BoundedRead::Outcome::Read ? -1L
                                                                          : static_cast<long>(got);
    };
}

LoadedPicture decodePngFile(BoundedStream& stream, const std::string& path, PictureBox box,
                            const std::atomic<bool>* stop) {
    std::array<unsigned char, PngSignature.size()> signature{};
    // Takes the signature off the stream so that the decoder starts at the first chunk.
    // loadPicture has already compared these bytes, so they are dropped here.
    stream.read(signature.data(), signature.size());
    // The size is chosen before the picture is turned, so the box is turned instead when the
    // orientation swaps the sides. A picture stored as 4000 x 3000, shown upright in a 600 x 800
    // box, is measured against 800 x 600, read at 800 x 600 and then turned to 600 x 800.
    const auto sizeFor = [box](std::int32_t width, std::int32_t height, Orientation orientation) {
        return coveringSize(width, height,
                            swapsSides(orientation) ? PictureBox{box.height, box.width} : box);
    };
    PngPicture png = decodePng(readingFrom(stream), sizeFor, stop);
    if (png.outcome != DecodeOutcome::Decoded) {
        return failureOf(png, stream, path, "PNG");
    }
    QImage image = upright(png.image, png.orientation);
    // The decoding succeeded, so a null image here means the turned copy could not be made.
    if (image.isNull()) {
        return failure(Kind::NoMemory, path, "PNG");
    }
    return {std::move(image), std::nullopt};
}

LoadedPicture decodeJpegFile(BoundedStream& stream, const std::string& path, PictureBox box,
                             const std::atomic<bool>* stop) {
    // The signature stays in the stream, as libjpeg expects a file from its first marker on. No
    // turning follows as it does for a PNG: the decoder's image is handed on as it is.
    JpegPicture jpeg = decodeJpeg(readingFrom(stream), MaxPictureSide, box, stop);
    if (jpeg.outcome != DecodeOutcome::Decoded) {
        return failureOf(jpeg, stream, path, "JPEG");
    }
    return {std::move(jpeg.image), std::nullopt};
}

} // namespace

LoadedPicture loadPicture(const std::string& path, PictureBox box, const std::atomic<bool>* stop) {
    // An allocation that throws in the stream or a decoder ends as an ordinary failure, so callers
    // have one way to learn of it.
    try {
        // PNG's signature is the longer of the two, so this many bytes are enough for either
        // comparison.
        const ReadLimits limits{MaxPictureFileBytes, PngSignature.size(), isPictureStart};
        BoundedStream stream(path, limits, stop);
        if (stream.outcome() != BoundedRead::Outcome::Read) {
            return streamFailure(stream, path);
        }
        if (stream.start().size() >= PngSignature.size() &&
            startsWith(stream.start(), PngSignature)) {
            return decodePngFile(stream, path, box, stop);
        }
        // isPictureStart accepts two signatures, so a start that is not PNG's is JPEG's.
        return decodeJpegFile(stream, path, box, stop);
    } catch (const std::bad_alloc&) {
        return failure(Kind::NoMemory, path);
    }
}

std::optional<PictureFailure> loadPictures(std::span<const PictureChoice> choices,
                                           std::vector<QImage>& images,
                                           std::span<const PictureBox> boxes,
                                           const std::atomic<bool>* stop) {
    images.clear();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const PictureBox box = i < boxes.size() ? boxes[i] : PictureBox{};
        LoadedPicture loaded = loadPicture(choices[i].path, box, stop);
        if (loaded.failure) {
            // The pictures read so far are let go as well, so that a list that is not empty has
            // image i for choice i.
            images.clear();
            return loaded.failure;
        }
        images.push_back(std::move(loaded.image));
    }
    return std::nullopt;
}

std::vector<std::string_view> pictureExtensions() {
    return {"png", "jpg", "jpeg"};
}

} // namespace kaleido
