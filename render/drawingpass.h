#pragma once
// The drawing pass: tilts a freshly built model to the elevation angle,
// projects it onto the surface, orders the faces back to front, drops those
// turned away from the viewer and shades the rest by their place in the
// order. Its result is a Frame; nothing here knows how it will be painted.
//
// The pass tilts the model in place, so it must run exactly once on each
// build (kaleidober, then Paintwmf).

#include "frame.h"
#include "kaleidomodel.h"

#include <array>
#include <cstdint>

namespace kaleido {

struct ViewSettings {
    std::int32_t elevationDegrees = 60;
    double scale = 1.0; // model units per pixel; a non-positive or non-finite value draws nothing
    std::int32_t width = 0;
    std::int32_t height = 0;
};

inline constexpr int ScreenPointCapacity = 101;
inline constexpr int WrapCopies = 9;

// Corners further than this from the origin are not handed to the painter
// as they are: such faces are clipped against a band this wide around the
// surface first. Every picture whose corners stay inside keeps the plain
// rounding rule bit for bit.
inline constexpr std::int32_t GuardLimit = 1 << 22;
inline constexpr std::int32_t GuardMargin = 1 << 16;

// A projected vertex: its exact position in extended precision and the pixel
// it rounds to (nearest, ties to even). `fits` is false when the position lies
// outside +-GuardLimit, where `pixel` is meaningless.
struct ScreenPoint {
    long double x;
    long double y;
    PixelPoint pixel;
    bool fits;
};

using ScreenPoints = std::array<ScreenPoint, ScreenPointCapacity>;

// Turns the vertices in use, the first five wrap-around copies and the probe
// points of every face about the y axis by `elevationAngle` radians.
void TiltModel(KaleidoModel& model, double elevationAngle);

// Projects the tilted vertices, then copies entries 0..8 after the last one
// (each with its hinge partner, i xor 1, for a ring that ClosesReversed).
void projectVertices(const KaleidoModel& model, const ViewSettings& view, ScreenPoints& points);

// Rounds to the nearest integer, an exact half to the even one.
PixelPoint roundToPixel(long double x, long double y);

// Orders `count` faces by their keys, ascending, by exchanges in exactly the
// sequence of comparisons that fixes the order of equal keys.
void SortFaces(std::array<std::int32_t, DrawOrderCapacity>& drawOrder,
               std::array<double, ModelCapacity>& depthKeys, std::int32_t count);

// The model's faces back to front (entries 0..FaceCount-1), by the depth
// keys of their tilted probe points: the order the pass draws them in.
void orderFaces(const KaleidoModel& model, std::array<std::int32_t, DrawOrderCapacity>& drawOrder);

// True when the face turns its outside towards the viewer or is seen edge-on.
bool IsFrontFace(const KaleidoModel& model, std::int32_t a, std::int32_t b, std::int32_t c);

// The cosine between the tilted face's outward normal and the direction to
// the viewer (+x, where the pass looks from); 0 for a face of no area. Plain
// doubles, never contracted, so that equal poses compare equal on every
// platform.
double facingCosine(const KaleidoModel& model, const TFace& face);

// The fill level of the face at drawing position k of faceCount (k < faceCount).
std::int32_t shadeAt(std::int32_t faceCount, std::int32_t position);

// The whole pass: tilts `model` in place and writes the picture into `frame`.
void Paintwmf(KaleidoModel& model, const ViewSettings& view, Frame& frame);

} // namespace kaleido
