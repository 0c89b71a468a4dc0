/*
 * Paints a frame over a background that it fills in bands, giving up with a null image once the
 * stop flag is seen raised; without a flag it leaves the work to paintFrame.
 */
#include "framepicture.h"

#include <algorithm>

namespace kaleido {
namespace {

constexpr int BandRows = 64;

} // namespace

QImage paintFrameUnlessStopped(const Frame& frame, const std::atomic<bool>* stop,
                               const FaceImages& images) {
    if (stop == nullptr) {
        return paintFrame(frame, images);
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
        // The last band may be shorter: 150 rows make bands of 64, 64 and 22.
        const int rows = std::min(BandRows, frame.height - top);
        for (int y = top; y < top + rows; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill_n(line, frame.width, white);
        }
    }
    paintFaces(frame, image, images);
    return image;
}

} // namespace kaleido
