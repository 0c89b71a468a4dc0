#include "pictureload.h"

#include "jpegreader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QtGlobal>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>

namespace kaleido {
namespace {

using Kind = PictureFailure::Kind;

constexpr std::array<unsigned char, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<unsigned char, 3> JpegSignature{0xFF, 0xD8, 0xFF};

// The toolkit's reader may take up to 8 bytes a pixel (16-bit channels)
// before the picture is made 32-bit.
constexpr std::int64_t ReaderBytesPerPixel = 8;
constexpr std::int64_t MiB = std::int64_t{1} << 20;
constexpr qint64 ReadPieceBytes = MiB;

template <std::size_t N>
bool startsWith(const QByteArray& bytes, const std::array<unsigned char, N>& signature) {
    if (bytes.size() < static_cast<qsizetype>(N)) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<unsigned char>(bytes[static_cast<qsizetype>(i)]) != signature[i]) {
            return false;
        }
    }
    return true;
}

LoadedPicture failure(Kind kind, const std::string& path, std::string format = {},
                      std::string reason = {}, std::int64_t width = 0, std::int64_t height = 0) {
    return {QImage(),
            PictureFailure{kind, path, std::move(format), std::move(reason), width, height}};
}

bool tooLarge(std::int64_t width, std::int64_t height) {
    return width > MaxPictureSide || height > MaxPictureSide;
}

// Over white, in whole numbers, so that every system gets the same pixels.
QImage onWhite(const QImage& image) {
    if (!image.hasAlphaChannel()) {
        return image.convertToFormat(QImage::Format_RGB32);
    }
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    if (straight.isNull() || out.isNull()) {
        return {};
    }
    const auto blend = [](int channel, int alpha) {
        return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
    };
    for (int y = 0; y < out.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(in[x]);
            line[x] = qRgb(blend(qRed(in[x]), a), blend(qGreen(in[x]), a), blend(qBlue(in[x]), a));
        }
    }
    return out;
}

// The toolkit's PNG reader tells standard error what it thinks of odd
// chunks in a file it reads anyway; the failure, if any, says it once.
class QuietReader {
public:
    QuietReader() : m_previous(qInstallMessageHandler(ignore)) {}
    ~QuietReader() { qInstallMessageHandler(m_previous); }
    QuietReader(const QuietReader&) = delete;
    QuietReader& operator=(const QuietReader&) = delete;

private:
    static void ignore(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler m_previous;
};

std::uint32_t bigEndian(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// The size a PNG's header gives, and what is wrong with its chunks, if
// anything: libpng would print its complaint on standard error before the
// reader could say it.
struct PngLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool header = false; // the size above was read
    std::optional<std::string> damage;
};

PngLayout pngLayout(const QByteArray& bytes) {
    constexpr qsizetype ChunkFrame = 12; // length, type and checksum
    constexpr std::uint32_t HeaderLength = 13;
    PngLayout layout;
    bool pixels = false;
    qsizetype at = static_cast<qsizetype>(PngSignature.size());
    for (bool first = true; at + ChunkFrame <= bytes.size(); first = false) {
        const std::uint32_t length = bigEndian(bytes, at);
        const QByteArray name = bytes.mid(at + 4, 4);
        const bool named = std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        const std::string chunk = named ? "its " + name.toStdString() + " chunk" : "a chunk";
        if (length > static_cast<std::uint32_t>(bytes.size() - at - ChunkFrame)) {
            layout.damage = "it ends inside " + chunk;
            return layout;
        }
        const auto* data = reinterpret_cast<const Bytef*>(bytes.constData() + at + 4);
        const uLong sum = crc32(crc32(0L, Z_NULL, 0), data, 4 + static_cast<uInt>(length));
        if (sum != bigEndian(bytes, at + 8 + static_cast<qsizetype>(length))) {
            layout.damage = chunk + " is damaged";
            return layout;
        }
        if (first) {
            if (name != "IHDR" || length != HeaderLength) {
                layout.damage = "it does not begin with its header";
                return layout;
            }
            layout.width = bigEndian(bytes, at + 8);
            layout.height = bigEndian(bytes, at + 12);
            layout.header = true;
        }
        pixels = pixels || name == "IDAT";
        if (name == "IEND") {
            if (!pixels) {
                layout.damage = "it holds no pixels";
            }
            return layout;
        }
        at += ChunkFrame + static_cast<qsizetype>(length);
    }
    layout.damage = "it ends before its last chunk";
    return layout;
}

LoadedPicture decodePng(const QByteArray& bytes, const std::string& path) {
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
    if (layout.damage) {
        return failure(Kind::Damaged, path, "PNG", *layout.damage);
    }
    const QuietReader quiet;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The reader's own bound is below the largest picture taken here.
    const std::int64_t needed = layout.width * layout.height * ReaderBytesPerPixel / MiB + 1;
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < needed) {
        QImageReader::setAllocationLimit(static_cast<int>(needed));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return failure(Kind::Damaged, path, "PNG", reader.errorString().toStdString());
    }
    const QImage opaque = onWhite(image);
    if (opaque.isNull()) {
        return failure(Kind::NoMemory, path, "PNG");
    }
    return {opaque, std::nullopt};
}

LoadedPicture decodeJpegFile(const QByteArray& bytes, const std::string& path) {
    JpegPicture jpeg = decodeJpeg(bytes, MaxPictureSide);
    switch (jpeg.outcome) {
    case JpegPicture::Outcome::Decoded:
        return {std::move(jpeg.image), std::nullopt};
    case JpegPicture::Outcome::Damaged:
        return failure(Kind::Damaged, path, "JPEG", jpeg.reason);
    case JpegPicture::Outcome::TooLarge:
        return failure(Kind::TooLarge, path, "JPEG", {}, jpeg.width, jpeg.height);
    case JpegPicture::Outcome::NoPixels:
        return failure(Kind::NoPixels, path, "JPEG");
    case JpegPicture::Outcome::NoMemory:
        break;
    }
    return failure(Kind::NoMemory, path, "JPEG");
}

} // namespace

LoadedPicture loadPicture(const std::string& path) {
    try {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) {
            return failure(Kind::Unreadable, path, {}, file.errorString().toStdString());
        }
        // In pieces: a pipe or a device tells no size, and may never end.
        QByteArray bytes;
        for (;;) {
            const QByteArray piece = file.read(ReadPieceBytes);
            if (file.error() != QFileDevice::NoError) {
                return failure(Kind::Unreadable, path, {}, file.errorString().toStdString());
            }
            if (piece.isEmpty()) {
                break;
            }
            bytes += piece;
            if (bytes.size() > MaxPictureFileBytes) {
                return failure(Kind::FileTooLarge, path);
            }
        }
        if (bytes.isEmpty()) {
            return failure(Kind::Empty, path);
        }
        if (startsWith(bytes, PngSignature)) {
            return decodePng(bytes, path);
        }
        if (startsWith(bytes, JpegSignature)) {
            return decodeJpegFile(bytes, path);
        }
        return failure(Kind::UnknownFormat, path);
    } catch (const std::bad_alloc&) {
        return failure(Kind::NoMemory, path);
    }
}

std::optional<PictureFailure> loadPictures(std::span<const PictureChoice> choices,
                                           std::vector<QImage>& images) {
    images.clear();
    for (const PictureChoice& choice : choices) {
        LoadedPicture loaded = loadPicture(choice.path);
        if (loaded.failure) {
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
