#pragma once
// The exporter's picture of a frame: the one paintFrame makes, but with the
// white background laid down in bands of rows and a stop request looked at
// between them, since on the largest surfaces that alone takes a while.

#include "frame.h"
#include "framepainter.h"

#include <QImage>

#include <atomic>

namespace kaleido {

// A null image when there is no memory for it, or when `stop` was raised.
QImage paintFrameUnlessStopped(const Frame& frame, const std::atomic<bool>* stop,
                               const FaceImages& images = {});

} // namespace kaleido
