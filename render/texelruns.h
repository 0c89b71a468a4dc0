#pragma once
// Runs of pixels along a row of a triangle, each from the picture at its
// sample: samples start at one value and move by a fixed step a pixel, in
// 1/2^40 texel (texelblend.h), and every one lies inside the picture, so
// a run reads without a check. The same bytes whichever way the processor
// computes them.

#include "texelblend.h"

#include <QImage>

#include <cstdint>

namespace kaleido::texelblend {

struct Along {
    std::int64_t start = 0; // at the run's first pixel
    std::int64_t step = 0;  // per pixel to the right
};

// `count` pixels from the texel each sample falls in; every sample in
// 0 .. (side << StepBits) - 1.
void nearestRun(const Texels& t, const Along& su, const Along& sv, std::int64_t count, QRgb* out);

// `count` pixels blended from the four texels around each sample, less half
// a texel (so that texel k's centre is k << StepBits); every one between
// the first texel centre and the last on both axes.
void smoothRun(const Texels& t, const Along& sx, const Along& sy, std::int64_t count, QRgb* out);

// The same for samples that may lie beyond the picture's rim, where each
// takes the nearest texel inside: `count` pixels, or false, painting none,
// for samples so far outside that their sums do not fit.
bool nearestRow(const Texels& t, const Along& su, const Along& sv, std::int64_t count, QRgb* out);
bool smoothRow(const Texels& t, const Along& su, const Along& sv, std::int64_t count, QRgb* out);

} // namespace kaleido::texelblend
