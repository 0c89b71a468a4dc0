#include "framepicture.h"

#include "framepainter.h"
#include "scenepictures.h"

#include <algorithm>

namespace kaleido {
namespace {

constexpr int BandRows = 64;

} // namespace

QImage paintFrameUnlessStopped(const Frame& frame, const std::atomic<bool>* stop,
                               const ScenePictures* pictures) {
    if (stop == nullptr) {
        return pictures != nullptr ? paintFrame(frame, pictures->images, pictures->faces)
                                   : paintFrame(frame);
    }
    if (frame.width <= 0 || frame.height <= 0) {
        return {};
    }
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    const QRgb white = toQColor(BackgroundColour).rgb();
    for (int top = 0; top < frame.height; top += BandRows) {
        if (stop->load(std::memory_order_relaxed)) {
            return {};
        }
        const int rows = std::min(BandRows, frame.height - top);
        for (int y = top; y < top + rows; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill_n(line, frame.width, white);
        }
    }
    if (pictures != nullptr) {
        paintFaces(frame, image, pictures->images, pictures->faces);
    } else {
        paintFaces(frame, image);
    }
    return image;
}

} // namespace kaleido
