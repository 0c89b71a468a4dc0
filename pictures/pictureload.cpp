/*
 * Turns a file into an upright picture or into a PictureFailure that says why not. loadPicture
 * reads the bytes under a size limit, lets their first bytes choose the decoder, and translates
 * each outcome of the reader and the decoders into one Kind. A PNG has its chunks checked before
 * any pixel is decoded and is turned upright here; a JPEG goes to its decoder with the limit and
 * the box. loadPictures repeats this for a list and keeps all of the images or none.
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
    // The length is tested first, so a file shorter than the signature is never read past its end.
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

bool isPictureStart(Bytes start) {
    return startsWith(start, PngSignature) || startsWith(start, JpegSignature);
}

// The image stays null whenever a failure is set; the width and height are filled in just for a
// picture that is too large.
LoadedPicture failure(Kind kind, const std::string& path, std::string format = {},
                      std::string reason = {}, std::int64_t width = 0, std::int64_t height = 0) {
    return {QImage(),
            PictureFailure{kind, path, std::move(format), std::move(reason), width, height}};
}

// Taken as 64-bit so that a PNG header's unsigned 32-bit sides compare correctly before they are
// cast down. A side of exactly 16384 still passes.
bool tooLarge(std::int64_t width, std::int64_t height) {
    return width > MaxPictureSide || height > MaxPictureSide;
}

LoadedPicture decodePngFile(Bytes bytes, const std::string& path, PictureBox box,
                            const std::atomic<bool>* stop) {
    const PngLayout layout = pngLayout(bytes);
    // The size first, whatever else is wrong: it is what the header says.
    if (layout.header) {
        if (tooLarge(layout.width, layout.height)) {
            return failure(Kind::TooLarge, path, "PNG", {}, layout.width, layout.height);
        }
        if (layout.width == 0 || layout.height == 0) {
            return failure(Kind::NoPixels, path, "PNG");
        }
    }
    // Past this point the header was read, because a layout without one always carries damage.
    // Both sides are then 1 to 16384, and the casts below lose nothing.
    if (layout.damage) {
        return failure(Kind::Damaged, path, "PNG", *layout.damage);
    }
    const bool swap = swapsSides(layout.orientation);
    // The box is meant for the upright picture, but the decoder works on the stored rows, so a
    // quarter turn swaps the box's sides. Stored 4000 x 3000 for a box of 800 x 600: it is swapped
    // to 600 x 800, the target is 1067 x 800, and upright that is 800 x 1067, which covers the
    // box.
    const PictureSize target = coveringSize(static_cast<std::int32_t>(layout.width),
                                            static_cast<std::int32_t>(layout.height),
                                            swap ? PictureBox{box.height, box.width} : box);
    PngPicture png = decodePng(bytes, target.width, target.height, stop);
    switch (png.outcome) {
    case PngPicture::Outcome::Decoded:
        break;
    case PngPicture::Outcome::Damaged:
        return failure(Kind::Damaged, path, "PNG", png.reason);
    case PngPicture::Outcome::Stopped:
        return failure(Kind::Stopped, path, "PNG");
    case PngPicture::Outcome::NoMemory:
        return failure(Kind::NoMemory, path, "PNG");
    }
    QImage image = upright(png.image, layout.orientation);
    // The decoding has succeeded, so a null image here is put down to memory.
    if (image.isNull()) {
        return failure(Kind::NoMemory, path, "PNG");
    }
    return {std::move(image), std::nullopt};
}

LoadedPicture decodeJpegFile(Bytes bytes, const std::string& path, PictureBox box,
                             const std::atomic<bool>* stop) {
    JpegPicture jpeg = decodeJpeg(bytes, MaxPictureSide, box, stop);
    switch (jpeg.outcome) {
    case JpegPicture::Outcome::Decoded:
        return {std::move(jpeg.image), std::nullopt};
    case JpegPicture::Outcome::Damaged:
        return failure(Kind::Damaged, path, "JPEG", jpeg.reason);
    case JpegPicture::Outcome::TooLarge:
        return failure(Kind::TooLarge, path, "JPEG", {}, jpeg.width, jpeg.height);
    case JpegPicture::Outcome::NoPixels:
        return failure(Kind::NoPixels, path, "JPEG");
    case JpegPicture::Outcome::Stopped:
        return failure(Kind::Stopped, path, "JPEG");
    // Leaves the switch for the return below it, which also answers a value outside the list.
    case JpegPicture::Outcome::NoMemory:
        break;
    }
    return failure(Kind::NoMemory, path, "JPEG");
}

} // namespace

LoadedPicture loadPicture(const std::string& path, PictureBox box, const std::atomic<bool>* stop) {
    try {
        // The PNG signature is the longer of the two, so its length is enough to recognise either
        // format.
        const ReadLimits limits{MaxPictureFileBytes, PngSignature.size(), isPictureStart};
        const BoundedRead read = readBounded(path, limits, stop);
        using Outcome = BoundedRead::Outcome;
        switch (read.outcome) {
        case Outcome::Read:
            break;
        case Outcome::Unreadable:
            return failure(Kind::Unreadable, path, {}, systemErrorText(read.error));
        case Outcome::NotAFile:
            return failure(Kind::NotAFile, path);
        case Outcome::Empty:
            return failure(Kind::Empty, path);
        case Outcome::WrongStart:
            return failure(Kind::UnknownFormat, path);
        case Outcome::TooLarge:
            return failure(Kind::FileTooLarge, path);
        case Outcome::Stopped:
            return failure(Kind::Stopped, path);
        case Outcome::NoMemory:
            return failure(Kind::NoMemory, path);
        }
        // Only a view: `read` owns the bytes and has to live until the decoder returns.
        const Bytes bytes(read.bytes);
        if (startsWith(bytes, PngSignature)) {
            return decodePngFile(bytes, path, box, stop);
        }
        return decodeJpegFile(bytes, path, box, stop);
    } catch (const std::bad_alloc&) {
        // Catches the allocations that throw anywhere in the reading or decoding, so callers get a
        // failure instead of an exception.
        return failure(Kind::NoMemory, path);
    }
}

std::optional<PictureFailure> loadPictures(std::span<const PictureChoice> choices,
                                           std::vector<QImage>& images,
                                           std::span<const PictureBox> boxes,
                                           const std::atomic<bool>* stop) {
    images.clear();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Fewer boxes than choices is allowed: the empty box reads the picture at its own size.
        const PictureBox box = i < boxes.size() ? boxes[i] : PictureBox{};
        LoadedPicture loaded = loadPicture(choices[i].path, box, stop);
        if (loaded.failure) {
            // Drops the pictures already read too, so that a caller never sees a partial list.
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
