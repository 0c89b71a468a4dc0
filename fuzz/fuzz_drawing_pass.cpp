// The model build and the drawing pass for any 32-bit settings, any zoom and
// any surface size: nothing may leave the arrays or hit undefined behaviour.
#include "drawingpass.h"
#include "kaleidomodel.h"
#include "zoom.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

template <typename T> T take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto count = take<std::int32_t>(data, size);
    const auto edge = take<std::int32_t>(data, size);
    const auto turn = take<std::int32_t>(data, size);
    const auto elevation = take<std::int32_t>(data, size);
    const auto width = take<std::int32_t>(data, size);
    const auto height = take<std::int32_t>(data, size);
    const auto zoom = take<std::int32_t>(data, size);
    // Either a zoom reached by clicks or, when enough bytes remain, any double at all.
    const double scale =
        size >= sizeof(double) ? take<double>(data, size) : kaleido::scaleAfterClicks(zoom);

    static kaleido::KaleidoModel model;
    static kaleido::Frame frame;
    kaleido::kaleidober(model, count, edge, turn);
    kaleido::Paintwmf(model, {elevation, scale, width, height}, frame);

    if (frame.drawnCount < 0 || frame.drawnCount > model.FaceCount) {
        std::abort();
    }
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const kaleido::DrawnFace& face = frame.faces[i];
        if (face.cornerCount < 3 || face.cornerCount > kaleido::MaxFaceCorners ||
            face.shade < 153 || face.shade > 254) {
            std::abort();
        }
    }
    return 0;
}
