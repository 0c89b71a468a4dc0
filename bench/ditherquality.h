#pragma once
// What dithering does to a GIF frame with a picture: pictures like photos,
// made here, and the error and size of a frame indexed against a palette.

#include "gifwriter.h"

#include <QImage>

namespace kaleido {

QImage photoLike(int width, int height);      // smooth colour waves with grain
QImage smoothGradient(int width, int height); // no grain at all: bands show most
QImage plasma(int width, int height);         // fractal clouds, smoothed up

struct FrameQuality {
    double pixelError = 0.0;   // mean absolute difference a primary, 0..255
    double blurredError = 0.0; // the same after a small blur of both: banding
    qsizetype bytes = 0;       // the whole frame's LZW data
};

// `frame` indexed against `palette`, beside itself.
FrameQuality qualityOf(const QImage& frame, const GifPalette& palette);

} // namespace kaleido
